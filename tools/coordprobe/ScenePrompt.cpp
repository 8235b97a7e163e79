/*
 * Runs the outfit scene without a display from script lines, against an in-process server and
 * under a test clock, and prints what happens, each line led by its frame number. Run reads the
 * arguments and hands the script to one ScenePrompt, whose constructor builds server, content and
 * app in that order. Its Run method takes a line, loads the scene when the first line other than a
 * draft fill comes, and passes unknown words on to the command groups. Everything moves through
 * Frame, which takes in finished work, advances the clock and lets Poll report the changes.
 */
#include "tools/coordprobe/ScenePrompt.h"

#include <grpcpp/grpcpp.h>

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/asset/GifLoader.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/coord/Define.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/model/Model.h"
#include "app/coord/model/MultiCoordModel.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordScene.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/home/HomeSceneParam.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/master/ItemRepository.h"
#include "app/master/MasterHandler.h"
#include "app/network/NetworkHandler.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/post/PostThumbInfo.h"
#include "app/room/RoomCreator.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/scenes/AbstractScene.h"
#include "app/scenes/SceneHandler.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordListItem.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/user/UserModel.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "framework/net/GrpcClientException.h"
#include "framework/ui/LayoutGroup.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/auth.grpc.pb.h"
#include "proto/post.grpc.pb.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/StandInScenes.h"
#include "tools/ToolSupport.h"
#include "tools/coordprobe/ProbeLines.h"
#include "tools/coordprobe/ProbeViews.h"
#include "tools/coordprobe/SceneDecoCommands.h"
#include "tools/coordprobe/SceneDraftCommands.h"
#include "tools/coordprobe/SceneFinishCommands.h"
#include "tools/coordprobe/SceneLiveCommands.h"
#include "tools/coordprobe/ScenePostCommands.h"
#include "tools/coordprobe/SceneResetPageCommands.h"
#include "tools/coordprobe/SceneReuseCommands.h"
#include "tools/coordprobe/SeededPost.h"
#include "tools/coordprobe/SceneSideCommands.h"

#ifndef PLUMETTA_BUILD_CONTENT
#define PLUMETTA_BUILD_CONTENT ""
#endif

namespace Tools::CoordScenePrompt {

const char* const Usage =
    "Scene scene --seed FILE [--db DIR] [--master DIR] [--arg KEY=VALUE]... [--seed-rng N]: the outfit scene headless\n"
    "under the test clock (60 frames a second) over the application's layers and scene switcher, with an in-process\n"
    "local server seeded from FILE whose first account is signed in; --master DIR serves the master tables of DIR\n"
    "(one pb.MasterData in protobuf's JSON form per *.json file; the items stay the catalogue's), none by default;\n"
    "--seed-rng N seeds the engine's random source (1 when not given, so a run repeats). The pairs are given in\n"
    "order; VALUE is\n"
    "a CoordSceneParam as JSON for newPostParam, rentalShopParam, mixParam and mashupParam\n"
    "  {\"postType\": N, \"startEditMode\": N, \"avatarId\": N, \"rentalShopId\": S, \"rentalShopItem\": [[ID, BOOL]...],\n"
    "   \"rentalEndTime\": MS, \"postId\": S, \"targetMid\": S}\n"
    "(for mixParam and mashupParam the source picture and permissions come from the seeded post postId),\n"
    "{} for a default model under initShopDetailData and addSecondAvatarTutorial, text for\n"
    "ReturnFromCoordParam, and any other JSON for a value of another type.\n"
    "  event CODE                     (a button carrying the editor code is pressed)\n"
    "  back                           (the device back key)\n"
    "  dialog N                       (button N of the top dialog; -1 closes it)\n"
    "  frames N | wait S              (N frames; S seconds, S x 60 frames)\n"
    "  print mode                     -> mode post=N edit=N multi=B rental=ID\n"
    "  print drafts                   -> drafts N (working-draft documents stored)\n"
    "  tab CATEGORY                   (the type tab holding the category number when another type shows, then\n"
    "                                  the category's tab)\n"
    "  tap ID                         (the grid tile of the item, scrolled into view first; waits for the tap's end)\n"
    "  scroll V                       (the grid's normalised position, 1 the top, 0 the bottom)\n"
    "  print worn                     -> worn CATEGORY IDS, one per category the current avatar wears (IDS comma-\n"
    "                                  separated, accessories oldest first)\n"
    "  print tabs                     -> tabs CATEGORY,... (the category tabs shown, in order), frame CATEGORY|none\n"
    "  print grid                     -> grid N CREATED (records, cells made), then cell ID count=TEXT selected=B\n"
    "                                  rented=B per visible cell\n"
    "  print history                  -> history U R (1 when an undo, and a redo, can be made, else 0)\n"
    "  shot FILE                      (the frame as drawn: a 750 x 1334 PNG with its texts)\n"
    "  avatar drag ID X Y             (the avatar's mover pressed, moved to picture-local X Y and released; the\n"
    "                                  avatar must be the current one)\n"
    "  avatar scale ID S              (a pinch on the current avatar's mover ending at scale S)\n"
    "  avatar twist ID DEG            (a two-finger turn of DEG degrees on the current avatar's mover)\n"
    "  avatar tap ID                  (a tap on the avatar's mover)\n"
    "  avatar remove ID               (the current avatar's mover dragged onto the avatar remover and released)\n"
    "  press NAME                     (a button of the finish screen: post ok preset filter add replace back)\n"
    "  chooser pick ID                (the avatar's row of the open choose-avatar list)\n"
    "  mode TARGET simple|layer       (the mode panel: the operation, then the edit target all|avatar|deco;\n"
    "                                  layer operation edits everything)\n"
    "  print placements               -> placement ID SCALE X Y ROTY ROTZ HEADROTZ per avatar of the picture,\n"
    "                                    front to back\n"
    "  print stored                   -> stored ID SCALE X Y ROTY ROTZ HEADROTZ per placement stored for the page\n"
    "  print finish                   -> finish target=all|avatar|deco op=simple|layer shown=IDS current=ID|-\n"
    "                                    order=IDS (front to back)\n"
    "  sticker pick URL               (the open sticker picker answers the GIF address URL)\n"
    "  sticker trend K                (the open sticker picker answers the K-th sticker, from 0, of the first\n"
    "                                  page of the in-process GIF service's trending stickers)\n"
    "  sticker close                  (the open sticker picker is closed)\n"
    "  balloon pick KEY               (the open balloon picker's cell of the balloon KEY, its tab chosen first)\n"
    "  text type TEXT                 (the text maker's field becomes TEXT, the rest of the line, as if typed;\n"
    "                                  nothing empties it; \\t, \\\\ and \\uXXXX escapes)\n"
    "  text create                    (the text maker's create button)\n"
    "  text color FG BG               (cells FG and BG of the colour panel's text and background lists, the panel\n"
    "                                  opened by its button first)\n"
    "  text size S | text align A     (button S or A of the size or align panel, opened by its button first)\n"
    "  deco drag N X Y                (decoration N's mover, N its place in the list from 0, moved to\n"
    "                                  picture-local X Y and released; N must be the current one)\n"
    "  deco tap N                     (a tap on decoration N's mover)\n"
    "  deco remove N                  (the current decoration N's mover dragged onto the remover and released)\n"
    "  print decos                    -> deco N KIND ID x=F y=F scale=F rot=F text=JSON flip=B uid=ID per\n"
    "                                    decoration in list order (KIND gif|text|hashtag|balloon; ID the balloon\n"
    "                                    key or GIF address, else -; uid the decoration's own id)\n"
    "  print text                     -> text FIELD create=B panel=color|size|align|none keyboard=H (FIELD the\n"
    "                                    maker's text as JSON; H the keyboard's height while the field is focused)\n"
    "  post caption TEXT              (the post dialog's caption button, TEXT typed into the caption editor as the\n"
    "                                  rest of the line with text type's escapes, and its done button)\n"
    "  post tag NAME                  (the dialog's add-tag button, then NAME chosen in the hashtag picker)\n"
    "  post untag NAME                (the close button of the dialog's chip #NAME)\n"
    "  post option mix|switch N       (the dialog's change button, the settings screen's mix or switch row of the\n"
    "                                  permission N: 0 all, 1 followers, 2 mutual, 3 fan club, 4 none; then its OK)\n"
    "  post ok                        (the dialog's post button, pressed straight even under the loading view)\n"
    "  post close                     (the dialog's back when one is open; nothing otherwise)\n"
    "                                 Every post command but close first opens the post dialog through the\n"
    "                                 finish screen's post button when none is open.\n"
    "  server result N                (the next create call of a post answers result N)\n"
    "  print caption                  -> caption COUNT limit|normal (the caption editor's remaining count and\n"
    "                                    colour; without an open editor, the dialog's caption typed into one\n"
    "                                    opened by its caption button, closed again by its back)\n"
    "  reset quick|detailed           (the current avatar's items reset by the fixed table or by the switches, one\n"
    "                                  undo step, then the current category chosen again)\n"
    "  reset switch CATEGORY B        (the detailed reset's switch of the category, a name like DRESS or a number;\n"
    "                                  B true or false; with the settings panel open its row's switch is tapped)\n"
    "  reset open                     (the item list's reset button, ItemReset 570, pressed as a finger: the reset\n"
    "                                  choice, or the settings panel after a detailed reset)\n"
    "  reset settings                 (the settings panel as the choice's 詳細リセット opens it; the choice is\n"
    "                                  opened first when it is not open)\n"
    "  reset clear                    (the settings panel's clear button)\n"
    "  print resetpanel               -> row CATEGORY B indent=B note=B per row of the open settings panel, in order\n"
    "                                    (CATEGORY by name; B its switch; indented; the note shown under it)\n"
    "  page edit|duplicate|delete I   (the page overview, opened through MultiMenu 700 when it is not open, page I\n"
    "                                  selected by a tap when it is not, then its edit, duplicate or delete button;\n"
    "                                  edit I with I the page count presses the add button, the empty slot after the\n"
    "                                  last page; delete leaves its dialog for dialog N)\n"
    "  page move FROM TO              (page FROM selected, then its next or previous button pressed one place at a\n"
    "                                  time until it stands at TO)\n"
    "  print pages                    -> pages N selected=I (the open overview's page count and selected page, else\n"
    "                                    the editor's page list and current page), then page I draft=N per working\n"
    "                                    draft stored, in picture-index order (I its stored picture index, N its\n"
    "                                    stored document id)\n"
    "  print register                 -> avatar ID index=N offset=N show=B mine=B current=B per avatar of the\n"
    "                                    register, in the order of adding (as coordprobe model's register print)\n"
    "  filter open                    (the finish screen's filter button, waiting for the panel)\n"
    "  filter pick ID | filter pick none\n"
    "                                 (the filter tab, chosen first when another shows, and its cell of the item ID;\n"
    "                                  none for the cell of no filter)\n"
    "  filter blur N                  (the blur tab and its cell of the kind N: None, BackBlur, FrontBlur or 0, 1, 2)\n"
    "  filter hold S                  (the panel's hold area pressed, S seconds of frames, released)\n"
    "  filter close                   (the back key closes the open panel)\n"
    "  print filter                   -> filter ID-JSON blur=N (the picture's filter id and blur kind number)\n"
    "  ai open                        (the suggestion panel through MenuAI 300 as a tap raises it, answering 破棄 in\n"
    "                                  the edit-end dialog and the current avatar in the chooser when they come)\n"
    "  ai reload | ai pick K | ai custom | ai deco\n"
    "                                 (the panel's draw-again button, slot K from 0, customise and decorate)\n"
    "  log open                       (the past-posts panel through MenuLog 310, answered the same way)\n"
    "  log tab 620|630                (the Log or Bookmark tab)\n"
    "  log more                       (the list scrolled to its end, where the panel asks for the next page)\n"
    "  log pick K | log bookmark K B  (row K's cell, from 0; row K's bookmark toggle turned to B, true or false;\n"
    "                                  the row scrolled into view first)\n"
    "  print ai                       -> ai K avatar ID items=IDS per suggestion K and avatar (IDS comma-separated,\n"
    "                                    in the suggestion's order)\n"
    "  print log                      -> log TAB N bookmarks=C/M (the tab's code, its rows, the counter as shown),\n"
    "                                    then logrow K POSTID bookmark=B select=B per row (as the row's cell shows\n"
    "                                    it where one does)\n"
    "                                 After each reset, page, filter, ai and log command the editor's reuse work is\n"
    "                                 waited for; a dialog it opens is left for dialog N.\n"
    "Lines as they happen: event CODE B, dialog TITLE BODY BUTTON... (JSON strings), toast TEXT SECONDS,\n"
    "screen open|close NAME, scene NAME PAIRS (PAIRS: [[KEY, RECORD]...] as JSON), loaded B, chooser open\n"
    "TITLE ROWS (TITLE as a JSON string) and chooser close for the choose-avatar list, gif fetch URL (each GIF\n"
    "the app's GIF loader sends for) and hashtag search TEXT (each text the maker's hashtag watcher sends out,\n"
    "less its #), rpc SERVICE.METHOD (each call the in-process server answers), request METHOD JSON (each\n"
    "create request of a post, past-posts page request and bookmark change, in protobuf JSON with the proto's\n"
    "field names, before the call's rpc line), upload TYPE CONTENTTYPE W H (each\n"
    "PUT the object store receives: the upload kind its slot was handed out for, and the JPEG's size; - for what\n"
    "is unknown), track NAME (each analytics event), temporary KEY BYTES (the Base64 of the bytes an\n"
    "in-memory store key takes), reset change CATEGORY B (each change the settings panel reports, CATEGORY by\n"
    "name) and filter emit ID-JSON N (each choice the filter panel reports: the filter id and the blur kind\n"
    "number, the half not reported as the panel last reported or held it).\n"
    "Every line starts with the frame number and a space.\n";

namespace {

using ProbeLines::BadLine;
using ProbeLines::Bool;
using ProbeLines::Integer;
using ProbeLines::JsonText;
using ProbeLines::Joined;

constexpr const char* ProbeDevice = "coordprobe-scene";
// The local GIF service takes any key; the probe's own, not the install's.
constexpr const char* ProbeGifKey = "coordprobe-scene-gifs";
// Sets the length of a frame in Frame and the conversion in the wait command, so both have to use
// the same number.
constexpr int FramesPerSecond = 60;
constexpr int MaxWaitFrames = 100000;
// Ten seconds of test time at 60 frames a second, after which a tap stops waiting for its
// selection.
constexpr int MaxTapFrames = 600;
constexpr int DefaultRngSeed = 1;

// Writes no flush of its own; Poll flushes once at the end of each frame and Run once more at the
// very end.
void Print(const std::string& line) { std::cout << Engine::Time::frameCount() << ' ' << line << '\n'; }

// Seconds as the shortest decimal that reads back the same float: 1.5, 3.
std::string Seconds(float value) {
    char text[32];
    // Tries more digits until the text reads back as the same float. 1.5 gives "2" with one digit,
    // which differs, then "1.5" with two, which stops the loop. Nine digits are enough for every
    // finite float, so the loop needs no further case.
    for (int digits = 1; digits < 10; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

// The class name of a screen, without its namespaces.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    // The demangler returns memory from malloc, so the pointer's deleter has to be std::free and
    // not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // Falls back to the raw type name when demangling fails, so a screen still gets a name that is
    // the same at opening and closing.
    std::string full = status == 0 && name ? name.get() : type.name();
    const auto at = full.rfind("::");
    return at == std::string::npos ? full : full.substr(at + 2);
}

// What a scene was handed, as JSON.
nlohmann::ordered_json RecordJson(const std::any& value) {
    using Json = nlohmann::ordered_json;
    // The pointer form of any_cast gives null for another type instead of throwing. It matches
    // exact types, so at most one of these branches applies and their order does not matter.
    if (const auto* back = std::any_cast<Tamsine::Home::ReturnFromCoordParam>(&value))
        return Json{{"returnPostId", back->returnPostId}, {"rentalShopId", back->rentalShopId}};
    if (const auto* collab = std::any_cast<Tamsine::Home::CollabFinishedParam>(&value))
        return Json{{"targetPostId", collab->targetPostId},
                    {"targetMid", collab->targetMid},
                    {"isMashup", collab->isMashup},
                    {"newPostId", collab->newPostInfo ? collab->newPostInfo->post_id() : std::string()}};
    // The post info may be missing, for which the id is written as an empty string, so the record
    // keeps its key.
    if (const auto* solo = std::any_cast<Tamsine::Home::SoloPostFinishedParam>(&value))
        return Json{{"newPostId", solo->newPostInfo ? solo->newPostInfo->post_id() : std::string()}};
    if (const auto* param = std::any_cast<Tamsine::Coord::Define::CoordSceneParam>(&value))
        return Json{{"postType", static_cast<int>(param->postType)},
                    {"startEditMode", static_cast<int>(param->startEditMode)},
                    {"avatarId", param->avatarId},
                    {"rentalShopId", param->rentalShopId},
                    {"postId", param->postId},
                    {"targetMid", param->targetMid},
                    {"isFromDraft", param->isFromDraft}};
    if (const auto* text = std::any_cast<std::string>(&value)) return Json(*text);
    // The two JSON types differ in how they store object keys, so the value is carried over as
    // text and parsed into the ordered one.
    if (const auto* json = std::any_cast<nlohmann::json>(&value)) return Json::parse(json->dump());
    // A type not listed above prints as null, so its pair still shows that the key was handed
    // over.
    return nullptr;
}

// Stands under every scene name but the outfit scene's: it says what it was loaded with.
class ProbeScene final : public Tamsine::AbstractScene {
protected:
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override {
        // The base class's load is awaited first, and its failure ends this one before the line is
        // printed, so a scene line means the base load worked.
        Engine::Task<bool> base = AbstractScene::Load(args);
        if (!co_await base) co_return false;
        nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
        for (const auto& [key, value] : args) pairs.push_back({key, RecordJson(value)});
        Tamsine::SceneType type{};
        // A scene name that has no enum value is printed as it stands.
        const std::string name = Tamsine::SceneTypeExtension::TryGetKey(SceneName(), type)
                                     ? Engine::Enums::ToString(type)
                                     : SceneName();
        // Invalid UTF-8 in a value is replaced in the output. The default handling of dump would
        // throw and break the load for the sake of a log line.
        Print("scene " + name + " " + pairs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        co_return true;
    }
};

// The app's master data with the item rows of the probe's catalogue: the editor reads them.
class ProbeMaster final : public Tamsine::MasterHandler {
public:
    // The repository pointer is borrowed, not owned, so the content source it came from has to
    // outlive the app that holds this master.
    ProbeMaster(Tamsine::Master::ItemRepository* items, ClientGetter getClient, Tamsine::LocalCacheLoader* localCache,
                Tamsine::UserPrefs* localData, std::shared_ptr<const Tamsine::WebUrlConfiguration> webUrl)
        : MasterHandler(std::move(getClient), localCache, localData, std::move(webUrl)), items(items) {}
    // Without a repository the app's own item master answers. The other tables come from the base
    // class in both cases.
    Tamsine::Master::IItemMaster& Item() const override { return items ? *items : MasterHandler::Item(); }

private:
    Tamsine::Master::ItemRepository* items;
};

// The arguments as read. The --arg pairs stay text here, in the order given, because turning them
// into values needs the running server and the signed-in account.
struct Options {
    std::string seed;
    std::string db;
    std::string master;
    std::vector<std::pair<std::string, std::string>> args;
};

// One whole session: the constructor brings everything up to the point where the scene can load,
// and the destructor takes it down. The command groups are members that call back into Frame and
// Event, so the object must stay where it was built.
class ScenePrompt {
public:
    explicit ScenePrompt(const Options& options) {
        // The data directory is settled before the server and the app are made. scratch is a
        // member so that a path override stored in it lasts as long as the session.
        Tools::UseDataDirectory(options.db, scratch);
        Engine::SystemInfo::SetAppVersion("1.0.0");
        // The size the shot command's picture has, set before the app and its canvas are built.
        Engine::Screen::SetResolution(750, 1334);
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        // The registrations are stored because the destructor has to undo them once the app is
        // gone.
        textRegistration = nativeText->Register();
        inputRegistrations = nativeInput->Register();

        server = std::make_unique<LocalServer::Server>();
        // The tables are loaded and the logs hung on before Start, so no client can reach the
        // server in a half-prepared state or make a call that goes unreported.
        if (!options.master.empty()) server->master().LoadFolder(options.master);
        post.Observe(*server);
        server->Start();
        // The accounts found in the seed file. The first is the one signed in below; the others
        // just live on the server.
        const std::vector<std::string> uids = LocalServer::ApplySeedFile(*server, options.seed);
        // The server's HTTP side is the GIF service: GifHosts and the requester point at it.
        setenv("PLUMETTA_GIFBASEURL", server->httpBaseUrl().c_str(), 1);
        GiphyRequester::GiphyRequester::SetSettings(GiphyRequester::GiphyRequesterSettings(ProbeGifKey, server->httpBaseUrl()));
        // Has to stay before the uses of uids.front(), which is undefined on an empty list.
        if (uids.empty()) throw Engine::InvalidOperationException("the seed file has no account");
        source.Take("--content", PLUMETTA_BUILD_CONTENT);
        source.Open();

        Tamsine::Coord::CoordScene::Register();
        Tools::RegisterStandInScenes<ProbeScene>(Tamsine::SceneType::Coord);
        configuration = Tools::LoopbackConfiguration(*server);
        root = Engine::GameObject::Create("ApplicationManager");
        Engine::DontDestroyOnLoad(root.Get());
        Engine::Transform* canvas = Engine::GameObject::CreateUI("CanvasRoot", root->transform())->transform();
        Tamsine::ApplicationOperator::Options build;
        // The factory copies the repository pointer, so it can run later than this line without
        // touching the session object.
        build.makeMaster = [items = source.items()](Tamsine::MasterHandler::ClientGetter getClient,
                                                    Tamsine::LocalCacheLoader* localCache, Tamsine::UserPrefs* localData,
                                                    std::shared_ptr<const Tamsine::WebUrlConfiguration> webUrl) {
            return std::make_unique<ProbeMaster>(items, std::move(getClient), localCache, localData, std::move(webUrl));
        };
        app = std::make_unique<Tamsine::ApplicationOperator>(root.Get(), canvas, configuration, std::move(build));
        app->Initialize();
        // Comes after Initialize and before the first frame, so events and stored values are
        // reported from the start of the frames.
        post.Attach(*app);
        app->Asset()->Gif().SetFetchObserver([](const std::string& url) { Print("gif fetch " + url); });
        // The avatars and the room draw from the catalogue's own content.
        contentSession = std::make_unique<Tools::ContentSession>(clock, source.base());
        if (!contentSession->LoadManifest()) throw Engine::InvalidOperationException("the catalogue content did not load");
        // These are global settings that point into contentSession and source. The destructor
        // resets them before contentSession goes.
        Tamsine::AvatarCreator::SetManager(&contentSession->asset(), nullptr, source.items());
        Tamsine::RoomCreator::SetManager(&contentSession->asset(), source.items());
        // Before the arguments are turned into values: a mix or mashup record fetches its source
        // post with the access token taken here.
        SignIn(uids.front());

        // Wraps the usual editor so that its events can be listened to. The factory is global and
        // captures this, so the destructor has to clear it.
        Tamsine::Coord::CoordScene::SetEditorFactory([this](Tamsine::Coord::CoordScene& scene,
                                                            Tamsine::Coord::CoordScene::EditorCallbacks callbacks) {
            auto editor = Tamsine::Coord::CoordScene::MakePresenterEditor(scene, std::move(callbacks));
            // Subscribed before the editor is returned, so events raised while the scene sets
            // itself up are printed as well. The subscriptions gather in one group and end
            // together in the destructor.
            editorEvents.Add(editor->UiEventObs().Subscribe([](const Tamsine::Coord::UiEventPair& pair) {
                Print("event " + std::to_string(static_cast<int>(pair.uiEvent)) + " " + Bool(pair.isInitialized));
            }));
            return editor;
        });
        subscriptions.Add(app->SceneEntity().OnLoadScene().Subscribe([](Tamsine::SceneHandler::FrameworkScene* scene) {
            if (dynamic_cast<Tamsine::Coord::CoordScene*>(scene)) Print("loaded 1");
        }));

        // The outfit scene opens from home, which has taken the splash down by then.
        for (int i = 0; i < 120 && !app->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); ++i)
            Frame();
        // The wait above lasts at most 120 frames, two seconds of test time. The splash is removed
        // here so that it does not lie over the scene.
        app->Layer()->ForceRemove(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash});
        TakeOwnedItems(uids.front());
        // Converted in the order given. A bad value throws BadLine from the constructor, before a
        // script line has run.
        for (const auto& [key, value] : options.args) sceneArgs.emplace_back(key, ArgumentValue(key, value));
    }

    // The outfit scene loads before the first line that is not a `draft fill`, or at the end of
    // a script of none.
    void LoadOutfitScene() {
        if (sceneLoaded) return;
        // Set before the load starts, so a load that fails is not tried a second time: a later
        // call returns at once.
        sceneLoaded = true;
        // The fills collected so far are written before the scene loads, so that it meets them as
        // drafts stored earlier.
        drafts.WriteFills(*app);
        // The arguments are moved away, which is fine because the flag above lets this line run
        // just once.
        app->SceneEntity().LoadScene(Tamsine::SceneType::Coord, std::move(sceneArgs));
        // Waits up to 1200 frames, twenty seconds of test time, for the scene to be current and
        // its transition to be over. Lines run during the transition would meet a screen still
        // being exchanged.
        for (int i = 0; i < 1200 && (app->SceneEntity().CurrentType() != Tamsine::SceneType::Coord ||
                                     app->SceneEntity().TransitionRunning());
             ++i)
            Frame();
        // The scene type alone decides about failure. The printed line gives a script's reader the
        // answer in the output, and the exception ends the run.
        if (app->SceneEntity().CurrentType() != Tamsine::SceneType::Coord) {
            Print("loaded 0");
            throw Engine::InvalidOperationException("the outfit scene did not load");
        }
    }

    ~ScenePrompt() {
        // The observers go first, while the app they hang on still exists. What the teardown
        // itself does is then not printed.
        if (app && app->Asset()) app->Asset()->Gif().SetFetchObserver({});
        if (app) post.Detach(*app);
        // The factory refers to this object, so it must not remain set once the object is gone.
        Tamsine::Coord::CoordScene::SetEditorFactory({});
        editorEvents.Dispose();
        subscriptions.Dispose();
        // The subscriptions were released just before, so disposing the app raises no callbacks
        // into this object through them.
        app->Dispose();
        app.reset();
        // The creators still point at the session's assets, so they are reset after their user,
        // the app, and before the assets themselves.
        Tamsine::RoomCreator::ResetForTest();
        Tamsine::AvatarCreator::ResetForTest();
        contentSession.reset();
        // The server stops after the app, its client, has been released. The native registrations
        // follow last because the app's text fields lean on them.
        server->Shutdown();
        for (auto& registration : inputRegistrations) registration.Dispose();
        textRegistration.Dispose();
    }

    // Tries the commands handled here first and then each group in turn. A group answers false for
    // a line that is not its own and throws BadLine for one it knows but cannot carry out.
    void Run(const std::vector<std::string>& words, const std::string& line) {
        if (!sceneLoaded) {
            // Fills are accepted just up to the scene's load. The first other line triggers the
            // load and is then carried out itself, not used up.
            if (drafts.TakeFill(words)) return;
            LoadOutfitScene();
        }
        const std::string& command = words[0];
        if (command == "event" && words.size() == 2) return Event(static_cast<std::int32_t>(Integer(words[1], -1, 100000)));
        if (command == "back" && words.size() == 1) {
            // The frame afterwards lets the effect of the key happen and be reported before the
            // next line is read.
            app->OnBack();
            return Frame();
        }
        if (command == "dialog" && words.size() == 2) return PressDialog(static_cast<int>(Integer(words[1], -1, 100)));
        if (command == "frames" && words.size() == 2) return Frames(static_cast<int>(Integer(words[1], 0, MaxWaitFrames)));
        if (command == "wait" && words.size() == 2) {
            // The limit is a whole-number division, 100000 / 60 = 1666 seconds, which keeps a wait
            // below the frame limit: 1666 x 60 = 99960. "wait 1.5" becomes 90 frames; rounding
            // keeps a product just under a whole number from losing a frame.
            const auto seconds = Tools::ScriptNumber(words[1], MaxWaitFrames / FramesPerSecond);
            if (!seconds || *seconds < 0) throw BadLine{"wait takes seconds from 0: " + words[1]};
            return Frames(static_cast<int>(std::lround(*seconds * FramesPerSecond)));
        }
        if (command == "print" && words.size() == 2 && words[1] == "mode") return PrintMode();
        if (command == "print" && words.size() == 2 && words[1] == "drafts") {
            Print("drafts " + std::to_string(app->LocalDbAccessor()->PostTempDraftAccessor().Count()));
            return;
        }
        if (command == "tab" && words.size() == 2) return Tab(static_cast<std::int32_t>(Integer(words[1], 0, 1000)));
        if (command == "tap" && words.size() == 2) return TapItem(words[1]);
        if (command == "scroll" && words.size() == 2) {
            const auto position = Tools::ScriptNumber(words[1], 1);
            // Zero is the bottom of the grid and one its top; a word that is no number is refused
            // together with a negative one.
            if (!position || *position < 0) throw BadLine{"scroll takes a position from 0 to 1: " + words[1]};
            return Scroll(static_cast<float>(*position));
        }
        if (command == "print" && words.size() == 2 && words[1] == "worn") return PrintWorn();
        if (command == "print" && words.size() == 2 && words[1] == "tabs") return PrintTabs();
        if (command == "print" && words.size() == 2 && words[1] == "grid") return PrintGrid();
        if (command == "print" && words.size() == 2 && words[1] == "history") return PrintHistory();
        if (command == "shot" && words.size() == 2) {
            if (!Engine::Screenshot::WritePng(words[1])) throw Engine::IOException("the frame could not be written to " + words[1]);
            return;
        }
        // The groups share first words such as print, so each looks at more than the first one.
        // The post group throws on post and server lines it cannot read, which gives those a more
        // exact message than the one at the end.
        if (drafts.Run(words, *app)) return;
        if (side.Run(words, *app, Scene())) return;
        if (finish.Run(words, *app, Scene())) return;
        if (deco.Run(words, line, *app, Scene())) return;
        if (post.Run(words, line, *app, Scene())) return;
        if (resetPage.Run(words, *app)) return;
        if (reuse.Run(words, *app)) return;
        // Unlike the others, this group is a plain function without state, so it gets the layers,
        // the frame and the printer with each call.
        if (CoordSceneLive::Run(words, *app->Layer(), [this] { Frame(); }, Print)) return;
        throw BadLine{"unknown command '" + command + "' (see --help)"};
    }

private:
    void SignIn(const std::string& uid) {
        const pb::SignInResponse response = Tools::SignInSeededAccount(server->grpcTarget(), uid, ProbeDevice);
        // Kept for SourceParam, which asks the server for posts in this account's name without
        // going through the app.
        accessToken = response.access_token().token();
        // The local database is switched to the account before the session and the profile are
        // set, so what is stored from here on goes under its key.
        app->LocalDbAccessor()->ChangeUserKey(uid);
        app->NetworkEntity().CreateSession(configuration.Server()->Default());
        app->UserModel()->Auth().UpdateAccessToken(response.access_token());
        app->UserModel()->ProfileEntity.UpdateProfile(response.profile());
    }

    // Once the clock has the server's time: the item master hides items released later.
    void TakeOwnedItems(const std::string& uid) {
        pb::OwnedItemResponse owned;
        // Copies the items straight from the server's account store into the message the user
        // model takes, so no call is made and no rpc line appears.
        for (const pb::OwnedItem& item : server->accounts().OwnedItems(uid)) *owned.add_items() = item;
        app->UserModel()->InventoryEntity.UpdateOwnItems(owned);
    }

    std::any ArgumentValue(const std::string& key, const std::string& value) {
        using Define = Tamsine::Coord::Define;
        // The one key whose value is taken as text. Parsing it would refuse a plain post id that
        // is not in quotes.
        if (key == Tamsine::Home::HomeSceneParam::ReturnFromCoordParamKey) return value;
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(value);
        } catch (const nlohmann::json::exception&) {
            // The parser's exception is turned into BadLine, so a mistyped argument is reported as
            // a usage error.
            throw BadLine{"--arg " + key + " takes JSON: " + value};
        }
        // True for {} alone; null, [] and an object with keys are not taken as a request for the
        // default model.
        const bool empty = json.is_object() && json.empty();
        // The model travels as a shared pointer to const. Since std::any matches exact types, a
        // change of the pointer type here would hide the value from its reader.
        if (key == Define::InitTrialShopData && empty) return std::make_shared<const Tamsine::InitialTrial::ShopDetailDisplayModel>();
        if (key == Define::AddSecondAvatarTutorial && empty)
            return std::make_shared<const Tamsine::Coord::CoordSecondAvatarTutorialModel>(
                Tamsine::ThumbnailCreator::CreateRoomParameter(), 0);
        const bool isRecord = key == Define::SceneParamNewPost || key == Define::SceneParamRentalShop ||
                              key == Define::SceneParamMix || key == Define::SceneParamMashup;
        // Other values stay JSON. They are still printed in a scene line, because RecordJson knows
        // that type.
        if (!isRecord || !json.is_object()) return json;
        return Record(key, json);
    }

    Tamsine::Coord::Define::CoordSceneParam Record(const std::string& key, const nlohmann::json& json) {
        using Define = Tamsine::Coord::Define;
        Define::CoordSceneParam param;
        try {
            const std::string postId = json.value("postId", std::string());
            // Has to come first, because it replaces the whole record. The fields from the
            // argument are then written over the source post's.
            if ((key == Define::SceneParamMix || key == Define::SceneParamMashup) && !postId.empty()) param = SourceParam(postId);
            param.postId = postId;
            // This and the next three fields are written in every case, so a missing key puts zero
            // or an empty string over what the source post gave. targetMid differs: it keeps the
            // source's value unless the argument names one.
            param.postType = static_cast<Tamsine::UI::NewPostType>(json.value("postType", 0));
            param.startEditMode = static_cast<Tamsine::Coord::EditMode>(json.value("startEditMode", 0));
            param.avatarId = json.value("avatarId", std::int64_t{0});
            param.rentalShopId = json.value("rentalShopId", std::string());
            if (json.contains("targetMid")) param.targetMid = json.at("targetMid").get<std::string>();
            // Each entry is a pair of item id and flag, such as ["a1", true]. A shorter entry
            // makes at() throw, which the handler below turns into BadLine.
            for (const auto& item : json.value("rentalShopItem", nlohmann::json::array()))
                param.rentalShopItem.emplace_back(item.at(0).get<std::string>(), item.at(1).get<bool>());
            if (json.contains("rentalEndTime"))
                param.rentalEndTime = Engine::DateTime::UnixEpoch
                                          .AddMilliseconds(static_cast<double>(json.at("rentalEndTime").get<std::int64_t>()))
                                          .ToLocalTime();
        } catch (const nlohmann::json::exception& error) {
            // Wrong types and missing places in the argument arrive here as one exception type,
            // and its text names the fault in the JSON.
            throw BadLine{"--arg " + key + ": " + error.what()};
        }
        return param;
    }

    Tamsine::Coord::Define::CoordSceneParam SourceParam(const std::string& postId) {
        try {
            // Asks the in-process server directly, with the stored token and a list that bans no
            // GIFs, so the record follows from the seed file alone.
            Tamsine::Coord::Define::CoordSceneParam param =
                Tools::SeededSourceParam(server->grpcTarget(), accessToken, postId, noBannedGifs);
            return param;
        } catch (const Tools::UnknownSeededPost& error) {
            throw BadLine{error.what()};
        }
    }

    // Null while another scene is current. The callers that take this result and can be reached
    // then have to check it, as Event does.
    Tamsine::Coord::CoordScene* Scene() const {
        return dynamic_cast<Tamsine::Coord::CoordScene*>(app->SceneEntity().CurrentScene());
    }

    // A button carrying the code is clicked; without one on screen the code goes to the editor as
    // a screen would send it.
    void Event(std::int32_t code) {
        // The layers are searched in the order they are listed and the first usable button wins,
        // so one code carried by several screens leads to a single press.
        for (Tamsine::LayerType layer : app->Layer()->LayerTypes()) {
            Engine::RectTransform* content = app->Layer()->GetContentTransform(layer);
            if (!content) continue;
            for (auto* event : content->gameObject()->GetComponentsInChildren<Tamsine::UI::CoordUIEvent>()) {
                if (static_cast<std::int32_t>(event->EventType()) != code) continue;
                // A match that has no button, is hidden or is disabled does not end the search; a
                // later one with the same code may still be usable.
                if (Tamsine::UI::ExButton* button = event->Button();
                    button && button->gameObject()->activeInHierarchy() && button->interactable()) {
                    button->onClick().Invoke();
                    return Frame();
                }
            }
        }
        Tamsine::Coord::CoordScene* scene = Scene();
        if (!scene) throw BadLine{"event: the outfit scene is not open"};
        // The returned task is let go, not awaited: its work goes on in the frames that follow,
        // and waiting for it here would stall, because this thread is what runs the frames.
        scene->CoordPresenter().OnUiEvent(static_cast<Tamsine::Coord::UiEvent>(code), false).Forget();
        Frame();
    }

    void PressDialog(int index) {
        // Taken as ordered from bottom to top, so the last entry is the dialog the command speaks
        // of.
        auto open = Tamsine::DialogTrace::OpenDialogs(*app->Layer());
        if (open.empty()) throw BadLine{"dialog: no dialog is open"};
        // -1 closes the dialog without pressing a button; other numbers must name a button it has.
        if (index < 0)
            open.back().dialog->Dispose();
        else if (!Tamsine::DialogTrace::Press(*open.back().dialog, index))
            throw BadLine{"dialog: the top dialog has no button " + std::to_string(index)};
        Frame();
    }

    void PrintMode() {
        Tamsine::Coord::CoordScene* scene = Scene();
        if (!scene || !scene->Model()) throw BadLine{"print mode: the outfit scene is not open"};
        Tamsine::Coord::Model& model = scene->Model()->Coord();
        // The two modes print as their enum numbers. An empty rental shop id becomes a dash, so
        // the field is never blank and the line still splits into its words.
        Print("mode post=" + std::to_string(static_cast<int>(model.DefaultMenuType())) +
              " edit=" + std::to_string(static_cast<int>(model.StartEditMode())) + " multi=" + Bool(scene->IsMultiMode()) +
              " rental=" + (model.RentalShopId().empty() ? "-" : model.RentalShopId()));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // The command's name goes into the message alone. The reference belongs to the current scene,
    // so it is fetched per command and not stored.
    Tamsine::Coord::Model& EditedModel(const char* command) const {
        Tamsine::Coord::CoordScene* scene = Scene();
        if (!scene || !scene->Model()) throw BadLine{std::string(command) + ": the outfit scene is not open"};
        return scene->Model()->Coord();
    }
    Tamsine::UI::CoordList& ItemList(const char* command) const {
        // Fetched again after each frame by the commands that go on using it, since a frame may
        // close the list or build another. A closed list that is still found is refused as well.
        auto* list = app->Layer()->GetFirst<Tamsine::UI::CoordList>(Tamsine::LayerType::Middle,
                                                                    Tamsine::SubLayerType::CoordList);
        if (!list || list->Closed()) throw BadLine{std::string(command) + ": the item list is not open"};
        return *list;
    }

    // The type tab a category sits under.
    static Tamsine::Coord::UiEvent TypeTab(pb::ItemCategory category) {
        using Tamsine::Coord::UiEvent;
        // The theme test comes before the room test, and a category that is neither,
        // ITEM_CATEGORY_NONE included if both tests refuse it, ends under the avatar tab.
        if (Tamsine::ItemTypeExtension::IsThemeType(category)) return UiEvent::CategoryTheme;
        if (Tamsine::ItemTypeExtension::IsRoomType(category)) return UiEvent::CategoryRoom;
        return UiEvent::CategoryAvatar;
    }

    void Tab(std::int32_t value) {
        // Tested before the cast, so gaps in the category numbers within 0 to 1000 are refused
        // here and not carried into the model.
        if (!pb::ItemCategory_IsValid(value)) throw BadLine{"tab: no category " + std::to_string(value)};
        const auto category = static_cast<pb::ItemCategory>(value);
        Tamsine::Coord::Model& model = EditedModel("tab");
        // Called for its check alone: it throws when the list is not open, before a type tab has
        // been pressed.
        ItemList("tab");
        const Tamsine::Coord::UiEvent typeTab = TypeTab(category);
        // The type tab is pressed when no category is chosen yet or the present one sits under
        // another type. A wanted category under the same type needs no such step.
        if (model.CurrentCategory() == pb::ITEM_CATEGORY_NONE || TypeTab(model.CurrentCategory()) != typeTab)
            Event(static_cast<std::int32_t>(typeTab));
        // Covers both a category that was already chosen and one the type tab has just chosen
        // itself, so it is not picked twice.
        if (model.CurrentCategory() == category) return;
        // The list wants the item type that goes with the tab: avatar, room (SCENE here), or none
        // for the theme tab.
        const pb::ItemType itemType = typeTab == Tamsine::Coord::UiEvent::CategoryAvatar ? pb::AVATAR
                                      : typeTab == Tamsine::Coord::UiEvent::CategoryRoom ? pb::SCENE
                                                                                         : pb::ITEM_TYPE_NONE;
        // The list is looked up anew because the event above may have run a frame.
        ItemList("tab").ChangeCategory(itemType, category);
        Frame();
    }

    void TapItem(const std::string& itemId) {
        Tamsine::UI::CoordList& list = ItemList("tap");
        // The grid makes cells for what is in view, so a tile has to be scrolled in and given a
        // frame before its cell can be found.
        if (!list.ScrollIntoView(itemId)) throw BadLine{"tap: " + itemId + " is not in the grid"};
        Frame();
        Tamsine::UI::CoordListItem* cell = ItemList("tap").FindCell(itemId);
        Tamsine::UI::ExButton* button = cell ? cell->btnMain.Get() : nullptr;
        // The record exists but no cell shows it yet, or the cell has no button; both differ from
        // the unknown id reported above.
        if (!button) throw BadLine{"tap: the tile of " + itemId + " does not show"};
        button->onClick().Invoke();
        Frame();
        Tamsine::Coord::CoordPresenter* presenter = Scene()->CoordPresenter().Presenter();
        // Putting an item on may take several frames to load. The loop waits until no selection is
        // pending, so a print on the next line shows the finished state, and gives up after 600
        // frames.
        for (int i = 0; presenter && presenter->PendingSelections() > 0 && i < MaxTapFrames; ++i) Frame();
    }

    void Scroll(float position) {
        Tamsine::Coord::Model& model = EditedModel("scroll");
        // The number of records is passed unchanged; just the position is meant to move.
        ItemList("scroll").UpdateList(model.GetCount(), position);
        Frame();
    }

    void PrintWorn() {
        Tamsine::Coord::Model& model = EditedModel("print worn");
        const Tamsine::Avatar* body = model.Avatar().CurrentMyAvatar();
        if (!body) throw BadLine{"print worn: no avatar is being dressed"};
        // Keyed by category number, so the lines come out in ascending order whatever the order in
        // which the items are attached.
        std::map<std::int32_t, std::vector<std::string>> worn;
        for (const auto& item : body->AttachItemList())
            if (item) worn[static_cast<std::int32_t>(item->ItemCategory())].push_back(item->ItemId());
        // Where the model keeps an order for the category, that list replaces the attached one,
        // because the order on the body need not be the order of choosing. Null leaves the
        // collected ids alone.
        for (auto& [category, ids] : worn)
            if (const auto* order = model.GetCurrentAvatarAccessoryItems(static_cast<pb::ItemCategory>(category)))
                ids = *order;
        // The skin is taken from the avatar's data and replaces whatever the attached items gave
        // for its category.
        if (const auto& current = model.Avatar().CurrentMyAvatarData(); current && !current->SkinItemId().empty())
            worn[pb::SKIN] = {current->SkinItemId()};
        // A category whose ordered list turned out empty prints no line, as if nothing were worn
        // there.
        for (const auto& [category, ids] : worn)
            if (!ids.empty()) Print("worn " + std::to_string(category) + " " + Joined(ids));
    }

    void PrintTabs() {
        Tamsine::UI::CoordList& list = ItemList("print tabs");
        std::vector<std::string> tabs;
        for (const pb::ItemCategory category : list.ShownTabs()) tabs.push_back(std::to_string(static_cast<std::int32_t>(category)));
        Print("tabs " + Joined(tabs));
        // The framed tab is printed apart from the list; a list without one prints the word none
        // instead of a number.
        const pb::ItemCategory framed = list.FramedTab();
        Print("frame " + (framed == pb::ITEM_CATEGORY_NONE ? std::string("none")
                                                           : std::to_string(static_cast<std::int32_t>(framed))));
    }

    void PrintGrid() {
        Tamsine::UI::CoordList& list = ItemList("print grid");
        // The first number counts the records and the second the cells built for them, which shows
        // whether cells are reused while scrolling.
        Print("grid " + std::to_string(list.GridCount()) + " " + std::to_string(list.CreatedCells()));
        for (const Tamsine::UI::CoordListItem* cell : list.VisibleCells()) {
            // The mask keeps the bits of SelectFrame and compares them with all of it, so other
            // flags on the cell do not matter and a partly set value does not count.
            const bool selected = (cell->BoundShowFlag() & Tamsine::ItemShow::SelectFrame) == Tamsine::ItemShow::SelectFrame;
            Print("cell " + cell->BoundItemId() + " count=" + cell->CountText() + " selected=" + Bool(selected) +
                  " rented=" + Bool(cell->BoundIsRental()));
        }
    }

    void PrintHistory() {
        Tamsine::Coord::Model& model = EditedModel("print history");
        // Prints whether a step exists, not how many: three undo steps and no redo give "history 1
        // 0".
        Print("history " + Bool(model.HistoryModel().UndoCount() > 0) + " " + Bool(model.HistoryModel().RedoCount() > 0));
    }

    // The choose-avatar list is reported once it has its title and rows.
    void PollChooser() {
        auto* chooser = app->Layer()->GetFirst<Tamsine::UI::Avatar::AvatarSelectListView>(
            Tamsine::LayerType::Front, Tamsine::SubLayerType::AvatarSelectView);
        // A chooser whose title is still empty counts as not shown, so its open line is not
        // printed before its text is there.
        const bool shown = chooser && !chooser->Closed() && chooser->titleText && !chooser->titleText->text().empty();
        // The instance id keeps one chooser from being reported in every frame. A new one found in
        // place of the old gives a fresh open line without a close line between them.
        if (shown && chooser->GetInstanceID() != reportedChooser) {
            reportedChooser = chooser->GetInstanceID();
            const int rows = chooser->LayoutGroup() ? chooser->LayoutGroup()->count() : 0;
            Print("chooser open " + JsonText(chooser->titleText->text()) + " " + std::to_string(rows));
        } else if (!shown && reportedChooser != 0) {
            // Zero means that none is reported, so the close line comes once, and the next chooser
            // is announced again.
            reportedChooser = 0;
            Print("chooser close");
        }
    }

    // One frame of 1/60 s with the answers and jobs that have arrived taken in first.
    void Frame() {
        // Waits in real time, with 0.5 as its limit, until the worker threads are idle and nothing
        // is queued for the main thread. Without it the frame in which an answer lands would
        // depend on the machine's speed.
        clock.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 0.5);
        // The app's time moves by this step alone, so 60 calls make one second however long they
        // take.
        clock.Advance(1.0 / FramesPerSecond);
        Poll();
    }

    // The dialogs, toasts and screens that opened or closed in the frame.
    void Poll() {
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*app->Layer())) {
            // insert reports whether the id was new, so a dialog prints once while it stays open.
            // The set keeps ids of closed dialogs as well.
            if (!reportedDialogs.insert(open.dialog->GetInstanceID()).second) continue;
            std::string line = "dialog " + JsonText(open.dialog->title ? open.dialog->title->text() : "") + " " +
                               JsonText(open.dialog->message ? open.dialog->message->text() : "");
            for (const std::string& button : Tools::ProbeViews::DialogButtons(*open.dialog)) line += " " + JsonText(button);
            Print(line);
        }
        // The screens present in this frame by instance id. They are compared with those of the
        // last frame, which makes the output independent of how a screen was opened or closed.
        std::map<std::int32_t, std::string> screens;
        for (Tamsine::LayerType layer : app->Layer()->LayerTypes()) {
            Engine::RectTransform* content = app->Layer()->GetContentTransform(layer);
            if (!content) continue;
            for (std::size_t i = 0; i < content->childCount(); ++i) {
                Engine::GameObject* child = content->GetChild(i)->gameObject();
                // A screen marked for destruction counts as closed now, not when its object
                // finally goes.
                if (child->IsBeingDestroyed()) continue;
                for (auto* screen : child->GetComponents<Tamsine::AbstractSubLayer>()) {
                    // typeid of the dereferenced pointer gives the real class of the screen and
                    // not AbstractSubLayer.
                    screens.emplace(screen->GetInstanceID(), ClassName(typeid(*screen)));
                    // Toasts are screens too, so one gets this line with its text and also an open
                    // line. The set keeps the text from being printed again in each frame it
                    // shows.
                    if (auto* toast = dynamic_cast<Tamsine::UI::TopToastLayer*>(screen);
                        toast && reportedToasts.insert(toast->GetInstanceID()).second)
                        Print("toast " + JsonText(toast->messageText ? toast->messageText->text() : "") + " " +
                              Seconds(toast->CloseSeconds()));
                }
            }
        }
        // Closings are printed before openings, so a screen exchanged within one frame reads in
        // the natural order.
        for (const auto& [id, name] : openScreens)
            if (!screens.contains(id)) Print("screen close " + name);
        for (const auto& [id, name] : screens)
            if (!openScreens.contains(id)) Print("screen open " + name);
        // Done after both comparisons, which need the old map.
        openScreens = std::move(screens);
        // The groups' own reports follow the screens' lines, in this fixed order, so the same run
        // gives the same sequence within a frame.
        PollChooser();
        deco.Poll(*app);
        post.Poll();
        resetPage.Poll(*app);
        drafts.Poll(*app);
        // Without it the lines of a frame could sit in the buffer while a reader on a pipe waits
        // for them.
        std::cout.flush();
    }

    // Declared first and therefore destroyed last, after the members that may still use files in
    // the data directory.
    std::optional<Engine::ScopedPaths> scratch;
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration textRegistration;
    // The native text fields the maker types into.
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> nativeInput = Engine::Platform::LoopbackNativeInput::Create();
    // Disposed by hand in the destructor, since they have to outlast the app, which is released
    // there explicitly.
    std::vector<Engine::Platform::AndroidClassRegistration> inputRegistrations;
    std::unique_ptr<LocalServer::Server> server;
    // Owns the item repository that the app's master and the avatar and room creators borrow.
    Tools::AvatarContentSource source;
    std::unique_ptr<Tools::ContentSession> contentSession;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    Engine::CompositeDisposable subscriptions;
    Engine::CompositeDisposable editorEvents;
    std::string accessToken;
    Tools::NoBannedGifs noBannedGifs;
    // Instance ids already printed, kept apart for dialogs and toasts because each has its own
    // kind of line.
    std::set<std::int32_t> reportedDialogs;
    std::set<std::int32_t> reportedToasts;
    std::map<std::int32_t, std::string> openScreens;
    // The groups are built before the constructor's body runs, so the body can use post at once.
    // Their lambdas capture this but are not called before the app exists.
    Tools::CoordSceneSide::Commands side{[](const std::string& line) { Print(line); }, [this] { Frame(); }};
    // Has to be declared before deco, post, reuse and resetPage, whose constructors take it:
    // members are built in the order of declaration.
    Tools::CoordSceneFinish::Commands finish{[](const std::string& line) { Print(line); }, [this] { Frame(); }};
    // Takes nativeInput as well, the same object whose registrations the constructor makes, so
    // typed text goes to the fields the app created.
    Tools::CoordSceneDeco::Commands deco{[](const std::string& line) { Print(line); }, [this] { Frame(); }, finish, nativeInput};
    Tools::CoordScenePost::Commands post{[](const std::string& line) { Print(line); }, [this] { Frame(); }, finish};
    // Gets Event as a callback, so its button presses follow the same search and fallback as the
    // event command.
    Tools::CoordSceneReuse::Commands reuse{[](const std::string& line) { Print(line); }, [this] { Frame(); },
                                           [this](std::int32_t code) { Event(code); }, finish};
    Tools::CoordSceneResetPage::Commands resetPage{[](const std::string& line) { Print(line); }, [this] { Frame(); },
                                                   [this](std::int32_t code) { Event(code); }, finish};
    Tools::CoordSceneDrafts::Commands drafts{[](const std::string& line) { Print(line); }, [this] { Frame(); },
                                             [this](std::int32_t code) { Event(code); }};
    // Zero stands for no chooser reported; otherwise the instance id of the one last announced.
    std::int32_t reportedChooser = 0;
    // Filled at the end of the constructor and moved into the scene's load, so it holds nothing
    // usable afterwards.
    Brivel::SceneManagement::SceneArgs sceneArgs;
    bool sceneLoaded = false;
};

}  // namespace

// Returns 2 for a mistake in the arguments or a bad line found here, 1 for a failure while the
// scene opens, and otherwise what the script runner returned or 0.
int Run(int argc, char** argv) {
    Options options;
    // A run repeats its draws unless told another seed.
    Engine::Random::InitState(DefaultRngSeed);
    // Starts at 2, after the program's name and the word that chose this command.
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        // Every option takes a value, so a last word without one is refused here, as is an empty
        // value; the branches below can rely on a value being there.
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            std::cerr << "coordprobe: unknown or incomplete argument '" << name << "' (see --help)\n";
            return 2;
        }
        // Moves past the value, so the loop's own step lands on the next option.
        const std::string value = argv[++i];
        if (name == "--seed") {
            options.seed = value;
        } else if (name == "--db") {
            options.db = value;
        } else if (name == "--master") {
            options.master = value;
        } else if (name == "--arg") {
            const auto equals = value.find('=');
            // Split at the first equals sign, so "key=a=b" gives the value "a=b", and "key=" gives
            // an empty value. An empty key is refused.
            if (equals == std::string::npos || equals == 0) {
                std::cerr << "coordprobe: --arg takes KEY=VALUE: " << value << '\n';
                return 2;
            }
            options.args.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (name == "--seed-rng") {
            try {
                std::size_t used = 0;
                const int seed = std::stoi(value, &used);
                // stoi stops at the first character that is no digit: "12x" gives 12 with 2 of 3
                // characters used. Throwing here puts that case into the handler that also takes
                // stoi's own errors.
                if (used != value.size()) throw std::invalid_argument(value);
                Engine::Random::InitState(seed);
            } catch (const std::exception&) {
                std::cerr << "coordprobe: --seed-rng takes a whole number (see --help)\n";
                return 2;
            }
        } else {
            std::cerr << "coordprobe: unknown argument '" << name << "' (see --help)\n";
            return 2;
        }
    }
    // Checked after the whole command line was read, so the options may come in any order.
    if (options.seed.empty()) {
        std::cerr << "coordprobe: scene needs --seed FILE (see --help)\n";
        return 2;
    }
    // Shared with the line function returned below, and held here too, so the session outlives the
    // script runner and can still load the scene afterwards.
    std::shared_ptr<ScenePrompt> prompt;
    const int code = Tools::RunScriptLines<BadLine>("coordprobe", [&] {
        // Built inside the runner's callback, so a BadLine from the constructor is thrown where
        // the runner, which is told that type, can see it.
        prompt = std::make_shared<ScenePrompt>(options);
        return [prompt](const std::vector<std::string>& words, const std::string& line) { prompt->Run(words, line); };
    });
    // After a failed script, or when no session was made, there is nothing left to open, and the
    // runner's code is passed on.
    if (code != 0 || !prompt) return code;
    // A script of fills only, or of nothing, still opens the scene.
    try {
        // Returns at once when a line of the script has already loaded the scene.
        prompt->LoadOutfitScene();
    } catch (const BadLine& error) {
        std::cerr << "coordprobe: " << error.message << '\n';
        return 2;
    } catch (const Engine::Exception& error) {
        std::cerr << "coordprobe: " << error.Message() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "coordprobe: " << error.what() << '\n';
        return 1;
    }
    // Writes out what was printed since the last frame's flush, for instance by a print command on
    // the last line.
    std::cout.flush();
    return 0;
}

}  // namespace Tools::CoordScenePrompt
