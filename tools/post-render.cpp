// post-render: a post picture rendered offscreen by the post picture rig from a wire picture
// record, written as a PNG with a listing of its blur, filter, decorations and cameras; also the
// rig index and the size animation of the post cameras. Bad arguments or an unusable picture file
// print one line on stderr and exit 2; content that cannot be used exits 1.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/define/LayerDefine.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/post/Define.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/post/PostDecoCanvas.h"
#include "app/post/PostThumbInfo.h"
#include "app/room/RoomCreator.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "app/utility/graphics/RenderTextureExtensions.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/scene/LayerMask.h"
#include "engine/window/CanvasDrawSource.h"
#include "engine/platform/AndroidBridge.h"
#include "framework/ui/NativeTextService.h"
#include "proto/post.pb.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/PictureFiles.h"
#include "tools/ToolArguments.h"
#include "tools/contentpack/ContentPackSupport.h"

#include <unistd.h>

#include <google/protobuf/util/json_util.h>

namespace {

// Builds post picture rigs on a content session that runs under a test clock. main parses the
// arguments and hands them to Run, which opens a Session and passes it to RunImage, RunRigs or
// RunOrtho. The Session points the process-wide managers at its content, which must happen before
// a rig is created, and steps frames until asynchronous work is complete or a frame limit is
// reached. A UsageError ends in exit code 2, a RunError or another standard exception in 1.
constexpr const char* usageText =
    "usage: post-render (--content DIR | --serve URL --master DIR) [--filters DIR] COMMAND\n"
    "%s"
    "  --filters DIR        DIR/ID.json is served as the colour filter asset ID (with --content)\n"
    "commands:\n"
    "  --image FILE.json [--blur None|BackBlur|FrontBlur] [--filter ID] [--no-deco]\n"
    "        [--hide-layers L,...] [--size W H] --out FILE.png\n"
    "                       a wire pb.PostImage in protobuf JSON, rendered by one rig; prints\n"
    "                       picture W H, blur TYPE, filter ID|-, deco KIND VALUE per shown\n"
    "                       decoration in drawing order, cameras NAME:ACTIVE:LAYERS,...\n"
    "  rigs --keep K --build N   builds N rigs; the first K stay, later ones are disposed at once;\n"
    "                       prints rig INDEX X Y per build\n"
    "  ortho SIZE SECS --frames N   the cameras' size animation under the test clock; prints\n"
    "                       f=FRAME size S per frame (mismatch when the cameras differ)\n";

using ToolArguments::ParseNumber;
using ToolArguments::ParseWhole;
using ToolArguments::UsageError;
namespace fs = std::filesystem;

// For failures that are not the fault of the arguments, such as content that does not load or a
// picture that cannot be written; main turns it into exit code 1.
struct RunError {
    std::string message;
};

// Limits each side given to --size; at 4 bytes a pixel a 4096 by 4096 picture takes 64 MiB.
constexpr int MaxSide = 4096;
constexpr int MaxRigs = 1000;
constexpr int MaxOrthoFrames = 60 * 60;

// Filled by ParseOptions and then passed by reference: Session opens the source inside it in
// place, so the object must outlive the Session.
struct Options {
    Tools::AvatarContentSource source;
    std::string content;
    std::string filters;
    // Empty until a command is seen, then "image", "rigs" or "ortho"; Run branches on it.
    std::string command;
    std::string image;
    // Unset keeps the blur of the record, while None given on the command line replaces it with no
    // blur.
    std::optional<pb::BlurOption_BlurTypeEnum> blur;
    // Unset keeps the filter of the record; a given ID replaces it.
    std::optional<std::string> filter;
    bool noDeco = false;
    std::vector<Tamsine::LayerDefine::LayerType> hideLayers;
    int width = Tamsine::Post::Define::PostWidth;
    int height = Tamsine::Post::Define::PostHeight;
    // Tells a given --size from the default sizes above, so that RunImage resizes the render
    // texture only when asked.
    bool sized = false;
    std::string out;
    int keep = 0;
    int build = 0;
    float orthoSize = 0;
    float orthoSeconds = 0;
    int frames = 0;
};

pb::BlurOption_BlurTypeEnum ParseBlur(const std::string& text) {
    if (text == "None") return pb::BlurOption_BlurTypeEnum_NONE;
    if (text == "BackBlur") return pb::BlurOption_BlurTypeEnum_BACK_BLUR;
    if (text == "FrontBlur") return pb::BlurOption_BlurTypeEnum_FRONT_BLUR;
    throw UsageError{"--blur is None, BackBlur or FrontBlur: " + text};
}

// The reverse of ParseBlur for the listing; a value that is neither of the two blurs prints as
// None.
const char* BlurName(pb::BlurOption_BlurTypeEnum type) {
    switch (type) {
    case pb::BlurOption_BlurTypeEnum_BACK_BLUR:
        return "BackBlur";
    case pb::BlurOption_BlurTypeEnum_FRONT_BLUR:
        return "FrontBlur";
    default:
        return "None";
    }
}

// Compares the text with the names that LayerDefine gives these four layers, so the spelling
// accepted here follows that table.
Tamsine::LayerDefine::LayerType ParseLayer(const std::string& text) {
    using LayerType = Tamsine::LayerDefine::LayerType;
    for (LayerType type : {LayerType::Default, LayerType::RoomBack, LayerType::RoomFront, LayerType::UI})
        if (Tamsine::LayerDefine::GetLayerName(type) == text) return type;
    throw UsageError{"--hide-layers takes Default, RoomBack, RoomFront and UI: " + text};
}

// The name passed as what goes into the message: 5000 for the width gives "--size W lies in
// 1..4096: 5000".
int ParseSide(const std::string& text, const char* what) {
    const int side = ParseWhole(text, what);
    if (side < 1 || side > MaxSide) throw UsageError{std::string(what) + " lies in 1.." + std::to_string(MaxSide) + ": " + text};
    return side;
}

// Reads the arguments from left to right and leaves the rules that join several options to the
// end, because options may come in any order.
Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    // Moves the caller's index on, so each call takes one more argument; --size calls it twice,
    // for W and then H. The returned reference points into args, which stays unchanged during
    // parsing.
    auto value = [&args](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw UsageError{args[i] + " needs a value"};
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--content" || name == "--serve" || name == "--master") {
            const std::string& v = value(i);
            // The folder is also kept here because BuildWithFilters needs its path, beside what
            // the source takes for itself.
            if (name == "--content") options.content = v;
            options.source.Take(name, v);
        } else if (name == "--filters") {
            options.filters = value(i);
        } else if (name == "--image") {
            options.command = "image";
            options.image = value(i);
        } else if (name == "--blur") {
            options.blur = ParseBlur(value(i));
        } else if (name == "--filter") {
            options.filter = value(i);
        } else if (name == "--no-deco") {
            options.noDeco = true;
        } else if (name == "--hide-layers") {
            for (const auto& layer : ToolArguments::SplitEntries(value(i), ',', "--hide-layers"))
                options.hideLayers.push_back(ParseLayer(layer));
        } else if (name == "--size") {
            options.width = ParseSide(value(i), "--size W");
            options.height = ParseSide(value(i), "--size H");
            options.sized = true;
        } else if (name == "--out") {
            options.out = value(i);
        } else if (name == "rigs" || name == "ortho") {
            if (!options.command.empty()) throw UsageError{"one command at a time"};
            options.command = name;
            if (name == "ortho") {
                options.orthoSize = ParseNumber(value(i), "ortho SIZE");
                options.orthoSeconds = ParseNumber(value(i), "ortho SECS");
                // Written as a negated range so that NaN is refused as well: every comparison with
                // NaN is false, so testing for values outside the range would let it through.
                if (!(options.orthoSize > 0 && options.orthoSize <= 1000)) throw UsageError{"ortho SIZE lies above 0 up to 1000"};
                if (!(options.orthoSeconds >= 0 && options.orthoSeconds <= 600)) throw UsageError{"ortho SECS lies in 0..600"};
            }
        } else if (name == "--keep") {
            options.keep = ParseWhole(value(i), "--keep");
        } else if (name == "--build") {
            options.build = ParseWhole(value(i), "--build");
        } else if (name == "--frames") {
            options.frames = ParseWhole(value(i), "--frames");
        } else {
            throw UsageError{"unknown argument " + name};
        }
    }
    options.source.Check();
    if (options.command.empty()) throw UsageError{"a command is needed: --image, rigs or ortho"};
    // The filters are built into a copy of the content's src folder, so a local folder is needed
    // and a served address will not do.
    if (!options.filters.empty() && options.content.empty()) throw UsageError{"--filters goes with --content"};
    if (options.command == "image" && options.out.empty()) throw UsageError{"--image needs --out FILE.png"};
    if (options.command == "rigs") {
        // The default of 0 lies below the range, so this also catches rigs without --build; the
        // test of --frames below does the same for ortho.
        if (options.build < 1 || options.build > MaxRigs) throw UsageError{"--build lies in 1.." + std::to_string(MaxRigs)};
        if (options.keep < 0 || options.keep > options.build) throw UsageError{"--keep lies in 0..N"};
    }
    if (options.command == "ortho" && (options.frames < 1 || options.frames > MaxOrthoFrames))
        throw UsageError{"--frames lies in 1.." + std::to_string(MaxOrthoFrames)};
    return options;
}

// Turns each failure it finds into a UsageError that starts with the path, so a bad picture file
// ends in exit code 2. Run calls it once as an early check and RunImage again for the record
// itself.
pb::PostImage ReadPostImage(const std::string& path) {
    std::error_code error;
    // The error_code form does not throw for a missing file; a filesystem_error would reach main
    // as a general exception and end in exit code 1.
    const auto size = fs::file_size(path, error);
    if (error) throw UsageError{path + ": " + error.message()};
    // The limit of 16 MiB is tested on the file size, before any of the text is held in memory.
    if (size > (std::uintmax_t{16} << 20)) throw UsageError{path + ": too large for a picture record"};
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened shows here: the stream has failed without having reached its
    // end.
    if (!in && !in.eof()) throw UsageError{path + ": cannot be read"};
    pb::PostImage image;
    const auto status = google::protobuf::util::JsonStringToMessage(text, &image);
    if (!status.ok()) {
        // One line: the parser's message spans several.
        std::string message(status.message());
        for (char& c : message)
            if (c == '\n' || c == '\r') c = ' ';
        throw UsageError{path + ": not a pb.PostImage: " + message};
    }
    return image;
}

// The content's source with the filter assets added, built anew in `work`.
fs::path BuildWithFilters(const std::string& content, const std::string& filters, const fs::path& work) {
    // Only content that carries its own source can be built again. The given folder is only read;
    // the changes go to the copy under work.
    const fs::path source = fs::path(content) / "src";
    std::error_code error;
    if (!fs::is_directory(source / "builds", error)) throw RunError{content + " has no source to add filters to"};
    if (!fs::is_directory(filters, error)) throw RunError{filters + " is not a folder"};
    fs::create_directories(work / "src", error);
    // If the target folder could not be created, the copy fails too and reports it.
    fs::copy(source, work / "src", fs::copy_options::recursive, error);
    if (error) throw RunError{"cannot copy " + source.string() + ": " + error.message()};
    for (const auto& file : fs::directory_iterator(filters)) {
        if (!file.is_regular_file() || file.path().extension() != ".json") continue;
        const std::string id = file.path().stem().string();
        // Only names the rig would look up; anything else could not be a filter of a picture.
        if (!Tamsine::Post::PostAtelierCreator::IsFilterId(id)) continue;
        // Each build folder gets the filter, so it is there whichever of the builds is loaded.
        for (const auto& build : fs::directory_iterator(work / "src" / "builds")) {
            if (!build.is_directory()) continue;
            // Packages and their entries are named in lower case; the rig looks ids up so.
            const std::string entry = Engine::ToLowerInvariant(id);
            // An ID that becomes abc in lower case ends up as filter/items/abc/abc.mat, with the
            // JSON text unchanged. An entry of that name already in the content is replaced in the
            // copy.
            const fs::path package = build.path() / "filter" / "items" / entry;
            fs::create_directories(package);
            fs::copy_file(file.path(), package / (entry + ".mat"), fs::copy_options::overwrite_existing);
        }
    }
    std::ostringstream report;
    // Catches what the builder prints to std::cout, so that stdout carries only this tool's
    // listing. The old buffer is put back after a normal return and after a refusal.
    auto* saved = std::cout.rdbuf(report.rdbuf());
    int built = 0;
    try {
        built = ContentPack::Build({(work / "src").string(), (work / "tree").string()});
    } catch (const ContentPack::Refused& refused) {
        std::cout.rdbuf(saved);
        throw RunError{refused.message};
    }
    std::cout.rdbuf(saved);
    // The builder reports trouble in two ways, by throwing Refused and by a result other than 0;
    // both end as a RunError.
    if (built != 0) throw RunError{"the content with its filters did not build"};
    return work / "tree";
}

// Answers for the ban list that PostThumbInfo asks for, and holds no GIF to be banned, so no
// master data has to supply one.
struct NoBannedGifs final : Tamsine::Master::IBannedGiphyMaster {
    bool Contains(std::string_view) const override { return false; }
};

// Joins the visible layers in the fixed order of the loop: a camera that sees Default and UI gives
// "Default+UI", one that sees none of the four gives "-".
std::string LayersOf(const Engine::Camera& camera) {
    std::string layers;
    for (const char* name : {"Default", "RoomBack", "RoomFront", "UI"}) {
        const int layer = Engine::LayerMask::NameToLayer(name);
        // A negative number means that the name has no layer, and must be ruled out before the
        // shift, which is undefined for negative counts. Layer n is bit n of the mask, so layer 5
        // is tested with 32.
        if (layer < 0 || !(camera.cullingMask() & (1 << layer))) continue;
        if (!layers.empty()) layers += "+";
        layers += name;
    }
    return layers.empty() ? "-" : layers;
}

// Names the three special categories; whatever else the canvas shows is listed as text.
const char* DecoKind(const Tamsine::UI::PostDecoCanvas::ShownDeco& deco) {
    switch (deco.Category) {
    case pb::GIPHY:
        return "sticker";
    case pb::HASH_TAG:
        return "hashtag";
    case pb::BALLOON:
        return "balloon";
    default:
        return "text";
    }
}

// The value of a text decoration is a number in text form: "2" gives BlackWithBg, "4" gives Other.
// Empty text is set to -1 first, since atoi would read it as 0 and print White.
const char* StampTypeName(const std::string& value) {
    static const char* names[] = {"White", "Black", "BlackWithBg", "WhiteWithBg"};
    const int type = value.empty() ? -1 : std::atoi(value.c_str());
    return type >= 0 && type < 4 ? names[type] : "Other";
}

// Owns the clock, the content session and the text plug-in for one run, and keeps global managers
// pointed at them from Open until destruction. Since those managers are shared by the process,
// only one Session can be in use at a time. Open must succeed before Frame or Rig is called,
// because both rely on content_.
class Session {
public:
    explicit Session(Options& options) : options_(options) {}

    void Open(const fs::path& work) {
        // Has to come before the source is opened, so that the tree with the added filters is the
        // one that gets served.
        if (!options_.filters.empty()) options_.source.SetTree(BuildWithFilters(options_.content, options_.filters, work));
        try {
            options_.source.Open();
        } catch (const Tools::AvatarContentSource::OpenError& error) {
            // Passed on as a RunError, so main prints the source's own message and ends with exit
            // code 1.
            throw RunError{error.message};
        }
        content_ = std::make_unique<Tools::ContentSession>(clock_, options_.source.base());
        if (!content_->LoadManifest()) throw RunError{"the content at " + content_->base() + " did not load"};
        auto* items = options_.source.items();
        // From here on global holders keep plain addresses of objects owned by content_ and by the
        // source in options_; the destructor clears them again.
        Tamsine::AvatarCreator::SetManager(&content_->asset(), nullptr, items);
        Tamsine::RoomCreator::SetManager(&content_->asset(), items);
        Tamsine::Post::PostAtelierCreator::SetManager(items, &content_->asset().PostFilter());
        Tamsine::AnimatedImage::SetLoader(&content_->asset());
        Engine::CanvasDrawSource::Install();
        Engine::CameraRenderer::Install(false);
        // Texts are drawn into images by the native text plug-in's stand-in.
        nativeTextPlugin_ = std::make_shared<Engine::Platform::NativeTextPlugin>();
        nativeText_ = std::make_unique<Engine::Platform::AndroidClassRegistration>(nativeTextPlugin_->Register());
        // The text service gets the default post size; a --size on the command line changes only
        // the rig's render texture.
        Brivel::UI::NativeTextService::Init(
            {static_cast<float>(Tamsine::Post::Define::PostWidth), static_cast<float>(Tamsine::Post::Define::PostHeight)});
    }
    // Runs before the members are destroyed, so the managers let go of the content while it still
    // exists. It also runs when Open threw halfway, which is why the text service is disposed of
    // only if it was initialised.
    ~Session() {
        Tamsine::AnimatedImage::SetLoader(nullptr);
        Tamsine::Post::PostAtelierCreator::SetManager(nullptr, nullptr);
        Tamsine::RoomCreator::SetManager(nullptr, nullptr);
        Tamsine::AvatarCreator::SetManager(nullptr, nullptr, nullptr);
        if (Brivel::UI::NativeTextService::Initialized()) Brivel::UI::NativeTextService::Dispose();
    }

    // The content steps first, and the text service is then updated with the frame number read
    // after that step.
    void Frame() {
        content_->Frame();
        Brivel::UI::NativeTextService::Update(Engine::Time::frameCount());
    }
    template <class Done>
    bool RunUntil(Done done) {
        // Asks before each frame, so work that is already complete costs none, and once more after
        // the loop, so work that ends in the last allowed frame still counts. A false result means
        // that the limit was reached.
        for (int i = 0; i < Tools::ContentSession::MaxFrames && !done(); ++i) Frame();
        return done();
    }
    // Steps frames until the creator is done and moves the rig out to the caller. Running out of
    // frames throws, but a creator that completes without a rig gives null, which callers must
    // test: RunImage and RunOrtho stop there, RunRigs prints "rig none" and goes on.
    std::unique_ptr<Tamsine::Post::PostAtelier> Rig() {
        auto create = Tamsine::Post::PostAtelierCreator::CreateSetAsync(false);
        RunUntil([&] { return create.IsCompleted(); });
        if (!create.IsCompleted()) throw RunError{"the rig was not built in time"};
        return std::move(create.Result());
    }
    Engine::TestClock& clock() { return clock_; }

private:
    Options& options_;
    // Declared before content_, which is built on it, so that it is destroyed later.
    Engine::TestClock clock_;
    std::unique_ptr<Tools::ContentSession> content_;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeTextPlugin_;
    // Declared after the plug-in, so the registration ends before this Session's share in the
    // plug-in is released.
    std::unique_ptr<Engine::Platform::AndroidClassRegistration> nativeText_;
};

// Loads avatars and room, then the decorations, takes the shot and writes the PNG. The listing
// comes last, so a run that fails earlier prints nothing on stdout.
int RunImage(Options& options, Session& session) {
    const pb::PostImage record = ReadPostImage(options.image);
    NoBannedGifs noBans;
    std::optional<Tamsine::Post::PostThumbInfo> info;
    try {
        // Built inside the try but needed after it, hence the optional. A record that parses as
        // JSON but cannot be interpreted is still blamed on the file and ends in exit code 2.
        info.emplace(record, noBans);
    } catch (const std::exception& error) {
        throw UsageError{options.image + ": " + error.what()};
    }
    auto rig = session.Rig();
    if (!rig) throw RunError{"no rig could be built"};
    // Done before anything is loaded or shot, so the picture has the requested size.
    if (options.sized) rig->ChangeRenderTextureSize({options.width, options.height});

    std::vector<Tamsine::Post::PostAtelier::AvatarParameter> avatars;
    for (const auto* avatar : info->GetAvatarParams()) {
        Tamsine::ThumbnailCreator::CreateParameter parameter(avatar->fashionItems, avatar->clientAvatarPosition);
        avatars.push_back({parameter.ItemIds, parameter.FaceParam, parameter.ClientAvatarPosition});
    }
    // A local copy: the overrides from the command line change it, while info stays as the record
    // gave it.
    Tamsine::Post::PostAtelier::RoomParameter room = info->GetRoomParam();
    if (options.blur) room.PostBlurOptionData = Tamsine::Coord::PostBlurOptionData(*options.blur);
    if (options.filter) room.PostFilterOptionData = Tamsine::Coord::PostFilterOptionData(*options.filter);
    room.HideRoomLayerTypes = options.hideLayers;

    // avatars is moved because it is not needed again; room is not, since the listing below reads
    // its filter ID.
    auto update = rig->UpdateItemsAsync(std::move(avatars), room);
    session.RunUntil([&] { return update.IsCompleted(); });
    if (!update.IsCompleted()) throw RunError{"the picture's items did not load in time"};
    update.Result();
    if (options.noDeco) {
        rig->ClearCanvas();
    } else {
        auto deco = rig->UpdateDecoItemsAsync(info->decoItems);
        session.RunUntil([&] { return deco.IsCompleted(); });
        if (!deco.IsCompleted()) throw RunError{"the decorations did not load in time"};
        deco.Result();
    }
    // Text images are drawn by the text service on the next frames.
    for (int i = 0; i < 10; ++i) session.Frame();
    // Draws into the rig's render texture, which the next line reads back; anything that should
    // appear in the picture must be in place by now.
    rig->Shoot();
    auto picture = Tamsine::RenderTextureExtensions::ToTexture(*rig->RenderTex());
    try {
        PictureFiles::WritePicture(*picture, options.out);
    } catch (const PictureFiles::FileError& error) {
        throw RunError{error.message};
    }

    std::printf("picture %d %d\n", picture->width(), picture->height());
    std::printf("blur %s\n", BlurName(rig->CameraManager()->CurrentBlurType()));
    const std::string filterId = room.PostFilterOptionData.FilterId();
    // The listing shows what took effect, not what was asked for: an ID whose material is not set
    // on the cameras prints as "-".
    const bool filtered = rig->CameraManager()->CurrentPostEffectMaterial() != nullptr;
    std::printf("filter %s\n", filtered && !filterId.empty() ? filterId.c_str() : "-");
    for (const auto& deco : rig->Canvas()->ShownDecorations()) {
        // Only text decorations hold a number that needs a name; the others print their value as
        // it is.
        const std::string value = deco.Category == pb::TEXT ? StampTypeName(deco.Value) : deco.Value;
        std::printf("deco %s %s\n", DecoKind(deco), value.c_str());
    }
    std::string cameras;
    for (Engine::Camera* camera : rig->CameraManager()->GetCameras()) {
        if (!camera) continue;
        if (!cameras.empty()) cameras += ",";
        // An active camera object named Main that sees Default and UI is listed as
        // Main:1:Default+UI.
        cameras += camera->gameObject()->name() + ":" + (camera->gameObject()->activeSelf() ? "1" : "0") + ":" +
                   LayersOf(*camera);
    }
    std::printf("cameras %s\n", cameras.c_str());
    rig->Dispose();
    session.Frame();
    return 0;
}

// Shows which index and position each new rig gets while earlier ones are still alive. With --keep
// 2 --build 4 the first two stay until the end, and the third is disposed of before the fourth is
// built.
int RunRigs(const Options& options, Session& session) {
    std::vector<std::unique_ptr<Tamsine::Post::PostAtelier>> kept;
    for (int i = 0; i < options.build; ++i) {
        auto rig = session.Rig();
        if (!rig) {
            std::printf("rig none\n");
            // A build without a rig still counts as one of the N and uses up its place among the
            // first K.
            continue;
        }
        const auto position = rig->RootPos();
        const std::string name = rig->Root()->name();
        // The index is what follows the ten characters of "AvatarRoot" in the root's name, so
        // AvatarRoot12 prints 12.
        std::printf("rig %s %g %g\n", name.substr(std::string("AvatarRoot").size()).c_str(), position.x, position.y);
        if (i < options.keep)
            kept.push_back(std::move(rig));
        else
            rig->Dispose();
    }
    // Destroys the kept rigs while the session and its managers are still in place.
    kept.clear();
    session.Frame();
    return 0;
}

int RunOrtho(const Options& options, Session& session) {
    auto rig = session.Rig();
    if (!rig) throw RunError{"no rig could be built"};
    // Started before the loop, so the line for frame 1 shows the size after one clock step and not
    // the starting size.
    rig->CameraManager()->DOOrthoSize(options.orthoSize, options.orthoSeconds);
    for (int frame = 1; frame <= options.frames; ++frame) {
        // Only the clock is stepped, not Session::Frame, because the rig is complete and the loop
        // reads nothing but camera sizes.
        session.clock().Advance();
        const auto cameras = rig->CameraManager()->GetCameras();
        const float size = cameras[0]->orthographicSize();
        bool agree = true;
        // Compares exactly, without a tolerance, so even a tiny difference from the first camera
        // makes the frame a mismatch.
        for (Engine::Camera* camera : cameras) agree = agree && camera->orthographicSize() == size;
        if (agree)
            std::printf("f=%d size %.4f\n", frame, size);
        else
            std::printf("f=%d mismatch\n", frame);
    }
    rig->Dispose();
    session.Frame();
    return 0;
}

int Run(Options& options) {
    // The process number keeps runs at the same time apart. This is only a path; the folder itself
    // is made by BuildWithFilters, when --filters is given.
    const fs::path work = fs::temp_directory_path() / ("post-render-" + std::to_string(::getpid()));
    // Declared before the session and so destroyed after it: the folder goes only once the content
    // served from it is closed, and also when an exception ends the run. The error_code form keeps
    // the destructor from throwing, and a folder that was never made is no problem.
    struct RemoveWork {
        fs::path path;
        ~RemoveWork() {
            std::error_code error;
            fs::remove_all(path, error);
        }
    } removing{work};
    // A bad picture file is a usage error: read it before any content loads.
    if (options.command == "image") ReadPostImage(options.image);
    Session session(options);
    session.Open(work);
    if (options.command == "image") return RunImage(options, session);
    if (options.command == "rigs") return RunRigs(options, session);
    // ParseOptions lets only three commands through, so ortho is what remains.
    return RunOrtho(options, session);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            // usageText is a printf format whose one %s takes the usage lines of the content
            // options; a plain percent sign added to that text would have to be doubled.
            std::printf(usageText, Tools::AvatarContentSource::UsageLines);
            return 0;
        }
    }
    Options options;
    try {
        options = ParseOptions(args);
        return Run(options);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "post-render: %s\n", error.message.c_str());
        return 2;
    } catch (const RunError& error) {
        // This handler and the next fall through to the final return of 1; only a UsageError
        // returns 2.
        std::fprintf(stderr, "post-render: %s\n", error.message.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "post-render: %s\n", error.what());
    }
    return 1;
}
