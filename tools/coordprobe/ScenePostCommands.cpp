/*
 * Turns post and print caption lines into presses on the outfit scene's post dialog and the
 * screens it opens, running frames until those have come or gone; server result goes to the server
 * instead. Run picks the command, and Dialog and OpenEditor reuse an open screen or press the
 * button that opens it, throwing BadLine when none comes. Beside this, Observe's callbacks queue
 * what the server sees in Seen under its mutex, and Poll drains that queue and prints it. Observe
 * has to come before lines that need the server pointer it stores.
 */
#include "tools/coordprobe/ScenePostCommands.h"

#include <google/protobuf/util/json_util.h>

#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/coord/PublishOption.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/scene/CoordScene.h"
#include "app/define/TemporaryKey.h"
#include "app/scenes/SceneHandler.h"
#include "app/define/UserEvent.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/coord/CoordPostViews.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/userlist/CoordHashtagSearchView.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "app/utility/TemporaryData.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/render/ImageCodec.h"
#include "framework/core/Base64.h"
#include "framework/input/NativeEditText.h"
#include "localserver/HttpServer.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "localserver/SocialServiceHandlers.h"
#include "localserver/UploadServiceHandler.h"
#include "proto/upload.pb.h"
#include "tools/coordprobe/ProbeLines.h"
#include "tools/coordprobe/ProbeViews.h"
#include "tools/coordprobe/SceneDecoCommands.h"
#include "tools/coordprobe/SceneFinishCommands.h"

namespace Tools::CoordScenePost {

// Shared between the server's callbacks, which fill it, and Poll and PrintPut, which read it. Both
// sides hold it through a shared_ptr, so a callback still set on the server keeps it alive after
// the Commands object is gone.
struct Commands::Seen {
    // A call answered (its method path) or a PUT received (its path).
    struct Event {
        // Chooses the printer in Poll: true sends the path to PrintPut, false sends the method to
        // PrintCall.
        bool put = false;
        std::string path;
    };
    // Guards both containers below. It is not recursive, so nothing that locks it may be called
    // while it is held.
    std::mutex mutex;
    // One queue for both kinds, so the lines keep the order the server saw them in.
    std::vector<Event> events;
    // The upload kind each slot number was handed out for.
    std::map<long long, pb::UploadType> slots;
};

namespace {

using ProbeLines::BadLine;
using ProbeLines::Integer;
using ProbeViews::FindOpen;

// The screens open from templates; a press waits this long for one.
constexpr int MaxOpenFrames = 240;
// After a press, the frames until the presenter has taken it in.
constexpr int SettleFrames = 4;

constexpr const char* CreateMethods[] = {"/pb.PostService/NewPost", "/pb.PostService/NewMixPost",
                                         "/pb.PostService/NewMashUpPost"};

// The past-posts pages and bookmark changes: their requests are shown as well.
constexpr const char* ReuseMethods[] = {"/pb.PostService/GetPostList", "/pb.PostService/AddPostBookmark",
                                        "/pb.PostService/DelPostBookmark"};

// Compares the full method path, leading slash included, so the short form made by CallName does
// not match here.
bool IsShownRequest(const std::string& method) {
    for (const char* create : CreateMethods)
        if (method == create) return true;
    for (const char* reuse : ReuseMethods)
        if (method == reuse) return true;
    return false;
}

// "/pb.PostService/NewPost" -> "PostService.NewPost".
std::string CallName(const std::string& method) {
    // A name without the leading slash or the pb. prefix passes through those steps unchanged.
    // Only the first slash left over becomes a dot.
    std::string name = method.starts_with('/') ? method.substr(1) : method;
    if (name.starts_with("pb.")) name.erase(0, 3);
    if (const auto slash = name.find('/'); slash != std::string::npos) name[slash] = '.';
    return name;
}

// Null when no scene is current or the current one is another kind, so callers that ask again
// after a frame notice that the scene has gone.
Tamsine::Coord::CoordScene* OutfitScene(Tamsine::ApplicationOperator& app) {
    return dynamic_cast<Tamsine::Coord::CoordScene*>(app.SceneEntity().CurrentScene());
}

// Accepts null, so the result of a lookup or of ObjectRef::Get can be passed straight in. A view
// already being destroyed counts as gone even if it is not marked closed yet.
template <class T>
bool IsShown(const T* view) {
    return view && !view->gameObject()->IsBeingDestroyed() && !view->Closed();
}

// The rest of the line after its first `words` words and one blank, as written.
std::string RestOfLine(const std::string& line, int words) {
    // The offset is moved past whole words instead of joining the split ones, which would lose
    // repeated blanks. With two words, "post caption  hi" stops after "caption"; one of the two
    // blanks is removed and " hi" is returned.
    std::size_t at = 0;
    for (int i = 0; i < words; ++i) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    }
    std::string rest = line.substr(at);
    // One blank separates the text from the command; further leading blanks belong to the text. At
    // the end only line breaks are cut, so trailing blanks stay too.
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.erase(0, 1);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
    return rest;
}

}  // namespace

Commands::Commands(Print print, Frame frame, CoordSceneFinish::Commands& fingers)
    : print(std::move(print)), frame(std::move(frame)), fingers(fingers), seen(std::make_shared<Seen>()) {}

Commands::~Commands() = default;

void Commands::Observe(LocalServer::Server& observed) {
    server = &observed;
    // The callbacks capture the shared_ptr and not this, so they touch nothing but Seen. Printing
    // here would mix a server thread's lines into the main thread's output, hence the queue.
    observed.rpcScript().SetCallLog([seen = seen](const std::string& method, grpc::StatusCode) {
        std::lock_guard lock(seen->mutex);
        seen->events.push_back({false, method});
    });
    observed.uploadSlots().SetIssueLog([seen = seen](long long slot, pb::UploadType type) {
        std::lock_guard lock(seen->mutex);
        seen->slots[slot] = type;
    });
    observed.http().SetRequestLog([seen = seen](const std::string& method, const std::string& path, int) {
        // The other HTTP requests would be noise between the lines, so they never enter the queue.
        if (method != "PUT") return;
        std::lock_guard lock(seen->mutex);
        seen->events.push_back({true, path});
    });
}

void Commands::Attach(Tamsine::ApplicationOperator& app) {
    Tamsine::UserEventTracker::SetEventObserver([print = print](Tamsine::UserEvent event, std::string_view) {
        print("track " + Engine::Enums::ToString(event));
    });
    if (Tamsine::TemporaryData* store = app.TemporaryData())
        store->SetAddObserver([print = print](Tamsine::TemporaryKey key, const std::vector<std::uint8_t>& bytes) {
            print("temporary " + Engine::Enums::ToString(key) + " " + Brivel::Base64::Encode(bytes));
        });
}

void Commands::Detach(Tamsine::ApplicationOperator& app) {
    // An empty function takes the observer's place, so print is no longer called once its owner is
    // being torn down.
    Tamsine::UserEventTracker::SetEventObserver({});
    if (Tamsine::TemporaryData* store = app.TemporaryData()) store->SetAddObserver({});
}

void Commands::Poll() {
    std::vector<Seen::Event> events;
    {
        std::lock_guard lock(seen->mutex);
        // The swap empties the queue in one step, so the lock is released before printing. That
        // matters because PrintPut takes the same mutex again and would deadlock otherwise.
        events.swap(seen->events);
    }
    for (const Seen::Event& event : events) event.put ? PrintPut(event.path) : PrintCall(event.path);
}

void Commands::PrintCall(const std::string& method) {
    if (server && IsShownRequest(method)) {
        // The requests as the server recorded them, one per answer.
        const std::vector<LocalServer::ReceivedCall> calls = server->rpcScript().CallsOf(method);
        // Counts this method's requests already printed and starts at zero for a new method. The
        // n-th answered call is thus paired with the n-th recorded request: after two lines the
        // next one reads calls[2].
        std::size_t& printed = printedRequests[method];
        if (printed < calls.size()) {
            const LocalServer::ReceivedCall& call = calls[printed++];
            // Stays null when the call was recorded without a message or when the message cannot
            // be written as JSON, so the request line keeps its shape.
            std::string json = "null";
            if (call.request) {
                google::protobuf::util::JsonPrintOptions options;
                options.preserve_proto_field_names = true;
                json.clear();
                if (!google::protobuf::util::MessageToJsonString(*call.request, &json, options).ok()) json = "null";
            }
            print("request " + method.substr(method.rfind('/') + 1) + " " + json);
        }
    }
    // Printed last, so a reader finds the request line directly before the rpc line of the same
    // call.
    print("rpc " + CallName(method));
}

void Commands::PrintPut(const std::string& path) {
    std::string type = "-";
    if (path.starts_with("/put/")) {
        // Five is the length of "/put/", so "/put/12" leaves "12" as the slot number.
        const std::string number = path.substr(5);
        long long slot = -1;
        try {
            // Text that is not a number in range throws BadLine, which is swallowed: a strange
            // path must not stop the script. The slot then stays -1 and the lookup goes on with
            // that.
            slot = static_cast<long long>(Integer(number, 0, std::numeric_limits<std::int64_t>::max()));
        } catch (const BadLine&) {
        }
        // Taken because a server thread may be adding slots at the same moment. It ends with this
        // block, before the picture is decoded.
        std::lock_guard lock(seen->mutex);
        if (const auto found = seen->slots.find(slot); found != seen->slots.end())
            type = pb::UploadType_Name(found->second);
    }
    std::string contentType = "-", size = "- -";
    if (server)
        if (const auto upload = server->http().Upload(path)) {
            if (!upload->contentType.empty()) contentType = upload->contentType;
            // A whole JPEG only: a cut or broken file shows no size.
            Engine::DecodedImage image;
            std::string error;
            const std::vector<std::uint8_t> bytes(upload->body.begin(), upload->body.end());
            if (Engine::ImageCodec::Decode(bytes, image, error) && image.type == Engine::ImageFileType::Jpeg)
                size = std::to_string(image.width) + " " + std::to_string(image.height);
        }
    print("upload " + type + " " + contentType + " " + size);
}

void Commands::Settle(int frames) {
    for (int i = 0; i < frames; ++i) frame();
}

bool Commands::Run(const std::vector<std::string>& words, const std::string& line, Tamsine::ApplicationOperator& app,
                   Tamsine::Coord::CoordScene* scene) {
    // at() throws on an empty list of words, so the caller has to pass at least one.
    const std::string& command = words.at(0);
    if (command == "print" && words.size() == 2 && words[1] == "caption") return PrintCaption(app, scene), true;
    if (command == "server" && words.size() == 3 && words[1] == "result") {
        // Any 32-bit number: the app must cope with results it does not know.
        const auto result = static_cast<std::int32_t>(
            Integer(words[2], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        // Checked after the number was parsed, so a wrong number is reported first even when
        // Observe was never called.
        if (!server) throw BadLine{"server result: no server"};
        server->rpcScript().ForceNextResult(LocalServer::PostServiceHandler::AnyCreateCall, result);
        return true;
    }
    // Every other line that begins with server ends here, so it never reaches the command groups
    // the caller tries afterwards.
    if (command == "server") throw BadLine{"server takes result N (see --help)"};
    if (command != "post" || words.size() < 2) return false;
    const std::string& verb = words[1];
    if (verb == "caption") {
        Caption(line, app, scene);
        return true;
    }
    if (verb == "tag" && words.size() == 3) return Tag(words[2], app, scene), true;
    if (verb == "untag" && words.size() == 3) return Untag(words[2], app, scene), true;
    if (verb == "option" && words.size() == 4) return Option(words[2], words[3], app, scene), true;
    if (verb == "ok" && words.size() == 2) {
        // Straight to the button's stream: a second tap slips in under the loading view.
        Dialog(app, scene, "post ok").PressOk();
        // A single frame instead of a settling wait, so the next script line can act while the
        // post is still under way.
        frame();
        return true;
    }
    if (verb == "close" && words.size() == 2) {
        // Looks the dialog up without Finish and Dialog: those would throw without a scene or open
        // a dialog merely to close it.
        Tamsine::Coord::CoordPresenter* presenter = scene ? scene->CoordPresenter().Presenter() : nullptr;
        if (Tamsine::UI::CoordPostDialog* dialog = presenter ? presenter->FinishPresenter().PostDialog() : nullptr) {
            dialog->PressBack();
            Settle(SettleFrames);
        }
        return true;
    }
    throw BadLine{"unknown post command '" + verb + "' or wrong number of words (see --help)"};
}

Tamsine::Coord::CoordFinishPresenter& Commands::Finish(Tamsine::Coord::CoordScene* scene,
                                                       const std::string& command) const {
    // The presenter can be missing while the scene object exists, so both are checked before the
    // reference is handed out.
    Tamsine::Coord::CoordPresenter* presenter = scene ? scene->CoordPresenter().Presenter() : nullptr;
    if (!presenter) throw BadLine{command + ": the outfit scene is not open"};
    return presenter->FinishPresenter();
}

Tamsine::UI::CoordPostDialog& Commands::Dialog(Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene,
                                               const std::string& command) {
    // An open dialog is used as it stands, so a run of post commands works on one dialog and keeps
    // what earlier lines entered.
    if (Tamsine::UI::CoordPostDialog* open = Finish(scene, command).PostDialog()) return *open;
    // Through the finish screen's post button, as a finger would.
    fingers.Screen(scene, command);
    fingers.Run({"press", "post"}, app, scene);
    for (int i = 0; i < MaxOpenFrames; ++i) {
        // The scene is asked for again after each frame: it may have gone meanwhile.
        if (Tamsine::UI::CoordPostDialog* open = Finish(OutfitScene(app), command).PostDialog()) return *open;
        frame();
    }
    throw BadLine{command + ": the post button opened no post dialog"};
}

void Commands::Caption(const std::string& line, Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene) {
    // Skips the two words "post caption", then resolves the escapes. The line as read is needed
    // here because the split words no longer know their blanks.
    const std::string text = CoordSceneDeco::Commands::Unescape(RestOfLine(line, 2));
    Tamsine::UI::CoordCaptionBodyEditView& editor = OpenEditor(app, scene, "post caption");
    // Frames run from here on and may destroy the editor, so it is followed through this reference
    // and asked for again, not through the plain one.
    Engine::ObjectRef<Tamsine::UI::CoordCaptionBodyEditView> open(&editor);
    AwaitField(open, "post caption");
    open->TypeText(text);
    frame();
    // The frame after typing may have closed the editor, in which case there is no done button
    // left to press.
    if (IsShown(open.Get())) open->PressDone();
    // An editor that keeps itself open stays so, for print caption to read.
    for (int i = 0; i < MaxOpenFrames && IsShown(open.Get()); ++i) frame();
    Settle(SettleFrames);
}

void Commands::AwaitField(const Engine::ObjectRef<Tamsine::UI::CoordCaptionBodyEditView>& open,
                          const std::string& command) {
    // The field takes typing, and the counter counts, once its native side is made.
    const auto ready = [&open] {
        Tamsine::UI::CoordCaptionBodyEditView* still = open.Get();
        Brivel::Input::NativeEditText* field = still ? still->commentInput.Get() : nullptr;
        return field && field->IsNativeUiCreated();
    };
    // Stops early when the editor closes, since more frames would not bring its field. The check
    // below then reports both cases, the closed editor and the time run out.
    for (int i = 0; i < MaxOpenFrames && IsShown(open.Get()) && !ready(); ++i) frame();
    if (!ready()) throw BadLine{command + ": the caption editor's field has no native side"};
}

Tamsine::UI::CoordCaptionBodyEditView& Commands::OpenEditor(Tamsine::ApplicationOperator& app,
                                                            Tamsine::Coord::CoordScene* scene,
                                                            const std::string& command) {
    using Tamsine::UI::CoordCaptionBodyEditView;
    // An editor left open by an earlier caption line is reused, so the dialog beneath it is not
    // pressed again.
    if (auto* open = FindOpen<CoordCaptionBodyEditView>(*app.Layer()); IsShown(open)) return *open;
    Dialog(app, scene, command).PressEditCaption();
    for (int i = 0; i < MaxOpenFrames; ++i) {
        if (auto* open = FindOpen<CoordCaptionBodyEditView>(*app.Layer()); IsShown(open)) return *open;
        frame();
    }
    throw BadLine{command + ": the caption button opened no caption editor"};
}

void Commands::PrintCaption(Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene) {
    using Tamsine::UI::CoordCaptionBodyEditView;
    CoordCaptionBodyEditView* shown = FindOpen<CoordCaptionBodyEditView>(*app.Layer());
    // Remembered before anything is opened: an editor the script left open is read and stays, one
    // opened for this print is closed again.
    const bool wasOpen = IsShown(shown);
    // Without an open editor: one opened on the dialog's caption, which the counter counts once it
    // is typed in again; its back then keeps the caption as it was.
    std::string caption;
    if (!wasOpen) caption = Dialog(app, scene, "print caption").CaptionText();
    // OpenEditor is evaluated just when no editor was showing. It finds the dialog already open,
    // because reading its caption above went through Dialog.
    Engine::ObjectRef<CoordCaptionBodyEditView> open(wasOpen ? shown : &OpenEditor(app, scene, "print caption"));
    if (!wasOpen) {
        AwaitField(open, "print caption");
        open->TypeText(caption);
        frame();
        if (!IsShown(open.Get())) throw BadLine{"print caption: the caption editor closed"};
    }
    print("caption " + open->RemainText() + " " + (open->IsLimitColor() ? "limit" : "normal"));
    if (wasOpen) return;
    // Back and not done, so the text typed for counting is not handed in as a new caption.
    open->PressBack();
    for (int i = 0; i < MaxOpenFrames && IsShown(open.Get()); ++i) frame();
}

void Commands::Tag(const std::string& name, Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene) {
    Tamsine::UI::CoordPostDialog& dialog = Dialog(app, scene, "post tag");
    dialog.PressAddTag();
    // The picker is the scene's: asked for again after each frame, as the scene may have gone.
    const auto picker = [&app]() -> Tamsine::UserSearch::CoordHashtagSearchPresenter* {
        Tamsine::Coord::CoordScene* still = OutfitScene(app);
        return still ? &still->CoordHashtagSearchPresenter() : nullptr;
    };
    // Looked up afresh at each use, because a frame may take away the scene, its picker or the
    // list view. No pointer to the view is kept across a frame.
    const auto view = [&picker]() { return picker() ? picker()->ListView() : nullptr; };
    for (int i = 0; i < MaxOpenFrames && !view(); ++i) frame();
    if (!view()) throw BadLine{"post tag: the add-tag button opened no hashtag picker"};
    // Typed into the picker's field, then done, as a finger would.
    const std::string typed = name.starts_with('#') ? name : "#" + name;
    view()->SetInput(typed);
    // True once the field reports exactly the typed text. Pressing done sooner could hand in what
    // the field held before.
    const auto taken = [&view, &typed] { return view() && view()->InputValue().Value() == typed; };
    for (int i = 0; i < MaxOpenFrames && view() && !taken(); ++i) frame();
    if (!view()) throw BadLine{"post tag: the hashtag picker closed before done"};
    if (!taken())
        throw BadLine{"post tag: the hashtag picker's field holds \"" + view()->InputValue().Value() + "\", not \"" +
                      typed + "\""};
    // Read after the waiting loop, from the view as it is now, since an earlier pointer could
    // belong to a view that has gone.
    Tamsine::UI::DoneButton* done = view()->doneButton.Get();
    if (!done || !done->button) throw BadLine{"post tag: the hashtag picker has no done button"};
    done->button->onClick().Invoke();
    for (int i = 0; i < MaxOpenFrames && view(); ++i) frame();
    Settle(SettleFrames);
}

void Commands::Untag(const std::string& name, Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene) {
    Tamsine::UI::CoordPostDialog& dialog = Dialog(app, scene, "post untag");
    const std::vector<std::string> chips = dialog.TagTexts();
    // Chips are compared with their mark, so a bare name gets one first.
    const std::string wanted = name.starts_with('#') ? name : "#" + name;
    for (std::size_t i = 0; i < chips.size(); ++i)
        if (chips[i] == wanted) {
            // The chip's place in the list names the button to press. The return right after it
            // means that of two equal chips just the first is removed.
            dialog.PressDeleteTag(i);
            return Settle(SettleFrames);
        }
    throw BadLine{"post untag: the dialog shows no tag " + wanted + " (" + ProbeLines::Joined(chips) + ")"};
}

void Commands::Option(const std::string& row, const std::string& number, Tamsine::ApplicationOperator& app,
                      Tamsine::Coord::CoordScene* scene) {
    using Tamsine::UI::CoordPostSetting;
    if (row != "mix" && row != "switch") throw BadLine{"post option takes mix or switch: " + row};
    // The number is checked against 0 to the value of Disable before it becomes an enum, so the
    // presses below get no number outside that range.
    const auto option = static_cast<Tamsine::Coord::PublishOption>(
        Integer(number, 0, static_cast<std::int64_t>(Tamsine::Coord::PublishOption::Disable)));
    Tamsine::UI::CoordPostDialog& dialog = Dialog(app, scene, "post option");
    dialog.PressChange();
    CoordPostSetting* setting = nullptr;
    // The lookup is repeated in each pass and kept in setting, so the check after the loop judges
    // the last result: a screen, or null after 240 frames.
    for (int i = 0; i < MaxOpenFrames && !IsShown(setting = FindOpen<CoordPostSetting>(*app.Layer())); ++i) frame();
    if (!IsShown(setting)) throw BadLine{"post option: the change button opened no settings screen"};
    Engine::ObjectRef<CoordPostSetting> open(setting);
    if (row == "mix")
        setting->PressPair(option);
    else
        setting->PressSwitch(option);
    frame();
    // The row press has had a frame to act, which may have closed the screen, so OK is pressed
    // just when it still shows.
    if (IsShown(open.Get())) open->PressOk();
    for (int i = 0; i < MaxOpenFrames && IsShown(open.Get()); ++i) frame();
    Settle(SettleFrames);
}

}  // namespace Tools::CoordScenePost
