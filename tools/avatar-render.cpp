// avatar-render: one dressed avatar built by the avatar creator from content, posed, drawn once and
// written as a PNG or JPEG, with an optional listing of what it wears and how it is drawn.
// Bad arguments print one line on stderr and exit 2; an avatar that cannot be made exits 1.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarActionEvent.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarDef.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/AvatarShaders.h"
#include "app/avatar/AvatarTapController.h"
#include "app/avatar/animation/AvatarAnimation.h"
#include "app/avatar/animation/AvatarAnimationControllerExtension.h"
#include "app/avatar/animation/AvatarAnimationTypeExtension.h"
#include "app/avatar/animation/AvatarFacialAnimationType.h"
#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/FaceParam.h"
#include "app/master/ItemRepository.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Random.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "framework/common/PlayableAnimation.h"
#include "localserver/HttpServer.h"
#include "proto/master.pb.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/AvatarArguments.h"
#include "tools/ToolArguments.h"

#include <google/protobuf/util/json_util.h>

namespace {

// main hands this text to printf as the format string. Its single "%s" is filled with the content
// source's own usage lines, so a literal percent sign added here has to be written as "%%".
constexpr const char* usageText =
    "usage: avatar-render (--content DIR | --serve URL --master DIR) --items ID,... --out FILE.png|.jpg [options]\n"
    "%s"
    "  --items ID,...       the worn ids, the skin among them (an empty list: a bare body)\n"
    "  --out FILE           the picture, PNG or JPEG by its extension\n"
    "options, applied in this order:\n"
    "  --direction left_down|right_down\n"
    "  --pose X,Y,ROTY,ROTZ,SCALE,HEADROTZ,OFFSET   placed as a post places a body: SCALE 0.01..10,\n"
    "                       the angles -360..360 and OFFSET 0, 2000, 4000 or 6000 (others are\n"
    "                       clamped to these, with a warning)\n"
    "  --face E1,E2,E3,BROW,NOSE,LIP,ONHAIR,HAIR,HEAD,TINT   the face options in whole steps, held\n"
    "                       to the editor's range as a post's are (a warning names what changed)\n"
    "  --shader default|thumbnail\n"
    "  --size W H           the picture's size (default 400 400)\n"
    "  --bg R,G,B,A         the background, components 0..1 (default 1,1,1,0)\n"
    "  --print              list the skin, the worn ids, every sprite renderer, the head mask,\n"
    "                       the nodes of --nodes and the picture's size\n"
    "  --nodes A,B,...      nodes whose local placement --print lists\n"
    "  --play TYPE [--loop] the body animation of that type (IDLE, ACTION1, ...), once or looping\n"
    "  --frames N           frames of 1/60 s before the picture (default 1)\n"
    "  --idle SECONDS [--seed N]   the idle routine over that much game time (at least that many\n"
    "                       frames), the random numbers seeded with N (default 0); prints\n"
    "                       f=FRAME timer SECONDS|draw D|play TYPE|face TYPE\n"
    "  --facial TYPE [--loop]   the facial animation of that type (NONE, WAIT, SMILE, ...), once or looping\n"
    "  --events             prints f=FRAME event FUNCTION PARAM for each event the body clip sends and\n"
    "                       f=FRAME action FUNCTION PARAM for each event the action receiver handles,\n"
    "                       then attach INDEX PATH per attached object and the direction\n"
    "  --tap X,Y            (repeatable) after the frames, clicks that pixel from the top-left\n"
    "                       corner of the picture and runs a frame; the avatar's tap area with\n"
    "                       index 7 prints f=FRAME tap 7\n";

using ToolArguments::ParseWhole;
using ToolArguments::UsageError;

// A file or server that cannot be used; exit 1.
struct RunError {
    // main prints this after "avatar-render: " and adds the line break itself, so the message
    // carries neither.
    std::string message;
};

constexpr int MaxPictureSide = 4096;
// Draw and RunTaps both build their camera from this size and the centre below. A tap finds what
// the picture shows at that pixel only as long as the two cameras agree.
constexpr float OrthographicSize = 5;
constexpr Engine::Vector3 CameraCentre{0, 4.5f, -10};

// ParseOptions fills this once and the later steps only read the parsed choices. An empty optional
// means the option was not given, and the step that belongs to it is then skipped or falls back to
// a default.
struct Options {
    Tools::AvatarContentSource source;
    // Being optional keeps "not given" apart from "given but empty": the first is a usage error,
    // the second asks for a bare body.
    std::optional<std::vector<std::string>> items;
    std::string out;
    bool jpeg = false;
    std::optional<Tamsine::AvatarDef::Direction> direction;
    std::optional<Tamsine::Coord::ClientAvatarPosition> pose;
    std::optional<Tamsine::Coord::FaceParam> face;
    std::optional<std::string> shader;
    int width = 400;
    int height = 400;
    Engine::Color background{1, 1, 1, 0};
    bool print = false;
    std::vector<std::string> nodes;
    // Motion.
    std::optional<Tamsine::AvatarAnimationType> play;
    bool playLoop = false;
    int frames = 1;
    std::optional<double> idleSeconds;
    // Stays empty unless given, so that ParseOptions can refuse a seed without --idle. StartMotion
    // reads an empty seed as 0.
    std::optional<int> seed;
    bool events = false;
    std::optional<Tamsine::AvatarFacialAnimationType> facial;
    bool facialLoop = false;
    // Action events and taps.
    std::vector<std::pair<int, int>> taps;
};

// Frame numbers in the motion lines count from here: 0 before the first frame, then 1, 2, ...
int motionFrameBase = 0;
// StartMotion sets the base, so frames counted before it do not show in the output. With a base of
// 12, a frame count of 13 prints as f=1. The base is a global because the trace lambdas that call
// this capture nothing.
int MotionFrame() { return Engine::Time::frameCount() - motionFrameBase; }
// 60 * 60 * 10 is 36000 frames, which at 1/60 s each is 600 s, the same span that MaxIdleSeconds
// allows.
constexpr int MaxFrames = 60 * 60 * 10;
constexpr double MaxIdleSeconds = 600;

std::vector<std::string> SplitList(std::string_view text, std::string_view what) {
    return ToolArguments::SplitEntries(text, ',', what);
}

int ParseSide(std::string_view text, std::string_view what) {
    const std::int32_t side = ParseWhole(text, what);
    // Both ends are checked here, so 1 and 4096 pass while 0 and 4097 are usage errors. Draw and
    // RunTaps create their targets from these sides without checking again.
    if (side <= 0 || side > MaxPictureSide)
        throw UsageError{std::string(what) + " lies in 1.." + std::to_string(MaxPictureSide) + ": " + std::string(text)};
    return side;
}

// One motion option at args[i] (and its value); false when args[i] is none.
template <class Value>
bool ParseMotionOption(const std::vector<std::string>& args, std::size_t& i, Options& options, Value&& value,
                       std::vector<std::string>& seen) {
    // On a true return, i stands on the last argument used up, and the loop in ParseOptions steps
    // past it. The reference stays on the option's name even after value moves i, because it was
    // bound to that element of args first.
    const std::string& name = args[i];
    if (name == "--play") {
        const std::string& text = value(i);
        Tamsine::AvatarAnimationType type{};
        if (!Tamsine::AvatarAnimationTypeExtension::TryParse(text, type))
            throw UsageError{"--play is not a body animation type: " + text};
        options.play = type;
        // --loop counts only directly after the type. In "--play IDLE --frames 5 --loop" nothing
        // claims it, and ParseOptions ends with "unknown option --loop".
        if (i + 1 < args.size() && args[i + 1] == "--loop") {
            options.playLoop = true;
            ++i;
        }
    } else if (name == "--frames") {
        const std::string& text = value(i);
        const std::int32_t frames = ParseWhole(text, "--frames");
        if (frames < 1 || frames > MaxFrames)
            throw UsageError{"--frames lies in 1.." + std::to_string(MaxFrames) + ": " + text};
        options.frames = frames;
    } else if (name == "--idle") {
        const std::string& text = value(i);
        const double seconds = ToolArguments::ParseNumber(text, "--idle");
        // The range is written as a negated "inside" test so that NaN, for which every comparison
        // is false, is refused along with zero, negative and too large values.
        if (!(seconds > 0 && seconds <= MaxIdleSeconds))
            throw UsageError{"--idle lies above 0 up to " + std::to_string(static_cast<int>(MaxIdleSeconds)) + ": " +
                             text};
        options.idleSeconds = seconds;
    } else if (name == "--seed") {
        options.seed = ParseWhole(value(i), "--seed");
    } else if (name == "--events") {
        // A flag without a value does not go through the value lambda, which does the repeat check
        // for other options, so it keeps its own entry in seen.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) throw UsageError{"--events is given twice"};
        seen.push_back(name);
        options.events = true;
    } else {
        return false;
    }
    return true;
}

// One action option at args[i] (and its value); false when args[i] is none.
bool ParseActionOption(const std::vector<std::string>& args, std::size_t& i, Options& options) {
    const std::string& name = args[i];
    if (name == "--tap") {
        // This does not use the value lambda, because that would refuse a second --tap. Each tap
        // is appended instead, and RunTaps clicks them in the order given.
        if (i + 1 >= args.size()) throw UsageError{"--tap needs a value"};
        const std::vector<std::string> parts = SplitList(args[++i], "--tap");
        if (parts.size() != 2) throw UsageError{"--tap needs X,Y"};
        const std::int32_t x = ParseWhole(parts[0], "--tap X");
        const std::int32_t y = ParseWhole(parts[1], "--tap Y");
        // Only the lower bounds can be checked at this point, since a later --size may still
        // change the picture. ParseOptions tests the upper bounds once all arguments are read.
        if (x < 0 || y < 0) throw UsageError{"--tap lies inside the picture: " + args[i]};
        options.taps.emplace_back(x, y);
    } else {
        return false;
    }
    return true;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> seen;
    // Called with i on an option's name, this records the name, moves i to the value and returns a
    // reference into args. The next argument is taken whatever it looks like, so a value may begin
    // with a minus sign. A repeated name is refused before its value is looked at.
    auto value = [&](std::size_t& i) -> const std::string& {
        const std::string& name = args[i];
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) throw UsageError{name + " is given twice"};
        seen.push_back(name);
        if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--content" || name == "--serve" || name == "--master") {
            options.source.Take(name, value(i));
        } else if (name == "--items") {
            options.items = SplitList(value(i), "--items");
        } else if (name == "--out") {
            options.out = value(i);
        } else if (name == "--direction") {
            const std::string& text = value(i);
            const auto dir = Tamsine::AvatarDef::GetDirectionFromString(text);
            // Max is not a direction to draw in: here it is the lookup's answer for text it does
            // not know.
            if (dir == Tamsine::AvatarDef::Direction::Max) throw UsageError{"--direction is left_down or right_down"};
            options.direction = dir;
        } else if (name == "--pose") {
            options.pose = ToolArguments::ParsePose(value(i), "--pose");
        } else if (name == "--face") {
            options.face = ToolArguments::ParseFace(value(i));
        } else if (name == "--shader") {
            const std::string& text = value(i);
            if (text != "default" && text != "thumbnail") throw UsageError{"--shader is default or thumbnail"};
            options.shader = text;
        } else if (name == "--size") {
            const std::string& width = value(i);
            // The height is fetched by hand because value would take args[i], by now the width,
            // for an option name and record it as seen. For "--size 640 480", value leaves i on
            // 640 and the ++i below moves it to 480.
            if (i + 1 >= args.size()) throw UsageError{"--size needs W and H"};
            options.width = ParseSide(width, "--size W");
            options.height = ParseSide(args[++i], "--size H");
        } else if (name == "--bg") {
            options.background = ToolArguments::ParseColor(value(i), "--bg");
        } else if (name == "--nodes") {
            options.nodes = SplitList(value(i), "--nodes");
        } else if (ParseMotionOption(args, i, options, value, seen)) {
        } else if (name == "--facial") {
            const std::string& text = value(i);
            const auto type = Engine::Enums::Parse<Tamsine::AvatarFacialAnimationType>(text);
            if (!type) throw UsageError{"--facial is not a facial animation type: " + text};
            options.facial = type;
            // The same rule as for --play: --loop belongs to the option whose type stands right
            // before it, so a command may carry one for the body and another for the face.
            if (i + 1 < args.size() && args[i + 1] == "--loop") {
                options.facialLoop = true;
                ++i;
            }
        } else if (ParseActionOption(args, i, options)) {
        } else if (name == "--print") {
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) throw UsageError{"--print is given twice"};
            seen.push_back(name);
            options.print = true;
        } else {
            throw UsageError{"unknown option " + name};
        }
    }
    // The checks from here on concern the whole set of options, so they wait until the loop is
    // done. That is what lets the options come in any order on the command line.
    options.source.Check();
    if (!options.items) throw UsageError{"--items ID,... is needed"};
    if (options.out.empty()) throw UsageError{"--out FILE.png|.jpg is needed"};
    // The comparison is exact, so "a.PNG" and "a.jpeg" are refused. The extension alone decides
    // between the two encoders in WritePicture.
    const std::string extension = std::filesystem::path(options.out).extension().string();
    if (extension != ".png" && extension != ".jpg") throw UsageError{"--out ends in .png or .jpg"};
    options.jpeg = extension == ".jpg";
    if (options.seed && !options.idleSeconds) throw UsageError{"--seed needs --idle"};
    // Pixels count from 0, so with the default width of 400 the last valid x is 399.
    for (const auto& [x, y] : options.taps)
        if (x >= options.width || y >= options.height)
            throw UsageError{"--tap lies inside the picture: " + std::to_string(x) + "," + std::to_string(y)};
    return options;
}

// A coordinate as the listings print it: short, and never "-0".
std::string Number(float value) {
    // Negative zero compares equal to zero, so it leaves here as "0". Other values keep six
    // significant digits: 1.23456789 prints as 1.23457.
    if (value == 0) return "0";
    std::ostringstream out;
    out << std::setprecision(6) << value;
    return out.str();
}

// Climbs from the node and puts each parent's name in front, stopping before root. A node Head
// under Body under the root gives "Body/Head", and a direct child of the root gives just its own
// name.
std::string PathBelow(const Engine::Transform& node, const Engine::Transform& root) {
    std::string path = node.gameObject()->name();
    for (const Engine::Transform* at = node.parent(); at && at != &root; at = at->parent())
        path = at->gameObject()->name() + "/" + path;
    return path;
}

// Walks the tree depth first and prints a node's renderers before those of its children. Inactive
// nodes are walked too, because a hidden renderer is listed with 0 rather than left out.
void ListRenderers(const Engine::Transform& node, const Engine::Transform& root,
                   const std::map<const Engine::SpriteRenderer*, std::string>& owners) {
    for (const Engine::SpriteRenderer* renderer : node.gameObject()->GetComponents<Engine::SpriteRenderer>()) {
        // owners maps a renderer to the worn item it came from. One that no item claims is printed
        // as "body".
        const auto owner = owners.find(renderer);
        // A renderer past the avatar's drawing budget is not drawn either.
        const bool shown =
            renderer->enabled() && node.gameObject()->activeInHierarchy() && !renderer->forceRenderingOff();
        std::printf("renderer %s %s %d %d\n", owner == owners.end() ? "body" : owner->second.c_str(),
                    PathBelow(node, root).c_str(), renderer->sortingOrder(), shown ? 1 : 0);
    }
    for (const Engine::Transform* child : node.children()) ListRenderers(*child, root, owners);
}

// Tests the children and not the node it is given, so the avatar's root itself never matches. It
// goes on below a match, which lists every node of that name. found is only ever set, so one hit
// anywhere in the tree is enough for the caller.
void ListNodes(const Engine::Transform& node, const Engine::Transform& root, const std::string& name, bool& found) {
    for (const Engine::Transform* child : node.children()) {
        if (child->gameObject()->name() == name) {
            found = true;
            const Engine::Vector3 p = child->localPosition();
            const Engine::Vector3 s = child->localScale();
            std::printf("node %s %s %s %s %s %s %s\n", PathBelow(*child, root).c_str(), Number(p.x).c_str(),
                        Number(p.y).c_str(), Number(p.z).c_str(), Number(s.x).c_str(), Number(s.y).c_str(),
                        Number(s.z).c_str());
        }
        ListNodes(*child, root, name, found);
    }
}

void Print(const Tamsine::Avatar& avatar, const Options& options) {
    std::printf("skin %d\n", avatar.SkinNo());
    std::string attached;
    std::map<const Engine::SpriteRenderer*, std::string> owners;
    for (const auto& item : avatar.AttachItemList()) {
        attached += (attached.empty() ? "" : ",") + item->ItemId();
        // Empty references are skipped, so no null key enters the map. emplace keeps the first
        // entry, so a renderer that two items hold is listed under the earlier one.
        for (const auto& renderer : item->CachedRenderers())
            if (renderer) owners.emplace(renderer.Get(), item->ItemId());
    }
    // A dash stands in for an empty list, so the line keeps its two fields.
    std::printf("attached %s\n", attached.empty() ? "-" : attached.c_str());
    const Engine::Transform& root = *avatar.RootObject()->transform();
    for (const Engine::Transform* child : root.children()) ListRenderers(*child, root, owners);
    // The head's own outline mask wins and the default one is the fallback. With neither, the line
    // still has its three fields, as "mask - -".
    const Engine::SpriteMask* mask = avatar.HeadOutlineMask() ? avatar.HeadOutlineMask() : avatar.DefaultHeadOutlineMask();
    if (mask)
        std::printf("mask %d %d\n", mask->backSortingOrder(), mask->frontSortingOrder());
    else
        std::printf("mask - -\n");
    for (const std::string& name : options.nodes) {
        bool found = false;
        ListNodes(root, root, name, found);
        // This goes to stderr to keep the listing on stdout free of messages. A missing node does
        // not change the exit code.
        if (!found) std::fprintf(stderr, "avatar-render: no node named %s\n", name.c_str());
    }
    std::printf("picture %d %d\n", options.width, options.height);
}

// The order the post rig places a body in, then the face, the drawing offset and the shader.
void Apply(Tamsine::Avatar& avatar, const Options& options) {
    if (options.direction) avatar.SetDirection(*options.direction);
    // Without --pose a default pose is still made, because its Offset is what
    // SetSortingOrderOffset receives further down. The other parts of the pose touch the avatar
    // only when the option was given.
    Tamsine::Coord::ClientAvatarPosition pose = options.pose.value_or(Tamsine::Coord::ClientAvatarPosition());
    pose.ClampToEditorRange();
    if (options.pose) {
        avatar.SetPosition(pose.X, pose.Y, 0);
        avatar.SetScale(pose.Scale);
        avatar.SetRotate(0, pose.RotateY, pose.RotateZ);
        // Any turn about Y other than exactly 0 counts as reversed here, not only a half turn. The
        // test uses the clamped angle, the same one passed to SetRotate.
        avatar.ApplyReverseItems(pose.RotateY != 0);
        avatar.SetHeadRotateZ(pose.HeadRotateZ);
    }
    // The pointer leads into options, which main owns for the whole of Run, so the face values
    // stay valid for as long as Run works with the avatar.
    if (options.face) avatar.SetFaceParam(&*options.face);
    avatar.SetSortingOrderOffset(pose.Offset);
    if (options.shader)
        avatar.SetShader(*options.shader == "default" ? Tamsine::AvatarShaders::ColorTranslate()
                                                      : Tamsine::AvatarShaders::ColorTranslateOutputPng());
}

std::shared_ptr<Engine::Texture2D> Draw(const Options& options) {
    Engine::CameraRenderer::Install(false);
    auto target = Engine::RenderTexture::Create(options.width, options.height);
    Engine::GameObject* node = Engine::GameObject::Create("AvatarRenderCamera");
    node->transform()->SetPosition(CameraCentre);
    auto* camera = node->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(OrthographicSize);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(options.background);
    camera->SetCullingMask(~0);
    // The camera is switched off because the single picture comes from the explicit Render call
    // below.
    camera->SetEnabled(false);
    camera->SetTargetTexture(target);
    camera->Render();
    auto picture = Engine::Texture2D::Create(options.width, options.height);
    auto from = target->pixelBuffer();
    auto to = picture->pixelBuffer();
    // The copy trusts that both buffers have the same length, which holds because the target and
    // the picture are created with the same width and height. The picture then owns its pixels and
    // outlives the target destroyed below.
    std::copy(from.begin(), from.end(), to.begin());
    // The camera goes first, since it still refers to the target that is destroyed next.
    Engine::Object::DestroyImmediate(node);
    Engine::Object::DestroyImmediate(target.get());
    return picture;
}

void WritePicture(const Engine::Texture2D& picture, const Options& options) {
    const std::vector<std::uint8_t> bytes = options.jpeg ? picture.EncodeToJPG() : picture.EncodeToPNG();
    std::ofstream out(options.out, std::ios::binary | std::ios::trunc);
    // The explicit flush brings a late write error, such as a full disk, to light here. Left to
    // the stream's destructor it would go unnoticed. An empty encoding counts as a failure as
    // well.
    if (bytes.empty() ||
        !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush())
        throw RunError{"cannot write " + options.out};
}

// What plays while the frames run, kept until the picture is drawn.
struct Motion {
    Engine::Disposable events;
    // StartActions creates this when there are taps; otherwise StartMotion creates it for --idle.
    // With neither option it stays null.
    std::unique_ptr<Tamsine::AvatarAnimationControllerExtension> idle;
};

// The parameter an event carries: its text, else its whole number, else its number, else "-".
std::string EventParameter(const Engine::AnimationEvent& event) {
    // The first parameter that is set wins: text "a" with number 5 prints "a". A zero cannot be
    // told from an unset field, so whole number 0 with 0.5 prints 0.5, and an event with nothing
    // but zeros prints "-".
    if (!event.stringParameter.empty()) return event.stringParameter;
    if (event.intParameter != 0) return std::to_string(event.intParameter);
    if (event.floatParameter != 0) return Number(event.floatParameter);
    return "-";
}

void StartMotion(Tamsine::Avatar& avatar, const Options& options, Motion& motion) {
    motionFrameBase = Engine::Time::frameCount();
    Tamsine::AvatarAnimation* animation = avatar.GetAvatarAnimation();
    // Subscribing comes before PlayAnimation so that an event sent as soon as the clip starts is
    // printed too.
    if (options.events && animation)
        motion.events = animation->Playable().EventObservable().Subscribe([](const Engine::AnimationEvent& event) {
            std::printf("f=%d event %s %s\n", MotionFrame(), event.functionName.c_str(), EventParameter(event).c_str());
        });
    if (options.play) avatar.PlayAnimation(*options.play, options.playLoop, nullptr);
    if (!options.idleSeconds) return;
    // Seeding comes before the idle routine is started below, so its draws repeat from run to run.
    // Without --seed the state is still set, to 0, so such runs repeat as well.
    Engine::Random::InitState(options.seed.value_or(0));
    // The taps' component when there is one: the avatar has a single idle behaviour.
    if (!motion.idle) motion.idle = std::make_unique<Tamsine::AvatarAnimationControllerExtension>(&avatar, 7, false);
    // The trace is set before PlayRandomActionWithDelay, so whatever that call reports at once,
    // such as a first timer, is not lost.
    motion.idle->SetTrace({
        [](double seconds) { std::printf("f=%d timer %s\n", MotionFrame(), Number(static_cast<float>(seconds)).c_str()); },
        [](int draw) { std::printf("f=%d draw %d\n", MotionFrame(), draw); },
        [](Tamsine::AvatarAnimationType type) {
            std::printf("f=%d play %s\n", MotionFrame(),
                        std::string(Tamsine::AvatarAnimationTypeExtension::MemberName(type)).c_str());
        },
        [](Tamsine::AvatarFacialAnimationType face) {
            std::printf("f=%d face %s\n", MotionFrame(), Engine::Enums::ToString(face).c_str());
        },
    });
    motion.idle->PlayRandomActionWithDelay();
}

// Every frame but the last; the last is the one that always runs before drawing.
void RunMotionFrames(Engine::TestClock& clock, const Options& options) {
    int frames = options.frames;
    // The longer of the two requests wins, and part of a frame counts as a whole one: 2.01 s is
    // 120.6 frames and becomes 121. Subtracting 1e-9 stops a product that rounding left just above
    // a whole number from adding a frame.
    if (options.idleSeconds)
        frames = std::max(frames, static_cast<int>(std::ceil(*options.idleSeconds * 60 - 1e-9)));
    // Starts at 1 because Run advances the final frame itself. --idle 2 needs 120 frames, so 119
    // run here; the default of one frame runs none.
    for (int frame = 1; frame < frames; ++frame) clock.Advance();
}

// What the action receiver and the tap area report while the frames run.
struct ActionTrace {
    // Frame numbers in the lines: 1 for the first frame after posing.
    int frameBase = 0;
    // A click belongs to the frame that runs after it.
    bool clicking = false;
    // The handler behind this subscription refers to the ActionTrace it was created with, so that
    // object has to stay in place while the subscription lives.
    Engine::Disposable actions;
};

int ActionFrame(const ActionTrace& trace) {
    // With 5 frames run since the base, an action in normal play reads f=5, while one set off by a
    // click reads f=6, the frame that RunTaps runs next.
    return Engine::Time::frameCount() - trace.frameBase + (trace.clicking ? 1 : 0);
}

void StartActions(Tamsine::Avatar& avatar, const Options& options, ActionTrace& trace, Motion& motion) {
    // No frame is run between this and the base that StartMotion takes, so the f= numbers of
    // action and tap lines match those of event and idle lines.
    trace.frameBase = Engine::Time::frameCount();
    // The avatar may have no receiver. Then no action lines are printed, and the rest goes on as
    // usual.
    auto* receiver = avatar.GetComponent<Tamsine::AvatarActionEvent>();
    if (options.events && receiver)
        trace.actions = receiver->ActionObservable().Subscribe([&trace](const Tamsine::AvatarActionEvent::Action& action) {
            std::printf("f=%d action %s %s\n", ActionFrame(trace), action.functionName.c_str(),
                        action.parameter.empty() ? "-" : action.parameter.c_str());
        });
    if (options.taps.empty()) return;
    // The idle behaviour with index 7 and its tap area.
    motion.idle = std::make_unique<Tamsine::AvatarAnimationControllerExtension>(
        &avatar, 7, true, [&trace](std::int32_t index) { std::printf("f=%d tap %d\n", ActionFrame(trace), index); });
}

// Each tap through a camera placed as the picture's, a frame after each.
void RunTaps(Engine::TestClock& clock, const Options& options, ActionTrace& trace) {
    if (options.taps.empty()) return;
    // The target is never drawn into. It gives the camera the picture's width and height, so that
    // a screen point means the same place as in Draw.
    auto target = Engine::RenderTexture::Create(options.width, options.height);
    Engine::GameObject* node = Engine::GameObject::Create("AvatarTapCamera");
    node->transform()->SetPosition(CameraCentre);
    auto* camera = node->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(OrthographicSize);
    camera->SetEnabled(false);
    camera->SetTargetTexture(target);
    auto* raycaster = node->AddComponent<Engine::PhysicsRaycaster>();
    for (const auto& [x, y] : options.taps) {
        std::printf("click %d,%d\n", x, y);
        // With a height of 400, a tap at y 0 becomes 399.5, the centre of the top row, and a tap
        // at y 399 becomes 0.5, the centre of the bottom row.
        Engine::PointerEventData click;
        // Pixel centres; screen points count from the bottom-left corner.
        click.SetPosition({static_cast<float>(x) + 0.5f, static_cast<float>(options.height - y) - 0.5f});
        std::vector<Engine::RaycastResult> hits;
        raycaster->Raycast(click, hits);
        trace.clicking = true;
        // Only the first hit receives the click. A tap that hits nothing calls no handler, but its
        // frame still runs, so later taps keep the same frame numbers either way.
        if (!hits.empty())
            if (Engine::GameObject* hit = hits.front().gameObject.Get())
                Engine::ExecuteEvents::ExecuteHierarchy(hit, click, Engine::ExecuteEvents::pointerClickHandler);
        trace.clicking = false;
        // Each tap adds a frame beyond those of --frames or --idle, and the next tap meets the
        // avatar as this frame left it.
        clock.Advance();
    }
    Engine::Object::DestroyImmediate(node);
    Engine::Object::DestroyImmediate(target.get());
}

// The objects the body clips attached and where the avatar faces.
void PrintActions(const Tamsine::Avatar& avatar, const Options& options) {
    if (!options.events) return;
    // Read after the picture is drawn, so this lists what is attached at the end of the run, not
    // everything that was attached along the way.
    if (const auto* receiver = avatar.GetComponent<Tamsine::AvatarActionEvent>())
        for (const auto& [index, object] : receiver->Objects()) std::printf("attach %d %s\n", index, object->name().c_str());
    std::printf("direction %s\n",
                avatar.GetDirection() == Tamsine::AvatarDef::Direction::RightDown ? "right_down" : "left_down");
}

int Run(Options& options) {
    try {
        options.source.Open();
    } catch (const Tools::AvatarContentSource::OpenError& error) {
        // Turned into a RunError so that main handles a source that does not open like any other
        // run failure, with one line and exit code 1.
        throw RunError{error.message};
    }
    Tamsine::Master::ItemRepository* items = options.source.items();

    // The same clock serves the content session and the motion. Frames that pass while content
    // loads are left out of the printed numbers by the bases taken in StartActions and
    // StartMotion.
    Engine::TestClock clock;
    Tools::ContentSession session(clock, options.source.base());
    if (!session.LoadManifest()) throw RunError{"the content at " + session.base() + " did not load"};

    // The creator gets the managers before CreateAsync is called. The asset handler belongs to
    // session, so session has to live as long as the avatar is being made and used.
    Tamsine::AvatarCreator::SetManager(&session.asset(), nullptr, items);
    auto creation = Tamsine::AvatarCreator::CreateAsync(nullptr, *options.items, true, true, false);
    session.RunUntil([&] { return creation.IsCompleted(); });
    // Completed does not mean successful, so the result is only read after a success. A failed
    // task and a null result both end in the message below.
    Tamsine::Avatar* avatar = creation.IsCompletedSuccessfully() ? creation.Result() : nullptr;
    if (!avatar) {
        std::fprintf(stderr, "avatar-render: no avatar could be made\n");
        return 1;
    }
    Apply(*avatar, options);
    // Declared before motion, and so destroyed after it: the tap callback held by motion.idle
    // refers to this object.
    ActionTrace actions;
    Motion motion;
    // StartActions has to come before StartMotion, which reuses the idle behaviour made for taps.
    // The other way round, StartActions would replace a routine that was already playing.
    StartActions(*avatar, options, actions, motion);
    StartMotion(*avatar, options, motion);
    if (options.facial) avatar->PlayFacialAnimation(*options.facial, options.facialLoop);
    RunMotionFrames(clock, options);
    // One frame, so every mesh stands where its bone is.
    clock.Advance();
    RunTaps(clock, options, actions);
    const auto picture = Draw(options);
    // A failed write throws here, so the listings below appear only once the picture is on disk.
    // Lines printed while the frames ran are already out by then.
    WritePicture(*picture, options);
    if (options.print) Print(*avatar, options);
    PrintActions(*avatar, options);
    std::fflush(stdout);
    // The avatar is destroyed last because Print and PrintActions still read it.
    Engine::Object::DestroyImmediate(avatar->RootObject());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for in all arguments before any parsing, so it works next to wrong or missing
    // options and exits 0.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::printf(usageText, Tools::AvatarContentSource::UsageLines);
            return 0;
        }
    }
    // Declared outside the try block because Run needs it after parsing, and Run opens the source
    // held inside it.
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "avatar-render: %s\n", error.message.c_str());
        return 2;
    }
    try {
        return Run(options);
    } catch (const RunError& error) {
        // RunError does not derive from std::exception, so it needs this handler of its own. Both
        // handlers fall through to the return of 1.
        std::fprintf(stderr, "avatar-render: %s\n", error.message.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "avatar-render: %s\n", error.what());
    }
    return 1;
}
