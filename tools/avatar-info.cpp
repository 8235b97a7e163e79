// avatar-info: the user's avatars as the avatar info service renders them, their renaming through
// an in-process local server, the choose-avatar list and the rename dialog.
//   avatar-info (--content DIR | --serve URL --master DIR) --avatars ID:NAME:ITEMS;... [FORM]
// Bad arguments print one line on stderr and exit 2; content, a server or a file that cannot be
// used exits 1. Files are named by avatar id only.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/config/UIConfiguration.h"
#include "app/master/ItemRepository.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "app/ui/avatar/AvatarProfileNameEditView.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/AvatarData.h"
#include "engine/core/Format.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/NativeMessages.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/input/NativeEditText.h"
#include "framework/net/AuthServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/LayoutGroup.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/ToolArguments.h"
#include "tools/WallTime.h"

namespace {

// This is a printf format, not plain text: main fills the %s with the content source's own option
// lines. A literal percent sign added here must be doubled.
constexpr const char* usageText =
    "usage: avatar-info (--content DIR | --serve URL --master DIR) --avatars ID:NAME:ITEMS;... [FORM]\n"
    "%s"
    "  --avatars ID:NAME:ITEMS;...   the user's avatars in order, ITEMS comma-separated (may be empty)\n"
    "forms:\n"
    "  [--out DIR]                       the records of the user's avatars; DIR gets avatar_ID.png and head_ID.png\n"
    "  --rename ID NAME [--banned WORD]  renames one avatar on the server (WORD: a banned word, repeatable)\n"
    "  --list FILE.png [--displayed ID,...]\n"
    "                                    the choose-avatar list over the records, 10 frames, a screenshot\n"
    "  --name-dialog DEFAULT TEXT...     the rename dialog: each TEXT typed in turn, done's state printed\n";

using ToolArguments::UsageError;

// A failure after the arguments were accepted. main turns it into exit code 1, while a UsageError
// becomes 2.
struct RunError {
    std::string message;
};

// The refusal in ParseAvatars spells this number out in its text, so the two have to change
// together.
constexpr std::size_t MaxAvatarsOfInfo = 16;
constexpr std::size_t MaxItemsOfInfo = 64;
constexpr int ListFrames = 10;
// Both the seeded account and the sign-in request use this uid. If they differed, the client would
// not reach the account that holds the avatars.
constexpr const char* UserUid = "avatar-info-user";
constexpr const char* DeviceId = "avatar-info-device";
// The key under which Rename looks up the server's recorded calls. It has to match the full method
// name, or the printed count stays 0.
constexpr const char* RenamePath = "/pb.AvatarService/UpdateAvatarName";

enum class Form { Records, Rename, List, NameDialog };

// What Parse found. Fields that belong to one form keep their defaults in the others. InfoSession
// later changes this object: it opens source and fills in the categories of the worn items.
struct Options {
    Tools::AvatarContentSource source;
    std::vector<pb::UserAvatarInfo> avatars;
    Form form = Form::Records;
    std::string out;
    std::int64_t renameId = 0;
    std::string renameName;
    std::vector<std::string> banned;
    std::string listFile;
    std::vector<std::int64_t> displayed;
    std::string dialogDefault;
    std::vector<std::string> dialogTexts;
    bool help = false;
};

// Accepts digits only, so signs and spaces are refused. At most 18 digits are taken, and the
// largest such number, 999999999999999999, fits in 64 signed bits, so the sum cannot overflow.
// Leading zeros pass: "007" gives 7, while "0" is refused at the end.
std::int64_t ParseId(std::string_view text) {
    std::int64_t value = 0;
    if (text.empty() || text.size() > 18) throw UsageError{"an avatar id must be a positive number: '" + std::string(text) + "'"};
    for (char c : text) {
        if (c < '0' || c > '9') throw UsageError{"an avatar id must be a positive number: '" + std::string(text) + "'"};
        value = value * 10 + (c - '0');
    }
    if (value <= 0) throw UsageError{"an avatar id must be a positive number: '" + std::string(text) + "'"};
    return value;
}

// Returns at least one part and keeps empty ones: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty part. Callers for which empty means nothing must test for it first.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// "ID:NAME:ITEMS": the name is what lies between the first and the last colon.
std::vector<pb::UserAvatarInfo> ParseAvatars(std::string_view text) {
    // For "7:A:B:hat,shoe" the first colon is at 1 and the last at 5, so the id is 7, the name is
    // the three characters "A:B" and the items are hat and shoe. A name may thus hold colons but
    // no semicolon, and an item id cannot hold a colon.
    std::vector<pb::UserAvatarInfo> avatars;
    std::set<std::int64_t> seen;
    for (const auto& entry : Split(text, ';')) {
        // Lets the list end with a semicolon.
        if (entry.empty()) continue;
        const std::size_t first = entry.find(':');
        const std::size_t last = entry.rfind(':');
        // With a single colon both searches find the same place, so "7:A" is refused. An avatar
        // without items still needs its second colon: "7:A:".
        if (first == std::string::npos || first == last) throw UsageError{"an avatar is ID:NAME:ITEMS: '" + entry + "'"};
        pb::UserAvatarInfo avatar;
        avatar.set_avatar_id(ParseId(std::string_view(entry).substr(0, first)));
        // Compares the parsed numbers, not the text, so "7" and "07" count as the same avatar.
        if (!seen.insert(avatar.avatar_id()).second) throw UsageError{"avatar " + std::to_string(avatar.avatar_id()) + " is given twice"};
        avatar.set_name(entry.substr(first + 1, last - first - 1));
        const std::string items = entry.substr(last + 1);
        // Without this test Split would return one empty part for an avatar that wears nothing,
        // and the check below would refuse it.
        if (!items.empty())
            for (const auto& id : Split(items, ',')) {
                if (id.empty()) throw UsageError{"an empty item id in '" + entry + "'"};
                auto* worn = avatar.add_fashion_list();
                worn->set_id(id);
            }
        if (static_cast<std::size_t>(avatar.fashion_list_size()) > MaxItemsOfInfo) throw UsageError{"too many items in '" + entry + "'"};
        avatars.push_back(std::move(avatar));
        if (avatars.size() > MaxAvatarsOfInfo) throw UsageError{"at most 16 avatars"};
    }
    if (avatars.empty()) throw UsageError{"--avatars names no avatar"};
    return avatars;
}

std::vector<std::int64_t> ParseIds(std::string_view text) {
    std::vector<std::int64_t> ids;
    // An empty list is allowed here, whereas an empty part between commas is refused by ParseId.
    if (text.empty()) return ids;
    for (const auto& part : Split(text, ',')) ids.push_back(ParseId(part));
    return ids;
}

// Reads the options in one pass and checks how they combine only afterwards, so --banned may stand
// before --rename. Throws UsageError on bad input.
Options Parse(int argc, char** argv) {
    Options options;
    bool haveAvatars = false;
    // Stays empty until a form option is seen, which lets setForm refuse a second one, even the
    // same option repeated. Records is filled in after the loop.
    std::optional<Form> form;
    const auto setForm = [&](Form chosen) {
        if (form) throw UsageError{"only one of --rename, --list and --name-dialog"};
        form = chosen;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Takes the next argument and moves i past it. Calls have to stay in separate statements
        // where order matters: --rename reads the ID with its first call and the NAME with its
        // second.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError{name + " needs a value"};
            return argv[++i];
        };
        // Only in an option's place: "-h" can be a name or a text.
        if (name == "--help" || name == "-h") {
            // Returns before the checks below, so help works without --avatars or a content
            // source. Errors in earlier arguments are still reported first.
            options.help = true;
            return options;
        }
        if (name == "--content" || name == "--serve" || name == "--master") {
            options.source.Take(name, value());
        } else if (name == "--avatars") {
            options.avatars = ParseAvatars(value());
            haveAvatars = true;
        } else if (name == "--out") {
            options.out = value();
        } else if (name == "--rename") {
            setForm(Form::Rename);
            options.renameId = ParseId(value());
            options.renameName = value();
        } else if (name == "--banned") {
            // Each --banned adds a word, while a repeated --displayed replaces the earlier list.
            options.banned.push_back(value());
        } else if (name == "--list") {
            setForm(Form::List);
            options.listFile = value();
        } else if (name == "--displayed") {
            options.displayed = ParseIds(value());
        } else if (name == "--name-dialog") {
            // This form has to come last on the command line, since everything after it, including
            // things that look like options, is taken as the default name and the texts.
            setForm(Form::NameDialog);
            options.dialogDefault = value();
            // The texts are every argument after the default, whatever they look like.
            while (i + 1 < argc) options.dialogTexts.emplace_back(argv[++i]);
            if (options.dialogTexts.empty()) throw UsageError{"--name-dialog needs at least one TEXT"};
        } else {
            throw UsageError{"unknown option '" + name + "'"};
        }
    }
    options.source.Check();
    if (!haveAvatars) throw UsageError{"--avatars is needed"};
    options.form = form.value_or(Form::Records);
    if (!options.out.empty() && options.form != Form::Records) throw UsageError{"--out goes with the records form only"};
    if (!options.banned.empty() && options.form != Form::Rename) throw UsageError{"--banned goes with --rename"};
    if (!options.displayed.empty() && options.form != Form::List) throw UsageError{"--displayed goes with --list"};
    return options;
}

// A record may lack a texture, and "none" then takes the place of a size such as 400x400.
std::string Size(const std::shared_ptr<Engine::Texture2D>& texture) {
    return texture ? std::to_string(texture->width()) + "x" + std::to_string(texture->height()) : std::string("none");
}

void WritePng(const Engine::Texture2D& texture, const std::filesystem::path& file) {
    const auto bytes = texture.EncodeToPNG();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The flush is part of the test, so an error that shows only when buffered bytes reach the
    // file is reported too. An empty encoding counts as a failure.
    if (bytes.empty() ||
        !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) || !out.flush())
        throw RunError{"cannot write " + file.string()};
}

// The content, the local server with the user who owns the avatars, the signed-in client core and
// the client avatar model, as the app has them after sign-in.
class InfoSession {
public:
    // The order matters: the item tables are needed for the categories, the categories must be set
    // before the server is seeded, and the sign-in needs the running server. The options are kept
    // by reference and must outlive the session.
    explicit InfoSession(Options& options) : options_(options) {
        try {
            options.source.Open();
        } catch (const Tools::AvatarContentSource::OpenError& error) {
            throw RunError{error.message};
        }
        // The rigs' cameras draw only through the renderer; without it every shot stays empty.
        Engine::CameraRenderer::Install(false);
        content_ = std::make_unique<Tools::ContentSession>(clock_, options.source.base());
        if (!content_->LoadManifest()) throw RunError{"the content at " + content_->base() + " did not load"};
        // The categories are written into the options themselves, so the server's account and the
        // client's model below both receive them. An item that the tables do not know keeps its
        // category unset.
        auto* items = options.source.items();
        // Worn items carry their category, as the server's records do.
        for (auto& avatar : options.avatars)
            for (auto& worn : *avatar.mutable_fashion_list())
                if (const auto row = items->GetOrDefault(worn.id())) worn.set_category(row->Category());
        // These creators are set up statically with plain pointers into content_ and the options'
        // source. Both have to stay alive for as long as anything is rendered.
        Tamsine::AvatarCreator::SetManager(&content_->asset(), nullptr, items);
        Tamsine::RoomCreator::SetManager(&content_->asset(), items);
        Tamsine::Post::PostAtelierCreator::SetManager(items, &content_->asset().PostFilter());

        StartServer();
        SignIn();
        // The client model starts from the same list that seeded the server, so both sides agree
        // before a rename.
        google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> avatars(options.avatars.begin(), options.avatars.end());
        model_ = std::make_unique<Tamsine::ClientUser::ClientUserAvatarModel>(avatars, std::vector<pb::EquippedItem>{});
    }

    // Takes things down in the reverse order of their making. The client core is shut down while
    // the server still runs, and the clock is pumped meanwhile so that the shutdown task can
    // finish. The wait is bounded, so a stuck shutdown cannot hang the tool.
    ~InfoSession() {
        model_.reset();
        if (core_) {
            auto ending = core_->ShutdownAsync();
            clock_.PumpUntil([&] { return ending.IsCompleted(); }, 30);
            core_.reset();
        }
        if (server_) server_->Shutdown();
    }

    // Tests the condition before each frame and once more at the end. A condition that already
    // holds costs no frame, and one that comes true on the very last frame still counts.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = Tools::ContentSession::MaxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) content_->Frame();
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) content_->Frame();
    }
    // Frames until the task ends; between frames the server's answers get a moment of real time
    // to arrive, as frames alone pass faster than a reply.
    template <class T>
    T Await(Engine::Task<T> task, const std::string& what) {
        const auto done = [&] { return task.IsCompleted(); };
        // Rendering work moves on with the frames, server replies with real time, so each round
        // gives both a turn. The pump returns early once the task ends. The frame limit turns a
        // task that never finishes into a RunError.
        for (int i = 0; i < Tools::ContentSession::MaxFrames && !done(); ++i) {
            content_->Frame();
            if (!done()) clock_.PumpUntil(done, 0.02);
        }
        if (!done()) throw RunError{what + " did not end"};
        try {
            // A failed task throws from here. It is rethrown as RunError with the step's name, so
            // main needs to handle one type only.
            return task.Result();
        } catch (const std::exception& error) {
            throw RunError{what + " failed: " + error.what()};
        }
    }

    Tamsine::ClientUser::ClientUserAvatarModel& model() { return *model_; }
    std::shared_ptr<Brivel::Net::GrpcClient> core() { return core_; }
    LocalServer::Server& server() { return *server_; }

private:
    // The banned words go in before the start, as part of the server's options. The account is
    // seeded once the server is up and before anyone signs in.
    void StartServer() {
        LocalServer::ServerOptions serverOptions;
        serverOptions.ngWords = options_.banned;
        server_ = std::make_unique<LocalServer::Server>(serverOptions);
        try {
            server_->Start();
        } catch (const std::exception& error) {
            throw RunError{std::string("the local server did not start: ") + error.what()};
        }
        pb::SignInResponse answer;
        // Each worn item is also put among the user's owned items with a count of 1. An item worn
        // by two avatars is therefore listed twice.
        std::vector<pb::OwnedItem> owned;
        for (const auto& avatar : options_.avatars) {
            *answer.mutable_profile()->add_avatars() = avatar;
            for (const auto& worn : avatar.fashion_list()) {
                pb::OwnedItem item;
                item.set_id(worn.id());
                item.set_count(1);
                owned.push_back(item);
            }
        }
        if (!server_->accounts().SeedAccount(UserUid, std::move(answer), std::move(owned)))
            throw RunError{"the test user could not be made"};
    }

    void SignIn() {
        // The client core runs on wall time, while the scene runs on the test clock.
        core_ = std::make_shared<Brivel::Net::GrpcClient>("http://" + server_->grpcTarget(), Brivel::Net::GrpcChannelOptions{},
                                                          std::make_shared<Tools::WallTime>(), nullptr);
        pb::SignInRequest request;
        request.set_uid(UserUid);
        request.set_device_id(DeviceId);
        request.set_sign_in_type(pb::SignInType::GUEST);
        // The lambda is called on the spot to limit the scope's life: it covers the start of the
        // call, made before there is a token, and has ended by the time the task is awaited.
        Engine::Task<Brivel::Net::RpcResult<pb::SignInResponse>> signing = [&] {
            auto scope = core_->NoAuthScope();
            return core_->AuthService().SignInAsync(request, nullptr);
        }();
        const auto result = Await(std::move(signing), "the sign-in");
        // Three separate failures: the call itself failed, it brought no answer, or the server
        // answered with something other than SUCCESS.
        if (result.HasError() || !result.Result || result.Result->result() != pb::SignInResponse::SUCCESS)
            throw RunError{"the test user could not sign in"};
        // Later calls such as the rename need this token. The callback handed over with it
        // completes at once with false and does not sign in again.
        core_->UpdateToken(result.Result->access_token().token(), result.Result->access_token().expire_at(),
                           [] { return Engine::Tasks::FromResult(false); });
    }

    Options& options_;
    // Declared before content_, which is built on it. Members are destroyed in reverse order, so
    // the clock outlives the content session.
    Engine::TestClock clock_;
    std::unique_ptr<Tools::ContentSession> content_;
    std::unique_ptr<LocalServer::Server> server_;
    std::shared_ptr<Brivel::Net::GrpcClient> core_;
    std::unique_ptr<Tamsine::ClientUser::ClientUserAvatarModel> model_;
};

// The layer facade of the app's screens over the 750 x 1334 overlay screen.
class Screens {
public:
    // The screen size is set before the canvas and the layers are made, and the reference
    // resolution in the JSON repeats it. Change the two together, or the layouts no longer match
    // the screen one to one.
    Screens() {
        Engine::Screen::SetResolution(750, 1334);
        Engine::CanvasDrawSource::Install();
        Engine::CameraRenderer::Install(false);
        // This camera only paints the dark grey background: its culling mask is 0, so it draws no
        // objects itself.
        auto* backdrop = Engine::GameObject::Create("Backdrop")->AddComponent<Engine::Camera>();
        backdrop->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        backdrop->SetBackgroundColor({32 / 255.0f, 32 / 255.0f, 32 / 255.0f, 1});
        backdrop->SetCullingMask(0);
        // The views are opened by type later on, so their templates have to be registered before
        // the first AddAsync.
        Tamsine::UI::Avatar::AvatarScreenTemplates::Register();
        const Tamsine::UIConfiguration config = Tamsine::UIConfiguration::FromJson(
            R"({"referenceResolution": {"x": 750, "y": 1334}, "renderMode": "ScreenSpaceOverlay"})");
        root_ = Engine::GameObject::CreateUI("CanvasRoot");
        layers_ = std::make_unique<Tamsine::LayerHandler>(root_->transform(), config, false);
    }
    ~Screens() { layers_->Dispose(); }
    Tamsine::LayerHandler& layers() { return *layers_; }

private:
    // The native texts the facade starts, drawn into the pictures as a phone would.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText_ =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    // Initialised before the constructor body runs, so the plugin is registered by the time the
    // layer facade is made. It is also destroyed after layers_, which is declared below it.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration_ = nativeText_->Register();
    Engine::GameObject* root_ = nullptr;
    std::unique_ptr<Tamsine::LayerHandler> layers_;
};

// Prints one line per record and, with --out, writes its pictures. The folder is made only after
// the records have loaded, and a folder that already exists is fine.
void PrintRecords(InfoSession& session, const Options& options) {
    Tamsine::AvatarInfoService service("avatar-info", session.model());
    const auto records = session.Await(service.LoadMyAvatarInfos(), "the avatar records");
    if (!options.out.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.out, error);
        if (error) throw RunError{"cannot make " + options.out};
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = *records[i];
        std::printf("record %zu id=%lld empty=%s avatar=%s head=%s name=%s\n", i, static_cast<long long>(record.avatarId),
                    record.isEmptySprite ? "true" : "false", Size(record.thumbTex).c_str(),
                    Size(record.headThumbTex).c_str(), record.nameRp.Value().c_str());
        if (options.out.empty()) continue;
        const std::filesystem::path out = options.out;
        const std::string id = std::to_string(record.avatarId);
        // A missing texture is skipped without an error, so an avatar may end up with one file or
        // none. Avatar 7 gives avatar_7.png and head_7.png. The name is kept out of the path,
        // since it may hold any characters.
        if (record.thumbTex) WritePng(*record.thumbTex, out / ("avatar_" + id + ".png"));
        if (record.headThumbTex) WritePng(*record.headThumbTex, out / ("head_" + id + ".png"));
    }
    service.Dispose();
}

// Renames through the client's edit model and then prints four views of the outcome: the result,
// the edit events, the name in the client model and the number of calls the server saw. A refused
// rename is a result like any other and still exits 0.
void Rename(InfoSession& session, const Options& options) {
    Tamsine::MyAvatarProfileEditModel model([&session] { return std::static_pointer_cast<Brivel::Net::IGrpcClient>(session.core()); },
                                            session.model());
    std::vector<std::int64_t> edited;
    // Subscribed before the rename starts, so an event raised during the call is not missed.
    auto subscription = model.AvatarNameEditObs().Subscribe(
        [&](const std::shared_ptr<const Tamsine::ClientUser::IReadOnlyAvatarData>& avatar) { edited.push_back(avatar->AvatarId()); });
    const auto result = session.Await(model.UpdateAvatarName(options.renameId, options.renameName), "the rename");
    subscription.Dispose();
    const std::string id = std::to_string(options.renameId);
    std::printf("rename %s %s\n", id.c_str(), pb::UpdateAvatarNameResponse::ResultType_Name(result).c_str());
    for (auto avatarId : edited) std::printf("edited %lld\n", static_cast<long long>(avatarId));
    // Read from the client's model, not from the server, so it shows whether the change arrived
    // locally. An id that is not among the avatars prints an empty name.
    const auto avatar = session.model().GetAvatar(options.renameId);
    std::printf("name %s %s\n", id.c_str(), avatar ? avatar->Name().Value().c_str() : "");
    // A count of 0 means that the rename never reached the server, so its result was decided on
    // the client.
    std::printf("calls %zu\n", session.server().rpcScript().CallsOf(RenamePath).size());
}

void List(InfoSession& session, const Options& options) {
    Tamsine::AvatarInfoService service("avatar-info", session.model());
    const auto records = session.Await(service.LoadMyAvatarInfos(), "the avatar records");
    // Made after the records are rendered, so the backdrop and the canvas are not yet in the scene
    // while the avatars are drawn.
    Screens screens;
    auto* view = session.Await(screens.layers().AddAsync<Tamsine::UI::Avatar::AvatarSelectListView>(
                                   Tamsine::LayerType::Front, Tamsine::SubLayerType::AvatarSelectView),
                               "opening the list");
    if (!view) throw RunError{"the list did not open"};
    view->SetTitle("GLIMMを選択").SetDisplayedBadges(options.displayed);
    // The list asks for its records by index through this callback. It captures records by
    // reference, so the view is disposed before they go out of scope. An index outside the range
    // gets null.
    view->Setup(
        [&records](int index) {
            return index >= 0 && static_cast<std::size_t>(index) < records.size() ? records[static_cast<std::size_t>(index)]
                                                                                   : nullptr;
        },
        static_cast<int>(records.size()));
    // The frames give the list time to lay out its cells. The explicit render after them draws the
    // state that the screenshot then saves.
    session.Frames(ListFrames);
    Engine::CameraRenderer::RenderFrame();
    if (!Engine::Screenshot::WritePng(options.listFile)) throw RunError{"cannot write " + options.listFile};
    // Reads the cells back from the layout group, not from the records, so the lines show what the
    // list really built. Inactive cells and cells without a record are left out.
    for (const auto& [index, item] : view->LayoutGroup()->activeItems()) {
        auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(item);
        if (!cell || !cell->gameObject()->activeSelf() || !cell->Record()) continue;
        std::printf("cell %d id=%lld badge=%s interactable=%s\n", index, static_cast<long long>(cell->Record()->avatarId),
                    cell->displayedBadge->activeSelf() ? "true" : "false",
                    cell->button->interactable() ? "true" : "false");
    }
    // Without a selectable button there is no position, and 0 is printed.
    Engine::RectTransform* pointer = view->GetFirstSelectableButtonTopRectTransform();
    std::printf("pointer %s\n", Engine::Format("{0}", pointer ? pointer->anchoredPosition().x : 0.0f).c_str());
    view->Dispose();
    service.Dispose();
}

void NameDialog(InfoSession& session, const Options& options) {
    // The loopback stands in for the platform's text input. It is registered before the screens
    // exist and declared ahead of them, so it is there when the field is created and still there
    // when the screens are torn down.
    auto native = Engine::Platform::LoopbackNativeInput::Create();
    auto registrations = native->Register();
    Screens screens;
    auto* dialog = session.Await(screens.layers().AddAsync<Tamsine::UI::Avatar::AvatarProfileNameEditView>(
                                     Tamsine::LayerType::Front, Tamsine::SubLayerType::AvatarProfileNameEditView),
                                 "opening the dialog");
    if (!dialog) throw RunError{"the dialog did not open"};
    dialog->SetDefaultName(options.dialogDefault);
    // The field appears some frames after the dialog, and its native side later still. Texts are
    // addressed to the field's receiver, so nothing can be sent before both exist. The wait ends
    // after 30 frames.
    if (!session.RunUntil([&] { return dialog->editText && dialog->editText->IsNativeUiCreated(); }, 30))
        throw RunError{"the native input did not come up"};
    for (const auto& text : options.dialogTexts) {
        // Sends each text whole, in a single message, as the native side reports an edit. The
        // frame that follows lets the dialog react before the button's state is read.
        Engine::NativeMessages::Send(dialog->editText->ReceiverName(), "OnTextEdited", text);
        session.Frames(1);
        std::printf("done %s %s\n", text.c_str(), dialog->doneButton->interactable() ? "true" : "false");
    }
    dialog->Dispose();
    // The field goes while the native side is still there.
    session.Frames(2);
}

}  // namespace

// Parsing has its own try block, so bad arguments exit 2 before any content is opened or a server
// started. Failures after that exit 1.
int main(int argc, char** argv) {
    Options options;
    try {
        options = Parse(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "avatar-info: " << error.message << " (see --help)\n";
        return 2;
    }
    if (options.help) {
        std::printf(usageText, Tools::AvatarContentSource::UsageLines);
        return 0;
    }
    try {
        // Created inside the try block, because its constructor already reports failures as
        // RunError. It is destroyed before options, to which it holds a reference.
        InfoSession session(options);
        switch (options.form) {
            case Form::Records: PrintRecords(session, options); break;
            case Form::Rename: Rename(session, options); break;
            case Form::List: List(session, options); break;
            case Form::NameDialog: NameDialog(session, options); break;
        }
    } catch (const RunError& error) {
        std::cerr << "avatar-info: " << error.message << "\n";
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
