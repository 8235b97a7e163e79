// avatar-thumb: avatar thumbnails and full post pictures drawn by the thumbnail creator from
// content, and the thumbnail texture factory driven by a script under the test clock.
// Bad arguments print one line on stderr and exit 2; content or a picture that cannot be made
// exits 1.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/avatar/AvatarCreator.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/coord/FaceParam.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostDecoCanvas.h"
#include "app/room/Room.h"
#include "app/room/RoomCreator.h"
#include "app/room/RoomItem.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/AvatarArguments.h"
#include "tools/ToolArguments.h"

namespace {

// Turns the command line into an Options value, runs one of three forms with it and maps the
// outcome to an exit code. Each form first builds a session, which opens the content and hands the
// asset and item managers to the creators' static setters, and only then builds its own creator or
// factory. The two picture forms start one asynchronous call and step frames until it completes,
// then write the file before reporting on stdout. The factory form feeds stdin line by line to a
// script object that shares the session's frame counter. Failures travel as exceptions to main.
constexpr const char* usageText =
    "usage: avatar-thumb (--content DIR | --serve URL --master DIR) FORM\n"
    "%s"
    "forms:\n"
    "  --items ID,... --type head|body|avatar --format png|jpg [--bg R,G,B,A] [--face ...] --out FILE\n"
    "      one avatar's thumbnail; --face E1,E2,E3,BROW,NOSE,LIP,ONHAIR,HAIR,HEAD,TINT in whole steps\n"
    "      (held to the editor's range, with a warning), --bg components 0..1 (default 1,1,1,0)\n"
    "  full --avatars IDS[@X,Y,ROTY,ROTZ,SCALE,HEADROTZ,OFFSET];... [--room ID,...] [--swap A,B]\n"
    "       [--hide-layers L,...] [--stickers KIND:N,...] --out FILE.png\n"
    "      a full picture with the default sticker categories; each placement held to the editor's\n"
    "      range as a post's is (SCALE 0.01..10, angles -360..360, OFFSET 0, 2000, 4000 or 6000),\n"
    "      with a warning; KIND gif, text, hashtag or balloon;\n"
    "      L Default, RoomBack, RoomFront or UI; --swap changes two room pieces' order before the shot\n"
    "  factory [--workers N] < script\n"
    "      the factory under the test clock; script lines: request ID [deco], cancel ID, scope ID,\n"
    "      unscope ID, frames N, wait, print\n";

using ToolArguments::UsageError;

// Thrown for failures after the arguments were accepted. It has no base class, so the
// std::exception handler in main does not catch it and it needs its own clause there.
struct RunError {
    std::string message;
};

constexpr int MaxWorkers = 8;
// Limits a single frames line, not the whole script.
constexpr int MaxScriptFrames = 100000;
// Upper bound for one wait line. Reaching it ends the wait without an error, even if requests are
// still pending.
constexpr int WaitFrames = 2000;
// The message in ParseOptions spells this number out, so the two have to change together.
constexpr std::size_t MaxAvatars = 4;
constexpr int MaxStickersOfKind = 1000;

// Every factory request draws this outfit in the room below, so requests differ only in their id,
// their decoration and their cancellation token.
const std::vector<std::string> FactoryOutfit{"C00001-A-001-dress01", "C00001-A-001-hair01"};
const std::vector<std::string> FactoryRoom{"R00001-S-001-space01", "R00001-S-001-top01"};

enum class Form { Single, Full, Factory };

// One entry of --avatars. The position keeps its default value when the entry has no @ part.
struct AvatarOption {
    std::vector<std::string> ids;
    Tamsine::Coord::ClientAvatarPosition position;
};

// The result of parsing, shared by all forms. The optional members tell an option that was not
// given from one that was, which the form checks rely on. The source is only configured here;
// ThumbSession opens it later, so the run functions take Options by non-const reference.
struct Options {
    Tools::AvatarContentSource source;
    Form form = Form::Single;
    // single
    std::optional<std::vector<std::string>> items;
    std::optional<Tamsine::ThumbnailCreator::ThumbnailType> type;
    std::optional<Tamsine::ThumbnailCreator::ImageType> format;
    Engine::Color background{1, 1, 1, 0};
    Tamsine::Coord::FaceParam face;
    std::string out;
    // full
    std::vector<AvatarOption> avatars;
    std::vector<std::string> room;
    std::optional<std::pair<std::string, std::string>> swap;
    std::vector<Tamsine::LayerDefine::LayerType> hideLayers;
    std::vector<Tamsine::Coord::ClientEquippedItem> stickers;
    // factory
    int workers = 1;
};

// Splits one avatar at its first '@': "A,B@POSE" gives the ids A and B and passes "POSE" to the
// pose parser. Without an '@' the position found is npos, so the substr call takes the whole text
// as ids and the function returns before it looks for a pose.
AvatarOption AvatarOf(std::string_view text) {
    AvatarOption avatar;
    const std::size_t at = text.find('@');
    avatar.ids = ToolArguments::SplitEntries(text.substr(0, at), ',', "--avatars IDS");
    if (avatar.ids.empty()) throw UsageError{"--avatars has an avatar without ids"};
    if (at == std::string_view::npos) return avatar;
    avatar.position = ToolArguments::ParsePose(text.substr(at + 1), "--avatars pose");
    return avatar;
}

// Looks a layer up backwards, by walking the type-to-name dictionary until the name matches
// exactly, so upper and lower case matter.
Tamsine::LayerDefine::LayerType LayerOf(const std::string& name) {
    using Tamsine::LayerDefine;
    for (const auto& [type, layerName] : LayerDefine::LayerTypeToNameDict())
        if (layerName == name) return type;
    throw UsageError{"--hide-layers takes Default, RoomBack, RoomFront or UI: " + name};
}

// One table serves both directions: StickersOf looks up the category by name, KindName the name by
// category. Each category therefore has to appear only once, or the reverse lookup would report
// the first name in key order.
const std::map<std::string, pb::ItemCategory, std::less<>>& StickerKinds() {
    static const std::map<std::string, pb::ItemCategory, std::less<>> kinds{
        {"gif", pb::GIPHY}, {"text", pb::TEXT}, {"hashtag", pb::HASH_TAG}, {"balloon", pb::BALLOON}};
    return kinds;
}

// A category outside the table is printed as its number, so a sticker that did not come from
// --stickers still shows up in the report.
std::string KindName(pb::ItemCategory category) {
    for (const auto& [name, kind] : StickerKinds())
        if (kind == category) return name;
    return std::to_string(static_cast<int>(category));
}

// Expands KIND:N entries into single stickers in the order given. "gif:2,text:1" gives three
// stickers with the ids gif0, gif1 and text2.
std::vector<Tamsine::Coord::ClientEquippedItem> StickersOf(std::string_view text) {
    std::vector<Tamsine::Coord::ClientEquippedItem> stickers;
    for (const auto& entry : ToolArguments::SplitEntries(text, ',', "--stickers")) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos) throw UsageError{"--stickers entries are KIND:N"};
        const auto kind = StickerKinds().find(entry.substr(0, colon));
        if (kind == StickerKinds().end())
            throw UsageError{"--stickers KIND is gif, text, hashtag or balloon: " + entry.substr(0, colon)};
        const std::int32_t count = ToolArguments::ParseWhole(entry.substr(colon + 1), "--stickers N");
        // Zero is accepted and adds no sticker. The check comes before the loop, so an excessive
        // count is refused before anything is built for it.
        if (count < 0 || count > MaxStickersOfKind)
            throw UsageError{"--stickers N lies in 0.." + std::to_string(MaxStickersOfKind)};
        for (std::int32_t i = 0; i < count; ++i) {
            Tamsine::Coord::ClientEquippedItem sticker;
            sticker.Category = kind->second;
            // The suffix is the size of the whole list before this sticker is added, not a count
            // per kind, which keeps the ids distinct even when a kind is listed twice.
            sticker.Id = kind->first + std::to_string(stickers.size());
            sticker.Scale = 1;
            stickers.push_back(std::move(sticker));
        }
    }
    return stickers;
}

// Works in two passes: the loop reads options in any order, then the checks below hold them
// against the chosen form. The form word may follow its options, so the loop cannot yet tell which
// of them belong.
Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> seen;
    bool formNamed = false;
    // Returns the value of the option at i and moves i onto it, so the loop's own ++i lands on the
    // next option. For "--out a.png" at index 0, i becomes 1 and the loop continues at 2. It also
    // records the name, which refuses repeats and feeds the check against the form. The value is
    // taken as it stands, even if it begins with dashes.
    auto value = [&](std::size_t& i) -> const std::string& {
        const std::string& name = args[i];
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) throw UsageError{name + " is given twice"};
        seen.push_back(name);
        if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "full" || name == "factory") {
            if (formNamed) throw UsageError{"only one form can be given: " + name};
            formNamed = true;
            options.form = name == "full" ? Form::Full : Form::Factory;
            seen.push_back(name);
        } else if (name == "--content" || name == "--serve" || name == "--master") {
            options.source.Take(name, value(i));
        } else if (name == "--items") {
            options.items = ToolArguments::SplitEntries(value(i), ',', "--items");
        } else if (name == "--type") {
            const std::string& text = value(i);
            using Type = Tamsine::ThumbnailCreator::ThumbnailType;
            if (text == "head")
                options.type = Type::Head;
            else if (text == "body")
                options.type = Type::Body;
            else if (text == "avatar")
                options.type = Type::Avatar;
            else
                throw UsageError{"--type is head, body or avatar"};
        } else if (name == "--format") {
            const std::string& text = value(i);
            if (text != "png" && text != "jpg") throw UsageError{"--format is png or jpg"};
            options.format = text == "png" ? Tamsine::ThumbnailCreator::ImageType::Png
                                           : Tamsine::ThumbnailCreator::ImageType::Jpg;
        } else if (name == "--bg") {
            options.background = ToolArguments::ParseColor(value(i), "--bg");
        } else if (name == "--face") {
            options.face = ToolArguments::ParseFace(value(i));
        } else if (name == "--out") {
            options.out = value(i);
        } else if (name == "--avatars") {
            // Semicolons separate avatars here, since commas already separate the ids and pose
            // numbers inside each one.
            for (const auto& avatar : ToolArguments::SplitEntries(value(i), ';', "--avatars")) options.avatars.push_back(AvatarOf(avatar));
        } else if (name == "--room") {
            options.room = ToolArguments::SplitEntries(value(i), ',', "--room");
        } else if (name == "--swap") {
            const auto pair = ToolArguments::SplitEntries(value(i), ',', "--swap");
            if (pair.size() != 2) throw UsageError{"--swap needs A,B"};
            options.swap = std::make_pair(pair[0], pair[1]);
        } else if (name == "--hide-layers") {
            for (const auto& layer : ToolArguments::SplitEntries(value(i), ',', "--hide-layers")) options.hideLayers.push_back(LayerOf(layer));
        } else if (name == "--stickers") {
            options.stickers = StickersOf(value(i));
        } else if (name == "--workers") {
            options.workers = ToolArguments::ParseWhole(value(i), "--workers");
            if (options.workers < 1 || options.workers > MaxWorkers)
                throw UsageError{"--workers lies in 1.." + std::to_string(MaxWorkers)};
        } else {
            throw UsageError{"unknown option " + name};
        }
    }
    // Runs once every argument has been read, because the source is described by several options
    // that may come in any order.
    options.source.Check();
    // Refuses options that belong to another form. The form words and the content options are
    // skipped because they are valid with each form. With no form word the form stays Single, so
    // "--workers 2" alone fails with "--workers does not go with a thumbnail".
    auto only = [&](std::initializer_list<const char*> allowed, const char* form) {
        for (const auto& name : seen) {
            if (name == "full" || name == "factory" || name == "--content" || name == "--serve" || name == "--master")
                continue;
            if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; }) == allowed.end())
                throw UsageError{name + " does not go with " + form};
        }
    };
    switch (options.form) {
        case Form::Single:
            only({"--items", "--type", "--format", "--bg", "--face", "--out"}, "a thumbnail");
            // RunSingle dereferences items, type and format without testing them, so these three
            // checks are its precondition.
            if (!options.items) throw UsageError{"--items ID,... is needed"};
            if (!options.type) throw UsageError{"--type head|body|avatar is needed"};
            if (!options.format) throw UsageError{"--format png|jpg is needed"};
            if (options.out.empty()) throw UsageError{"--out FILE is needed"};
            break;
        case Form::Full:
            only({"--avatars", "--room", "--swap", "--hide-layers", "--stickers", "--out"}, "full");
            if (options.avatars.empty()) throw UsageError{"full needs --avatars"};
            if (options.avatars.size() > MaxAvatars) throw UsageError{"full takes at most 4 avatars"};
            // The picture is always encoded as PNG in this form. The comparison is case-sensitive,
            // so "shot.PNG" is refused.
            if (options.out.empty() || std::filesystem::path(options.out).extension() != ".png")
                throw UsageError{"full needs --out FILE.png"};
            if (options.swap && options.room.empty()) throw UsageError{"--swap needs --room"};
            break;
        case Form::Factory:
            only({"--workers"}, "factory");
            break;
    }
    return options;
}

// The content, the item master and the rig's collaborators, as the app sets them up at start-up.
class ThumbSession {
public:
    // The order matters: the source has to be open before its base and items are read, and the
    // manifest is loaded before the asset manager is handed on. The static setters receive
    // addresses of objects owned by the session and by the options, so both have to outlive any
    // creator that uses them.
    explicit ThumbSession(Options& options) {
        try {
            // Rethrown as a RunError so that main reports the message and exits with 1, like other
            // content failures.
            options.source.Open();
        } catch (const Tools::AvatarContentSource::OpenError& error) {
            throw RunError{error.message};
        }
        session_ = std::make_unique<Tools::ContentSession>(clock_, options.source.base());
        if (!session_->LoadManifest()) throw RunError{"the content at " + session_->base() + " did not load"};
        auto* items = options.source.items();
        Tamsine::AvatarCreator::SetManager(&session_->asset(), nullptr, items);
        Tamsine::RoomCreator::SetManager(&session_->asset(), items);
        Tamsine::Post::PostAtelierCreator::SetManager(items, &session_->asset().PostFilter());
        // Shots draw when asked, as the app's cameras do.
        Engine::CameraRenderer::Install(false);
    }
    Tools::ContentSession& session() { return *session_; }
    // Frames run so far.
    int frame() const { return frame_; }
    // Events of a frame carry its number.
    void Frame() {
        // Counted before the session runs, so callbacks fired inside the frame see its own number
        // and the first frame is 1. An event fired between frames carries the number of the last
        // one run.
        ++frame_;
        session_->Frame();
    }
    // Steps frames until done() holds or the limit is reached, and returns whether it holds. The
    // condition is tested before each frame and once more at the end: if it becomes true in the
    // third frame, it is called five times. It must therefore tolerate repeated calls, and one
    // that is true at the start costs no frame.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = Tools::ContentSession::MaxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }

private:
    // Declared before session_, which is constructed with it, so the clock is built first and
    // destroyed last.
    Engine::TestClock clock_;
    std::unique_ptr<Tools::ContentSession> session_;
    int frame_ = 0;
};

// Replaces an existing file. The explicit flush is part of the test because buffered bytes may
// only fail when they reach the disk, after write has already succeeded.
void WriteBytes(const std::vector<std::uint8_t>& bytes, const std::string& out) {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !file.flush())
        throw RunError{"cannot write " + out};
}

std::string NumberOf(float value) {
    // Negative zero also equals 0, so this keeps "-0" out of the output. Other values get six
    // significant digits: 1.2345678 prints as 1.23457.
    if (value == 0) return "0";
    std::ostringstream out;
    out.precision(6);
    out << value;
    return out.str();
}

// Gives back the same words that --type accepts; anything other than head or body reads as avatar.
std::string TypeName(Tamsine::ThumbnailCreator::ThumbnailType type) {
    using Type = Tamsine::ThumbnailCreator::ThumbnailType;
    return type == Type::Head ? "head" : type == Type::Body ? "body" : "avatar";
}

// Starts the thumbnail, steps frames until it completes, writes the bytes and then reports. A
// failed write throws before any report line is printed.
int RunSingle(Options& options) {
    ThumbSession thumbs(options);
    Tamsine::ThumbnailCreator creator(true);
    Tamsine::ThumbnailCreator::CreateParameter parameter(*options.items, options.face, {});
    auto making =
        creator.CreateSingleThumbnailAsync(parameter, *options.type, *options.format, options.background);
    thumbs.RunUntil([&] { return making.IsCompleted(); });
    // RunUntil also stops at its frame limit, so completion is tested before the result is read. A
    // completed call without bytes is a separate failure below.
    if (!making.IsCompleted()) throw RunError{"the thumbnail did not finish"};
    const auto bytes = making.Result();
    if (!bytes) throw RunError{"no thumbnail was made"};
    WriteBytes(*bytes, options.out);
    // The reported size comes from the type's configuration, not from decoding the encoded bytes.
    const auto& config = Tamsine::ThumbnailCreator::ConfigOf(*options.type);
    const auto camera = creator.LastCameraPosition();
    std::printf("thumbnail %s %d %d\n", TypeName(*options.type).c_str(), config.Width, config.Height);
    std::printf("camera %s %s %s\n", NumberOf(camera.x).c_str(), NumberOf(camera.y).c_str(), NumberOf(camera.z).c_str());
    std::printf("frames %d\n", creator.LastFramesWaited());
    creator.Dispose();
    return 0;
}

// Prints one line per sprite renderer: item id, node name, sorting order and layer name. Pieces
// without an object and empty renderer entries are skipped.
void PrintRoom(const Tamsine::Room& room) {
    for (const auto& item : room.RoomItems()) {
        auto* object = item.RoomItemObject();
        if (!object) continue;
        for (const auto& renderer : object->SpriteRenderers()) {
            if (!renderer) continue;
            const auto* node = renderer->gameObject();
            std::printf("room %s %s %d %s\n", item.ItemId().c_str(), node->name().c_str(), renderer->sortingOrder(),
                        Engine::LayerMask::LayerToName(node->layer()).c_str());
        }
    }
}

// Builds the picture like RunSingle does, but also watches the atelier between frames, to apply
// the swap in time and to note which stickers reached the canvas.
int RunFull(Options& options) {
    ThumbSession thumbs(options);
    Tamsine::ThumbnailCreator creator(true);
    std::vector<Tamsine::ThumbnailCreator::CreateParameter> parameters;
    // Faces stay at their default here, since --face is only accepted for a single thumbnail.
    for (const auto& avatar : options.avatars) parameters.emplace_back(avatar.ids, Tamsine::Coord::FaceParam(), avatar.position);
    Tamsine::ThumbnailCreator::CreateRoomParameter room(options.room, {}, {}, options.hideLayers);
    auto making = creator.CreateBodyWithRoomThumbnailTextureAsync(parameters, room, options.stickers);
    // Starts as true when no swap was asked for, which keeps the code below from dereferencing an
    // empty options.swap.
    bool swapped = !options.swap;
    // The last sticker list seen on the canvas. The atelier or its canvas can be absent at a given
    // moment, so a copy is kept rather than a pointer.
    std::vector<Tamsine::Coord::ClientEquippedItem> handed;
    // This condition has side effects and is called before each frame. The swap is applied at the
    // first call that finds a room, and the flag limits it to one, since a second call would act
    // on the order already changed.
    thumbs.RunUntil([&] {
        if (auto* atelier = creator.Atelier()) {
            // Between the room's build and the shot.
            if (!swapped && atelier->room()) {
                atelier->room()->ChangeAttachOrder(options.swap->first, options.swap->second);
                swapped = true;
            }
            if (auto* canvas = atelier->Canvas()) handed = canvas->DecoItems();
        }
        return making.IsCompleted();
    });
    if (!making.IsCompleted()) throw RunError{"the picture did not finish"};
    const auto picture = making.Result();
    if (!picture) throw RunError{"no picture was made"};
    WriteBytes(picture->EncodeToPNG(), options.out);
    // Reads the list once more now that the picture is complete; if the canvas is gone, the copy
    // from the last poll stands.
    if (auto* atelier = creator.Atelier())
        if (auto* canvas = atelier->Canvas()) handed = canvas->DecoItems();
    std::printf("frames %d\n", creator.LastFramesWaited());
    std::string kinds;
    for (const auto& sticker : handed) kinds += (kinds.empty() ? "" : ",") + KindName(sticker.Category);
    std::printf("stickers %s\n", kinds.empty() ? "-" : kinds.c_str());
    // The room belongs to the live atelier, so it is printed before the creator is disposed.
    if (auto* atelier = creator.Atelier())
        if (atelier->room()) PrintRoom(*atelier->room());
    std::printf("picture %d %d\n", picture->width(), picture->height());
    creator.Dispose();
    return 0;
}

// The factory's script: every event and print goes to stdout as it happens.
class FactoryScript {
public:
    // Keeps a reference to the session, which has to outlive the script. lastSlots_ starts with
    // one empty entry per worker; Frame indexes it by the factory's slots, so the two counts must
    // agree.
    FactoryScript(ThumbSession& thumbs, int workers)
        : thumbs_(thumbs), factory_("avatar-thumb", true, workers), lastSlots_(static_cast<std::size_t>(workers)) {}

    // Runs one script line, split at white space. Blank lines and lines whose first word begins
    // with '#' do nothing; a '#' later in the line is an ordinary word, so "print # x" is refused.
    // A bad line throws UsageError, which ends the script after the earlier lines have taken
    // effect.
    void Line(const std::string& line, int number) {
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        if (parts.empty() || parts[0].starts_with("#")) return;
        const std::string& command = parts[0];
        // Always throws, so the code after a call to it may rely on the tested condition.
        auto bad = [&](const std::string& why) { throw UsageError{"line " + std::to_string(number) + ": " + why}; };
        if (command == "request") {
            if (parts.size() < 2 || parts.size() > 3 || (parts.size() == 3 && parts[2] != "deco"))
                bad("request ID [deco]");
            Request(parts[1], parts.size() == 3);
        } else if (command == "cancel" && parts.size() == 2) {
            // Cancels every request made under this id so far, not just the latest. An id that was
            // never requested has an empty list, so nothing happens.
            for (auto& source : sources_[parts[1]]) source->Cancel();
        } else if (command == "scope" && parts.size() == 2) {
            // Takes the first cache entry that has this id and holds data. Entries also differ by
            // their decoration flag, so the cache order decides when an id appears more than once.
            for (const auto& cache : factory_.Caches())
                if (cache.id == parts[1] && cache.data) {
                    scopes_[parts[1]].push_back(cache.data->Scope());
                    return;
                }
            bad("no cached picture " + parts[1]);
        } else if (command == "unscope" && parts.size() == 2) {
            // Indexing creates an empty list for an unknown id, so an id never scoped and one
            // fully unscoped give the same error. The newest scope is closed first.
            auto& open = scopes_[parts[1]];
            if (open.empty()) bad("no scope open on " + parts[1]);
            open.back().Dispose();
            open.pop_back();
        } else if (command == "frames" && parts.size() == 2) {
            const std::int32_t frames = ToolArguments::ParseWhole(parts[1], "frames");
            if (frames < 0 || frames > MaxScriptFrames) bad("frames lies in 0.." + std::to_string(MaxScriptFrames));
            for (std::int32_t i = 0; i < frames; ++i) Frame();
        } else if (command == "wait" && parts.size() == 1) {
            // Tests before each frame, so an idle factory costs no frame.
            for (int i = 0; i < WaitFrames && Busy(); ++i) Frame();
        } else if (command == "print" && parts.size() == 1) {
            Print();
        } else {
            bad("unknown command: " + line);
        }
        // Output to a pipe is usually held back in a buffer, so each line's results are pushed out
        // before the next line is read.
        std::fflush(stdout);
    }

private:
    // Starts a factory request with its own cancellation source, which is kept under the id so
    // that a later cancel line can reach it. Repeating an id adds another source beside the
    // earlier ones.
    void Request(const std::string& id, bool deco) {
        auto source = std::make_shared<Engine::CancellationTokenSource>();
        sources_[id].push_back(source);
        std::vector<Tamsine::Coord::ClientEquippedItem> decoItems;
        if (deco) {
            Tamsine::Coord::ClientEquippedItem balloon;
            balloon.Category = pb::BALLOON;
            balloon.Id = "deco";
            balloon.Text = "deco";
            balloon.Scale = 1;
            decoItems.push_back(balloon);
        }
        Tamsine::ThumbnailCreator::CreateRoomParameter room(FactoryRoom, {}, {});
        auto stream = factory_.CreateTextureAsync(id, {Tamsine::ThumbnailCreator::CreateParameter(FactoryOutfit, {}, {})},
                                                  room, decoItems, source->Token());
        // The callbacks can run in later frames, after this function has returned, so id is
        // captured by copy. They also use this, so the script has to stay alive while frames run.
        stream.Subscribe(
            [this, id](const Tamsine::ThumbTextureFactory::ThumbDataPtr&) {
                std::printf("f=%d value %s\n", thumbs_.frame(), id.c_str());
            },
            [this, id] { std::printf("f=%d complete %s\n", thumbs_.frame(), id.c_str()); });
    }

    // Runs a frame, then compares the slots with the previous state to report starts. These lines
    // therefore follow any value or complete lines printed inside the same frame.
    void Frame() {
        thumbs_.Frame();
        const auto& slots = factory_.CurrentIds();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].empty() && slots[i] != lastSlots_[i])
                std::printf("f=%d start %s %zu\n", thumbs_.frame(), slots[i].c_str(), i);
            // Emptied slots are remembered too. If a slot goes from "a" to empty and back to "a"
            // over three frames, the second "a" is reported as a new start.
            lastSlots_[i] = slots[i];
        }
    }

    // Work is pending while an entry is queued or a slot is occupied. Cached pictures and open
    // scopes do not count.
    bool Busy() const {
        if (!factory_.Queue().empty()) return true;
        const auto& slots = factory_.CurrentIds();
        return std::any_of(slots.begin(), slots.end(), [](const std::string& id) { return !id.empty(); });
    }

    // Prints the state in three lines. With two workers and only the first occupied by "a", the
    // slots line reads "a,-". A cache entry "a:1:2" means id a, made with decoration, with a use
    // count of 2; an entry without data shows 0.
    void Print() const {
        std::string slots;
        for (const auto& id : factory_.CurrentIds()) slots += (slots.empty() ? "" : ",") + (id.empty() ? "-" : id);
        std::string queue;
        for (const auto& entry : factory_.Queue()) queue += (queue.empty() ? "" : ",") + entry->id;
        std::string cache;
        for (const auto& entry : factory_.Caches())
            cache += (cache.empty() ? "" : ",") + entry.id + ":" + (entry.isUseDeco ? "1" : "0") + ":" +
                     std::to_string(entry.data ? entry.data->useCount() : 0);
        std::printf("slots %s\n", slots.c_str());
        std::printf("queue %s\n", queue.empty() ? "-" : queue.c_str());
        std::printf("cache %s\n", cache.empty() ? "-" : cache.c_str());
    }

    ThumbSession& thumbs_;
    Tamsine::ThumbTextureFactory factory_;
    std::vector<std::string> lastSlots_;
    std::map<std::string, std::vector<std::shared_ptr<Engine::CancellationTokenSource>>> sources_;
    // Declared after factory_, so scopes still open when the script ends are destroyed while the
    // factory exists.
    std::map<std::string, std::vector<Engine::Disposable>> scopes_;
};

// The session is built first and so outlives the script that refers to it. Blank and comment lines
// count towards the line number in error messages. The end of input ends the run at once; requests
// still pending are not waited for unless the script says wait.
int RunFactory(Options& options) {
    ThumbSession thumbs(options);
    FactoryScript script(thumbs, options.workers);
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) script.Line(line, number);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before parsing, so help wins wherever it stands, even next to arguments that
    // would be refused.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            // The usage text is the format string itself, with the content options filled in for
            // its %s, so a literal percent sign added to it must be doubled.
            std::printf(usageText, Tools::AvatarContentSource::UsageLines);
            return 0;
        }
    }
    // Lives outside the try blocks because the run functions work on this object, including the
    // source that owns the item master handed to the creators.
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "avatar-thumb: %s\n", error.message.c_str());
        return 2;
    }
    try {
        switch (options.form) {
            case Form::Single: return RunSingle(options);
            case Form::Full: return RunFull(options);
            case Form::Factory: return RunFactory(options);
        }
    } catch (const UsageError& error) {
        // Pushes out the results printed so far, so that they come before the error when both
        // streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "avatar-thumb: %s\n", error.message.c_str());
        return 2;
    } catch (const RunError& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "avatar-thumb: %s\n", error.message.c_str());
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "avatar-thumb: %s\n", error.what());
    }
    // Reached only after a RunError or a standard exception, since each form returns its own code.
    return 1;
}
