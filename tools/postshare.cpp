// postshare: the sharing of a post picture, driven by a script on stdin: a post of one picture
// rendered on the post picture rig, the app's sharing presenter over it on the layer facade of a
// headless 750 x 1334 screen, the photo album and the share sheet stand-ins, under the test clock.
//
// Frames are 1/60 s; each command runs to its end before the next line is read. Exit codes: 0 done,
// 1 the app or the engine failed, 2 a bad argument or a malformed line.

#include <google/protobuf/util/json_util.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/AvatarCreator.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/config/UIConfiguration.h"
#include "app/define/ClientBuildKey.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/master/PostCampaignRepository.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/postsharing/Presenter.h"
#include "app/room/RoomCreator.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/postsharing/PostSharingPreview.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "app/utility/graphics/RenderTextureExtensions.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Guid.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/input/Screen.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/ShareSheetPlugin.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/core/MainThread.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/Camera.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/window/CanvasDrawSource.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "proto/post.pb.h"
#include "proto/profile.pb.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/PictureFiles.h"
#include "tools/ToolSupport.h"
#include "tools/postshare/BulkCommands.h"

namespace {

// --help prints this text as it stands. It repeats the defaults set in Arguments and the command
// words tested in Tool::Run, and nothing links them, so a change there needs the same change here.
constexpr const char* Usage =
    "usage: postshare --content DIR --image FILE.json [--owner NAME:ID] [--tz +HH:MM|-HH:MM]\n"
    "                 [--permission Granted|Denied] [--save-failure] [--share-result shared|not|undetermined]\n"
    "                 < SCRIPT\n"
    "       postshare bulk --seed FILE --content DIR [--permission Granted|Denied] [--tz +HH:MM|-HH:MM]\n"
    "                 < SCRIPT   (the bulk save of the signed-in user's own post pictures; see\n"
    "                 postshare bulk --help)\n"
    "\n"
    "Shares a post of one picture (FILE.json: a wire pb.PostImage in protobuf JSON) rendered on the post\n"
    "picture rig from the avatar content of DIR (an avatar-content generate folder, served on loopback),\n"
    "owned by NAME:ID (default Owner:owner01; the post is the signed-in user's own when ID is m-self),\n"
    "through the app's sharing presenter on a headless 750x1334 screen, under the test clock from\n"
    "2026-01-01T00:00:00Z (frames of 1/60 s). --tz sets the local time zone the file names use (default\n"
    "+00:00). --permission is the album's answer (default Granted), --save-failure makes album saves\n"
    "fail, --share-result is the share sheet's answer (default shared). Post campaigns come from the\n"
    "PostCampaignMaster tables in DIR/master. The album and the share sheet\n"
    "write under PLUMETTA_DATA/platform, exports go to PLUMETTA_CACHE. Commands, one per line:\n"
    "  open                   opens the sharing screen on the picture -> watermark W H\n"
    "  picture FILE.png       writes the post picture as the rig shows it\n"
    "  still                  the take-picture button -> still W H once the preview opens\n"
    "  video [cancel-after N] [shot-after N FILE.png]\n"
    "                         the record button -> progress P per update of the bar (three decimals),\n"
    "                         then video PATH, or toast TEXT; cancel-after presses the progress view's\n"
    "                         cancel button N frames after it opened, shot-after writes the screen then\n"
    "                         (-> shot FILE)\n"
    "  save | share | sharecampaign   the preview's buttons (sharecampaign while a campaign applies)\n"
    "  closepreview           the preview's close button\n"
    "  zoom                   -> zoom on|off\n"
    "  shot FILE.png          the screen as drawn now (native texts drawn) -> shot FILE\n"
    "What the app answers is printed as it shows: album FILE (the file's name in the album),\n"
    "share FILE MIME TEXT, toast TEXT, dialog TEXT (line breaks as \\n), track EVENT.\n"
    "Blank lines and lines starting with # are skipped. Exit 0 done, 1 the app failed, 2 a bad\n"
    "argument or line.\n";

namespace fs = std::filesystem;
using Tamsine::LayerType;
using Tamsine::SubLayerType;

// An --owner with this ID makes BuildPicture mark the owner as the signed-in user. Shop posts are
// built without an owner, so the ID has no effect on them.
constexpr const char* SelfMid = "m-self";
// Frames RunStill waits for the preview after pressing the button: 600 frames of 1/60 s are 10 s
// on the test clock.
constexpr int OpenFrameLimit = 600;
// The export's 123 frames and its toasts, with room to spare.
constexpr int VideoFrameLimit = 6000;
// The largest count FrameCount accepts. It bounds the parse alone: a count beyond the frames an
// export takes is accepted and simply never comes due.
constexpr int MaxScriptFrames = 100000;
// 16 shifted left by 20 bits is 16777216 bytes. The type is the one fs::file_size returns, so
// ReadPostImage compares like with like.
constexpr std::uintmax_t MaxImageFileBytes = std::uintmax_t{16} << 20;

// The post campaign tables among a master folder's tables (every *.json file in it).
std::shared_ptr<Tamsine::Master::PostCampaignRepository> ReadCampaigns(const fs::path& folder) {
    // The repository is handed back even when nothing was found, so a content folder without a
    // master folder means no campaigns rather than a failure.
    auto campaigns = std::make_shared<Tamsine::Master::PostCampaignRepository>();
    std::error_code error;
    std::vector<fs::path> files;
    // The error_code overloads keep a missing or unreadable folder from throwing. An error ends
    // the walk, and the files gathered before it are still read.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified. Sorting fixes the order of the Update calls, so two runs
    // over the same folder load the tables alike.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        pb::MasterData table;
        // A file that does not parse as pb.MasterData is passed over in silence, and so is a table
        // of another kind on the next line. One unreadable table does not stop the run.
        if (!google::protobuf::util::JsonStringToMessage(text, &table).ok()) continue;
        if (table.has_post_campaign()) campaigns->Update(std::move(table));
    }
    return campaigns;
}

// Thrown for a fault in what the user wrote: an argument, the picture file or a script line. main
// turns it into exit code 2 and names it to the script runner as the type for bad lines. Failures
// of the app or the engine are thrown as Engine exceptions instead, so the choice of type decides
// the exit code.
struct UsageError {
    std::string message;
};

// The initialisers are the values used when an option is absent. content and image have none, and
// ParseArguments refuses to return while either is empty.
struct Arguments {
    std::string content;
    std::string image;
    std::string ownerName = "Owner";
    std::string ownerId = "owner01";
    // Signed offset from UTC in minutes: -05:30 is stored as -330.
    int tzMinutes = 0;
    std::string permission = "Granted";
    bool saveFailure = false;
    std::string shareResult = "shared";
};

// "+HH:MM" or "-HH:MM", within ±14:00.
int ParseZone(const std::string& text) {
    // The length is tested first, and && stops at the first failure, so the fixed positions below
    // are read only from a text of six characters.
    const bool shape = text.size() == 6 && (text[0] == '+' || text[0] == '-') && std::isdigit(text[1]) &&
                       std::isdigit(text[2]) && text[3] == ':' && std::isdigit(text[4]) && std::isdigit(text[5]);
    if (!shape) throw UsageError{"--tz takes +HH:MM or -HH:MM: " + text};
    // The digits are known to be digits by now, so subtracting '0' gives their values: +09:30
    // becomes 9 and 30, a total of 570.
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    const int total = hours * 60 + minutes;
    // Minutes need a test of their own: +05:75 totals 375, well within the range, yet is no clock
    // offset. +14:00 totals 840 and passes, while +14:01 totals 841 and is refused.
    if (minutes > 59 || total > 14 * 60) throw UsageError{"--tz lies within -14:00 and +14:00: " + text};
    // The sign goes on the total, not on the hours. For -00:30 the hours are 0 and would lose the
    // sign; this way the result is -30.
    return text[0] == '-' ? -total : total;
}

// Options may come in any order, and a repeated one overwrites the earlier value. Whether the
// required ones were given is therefore asked after the loop.
Arguments ParseArguments(int argc, char** argv) {
    Arguments arguments;
    // Takes the loop's index by reference and moves it onto the value, so the loop's own increment
    // then lands on the next option. An empty value is refused like a missing one.
    const auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc || argv[i + 1][0] == '\0') throw UsageError{std::string(argv[i]) + " needs a value (see --help)"};
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--content") {
            arguments.content = value(i);
        } else if (name == "--image") {
            arguments.image = value(i);
        } else if (name == "--owner") {
            const std::string owner = value(i);
            // The last colon splits the pair, so a name may hold colons but an ID may not: A:B:me
            // gives the name A:B and the ID me. A colon at either end would leave one part empty
            // and is refused.
            const auto colon = owner.rfind(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == owner.size())
                throw UsageError{"--owner takes NAME:ID: " + owner};
            arguments.ownerName = owner.substr(0, colon);
            arguments.ownerId = owner.substr(colon + 1);
        } else if (name == "--tz") {
            arguments.tzMinutes = ParseZone(value(i));
        } else if (name == "--permission") {
            arguments.permission = value(i);
            if (arguments.permission != "Granted" && arguments.permission != "Denied")
                throw UsageError{"--permission takes Granted or Denied: " + arguments.permission};
        } else if (name == "--save-failure") {
            arguments.saveFailure = true;
        } else if (name == "--share-result") {
            arguments.shareResult = value(i);
            if (arguments.shareResult != "shared" && arguments.shareResult != "not" &&
                arguments.shareResult != "undetermined")
                throw UsageError{"--share-result takes shared, not or undetermined: " + arguments.shareResult};
        } else {
            throw UsageError{"unknown argument '" + name + "' (see --help)"};
        }
    }
    if (arguments.content.empty()) throw UsageError{"--content DIR is required (see --help)"};
    if (arguments.image.empty()) throw UsageError{"--image FILE.json is required (see --help)"};
    return arguments;
}

// Called twice on the same path: main calls it to reject a bad file before anything is set up and
// drops the result, then Tool's constructor reads the picture it will render. Each way it can fail
// is a UsageError that starts with the path.
pb::PostImage ReadPostImage(const std::string& path) {
    std::error_code error;
    // The size is asked for before the file is opened, so an oversized file is never read into
    // memory. This call also reports a path that does not exist.
    const auto size = fs::file_size(path, error);
    if (error) throw UsageError{path + ": " + error.message()};
    if (size > MaxImageFileBytes) throw UsageError{path + ": too large for a picture record"};
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pb::PostImage image;
    const auto status = google::protobuf::util::JsonStringToMessage(text, &image);
    if (!status.ok()) {
        // The parser's message may span lines. They are joined with spaces so the error stays on
        // one line of stderr.
        std::string message(status.message());
        for (char& c : message)
            if (c == '\n' || c == '\r') c = ' ';
        throw UsageError{path + ": not a pb.PostImage: " + message};
    }
    // An empty JSON object parses without error but leaves the oneof unset. Without this test
    // BuildPicture's switch would take it for a solo post.
    if (image.content_case() == pb::PostImage::CONTENT_NOT_SET) throw UsageError{path + ": the picture has no content"};
    return image;
}

// Line breaks written as \n, so one answer stays one line.
std::string OneLine(const std::string& text) {
    // A \r\n pair becomes one \n, because the carriage return is dropped. Backslashes already in
    // the text are not doubled, so the printed form cannot always be turned back into the
    // original.
    std::string line;
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    return line;
}

// Keeps the folder and removes the ending alone: out/a.png becomes out/a. The match is
// case-sensitive, so a.PNG is left whole.
std::string WithoutPng(const std::string& file) {
    return file.ends_with(".png") ? file.substr(0, file.size() - 4) : file;
}

// PostThumbInfo's constructor asks for a list of banned GIFs. This one bans nothing, so no picture
// is turned down on that ground.
struct NoBannedGifs final : Tamsine::Master::IBannedGiphyMaster {
    bool Contains(std::string_view) const override { return false; }
};

// A tap of the script's user, who is no quicker than the buttons' guard against mashing.
void Click(Tamsine::UI::ExButton* button) {
    // The flag is static, shared by the buttons rather than kept in one of them. Clearing it
    // before each click keeps an earlier tap that is still being handled from making the guard
    // ignore this one.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// An inactive ancestor makes this false too, so a button inside a hidden panel counts as not
// shown. Null gives false, which lets callers pass a button reference unchecked and click it after
// a true answer.
bool Shown(const Engine::Component* component) {
    return component && component->gameObject()->activeInHierarchy();
}

// The files of a folder, by name.
std::set<std::string> FilesIn(const fs::path& folder) {
    // A folder that does not exist yet gives an empty set, as it may before the first save.
    // Subfolders are left out.
    std::set<std::string> names;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return names;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

// Holds the whole set-up of one script run. The constructor installs the engine's process-wide
// services, opens the content, renders the picture and creates the presenter; Run then carries out
// one line at a time by pressing the app's own buttons and advancing the clock. Results are
// noticed by polling: PrintScreens runs in each frame and at the end of each command, and prints
// what it has not printed before. The destructor hands the process-wide services back, so two
// instances must not be alive together.
class Tool {
public:
    explicit Tool(const Arguments& arguments) : arguments(arguments) {
        const pb::PostImage image = ReadPostImage(arguments.image);
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone(
            "postshare", Engine::TimeSpan::FromMinutes(arguments.tzMinutes)));
        // Files already in the album are marked as seen, so an album line means a file that
        // appeared during this run. A save that overwrites one of these names prints no line.
        albumSeen = FilesIn(AlbumFolder());
        Engine::Screen::SetResolution(750, 1334);
        // Drawn when something is looked at, not every frame: the picture and the strip stay as
        // they were drawn, and a frame of the whole screen costs more than the rest of it.
        Engine::CameraRenderer::Install(false);
        Engine::CanvasDrawSource::Install();
        Brivel::UI::NativeTextService::Init({750, 1334});
        Tamsine::UI::ExButton::SetAnyProcess(false);
        auto& gallery = Engine::Platform::Gallery::Instance();
        gallery.SetPermission(arguments.permission == "Denied" ? Engine::Platform::GalleryPermission::Denied
                                                               : Engine::Platform::GalleryPermission::Granted);
        gallery.SetSaveFailure(arguments.saveFailure);
        shareSheet->SetResult(arguments.shareResult);
        Engine::Platform::ClientPackage::SetDependencyAnswer(Engine::Platform::ClientPackage::DependencyAnswer{});
        analytics = std::make_shared<Tamsine::PushAnalyticsCore>("", false, false);
        Tamsine::UserEventTracker::Initialize(Tamsine::ClientBuildKey::Develop, analytics);
        analytics->Initialize();
        // Events go straight to stdout when they are tracked, not through PrintScreens, so a track
        // line can come before the toast or album line of the same action. The observer's second
        // argument is ignored.
        Tamsine::UserEventTracker::SetEventObserver([](Tamsine::UserEvent userEvent, std::string_view) {
            std::cout << "track " << Engine::Enums::ToString(userEvent) << '\n';
        });

        // Has to come before BuildPicture: it gives the avatar, room and rig creators the managers
        // they build from.
        OpenContent();
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        // The three templates are registered before the presenter exists, so the screens it opens
        // later can be found.
        Tamsine::UI::PostSharing::PostSharingView::RegisterTemplate();
        Tamsine::UI::PostSharing::PostSharingPreview::RegisterTemplate();
        Tamsine::UI::PostSharingProgressView::RegisterTemplate();

        BuildPicture(image);
        campaigns = ReadCampaigns(fs::path(arguments.content) / "master");
        presenter = std::make_unique<Tamsine::PostSharing::Presenter>(Engine::Guid::NewGuid(), *layers, campaigns);
    }

    // Takes things down from the user inwards: the presenter, then the post that shows the rig's
    // texture, then the rig, then the layers. The static managers are cleared last, while the
    // content they point to still exists as a member.
    ~Tool() {
        if (presenter) presenter->Dispose();
        // Five frames run between Dispose and the presenter's destruction, so work it left for a
        // later frame meets layers and a rig that still exist.
        for (int i = 0; i < 5; ++i) clock.Advance(Engine::TestClock::DefaultDelta);
        presenter.reset();
        if (post) post->Dispose();
        post.reset();
        owner.reset();
        if (rig) rig->Dispose();
        rig.reset();
        if (layers) layers->Dispose();
        layers.reset();
        Engine::Platform::ClientPackage::SetDependencyAnswer(Engine::Platform::ClientPackage::DependencyAnswer{});
        analytics = std::make_shared<Tamsine::PushAnalyticsCore>("", false, false);
        Tamsine::UserEventTracker::Initialize(Tamsine::ClientBuildKey::Develop, analytics);
        analytics->Initialize();
        Tamsine::UserEventTracker::SetEventObserver(nullptr);
        // The loader and managers are static and hold raw pointers into content and source. Those
        // members are destroyed once this body ends, so the pointers are cleared first.
        Tamsine::AnimatedImage::SetLoader(nullptr);
        Tamsine::Post::PostAtelierCreator::SetManager(nullptr, nullptr);
        Tamsine::RoomCreator::SetManager(nullptr, nullptr);
        Tamsine::AvatarCreator::SetManager(nullptr, nullptr, nullptr);
        if (Brivel::UI::NativeTextService::Initialized()) Brivel::UI::NativeTextService::Dispose();
    }

    // Expects at least one word. A command in the wrong state, such as save without a preview,
    // throws UsageError just as an unknown word does, and the closing PrintScreens is then not
    // reached.
    void Run(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        // n leaves out the command word itself: picture FILE.png has two words and is checked with
        // n = 1.
        const auto argumentsAre = [&](std::size_t n) {
            if (words.size() != n + 1)
                throw UsageError{Tools::ArgumentCountMessage(command, n)};
        };
        if (command == "open") {
            argumentsAre(0);
            RunOpen();
        } else if (command == "picture") {
            argumentsAre(1);
            // Reads the rig's own render texture, not the screen, so it works before open and
            // shows no buttons or watermark strip.
            auto picture = Tamsine::RenderTextureExtensions::ToTexture(*rig->RenderTex());
            try {
                PictureFiles::WritePicture(*picture, words[1]);
            } catch (const PictureFiles::FileError& error) {
                // The picture writer's own error type is changed into an engine exception, so a
                // failed write counts as a failure of the run and not as a bad line.
                throw Engine::IOException(error.message);
            }
        } else if (command == "still") {
            argumentsAre(0);
            RunStill();
        } else if (command == "video") {
            // The whole line is parsed before RunVideo presses anything, so a malformed option
            // leaves the screen as it was.
            RunVideo(ParseVideo(words));
        } else if (command == "save" || command == "share" || command == "sharecampaign") {
            argumentsAre(0);
            auto& preview = Preview();
            // The branch condition admits three words, so the last arm can only be sharecampaign.
            // A new command added to the condition would fall through to the campaign button
            // unless it gets an arm here.
            Tamsine::UI::ExButton* button = command == "save"    ? preview.saveLocalButton.Get()
                                            : command == "share" ? preview.shareButton.Get()
                                                                 : preview.campaignButton.Get();
            if (!Shown(button)) throw UsageError{"the preview shows no " + command + " button"};
            Click(button);
            Settle();
        } else if (command == "closepreview") {
            argumentsAre(0);
            Tamsine::UI::ExButton* button = Preview().closeButton.Get();
            if (!Shown(button)) throw UsageError{"the preview shows no close button"};
            Click(button);
            Settle();
        } else if (command == "zoom") {
            argumentsAre(0);
            std::cout << "zoom " << (View().ZoomEnabled() ? "on" : "off") << '\n';
        } else if (command == "shot") {
            argumentsAre(1);
            // The native texts' pictures come a few a frame.
            Frames(60);
            Shot(words[1]);
        } else {
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
        PrintScreens();
    }

private:
    // Album lines are found by looking in this folder alone, so a file saved anywhere else is not
    // reported.
    static fs::path AlbumFolder() { return Engine::Platform::Gallery::AlbumFolder() / Engine::SystemInfo::productName(); }

    void OpenContent() {
        source.Take("--content", arguments.content);
        try {
            source.Check();
            source.Open();
        } catch (const Tools::AvatarContentSource::OpenError& error) {
            throw UsageError{error.message};
        } catch (const ToolArguments::UsageError& error) {
            throw UsageError{error.message};
        }
        content = std::make_unique<Tools::ContentSession>(clock, source.base());
        if (!content->LoadManifest()) throw Engine::InvalidOperationException("the content at " + content->base() + " did not load");
        auto* items = source.items();
        Tamsine::AvatarCreator::SetManager(&content->asset(), nullptr, items);
        Tamsine::RoomCreator::SetManager(&content->asset(), items);
        Tamsine::Post::PostAtelierCreator::SetManager(items, &content->asset().PostFilter());
        Tamsine::AnimatedImage::SetLoader(&content->asset());
    }

    // Runs the session until the task is done or the session gives up, then returns the task's
    // result. what opens the error message and so should read as its subject: "the rig's build did
    // not finish in time".
    template <class T>
    T Wait(Engine::Task<T> task, const char* what) {
        content->RunUntil([&] { return task.IsCompleted(); });
        // RunUntil can also come back with the task unfinished, so completion is asked again
        // before the result is taken.
        if (!task.IsCompleted()) throw Engine::InvalidOperationException(std::string(what) + " did not finish in time");
        return task.Result();
    }

    // The rig dressed with the picture's avatars, room and decorations, drawing every frame.
    void BuildPicture(const pb::PostImage& image) {
        NoBannedGifs noBans;
        std::shared_ptr<Tamsine::Post::PostThumbInfo> picture;
        try {
            picture = std::make_shared<Tamsine::Post::PostThumbInfo>(image, noBans);
        } catch (const std::exception& error) {
            // A record that parses but cannot be turned into a post picture is still blamed on the
            // file, with the constructor's own message behind the path.
            throw UsageError{arguments.image + ": " + error.what()};
        }
        rig = Wait(Tamsine::Post::PostAtelierCreator::CreateSetAsync(false), "the rig's build");
        if (!rig) throw Engine::InvalidOperationException("no rig could be built");
        std::vector<Tamsine::Post::PostAtelier::AvatarParameter> avatars;
        for (const auto* avatar : picture->GetAvatarParams()) {
            Tamsine::ThumbnailCreator::CreateParameter parameter(avatar->fashionItems, avatar->clientAvatarPosition);
            avatars.push_back({parameter.ItemIds, parameter.FaceParam, parameter.ClientAvatarPosition});
        }
        // Items and decorations are each waited for, so Shoot below draws a finished scene and not
        // one still loading.
        Wait(rig->UpdateItemsAsync(std::move(avatars), picture->GetRoomParam()), "the picture's items");
        Wait(rig->UpdateDecoItemsAsync(picture->decoItems), "the picture's decorations");
        // Text stamps are drawn by the text service on the next frames; the picture is drawn once
        // then, and stays.
        Frames(10);
        rig->Shoot();
        // The post shows the rig's live texture, not a copy saved to a file. That is why the
        // destructor lets go of the post before the rig.
        picture->avatarTex.SetValue(rig->RenderTex());

        using PostType = Tamsine::Post::PostInfo::PostType;
        Tamsine::Post::PostInfo::ThumbInfos pictures{picture};
        const auto none = pb::MixMashUpPublishOption::NONE;
        // Two kinds of post come out of this: shop pictures get a PostInfo without an owner, and
        // --owner is not used for them; the rest get the owner built in the default branch.
        switch (image.content_case()) {
        case pb::PostImage::kShopSoloV2:
        case pb::PostImage::kShopMixV2:
            post = std::make_shared<Tamsine::Post::PostInfo>(
                "post01", "", pb::NoPostReasonType::NONE, pictures, 1, "", false, false, std::nullopt, nullptr, 0, 0,
                image.content_case() == pb::PostImage::kShopSoloV2 ? PostType::ShopSolo : PostType::ShopMix, nullptr,
                pb::PostLabelType::NONE, false, false, none, none, "");
            break;
        default: {
            pb::UserProfileSummary profile;
            profile.set_mid(arguments.ownerId);
            profile.set_name(arguments.ownerName);
            profile.set_player_code(arguments.ownerId);
            const bool self = arguments.ownerId == SelfMid;
            // The model keeps to fans and follows through pointers. Both are members declared
            // before owner, so they are destroyed after it.
            owner = std::make_shared<Tamsine::ClientUser::ClientUserModel>(
                profile, &fans, follows.AddFollowingInfo(profile.mid(), pb::FollowRelation::NO_RELATION),
                follows.AddFollowedInfo(profile.mid(), pb::FollowRelation::NO_RELATION), self);
            // Whatever is neither a mix nor a mashup becomes a solo post, so a new content kind
            // would land here unless it gets its own case.
            const PostType type = image.content_case() == pb::PostImage::kMixV2       ? PostType::Mix
                                  : image.content_case() == pb::PostImage::kMashUpV2 ? PostType::Mashup
                                                                                      : PostType::Solo;
            post = std::make_shared<Tamsine::Post::PostInfo>(
                "post01", "", pb::NoPostReasonType::NONE, pictures, 1, "", false, false, nullptr, owner, nullptr, 0, 0,
                type, nullptr, pb::PostLabelType::NONE, 0, 0, false, false, none, none, "", "",
                std::vector<std::string>{}, 0);
        }
        }
    }

    Tamsine::UI::PostSharing::PostSharingView& View() {
        auto* view = layers->GetFirst<Tamsine::UI::PostSharing::PostSharingView>(LayerType::Back,
                                                                                  SubLayerType::PostSharingView);
        if (!view) throw UsageError{"the sharing screen is not open (open first)"};
        return *view;
    }

    // Null means no preview is open, which RunStill and RunVideo use as their polling test.
    // Preview() is the variant for commands that cannot go on without one.
    Tamsine::UI::PostSharing::PostSharingPreview* OpenPreview() {
        auto previews =
            layers->GetAll<Tamsine::UI::PostSharing::PostSharingPreview>(LayerType::Front, SubLayerType::SharePreview);
        return previews.empty() ? nullptr : previews.back();
    }

    Tamsine::UI::PostSharing::PostSharingPreview& Preview() {
        auto* preview = OpenPreview();
        if (!preview) throw UsageError{"no preview is open (still or video first)"};
        return *preview;
    }

    Tamsine::UI::PostSharingProgressView* Progress() {
        auto views = layers->GetAll<Tamsine::UI::PostSharingProgressView>(LayerType::Front, SubLayerType::ExportDialog);
        return views.empty() ? nullptr : views.back();
    }

    void RunOpen() {
        if (layers->GetFirst<Tamsine::UI::PostSharing::PostSharingView>(LayerType::Back, SubLayerType::PostSharingView))
            throw UsageError{"the sharing screen is open already"};
        // The callbacks capture the bare pointer because the rig stays owned by this class. It
        // outlives them: the destructor drops the presenter before the rig.
        Tamsine::Post::PostAtelier* atelier = rig.get();
        auto opening = presenter->Open(
            post, 0, [atelier] { return atelier->DecoPauseScope(); }, nullptr,
            [atelier](float seconds) {
                // The picture is drawn again whenever its decorations step, as the rig would every frame.
                atelier->UpdateDecoTime(seconds);
                atelier->Shoot();
            });
        Tamsine::UI::PostSharing::PostSharingView* view = Wait(std::move(opening), "the sharing screen");
        if (!view) throw Engine::InvalidOperationException("the sharing screen did not open");
        // Its opening transition, and the strip's native texts; then the strip is drawn.
        Frames(30);
        // The camera renderer was installed without drawing each frame, so the screen has to be
        // drawn by hand here.
        Engine::CameraRenderer::RenderFrame();
        const Engine::Vector2 size = view->WatermarkSize();
        // Rounds before the cast, which alone would cut the fraction off: a width of 149.6 prints
        // as 150 instead of 149.
        std::cout << "watermark " << static_cast<int>(std::nearbyint(size.x)) << ' '
                  << static_cast<int>(std::nearbyint(size.y)) << '\n';
    }

    void RunStill() {
        auto& view = View();
        if (!Shown(view.takeImageButton.Get())) throw UsageError{"the sharing screen shows no take-picture button"};
        // The loop below takes any open preview as its answer, so one left from an earlier command
        // would be mistaken for the new picture.
        if (OpenPreview()) throw UsageError{"a preview is open already (closepreview first)"};
        Click(view.takeImageButton.Get());
        Tamsine::UI::PostSharing::PostSharingPreview* preview = nullptr;
        // The condition looks for the preview before each frame and stores what it finds, so the
        // wait ends at the first sight of it and preview is null if the limit ran out.
        for (int i = 0; i < OpenFrameLimit && !(preview = OpenPreview()); ++i) Frame();
        if (!preview) throw Engine::InvalidOperationException("the still picture's preview did not open");
        const Engine::Texture* texture = preview->postPreviewImage ? preview->postPreviewImage->texture() : nullptr;
        if (!texture) throw Engine::InvalidOperationException("the still picture's preview shows no picture");
        // Printed before Settle, so the still line precedes whatever the next 45 frames bring up.
        std::cout << "still " << texture->width() << ' ' << texture->height() << '\n';
        Settle();
    }

    // An unset count means the action was not asked for, which differs from 0. shotFile has a
    // meaning only when shotAfter is set.
    struct VideoOptions {
        std::optional<int> cancelAfter;
        std::optional<int> shotAfter;
        std::string shotFile;
    };

    static int FrameCount(const std::string& text, const char* what) {
        const auto frames = Tools::ScriptNumber(text, MaxScriptFrames);
        // ScriptNumber may give a fraction, so 12.5 is refused here instead of being cut to 12 by
        // the cast.
        if (!frames || *frames != std::floor(*frames))
            throw UsageError{std::string(what) + " takes a whole number of frames from 0 to " +
                             std::to_string(MaxScriptFrames) + ": " + text};
        return static_cast<int>(*frames);
    }

    static VideoOptions ParseVideo(const std::vector<std::string>& words) {
        VideoOptions options;
        // The index moves by two or three words according to the option, so the options may come
        // in either order. A repeated option, or one short of its values, matches neither
        // condition and ends in the usage error.
        for (std::size_t i = 1; i < words.size();) {
            if (words[i] == "cancel-after" && i + 1 < words.size() && !options.cancelAfter) {
                options.cancelAfter = FrameCount(words[i + 1], "cancel-after");
                i += 2;
            } else if (words[i] == "shot-after" && i + 2 < words.size() && !options.shotAfter) {
                options.shotAfter = FrameCount(words[i + 1], "shot-after");
                options.shotFile = words[i + 2];
                i += 3;
            } else {
                throw UsageError{"video takes [cancel-after N] [shot-after N FILE.png] (see --help)"};
            }
        }
        return options;
    }

    void Shot(const std::string& file) {
        // Draws the screen at this moment; without it the file would show whatever was drawn last,
        // since frames do not draw by themselves.
        Engine::CameraRenderer::RenderFrame();
        if (!Engine::Screenshot::WritePng(file)) throw Engine::IOException("the screen could not be written to " + file);
        std::cout << "shot " << WithoutPng(file) << '\n';
    }

    // Presses record and then watches, frame by frame, for one of three ends: a preview opens, a
    // cancelled or failed toast sets exportEnded, or the frame limit runs out. Progress lines come
    // from the progress view's observable in the meantime.
    void RunVideo(const VideoOptions& options) {
        auto& view = View();
        if (!Shown(view.takeMovieButton.Get())) throw UsageError{"the sharing screen shows no record button"};
        if (OpenPreview()) throw UsageError{"a preview is open already (closepreview first)"};
        // An export cancelled earlier leaves this true, and the loop would then stop after its
        // first frame.
        exportEnded = false;
        Click(view.takeMovieButton.Get());
        Engine::ObjectRef<Tamsine::UI::PostSharingProgressView> progress;
        Engine::Disposable listening;
        int progressFrames = 0;
        bool cancelled = false;
        bool shot = false;
        for (int i = 0; i < VideoFrameLimit; ++i) {
            Frame();
            if (!progress) {
                if (auto* opened = Progress()) {
                    progress = opened;
                    // The subscription starts in the frame the view is first found. The lambda
                    // captures nothing and prints at once, so a value of 0.5 gives the line
                    // "progress 0.500".
                    listening = opened->ProgressObs().Subscribe([](float value) {
                        char text[32];
                        std::snprintf(text, sizeof text, "progress %.3f", value);
                        std::cout << text << '\n';
                    });
                }
            } else if (progress.Get()) {
                // Counting starts in the frame after the view was found, so the first value seen
                // below is 1. Counts of 0 and 1 therefore act in the same frame, and 30 acts in
                // the 30th.
                ++progressFrames;
                // Comes before the cancel step, so when both fall due in one frame the picture
                // shows the screen before the button is pressed.
                if (options.shotAfter && !shot && progressFrames >= *options.shotAfter) {
                    shot = true;
                    Shot(options.shotFile);
                }
                // The comparison stays true in later frames; cancelled makes sure the button is
                // pressed once.
                if (options.cancelAfter && !cancelled && progressFrames >= *options.cancelAfter) {
                    cancelled = true;
                    Click(progress->cancelButton.Get());
                }
            }
            if (OpenPreview()) {
                std::cout << "video " << presenter->LastExportPath() << '\n';
                break;
            }
            PrintScreens();
            if (exportEnded) break;
        }
        // Ends the progress lines before Settle runs more frames.
        listening.Dispose();
        // Leaving the loop with neither a preview nor an end toast means the 6000 frames, 100 s of
        // test time, were used up.
        if (!OpenPreview() && !exportEnded)
            throw Engine::InvalidOperationException("the export did not end");
        Settle();
    }

    // One frame once the workers and the posted work are done; a read-back in flight keeps its
    // completion posted until a later frame, so it is not waited for.
    void Frame() {
        // Posted work counts as done once no more items are pending than there are read-backs in
        // flight: with two read-backs, up to two pending items are let through. Waiting for zero
        // would stall, because those completions need later frames. The wait is bounded by the
        // last argument.
        clock.PumpUntil(
            [] {
                return Engine::ThreadPool::IsIdle() &&
                       Engine::MainThread::PendingCount() <= static_cast<std::size_t>(Engine::AsyncGPUReadback::Pending());
            },
            5.0);
        clock.Advance(Engine::TestClock::DefaultDelta);
        // As the app's loop: native texts laid out and drawn into their pictures.
        Brivel::UI::NativeTextService::Update(Engine::Time::frameCount());
        PrintScreens();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // Long enough for a button's flow, a dialog's fade and a screen's close; not for a toast's 1.5 s.
    void Settle() { Frames(45); }

    // What came up since the last look: toasts, dialogs, album files and shares.
    void PrintScreens() {
        // Toasts are told apart by instance ID and not by text. One toast seen over many frames
        // prints once, while two toasts with the same words print twice.
        for (auto* toast : layers->GetAll<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast))
            if (printedToasts.insert(toast->GetInstanceID()).second) {
                const std::string text = toast->messageText ? toast->messageText->text() : std::string();
                std::cout << "toast " << OneLine(text) << '\n';
                using P = Tamsine::PostSharing::Presenter;
                // Compares the raw text with the presenter's own constants, not the one-line form.
                // This is how RunVideo learns of an export that made no video, so an ending with
                // another toast would leave it waiting to its frame limit.
                if (text == P::ExportCancelledText || text == P::ExportFailedText) exportEnded = true;
            }
        // Dialogs are looked for on four layers, unlike toasts, which are read from the front
        // layer alone.
        for (LayerType layer : {LayerType::Back, LayerType::Middle, LayerType::Front, LayerType::System})
            for (auto* dialog : layers->GetAll<Tamsine::UI::DialogLayer>(layer, SubLayerType::Dialog))
                if (printedDialogs.insert(dialog->GetInstanceID()).second)
                    std::cout << "dialog " << OneLine(dialog->message ? dialog->message->text() : std::string()) << '\n';
        // The folder is listed again on each call. The names come from a sorted set, so several
        // files that appear within one frame print by name, not in the order they were saved.
        for (const auto& name : FilesIn(AlbumFolder()))
            if (albumSeen.insert(name).second) std::cout << "album " << name << '\n';
        PrintShares();
    }

    void PrintShares();

    // A reference, not a copy: the Arguments in main must outlive the tool.
    const Arguments& arguments;
    // Declared before content, which is built on it, so it is destroyed after content.
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText = std::make_shared<Engine::Platform::NativeTextPlugin>();
    // This initialiser calls nativeText, and members are initialised in the order they are
    // declared, so the plugin has to stay above its registration. The share sheet pair below
    // depends on the same order.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::shared_ptr<Engine::Platform::ShareSheetPlugin> shareSheet = std::make_shared<Engine::Platform::ShareSheetPlugin>();
    std::vector<Engine::Platform::AndroidClassRegistration> shareSheetRegistration = shareSheet->Register();
    // Serves the folder that content loads from, and so stands above it: content is destroyed
    // first.
    Tools::AvatarContentSource source;
    std::unique_ptr<Tools::ContentSession> content;
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::unique_ptr<Tamsine::Post::PostAtelier> rig;
    Tamsine::UserFanModel fans{nullptr};
    Tamsine::UserFollowModel follows{nullptr, nullptr};
    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> owner;
    std::shared_ptr<Tamsine::Post::PostInfo> post;
    std::shared_ptr<Tamsine::Master::PostCampaignRepository> campaigns;
    std::shared_ptr<Tamsine::PushAnalyticsCore> analytics;
    std::unique_ptr<Tamsine::PostSharing::Presenter> presenter;
    std::set<int> printedToasts;
    // An export's end without a video: its toast showed.
    bool exportEnded = false;
    std::set<int> printedDialogs;
    std::set<std::string> albumSeen;
    // Number of the share sheet's records already handled, which is also the index of the next one
    // to print.
    std::size_t printedShares = 0;
};

void Tool::PrintShares() {
    const auto& shares = shareSheet->Shares();
    // The count is a member, so each call goes on where the last one stopped. It moves on in the
    // loop header, so a share without a file is skipped by the continue and not looked at again.
    for (; printedShares < shares.size(); ++printedShares) {
        const auto& share = shares[printedShares];
        if (!share.filePath) continue;
        // Prints the file name without its folder. A missing MIME type is written as - so that the
        // text stays the fourth field of the line.
        std::cout << "share " << fs::path(*share.filePath).filename().string() << ' ' << share.mimeType.value_or("-")
                  << ' ' << OneLine(share.message) << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before the help check, so postshare bulk --help reaches the bulk tool's own help.
    // Moving argv on by one puts the word bulk where a program name is expected, and the options
    // start at index 1 as usual.
    if (argc > 1 && std::string(argv[1]) == "bulk") return PostShare::RunBulk(argc - 1, argv + 1);
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage;
        return 0;
    }
    Arguments arguments;
    try {
        // This block covers the arguments and the picture file, whose faults are printed here with
        // exit code 2. Later errors go through the script runner.
        arguments = ParseArguments(argc, argv);
        // A bad picture file is a bad argument: read before anything loads.
        ReadPostImage(arguments.image);
    } catch (const UsageError& error) {
        std::cerr << "postshare: " << error.message << '\n';
        return 2;
    }
    // The tool is created inside the callback, so a UsageError or engine failure from its
    // constructor reaches the runner. The returned handler shares ownership of the tool, which can
    // be copied with it and lives until the last copy is gone.
    return Tools::RunScriptLines<UsageError>("postshare", [&] {
        auto tool = std::make_shared<Tool>(arguments);
        return [tool](const std::vector<std::string>& words, const std::string&) { tool->Run(words); };
    });
}
