/*
 * Runs a script of user actions against the app's bulk save screen without a display and prints
 * what changes on it. RunBulk parses the arguments and hands RunScriptLines a factory for a
 * BulkTool, whose constructor brings up the server, the app, the sign-in, the content and the
 * presenter in that order. Run carries out one script line by clicking the real widgets, then lets
 * frames pass in Settle. What shows on screen is printed from Frame, which compares the present
 * state with the printed fields and writes the differences. UsageError stands for a bad argument
 * or line, engine exceptions for a failure of the app.
 */
#include "tools/postshare/BulkCommands.h"


#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"
#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenter.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/profile/ProfilePostFilterItem.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListItem.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/user/UserModel.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/core/MainThread.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"
#include "tools/LoopbackApplication.h"
#include "tools/ProbeCalls.h"
#include "tools/RpcCallLines.h"
#include "tools/UnaryCallCounter.h"

namespace PostShare {
namespace {

namespace fs = std::filesystem;
using Tamsine::LayerType;
using Tamsine::SubLayerType;

// The command names listed here are matched by hand in Run and RunScreen, so a command added there
// needs its line here too.
constexpr const char* BulkUsage =
    "usage: postshare bulk --seed FILE --content DIR [--permission Granted|Denied] [--tz +HH:MM|-HH:MM]\n"
    "                      < SCRIPT\n"
    "\n"
    "Saves the pictures of the signed-in user's own posts to the photo album in one run: the app's bulk\n"
    "save screen and its presenter against an in-process local server seeded from FILE, signed in as\n"
    "the seed's first account, the pictures rendered from the avatar content of DIR (an avatar-content\n"
    "generate folder, served on loopback), on a headless 750x1334 screen under the test clock (frames\n"
    "of 1/60 s). --permission is the album's answer (default Granted); --tz the local time zone of the\n"
    "file names (default +00:00). The album writes under PLUMETTA_DATA/platform. Commands, one per line:\n"
    "  open                   opens the bulk save screen\n"
    "  back                   the screen's back button\n"
    "  more                   the grid asks for its last row (a further page near the end)\n"
    "  select I               a tap on the cell of row I (from 0)\n"
    "  filter all|solo|mix|mashup   the filter toggle\n"
    "  sort                   the sort button\n"
    "  download               the download button\n"
    "  press I                button I (from 0) of the dialog on top\n"
    "  cancel-after K         the next run's progress dialog is cancelled once K pictures are saved\n"
    "  server fail METHOD     the next call of the RPC METHOD (GetPostList, GetPostImageList, ...)\n"
    "                         answers UNAVAILABLE\n"
    "  shot FILE.png          the screen as drawn now (native texts drawn) -> shot FILE\n"
    "Printed as it shows: rows ID:PICTURES:SELECTED,... (rows - when empty), count N (the selection\n"
    "counter), arrow up|down, dialog BODY | LABEL,... (line breaks as \\n), toast TEXT, album FILE,\n"
    "sleep never|system, progress P (three decimals), send METHOD REQUEST (each server call).\n"
    "Blank lines and lines starting with # are skipped. Exit 0 done, 1 the app failed, 2 a bad\n"
    "argument or line.\n";

// At frames of 1/60 s this is 100 s of test time, the upper bound for one wait in Until or Settle.
constexpr int SettleFrameLimit = 6000;
constexpr double DrainWaitSeconds = 5;
// Fades of dialogs and screens, with room to spare; a toast's 1.5 s is not waited for.
constexpr int FadeFrames = 45;
// Far more pictures than one run can save.
constexpr long long MaxCancelAfter = 100000;

// Not derived from std::exception, so the std::runtime_error handler in RunBulk lets it pass
// unchanged.
struct UsageError {
    std::string message;
};

// An option given twice keeps its last value. The seed file and the content folder have no
// default, and ParseArguments refuses to return while either is empty.
struct Arguments {
    std::string seedFile;
    std::string content;
    std::string permission = "Granted";
    Engine::TimeSpan zone = Engine::TimeSpan::Zero;
};

Arguments ParseArguments(int argc, char** argv) {
    Arguments arguments;
    // Takes i by reference and steps it onto the value, so the loop's own increment lands on the
    // next option: with --seed at 1 the value is read at 2 and the loop goes on at 3. A missing or
    // empty value is refused, while one that starts with dashes is taken as it stands.
    const auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc || argv[i + 1][0] == '\0') throw UsageError{std::string(argv[i]) + " needs a value (see --help)"};
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--seed") {
            arguments.seedFile = value(i);
        } else if (name == "--content") {
            arguments.content = value(i);
        } else if (name == "--permission") {
            arguments.permission = value(i);
            // The match is exact, case included. BulkTool only compares with Denied and takes
            // everything else as granted, so a misspelt word must be stopped here.
            if (arguments.permission != "Granted" && arguments.permission != "Denied")
                throw UsageError{"--permission takes Granted or Denied: " + arguments.permission};
        } else if (name == "--tz") {
            const std::string text = value(i);
            // An offset that can't be read comes back empty rather than as zero, so a bad --tz is
            // reported instead of quietly giving the default zone.
            const auto zone = Tools::ParseZoneOffset(text);
            if (!zone) throw UsageError{"--tz takes +HH:MM or -HH:MM within 14:00: " + text};
            arguments.zone = *zone;
        } else {
            throw UsageError{"unknown argument '" + name + "' (see --help)"};
        }
    }
    // Since value refuses empty text, an empty field here means that the option was not given.
    if (arguments.seedFile.empty()) throw UsageError{"--seed FILE is required (see --help)"};
    if (arguments.content.empty()) throw UsageError{"--content DIR is required (see --help)"};
    return arguments;
}

// Line breaks written as \n, so one answer stays one line.
std::string OneLine(const std::string& text) {
    // Carriage returns are dropped, so a Windows line break comes out as a single \n and not as
    // two marks.
    std::string line;
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    return line;
}

// A missing text object gives an empty string, which keeps the printed line's shape.
std::string TextOf(const Engine::ObjectRef<Brivel::UI::NativeText>& text) { return text ? OneLine(text->text()) : std::string(); }

// Accepts 0 to high inclusive and names the command in its error through what. Callers pass a high
// that fits an int, or one that comes from a container's size, before they narrow the result.
long long ParseIndex(const std::string& text, long long high, const char* what) {
    try {
        std::size_t used = 0;
        // stoll stops at the first character that is no digit, so used has to reach the end: "12x"
        // gives 12 with used at 2 of 3 and is refused. Text without a number and numbers too large
        // for long long throw, and end in the same error below.
        const long long value = std::stoll(text, &used);
        if (used == text.size() && value >= 0 && value <= high) return value;
    } catch (const std::exception&) {
    }
    throw UsageError{std::string(what) + " takes a whole number from 0 to " + std::to_string(high) + ": " + text};
}

// A tap of the script's user, who is no quicker than the buttons' guard against mashing.
void Click(Tamsine::UI::ExButton* button) {
    // Clears the state shared by all buttons first, since a script's clicks may follow each other
    // faster than a user's and would otherwise be subject to the guard. The click then goes
    // straight to the handler with no hit test, so callers check beforehand that the button is on
    // screen.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// Looks at the whole chain of parents, so a button that is active itself but sits in a hidden
// panel counts as not shown. Null counts as not shown as well, which spares callers a separate
// check.
bool Shown(const Engine::Component* component) { return component && component->gameObject()->activeInHierarchy(); }

// The buttons a dialog added, in order: the children of its button root.
std::vector<Tamsine::UI::ExButton*> DialogButtons(Tamsine::UI::DialogLayer& dialog) {
    std::vector<Tamsine::UI::ExButton*> buttons;
    Engine::Transform* root = dialog.contentRoot ? static_cast<Engine::Transform*>(dialog.contentRoot.Get()) : nullptr;
    if (!root) return buttons;
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (auto* button = root->GetChild(i)->gameObject()->GetComponent<Tamsine::UI::ExButton>())
            if (button->gameObject()->activeSelf()) buttons.push_back(button);
    return buttons;
}

// The files of a folder, by name.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    // The album folder need not exist before the first picture is saved; that gives an empty set
    // and no exception. The set is sorted, so pictures that turn up within one frame are printed
    // in name order.
    std::error_code error;
    if (!fs::is_directory(folder, error)) return names;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

// Owns the whole run: server, app, content, screen and the record of what was printed. Frame is
// the single place where time moves, and each command ends in Settle, so the next one starts from
// a screen at rest.
class BulkTool {
public:
    // The zone, the screen size and the drawing hooks are set before the application starts, so
    // that it finds them in place. A UsageError from here means a bad seed, content folder or
    // argument.
    explicit BulkTool(const Arguments& arguments) {
        Tools::UseZone(arguments.zone);
        Engine::Screen::SetResolution(750, 1334);
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        auto& gallery = Engine::Platform::Gallery::Instance();
        gallery.SetPermission(arguments.permission == "Denied" ? Engine::Platform::GalleryPermission::Denied
                                                               : Engine::Platform::GalleryPermission::Granted);
        // Pictures left in the album by earlier runs are recorded as seen, so they are neither
        // printed nor counted towards cancel-after.
        albumSeen = FilesIn(AlbumFolder());

        LocalServer::ServerOptions options;
        // The server shares this manual clock, which SyncServerClock moves along with the app's
        // test clock after each frame.
        options.clock = serverClock;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        const auto uids = LocalServer::ApplySeedFile(*server, arguments.seedFile);
        if (uids.empty()) throw UsageError{"the seed has no account to sign in as"};

        configuration = Tools::LoopbackConfiguration(*server);
        app = Tools::StartApplication(root, configuration, unaryCalls);
        // Comes before OpenContent, so the frames spent waiting for the sign-in advance the plain
        // test clock.
        SignIn(uids.front());
        // No scene takes the start-up splash down here; the screen is shot without it.
        for (int i = 0; i < 120 && !app->Layer()->Exists(LayerType::System, SubLayerType::Splash); ++i) Frame();
        // The wait above ends as soon as the splash exists or after 120 frames, and the removal is
        // requested in both cases.
        app->Layer()->ForceRemove(LayerType::System, {SubLayerType::Splash});
        OpenContent(arguments.content);
        Tamsine::UI::PostSharingProgressView::RegisterTemplate();
        factory = std::make_unique<Tamsine::ThumbTextureFactory>("postshare", true, 1);
        // Needs the app, the signed-in user and the factory, since the presenter is handed
        // references to the layers and the factory.
        BuildBulkSave();
        Settle();
        // Moves the cursor past the calls made during start-up and sign-in, so the first send line
        // belongs to the script. The sleep setting is taken over in the same way.
        printedCalls.printed = server->rpcScript().CallCount();
        printedSleep = Engine::Screen::sleepTimeout();
        // What the start-up showed is not the script's.
        ready = true;
    }

    // Goes from users to what they use. The presenter and the model go before the factory and the
    // app they were given, and the three creators drop their raw pointers into the content before
    // the content is destroyed. The server stops last, when no client is left.
    ~BulkTool() {
        DisposeBulkSave();
        if (factory) factory->Dispose();
        factory.reset();
        app->Dispose();
        app.reset();
        Tamsine::Post::PostAtelierCreator::SetManager(nullptr, nullptr);
        Tamsine::RoomCreator::SetManager(nullptr, nullptr);
        Tamsine::AvatarCreator::SetManager(nullptr, nullptr, nullptr);
        content.reset();
        server->Shutdown();
    }

    void Run(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        // words[0] is the command itself, so a command with one argument has two words.
        const auto argumentsAre = [&](std::size_t n) {
            if (words.size() != n + 1)
                throw UsageError{Tools::ArgumentCountMessage(command, n)};
        };
        if (command == "press") {
            argumentsAre(1);
            PressDialog(words[1]);
        } else if (command == "cancel-after") {
            argumentsAre(1);
            // Only stored here; WatchProgress arms it when the next progress dialog appears. A
            // second cancel-after before that replaces the first. MaxCancelAfter keeps the value
            // within an int.
            cancelAfter = static_cast<int>(ParseIndex(words[1], MaxCancelAfter, "cancel-after"));
        } else if (command == "server") {
            if (words.size() != 3 || words[1] != "fail") throw UsageError{"server takes fail METHOD (see --help)"};
            FailNextCall(words[2]);
        } else if (command == "shot") {
            argumentsAre(1);
            // The native texts' pictures come a few a frame.
            for (int i = 0; i < 60; ++i) Frame();
            // The frames before this one give the native texts time to arrive, and this draws the
            // picture that is then written out.
            Engine::CameraRenderer::RenderFrame();
            const std::string& file = words[1];
            if (!Engine::Screenshot::WritePng(file)) throw Engine::IOException("the screen could not be written to " + file);
            // The printed name loses its last four characters only if they are .png: a.png prints
            // as a, while a name with another ending is printed whole.
            std::cout << "shot " << (file.ends_with(".png") ? file.substr(0, file.size() - 4) : file) << '\n';
        } else if (!RunScreen(words)) {
            // RunScreen returns false for a name it doesn't know and throws for a known command
            // with bad arguments, so this message is left for unknown names.
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
        // Also runs after commands that touch no widget, such as cancel-after, so each script line
        // lets at least 46 frames pass.
        Settle();
    }

private:
    static fs::path AlbumFolder() { return Engine::Platform::Gallery::AlbumFolder() / Engine::SystemInfo::productName(); }

    void BuildBulkSave();
    void DisposeBulkSave();
    bool RunScreen(const std::vector<std::string>& words);
    void PrintBulkSave();
    Tamsine::UI::ThumbnailDownloadListView* OpenScreen() const;
    Tamsine::UI::ThumbnailDownloadListView& Screen() const;
    std::size_t RowCount() const;
    Tamsine::UI::ThumbnailDownloadListItem* ShowRow(Tamsine::UI::ThumbnailDownloadListView& view, int index);

    // A folder that can't be opened is turned into a UsageError, whereas a manifest that fails to
    // load counts as a failure of the app. Once content is set, Frame advances time through it
    // instead of through the bare clock.
    void OpenContent(const std::string& folder) {
        contentSource.Take("--content", folder);
        try {
            contentSource.Check();
            contentSource.Open();
        } catch (const Tools::AvatarContentSource::OpenError& error) {
            throw UsageError{error.message};
        } catch (const ToolArguments::UsageError& error) {
            throw UsageError{error.message};
        }
        content = std::make_unique<Tools::ContentSession>(clock, contentSource.base());
        if (!content->LoadManifest()) throw Engine::InvalidOperationException("the content at " + folder + " did not load");
        auto* items = contentSource.items();
        // The creators keep what they get here beyond this call, as their SetManager calls in the
        // destructor show; content and contentSource must outlive their use.
        Tamsine::AvatarCreator::SetManager(&content->asset(), nullptr, items);
        Tamsine::RoomCreator::SetManager(&content->asset(), items);
        Tamsine::Post::PostAtelierCreator::SetManager(items, &content->asset().PostFilter());
    }

    void SignIn(const std::string& uid) {
        auto& user = *app->UserModel();
        // A uid that is already set is kept, and the seed's account is used only when there is
        // none.
        if (user.Auth().Uid().empty()) user.Auth().UpdateUid(uid);
        Engine::Task<Tamsine::User::UserModel::SignInResult> signing =
            user.SignInAsync(std::make_shared<const Brivel::Net::RequestArgs>());
        // The answer arrives through frames, so the task is polled while Frame runs, and its
        // result is read only once it has completed.
        Until([&] { return signing.IsCompleted(); });
        const auto [result, code] = signing.Result();
        if (result != pb::SignInResponse::SUCCESS)
            throw Engine::InvalidOperationException("sign-in failed: " + pb::SignInResponse::ResultType_Name(result));
    }

    void FailNextCall(const std::string& method) {
        // The name is resolved to a full RPC path first, so a misspelt method is reported at once
        // instead of queueing a failure that no call would ever take.
        const auto path = Tools::MethodPathOf(method);
        if (!path) throw UsageError{"server fail takes the name of one RPC (GetPostList, GetPostImageList, ...): " + method};
        server->rpcScript().Enqueue(*path, LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "postshare"});
    }

    // Collected from the back layer to the system layer, so the last entry is the dialog on top,
    // which is the one PressDialog uses.
    std::vector<Tamsine::UI::DialogLayer*> Dialogs() const {
        std::vector<Tamsine::UI::DialogLayer*> all;
        for (LayerType layer : {LayerType::Back, LayerType::Middle, LayerType::Front, LayerType::System})
            for (auto* dialog : app->Layer()->GetAll<Tamsine::UI::DialogLayer>(layer, SubLayerType::Dialog))
                all.push_back(dialog);
        return all;
    }

    void PressDialog(const std::string& index) {
        auto dialogs = Dialogs();
        if (dialogs.empty()) throw UsageError{"no dialog is open"};
        const auto buttons = DialogButtons(*dialogs.back());
        // With no buttons the upper bound is held at 0 instead of -1, so press 0 gets through the
        // parser and the check below gives the fitting message. With three buttons the range is 0
        // to 2.
        const auto at = ParseIndex(index, std::max<long long>(0, static_cast<long long>(buttons.size()) - 1), "press");
        if (static_cast<std::size_t>(at) >= buttons.size()) throw UsageError{"the dialog has no buttons"};
        Click(buttons[at]);
    }

    // Null means that no save run is showing; Settle relies on this to tell when a run has ended.
    Tamsine::UI::PostSharingProgressView* Progress() const {
        auto views = app->Layer()->GetAll<Tamsine::UI::PostSharingProgressView>(LayerType::Front,
                                                                              SubLayerType::ExportDialog);
        return views.empty() ? nullptr : views.back();
    }

    // What came up since the last frame, in the order a user would notice it.
    void PrintScreens() {
        PrintSent();
        PrintBulkSave();
        // Each dialog is printed once, keyed by its instance ID, with the text and labels it has
        // in the frame where it is first seen. Later changes to the same dialog are not printed.
        for (auto* dialog : Dialogs())
            if (printedDialogs.insert(dialog->GetInstanceID()).second) {
                std::string labels;
                for (auto* button : DialogButtons(*dialog)) {
                    const auto* label = button->GetComponentInChildren<Engine::Text>(true);
                    labels += (labels.empty() ? "" : ",") + (label ? OneLine(label->text()) : std::string());
                }
                std::cout << "dialog " << TextOf(dialog->message) << " | " << labels << '\n';
            }
        for (auto* toast : app->Layer()->GetAll<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast))
            if (printedToasts.insert(toast->GetInstanceID()).second) std::cout << "toast " << TextOf(toast->messageText) << '\n';
        for (const auto& name : FilesIn(AlbumFolder()))
            if (albumSeen.insert(name).second) {
                // A new file means one more saved picture. Clearing progressSinceSave makes
                // WatchProgress look for a sign of progress that came after this picture.
                ++savedInRun;
                progressSinceSave = false;
                std::cout << "album " << name << '\n';
            }
        const int sleep = Engine::Screen::sleepTimeout();
        if (sleep != printedSleep) {
            printedSleep = sleep;
            std::cout << "sleep "
                      << (sleep == Engine::SleepTimeout::NeverSleep      ? "never"
                          : sleep == Engine::SleepTimeout::SystemSetting ? "system"
                                                                         : std::to_string(sleep))
                      << '\n';
        }
        // Has to follow the album scan, because it compares the armed number with savedInRun,
        // which the scan has just brought up to date.
        WatchProgress();
    }

    // Follows the progress dialog of a run, and cancels it once the armed number of pictures is saved.
    void WatchProgress() {
        auto* progress = Progress();
        // True once per dialog, so the counters are reset and the subscription is made a single
        // time for each run.
        if (progress && progress != watchedProgress.Get()) {
            watchedProgress = progress;
            savedInRun = 0;
            progressListening = progress->ProgressObs().Subscribe([this](float value) {
                progressSinceSave = true;
                char text[32];
                std::snprintf(text, sizeof text, "progress %.3f", value);
                std::cout << text << '\n';
            });
            // Moves the request over to this run. The move also happens when no number is set, so
            // a number left over from a run that ended earlier can't cancel this one.
            armedCancel = cancelAfter;
            cancelAfter.reset();
        }
        // The K-th picture counts once the run has gone on: a progress step or the next rendering.
        if (!progress || !armedCancel || savedInRun < *armedCancel) return;
        // With cancel-after 2, the second file brings savedInRun to 2 but the click waits until a
        // progress value arrives, a factory slot holds an id or its queue has entries. With 0 no
        // such sign is needed, and the click comes as soon as the button is shown.
        const auto& slots = factory->CurrentIds();
        const bool rendering = std::any_of(slots.begin(), slots.end(), [](const std::string& id) { return !id.empty(); });
        const bool goneOn = *armedCancel == 0 || progressSinceSave || rendering || !factory->Queue().empty();
        // If the button is hidden, the number stays armed and the next frame tries again. It is
        // cleared before the click so that one run gets one cancel.
        if (goneOn && Shown(progress->cancelButton.Get())) {
            armedCancel.reset();
            Click(progress->cancelButton.Get());
        }
    }

    void PrintSent() { Tools::PrintSentCalls(server->rpcScript(), printedCalls); }

    void SyncServerClock() {
        // The difference to the Unix epoch is in ticks, and TicksPerSecond / 1000 is the number of
        // ticks in a millisecond.
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }

    // Pending GPU readbacks are allowed for in the main-thread queue: two queued entries with two
    // readbacks pending count as idle, a third entry does not. Without this allowance a pending
    // readback alone would keep the tool busy.
    bool Idle() const {
        return unaryCalls.Live() == 0 && Engine::ThreadPool::IsIdle() &&
               Engine::MainThread::PendingCount() <= static_cast<std::size_t>(Engine::AsyncGPUReadback::Pending());
    }

    // The order matters. Outstanding work is pumped first so that its results are there when the
    // frame runs, then time advances, then the server's clock catches up, and only then is the new
    // state printed. Before ready is set nothing is printed.
    void Frame() {
        clock.PumpUntil([this] { return Idle(); }, DrainWaitSeconds);
        // The content's loads answer from the network and the workers as well.
        content ? content->Frame() : clock.Advance(Engine::TestClock::DefaultDelta);
        SyncServerClock();
        if (ready) PrintScreens();
    }

    template <class Done>
    void Until(Done done) {
        // A condition that already holds costs no frame, and it is tested once more after the last
        // frame before the wait is called a failure.
        for (int i = 0; !done() && i < SettleFrameLimit; ++i) Frame();
        if (!done()) throw Engine::InvalidOperationException("the command did not finish");
    }

    // Until the calls are answered and a run has ended, then the fades.
    void Settle() {
        // One frame runs unconditionally, because a click may only start its calls or open the
        // progress dialog in the next frame; testing at once could find the tool idle too early.
        Frame();
        for (int i = 0; i < SettleFrameLimit && (!Idle() || Progress()); ++i) Frame();
        if (Progress()) throw Engine::InvalidOperationException("the save run did not end");
        // 45 frames are 0.75 s of test time, so a toast of 1.5 s may still be up when the next
        // command starts.
        for (int i = 0; i < FadeFrames; ++i) Frame();
    }

    // Members are destroyed in reverse order, so the clock declared here outlives the content
    // session built on it.
    Engine::TestClock clock;
    Tools::AvatarContentSource contentSource;
    std::unique_ptr<Tools::ContentSession> content;
    // Texts are drawn, so a shot shows them as the app does.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText = std::make_shared<Engine::Platform::NativeTextPlugin>();
    // Its initialiser uses nativeText, so it must stay declared after it.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    std::unique_ptr<Tamsine::ThumbTextureFactory> factory;
    std::unique_ptr<Tamsine::ThumbnailDownload::ThumbnailDownloadModel> model;
    std::unique_ptr<Tamsine::ThumbnailDownload::ThumbnailDownloadPresenter> presenter;
    // Starts as the mark for an empty list, so a list that is empty from the start prints no rows
    // line.
    std::string printedRows = "-";
    Engine::ObjectRef<Tamsine::UI::ThumbnailDownloadListView> printedView;
    std::string printedCount;
    std::string printedArrow;
    Tools::SentCallCursor printedCalls;
    std::set<int> printedDialogs;
    std::set<int> printedToasts;
    std::set<std::string> albumSeen;
    int printedSleep = 0;
    bool ready = false;
    // The number waiting for the next run, whereas armedCancel belongs to the run being watched.
    // Keeping them apart lets a script set it before download opens the progress dialog.
    std::optional<int> cancelAfter;
    std::optional<int> armedCancel;
    int savedInRun = 0;
    bool progressSinceSave = false;
    // Kept after a run so that a new dialog can be told from the one already subscribed to.
    Engine::ObjectRef<Tamsine::UI::PostSharingProgressView> watchedProgress;
    Engine::Disposable progressListening;
};

void BulkTool::BuildBulkSave() {
    Tamsine::UI::ThumbnailDownloadListView::RegisterTemplate();
    auto* network = &app->NetworkEntity();
    auto& user = *app->UserModel();
    // The model gets a function that asks for the client at each use, not a client fetched once
    // here.
    model = std::make_unique<Tamsine::ThumbnailDownload::ThumbnailDownloadModel>(
        [network] { return network->GetClientEntity(); }, &user.AccountEntity, &app->Master()->BannedGiphy());
    presenter = std::make_unique<Tamsine::ThumbnailDownload::ThumbnailDownloadPresenter>(Engine::Guid::NewGuid(),
                                                                                         *app->Layer(), *model, *factory);
}

void BulkTool::DisposeBulkSave() {
    // The subscription's callback uses this object, so it is cut first. The presenter goes before
    // the model because it was given a reference to it.
    progressListening.Dispose();
    if (presenter) presenter->Dispose();
    presenter.reset();
    if (model) model->Dispose();
    model.reset();
}

Tamsine::UI::ThumbnailDownloadListView* BulkTool::OpenScreen() const {
    return app->Layer()->GetFirst<Tamsine::UI::ThumbnailDownloadListView>(LayerType::Middle,
                                                                         SubLayerType::ThumbnailDownloadListView);
}

// For commands that need the screen: a script that acts before open gets a usage error, while
// printing uses OpenScreen and accepts null.
Tamsine::UI::ThumbnailDownloadListView& BulkTool::Screen() const {
    auto* view = OpenScreen();
    if (!view) throw UsageError{"the bulk save screen is not open (open first)"};
    return *view;
}

std::size_t BulkTool::RowCount() const {
    // The list itself may be null, which counts as no rows.
    const auto rows = model->ViewModels().Value();
    return rows ? rows->size() : 0;
}

// The grid scrolled so that row `index` is on screen, then the cell that shows it.
Tamsine::UI::ThumbnailDownloadListItem* BulkTool::ShowRow(Tamsine::UI::ThumbnailDownloadListView& view, int index) {
    if (!view.scrollGroup) throw Engine::InvalidOperationException("the bulk save screen has no grid");
    // Only rows near the visible part have cells, so the grid is moved first and given three
    // frames to fill them. The scrolling is also what asks for a further page, which is all that
    // more needs. Returns null if no cell shows the row.
    view.scrollGroup->SnapMove(index, 0);
    for (int i = 0; i < 3; ++i) Frame();
    auto* group = view.scrollGroup->LayoutGroup();
    if (!group) throw Engine::InvalidOperationException("the bulk save screen's grid has no layout group");
    for (const auto& [at, item] : group->activeItems())
        if (at == index)
            if (auto* cell = dynamic_cast<Tamsine::UI::ThumbnailDownloadListItem*>(item)) return cell;
    return nullptr;
}

// Returns false only for an unknown name. Clicks here merely start things off; the waiting is left
// to Settle in Run, apart from open and filter, which need the outcome themselves.
bool BulkTool::RunScreen(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    const auto argumentsAre = [&](std::size_t n) {
        if (words.size() != n + 1)
            throw UsageError{Tools::ArgumentCountMessage(command, n)};
    };
    if (command == "open") {
        argumentsAre(0);
        Engine::Task<void> opening = presenter->OpenAsync();
        Until([&] { return opening.IsCompleted(); });
        opening.Result();
    } else if (command == "back") {
        argumentsAre(0);
        auto& view = Screen();
        if (!view.header || !Shown(view.header->backButton.Get())) throw UsageError{"the screen shows no back button"};
        Click(view.header->backButton.Get());
    } else if (command == "more") {
        argumentsAre(0);
        auto& view = Screen();
        const std::size_t count = RowCount();
        if (count == 0) throw UsageError{"the grid has no rows"};
        ShowRow(view, static_cast<int>(count - 1));
    } else if (command == "select") {
        argumentsAre(1);
        auto& view = Screen();
        const std::size_t count = RowCount();
        if (count == 0) throw UsageError{"the grid has no rows"};
        // The empty grid was ruled out above, so the upper bound is at least 0: with 20 rows, 0 to
        // 19 are taken.
        const auto index = static_cast<int>(ParseIndex(words[1], static_cast<long long>(count) - 1, "select"));
        auto* cell = ShowRow(view, index);
        if (!cell || !Shown(cell->selectButton.Get())) throw Engine::InvalidOperationException("row " + words[1] + " shows no cell");
        Click(cell->selectButton.Get());
    } else if (command == "filter") {
        argumentsAre(1);
        using Filter = pb::GetPostListRequest;
        const std::string& name = words[1];
        // The throw is the last branch of the choice, so an unknown name ends the command before
        // the screen is looked up.
        const auto type = name == "all"      ? Filter::ALL
                          : name == "solo"   ? Filter::SOLO
                          : name == "mix"    ? Filter::MIX
                          : name == "mashup" ? Filter::MASH_UP
                                             : throw UsageError{"filter takes all, solo, mix or mashup: " + name};
        auto& view = Screen();
        if (!view.postFilterItem) throw Engine::InvalidOperationException("the bulk save screen has no filter toggles");
        Tamsine::UI::ExToggle* toggle = nullptr;
        for (const auto& entry : view.postFilterItem->toggles)
            if (entry.postType == type) toggle = entry.toggle.Get();
        // A filter without a matching entry leaves toggle null, which Shown treats like a hidden
        // toggle.
        if (!Shown(toggle)) throw UsageError{"the screen shows no " + name + " toggle"};
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        toggle->OnPointerClick(data);
        Frame();
        // One frame after the tap the screen's own filter value must match, so a tap that was
        // ignored is reported instead of leaving later lines to run on the wrong list.
        if (view.PostTypeRp().Value() != type)
            throw Engine::InvalidOperationException("the " + name + " toggle did not take the tap (on " +
                                                    std::string(toggle->isOn() ? "true" : "false") + ")");
    } else if (command == "sort" || command == "download") {
        argumentsAre(0);
        auto& view = Screen();
        Tamsine::UI::ExButton* button = command == "sort" ? view.sortButton.Get() : view.downloadButton.Get();
        if (!Shown(button)) throw UsageError{"the screen shows no " + command + " button"};
        Click(button);
    } else {
        return false;
    }
    return true;
}

// Rows come from the model and are compared even with the screen closed; the counter and the arrow
// come from the view. A row reads like p1:3:1, which is post p1 with three pictures, selected.
void BulkTool::PrintBulkSave() {
    std::string rows;
    if (const auto list = model->ViewModels().Value())
        for (const auto& row : *list)
            rows += (rows.empty() ? "" : ",") + row->PostId() + ":" + std::to_string(row->PostImageCount()) + ":" +
                    (row->IsSelected().Value() ? "1" : "0");
    if (rows.empty()) rows = "-";
    if (rows != printedRows) {
        printedRows = rows;
        std::cout << "rows " << rows << '\n';
    }
    auto* view = OpenScreen();
    if (!view) {
        // Forgetting the view makes the next one count as new, so its counter and arrow are
        // printed again even if they are unchanged.
        printedView = {};
        return;
    }
    if (printedView.Get() != view) {
        printedView = view;
        printedCount.clear();
        printedArrow.clear();
    }
    // The number between the label and the slash, without its colour.
    if (view->countText) {
        std::string text = view->countText->text();
        // Tags have to go before the slash is searched for, since a closing tag has a slash of its
        // own. A tag that is never closed ends the loop, which would otherwise find the same
        // bracket forever.
        for (std::size_t open; (open = text.find('<')) != std::string::npos;) {
            const auto close = text.find('>', open);
            if (close == std::string::npos) break;
            text.erase(open, close - open + 1);
        }
        const auto slash = text.find('/');
        // Searches backwards from the slash: in "Label 3/20" the slash is at 7 and the space at 5,
        // so one character from 6 is taken, the 3. A text without a slash or a space before it
        // prints nothing.
        const auto space = text.rfind(' ', slash);
        if (slash != std::string::npos && space != std::string::npos) {
            const std::string count = text.substr(space + 1, slash - space - 1);
            if (!count.empty() && count != printedCount) {
                printedCount = count;
                std::cout << "count " << count << '\n';
            }
        }
    }
    const bool up = Shown(view->upArrowIcon.Get());
    const bool down = Shown(view->downArrowIcon.Get());
    // With both arrows or neither shown the direction is unclear, and the last printed one is
    // kept.
    if (up != down) {
        const std::string arrow = up ? "up" : "down";
        if (arrow != printedArrow) {
            printedArrow = arrow;
            std::cout << "arrow " << arrow << '\n';
        }
    }
}

}  // namespace

// Arguments are checked before RunScriptLines is entered, so a bad one returns 2 without a server
// or an app having been started.
int RunBulk(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << BulkUsage;
        return 0;
    }
    Arguments arguments;
    try {
        arguments = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "postshare: " << error.message << '\n';
        return 2;
    }
    return Tools::RunScriptLines<UsageError>("postshare", [&] {
        // Held by shared pointer because the returned function captures it by copy and BulkTool
        // can't be copied. The tool lives until the last copy of that function is gone.
        std::shared_ptr<BulkTool> tool;
        try {
            tool = std::make_shared<BulkTool>(arguments);
        } catch (const std::runtime_error& error) {
            // A seed the server refuses is a bad argument.
            if (std::string(error.what()).starts_with("seed: ")) throw UsageError{error.what()};
            // Other runtime errors keep their type, so they are not reported as bad arguments.
            throw;
        }
        return [tool](const std::vector<std::string>& words, const std::string&) { tool->Run(words); };
    });
}

}  // namespace PostShare
