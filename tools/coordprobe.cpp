// coordprobe: the outfit records and conversions, and the outfit model on a seeded in-process
// local server, driven by a script on stdin.
//
//   coordprobe records < SCRIPT
//   coordprobe model --seed FILE [--db DIR] [--content DIR] [--seed-rng N] < SCRIPT
//   coordprobe scene --seed FILE [--db DIR] [--arg KEY=VALUE]... [--seed-rng N] < SCRIPT
//
// One line in, its result lines out. Numbers print with 6 decimals, booleans as 0 or 1.
// Exit codes: 0 done, 1 the model or the engine failed, 2 a bad argument or a malformed line.

#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioPlayer.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/DecoTypeExtension.h"
#include "app/coord/PublishOptionExtension.h"
#include "app/coord/X100Rule.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/model/CoordUtils.h"
#include "app/coord/model/Model.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/room/Room.h"
#include "app/room/RoomCreator.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostThumbInfo.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/deco/Dragger.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserProfileModel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/rx/Factories.h"
#include "engine/scene/Transform.h"
#include "framework/core/Base64.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/auth.grpc.pb.h"
#include "proto/post.grpc.pb.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/CoordFilterProbe.h"
#include "tools/ToolSupport.h"
#include "tools/coordprobe/ProbeLines.h"
#include "tools/coordprobe/RegisterLines.h"
#include "tools/coordprobe/SeededPost.h"
#include "tools/coordprobe/SceneDraftCommands.h"
#include "tools/coordprobe/SceneLiveCommands.h"
#include "tools/coordprobe/ScenePrompt.h"
#include "tools/coordprobe/SceneSideCommands.h"

#ifndef PLUMETTA_BUILD_CONTENT
// Fallback that lets the file compile when the build does not define the macro. The ModelProbe
// constructor uses it as the content directory when the command line gave no --content.
#define PLUMETTA_BUILD_CONTENT ""
#endif

namespace {

// Error messages elsewhere point to --help, so this text carries the full command grammar. A new
// command needs three edits that nothing ties together: its form here, its branch in RunRecords or
// ModelProbe::Run, and the short form inside its own BadLine message.
constexpr const char* Usage =
    "usage: coordprobe SCENE [options] < SCRIPT\n"
    "\n"
    "One line in, its result lines out; numbers print with 6 decimals, booleans as 0 or 1. A bad\n"
    "line gives one line on stderr and exit 2.\n"
    "\n"
    "Scene records: the outfit records and their wire forms.\n"
    "  x100 V                         -> x100 V WIRE BACK (out by the times-100 rule, back to float)\n"
    "  item ISCORR B64                -> client category=N id=JSON offset=N scale=F x=N y=N roty=F rotz=F\n"
    "                                    text=JSON deco=JSON onhair=B color=F,F,F,F bg=F,F,F,F size=N\n"
    "                                    align=N flip=B eyedist=N bright=N tint=N\n"
    "                                    (B64: an EquippedItem's wire bytes)\n"
    "  proto CATEGORY ISCORR FIELD=VALUE...\n"
    "                                 -> wire B64 (fields named as in client; colours as #RRGGBB[AA];\n"
    "                                    id, text and deco as JSON strings or bare words)\n"
    "  position B64|none              -> position SCALE X Y ROTY ROTZ OFFSET HEADROTZ\n"
    "  stored SCALE X Y ROTY ROTZ HEADROT INDEX | stored none INDEX\n"
    "                                 -> wire B64 (the stored placement's AvatarPosition)\n"
    "  publish OPTION WITHFAN         -> publish NAME-JSON PROTO | error ArgumentOutOfRangeException option\n"
    "  mixname N                      -> mixname NAME-JSON\n"
    "  deco N                         -> deco HISTORYTYPE CATEGORY\n"
    "\n"
    "Scene model --seed FILE [--db DIR] [--content DIR] [--seed-rng N]: an in-process local server seeded from FILE\n"
    "(localserver/SeedFile.h), its first account signed in as a guest, the user's local database in\n"
    "DIR (a fresh temporary folder by default; the same DIR reopens the same stores), the placeholder\n"
    "catalogue from DIR (by default the build tree's content); --seed-rng N fixes the engine's random source.\n"
    "  open solo|multi|trial|second [AVATARID] | open rental SHOPID\n"
    "                                 -> model mode=M drafts=B newmarks=N default=ID\n"
    "  open mix POSTID | open mashup POSTID\n"
    "                                 (a solo model that takes the seeded post over as its source)\n"
    "  mix host ID                    -> host ID SCALE X Y ROTY ROTZ OFFSET HEADROTZ | host ID none\n"
    "  mix room                       -> collabroom IDS | collabroom none (solo)\n"
    "  setup                          (the avatars of mine built from their start outfits, then placed)\n"
    "                                 -> setup B, then per avatar of the register\n"
    "                                    avatar ID mine=B show=B current=B items=IDS and\n"
    "                                    placement ID SCALE X Y ROTY ROTZ OFFSET HEADROTZ\n"
    "  save mover                     (the placements of the current page into the working draft)\n"
    "  register add ID mine|other 0|1 | register show ID 0|1 | register swap I J | register front ID\n"
    "  register change ID 0|1 | register refresh | register next (-> changed B)\n"
    "  register print                 -> avatar ID index=N offset=N show=B mine=B current=B, per entry\n"
    "  page add TAG DRAFTID           (a working draft at the next picture index, caption TAG)\n"
    "  pages init|remove I|duplicate I|move FROM TO\n"
    "  pages print                    -> page I index=N draft=N tag=TAG, as read back from the store\n"
    "  filter print                   -> filter ID-JSON blur=N selected=B\n"
    "  deco add gif URL X Y SCALE ROT | deco add text STYLE X Y SCALE ROT TEXT\n"
    "  deco add hashtag X Y SCALE ROT TEXT | deco add balloon KEY X Y SCALE ROT TEXT\n"
    "                                 (each with a plain scene object at its place; TEXT is the rest\n"
    "                                    of the line, its words joined by one blank)\n"
    "  deco tap N | deco remove N     (N: the place in the list, from 0)\n"
    "  deco print                     -> deco N KIND ID x=F y=F scale=F rot=F text=JSON, in list order\n"
    "  deco wire                      -> wire B64 (the decoration's EquippedItem), per placed decoration\n"
    "  draft print [PAGE]             -> draft avatar ID items=IDS (as stored, comma-joined, - for none)\n"
    "                                    per stored avatar, then draft decos N; draft none without a\n"
    "                                    document (the rental shop's in rental mode)\n"
    "  save                           (the outfit into the working draft)\n"
    "  reopen                         (a new model over the same stores, opened as the last one)\n"
    "  dispose\n"
    "Dressing the current avatar of mine (register it first):\n"
    "  wear ID [rental]               -> wear ID B (put on, one undo step)\n"
    "  off ID                         (take off, one undo step)\n"
    "  can ID [rental]                -> can ID B\n"
    "  swapcopy ID 0|1                (switch to the owned (0) or the rental (1) copy)\n"
    "  undo | redo                    -> undo IDS | redo IDS (ids put back on, or on again, comma-joined;\n"
    "                                    - for none, 'none' when there was no step)\n"
    "  history                        -> history U R (the last (can undo, can redo); - - before any)\n"
    "  worn                           -> worn CATEGORY IDS, per category worn, by category number\n"
    "                                    (accessories oldest first)\n"
    "  count ID                       -> count ID owned=N worn=N inuse=B enough=B\n"
    "  scroll CATEGORY V | scroll CATEGORY\n"
    "                                 -> scroll CATEGORY V (the second form)\n"
    "  newest CATEGORY                -> newest ID|none\n"
    "The room (built from the start room items on first use) and the face options:\n"
    "  room attach ID | room detach ID (one undo step each; detach takes out room layers only)\n"
    "  room print                     -> room IDS (the room's items in room order, comma-joined)\n"
    "                                    a background clip started by a room command prints\n"
    "                                    bgm CLIP loop=B fade=F (F: seconds to full volume)\n"
    "  face CATEGORY VALUE            (21-24: the part's height, applied and stored; 200-210: the\n"
    "                                    option applied as a whole step and stored)\n"
    "  face print                     -> face EYESCALE EYEY EYEDIST EYEBROW NOSE LIP ONHAIR BRIGHT\n"
    "                                    HEADSCALE TINT of the current avatar of mine\n"
    "The pictures, each file answered with render FILE W H as it decodes (render none when no\n"
    "picture came):\n"
    "  render full FILE               (the publish copy of the whole picture: JPEG, half size)\n"
    "  render heads ID,ID DIR         (head pictures of avatars of mine, DIR/ID.jpg)\n"
    "  render page N FILE             (page N's picture from its working draft, PNG)\n"
    "  render avatar ID FILE          (one avatar alone at its placement, PNG)\n";

using Tools::ProbeLines::BadLine;
using Tools::ProbeLines::Bool;
using Tools::ProbeLines::Integer;

// Takes a double so that float arguments widen without loss. The buffer is large enough for a
// float: the greatest has 39 digits before the point, so sign, point and 6 decimals make 47
// characters. A double with more than about 55 integer digits would be cut short by snprintf
// rather than overrun the array.
std::string Fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

std::string Json(const std::string& text) { return Tools::ProbeLines::JsonText(text); }

// The bounds handed to Integer are the limits of the target type, so the cast that follows narrows
// from the wider integer without changing the value.
std::int32_t Int32(const std::string& text) {
    return static_cast<std::int32_t>(
        Integer(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Parses one word as a float and accepts it only if stof used up the whole word. A number too
// large for a float is a legal input here: 1e40 becomes +infinity and -1e40 becomes -infinity,
// which lets a script drive the wire conversion to its limits. The out_of_range handler has to
// stand before the general one, because it is derived from std::exception.
float Float(const std::string& text) {
    std::size_t used = 0;
    float value = 0;
    try {
        value = std::stof(text, &used);
    } catch (const std::out_of_range&) {
        // Past the float range: the infinity of its sign, as the wire rule then saturates.
        return text.starts_with('-') ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    } catch (const std::exception&) {
        // Reached when the word does not begin with a number, for which stof throws
        // invalid_argument. Turning it into BadLine makes it the script's error instead of an
        // engine failure.
        throw BadLine{"not a number: " + text};
    }
    // stof stops quietly at the first character it cannot use. For 1.5x it returns 1.5 with used =
    // 3 while the word has 4 characters, so the comparison rejects it.
    if (used != text.size()) throw BadLine{"not a number: " + text};
    return value;
}

// Accepts exactly the two spellings that the result lines print for booleans, so output can be
// pasted back as input. Words such as true or yes are malformed lines.
bool Flag(const std::string& text) {
    if (text == "0") return false;
    if (text == "1") return true;
    throw BadLine{"not 0 or 1: " + text};
}

// Message cannot be deduced from the string argument, so each caller names it, as in
// FromBase64<pb::EquippedItem>. Both ways to fail, text that is not base64 and bytes that do not
// parse, end as BadLine because the script supplied the word.
template <class Message>
Message FromBase64(const std::string& text) {
    Message message;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Brivel::Base64::Decode(text);
    } catch (const Engine::Exception&) {
        throw BadLine{"not base64: " + text};
    }
    // Protobuf keeps fields it does not know, so a successful parse proves well-formed wire bytes
    // and not that they were written as this message type. The message name comes from the
    // descriptor, so the template needs no separate name argument.
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        throw BadLine{"not a " + Message::descriptor()->name() + " in wire bytes"};
    return message;
}

// Takes MessageLite, so one function serves the different generated messages. The serialized
// string must stay in a named local, since the span handed to Encode points into its characters.
std::string ToBase64(const google::protobuf::MessageLite& message) {
    const std::string bytes = message.SerializeAsString();
    return Brivel::Base64::Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The four parts are joined by commas without blanks, so a colour stays a single word in a result
// line that is split on blanks.
std::string Colour(const Engine::Color& color) {
    return Fixed(color.r) + "," + Fixed(color.g) + "," + Fixed(color.b) + "," + Fixed(color.a);
}

// A JSON string ("...") or a bare word.
std::string TextValue(const std::string& value) {
    // The leading quote alone decides the form. A bare word is returned untouched, backslashes
    // included, and only a quoted value goes through the JSON parser, where \n or \" are decoded.
    if (!value.starts_with('"')) return value;
    try {
        const nlohmann::json parsed = nlohmann::json::parse(value);
        if (parsed.is_string()) return parsed.get<std::string>();
    } catch (const nlohmann::json::exception&) {
    }
    // The empty handler above lets a parse error fall through to here. An unclosed value such as
    // "abc therefore ends as a malformed line that shows the text as written.
    throw BadLine{"not a JSON string: " + value};
}

// The words after the command, JSON strings with blanks in them put together again.
std::vector<std::string> Fields(const std::vector<std::string>& words, std::size_t from) {
    std::vector<std::string> fields;
    for (std::size_t i = from; i < words.size(); ++i) {
        std::string field = words[i];
        // Only the first equals sign matters. A word without one skips the joining loop below and
        // is passed on as it is; the proto command rejects it later with its own message.
        const auto equals = field.find('=');
        // An opened JSON string runs on to the word that closes it.
        while (equals != std::string::npos && field.size() > equals + 1 && field[equals + 1] == '"' &&
               (field.size() == equals + 2 || field.back() != '"' || field[field.size() - 2] == '\\') &&
               i + 1 < words.size())
            field += " " + words[++i];
        // Example: the words id="a and b" come out as the one field id="a b". The size test in the
        // loop covers a word that ends right after the opening quote, whose last character is that
        // quote and not a closing one. A string that never closes takes in the remaining words,
        // and TextValue then rejects it.
        fields.push_back(field);
    }
    return fields;
}

// Each records line is answered from its own words with no state kept between lines, so the order
// of lines in a script does not matter. words[0] is read at once, so the caller must pass at least
// one word.
void RunRecords(const std::vector<std::string>& words) {
    using namespace Tamsine::Coord;
    const std::string& command = words[0];
    // The count includes the command itself: need(2, "V") asks for the command and one argument.
    // It runs before the arguments are indexed, which is what keeps words[1] and later reads
    // inside the vector.
    const auto need = [&](std::size_t count, const char* form) {
        if (words.size() != count) throw BadLine{command + " takes " + form};
    };
    if (command == "x100") {
        need(2, "V");
        const float value = Float(words[1]);
        // All three numbers are printed so that a loss shows in one line. 1.25 goes out as 125 and
        // comes back as 1.250000, while an input with more than two decimals cannot come back
        // whole from an integer count of hundredths.
        const std::int32_t wire = X100Rule::ToWire(value);
        std::cout << "x100 " << Fixed(value) << ' ' << wire << ' ' << Fixed(X100Rule::FromWire(wire)) << '\n';
    } else if (command == "item") {
        need(3, "ISCORR B64");
        const ClientEquippedItem item(FromBase64<pb::EquippedItem>(words[2]), Flag(words[1]));
        std::cout << "client category=" << item.Category << " id=" << Json(item.Id) << " offset=" << item.Offset
                  << " scale=" << Fixed(item.Scale) << " x=" << item.X << " y=" << item.Y
                  << " roty=" << Fixed(item.RotateY) << " rotz=" << Fixed(item.RotateZ) << " text=" << Json(item.Text)
                  << " deco=" << Json(item.DecoCategory) << " onhair=" << Bool(item.IsEyebrowOnHair)
                  << " color=" << Colour(item.TextColor) << " bg=" << Colour(item.TextBgColor)
                  << " size=" << static_cast<int>(item.TextSize) << " align=" << static_cast<int>(item.TextAlign)
                  << " flip=" << Bool(item.IsFlip) << " eyedist=" << item.EyeDistance
                  << " bright=" << item.HairBrightness << " tint=" << item.EyeColorTint << '\n';
    } else if (command == "proto") {
        if (words.size() < 3) throw BadLine{"proto takes CATEGORY ISCORR FIELD=VALUE..."};
        const auto category = static_cast<pb::ItemCategory>(Int32(words[1]));
        const bool isCorrection = Flag(words[2]);
        ClientEquippedItem item;
        // Starts the item with the same category that ToProto receives below, so the two agree
        // unless the script sets them apart on purpose with a category= field.
        item.Category = category;
        // Fields are applied from left to right and a repeated name overwrites the earlier value,
        // so x=1 x=2 leaves 2. Fields that are not named keep what the default constructor of
        // ClientEquippedItem gave them.
        for (const std::string& field : Fields(words, 3)) {
            const auto equals = field.find('=');
            if (equals == std::string::npos) throw BadLine{"not FIELD=VALUE: " + field};
            // Splitting at the first equals sign lets the value hold more of them: text=a=b gives
            // the name text and the value a=b.
            const std::string name = field.substr(0, equals);
            const std::string value = field.substr(equals + 1);
            // Run just for color and bg, so other fields never pass through the colour parser. A
            // colour that does not parse is not a malformed line: it becomes fully transparent
            // black, 0,0,0,0.
            const auto colour = [&] {
                const auto parsed = ClientEquippedItem::ParseHtmlColor(value);
                return parsed.value_or(Engine::Color(0, 0, 0, 0));
            };
            // Changes the category stored in the item only. The CATEGORY word is still what
            // ToProto gets as its second argument, so a script can test how the conversion treats
            // an item whose own category differs.
            if (name == "category") item.Category = static_cast<pb::ItemCategory>(Int32(value));
            else if (name == "id") item.Id = TextValue(value);
            else if (name == "offset") item.Offset = Int32(value);
            else if (name == "scale") item.Scale = Float(value);
            else if (name == "x") item.X = Int32(value);
            else if (name == "y") item.Y = Int32(value);
            else if (name == "roty") item.RotateY = Float(value);
            else if (name == "rotz") item.RotateZ = Float(value);
            else if (name == "text") item.Text = TextValue(value);
            else if (name == "deco") item.DecoCategory = TextValue(value);
            else if (name == "onhair") item.IsEyebrowOnHair = Flag(value);
            else if (name == "color") item.TextColor = colour();
            else if (name == "bg") item.TextBgColor = colour();
            else if (name == "size") item.TextSize = static_cast<TextSize>(Int32(value));
            else if (name == "align") item.TextAlign = static_cast<Brivel::Input::NativeEditText::HAlign>(Int32(value));
            else if (name == "flip") item.IsFlip = Flag(value);
            else if (name == "eyedist") item.EyeDistance = Int32(value);
            else if (name == "bright") item.HairBrightness = Int32(value);
            else if (name == "tint") item.EyeColorTint = Int32(value);
            else throw BadLine{"no such field: " + name};
        }
        // The category passed here is the one from the command line, not item.Category, which a
        // field may have replaced in the loop.
        std::cout << "wire " << ToBase64(ClientEquippedItemExtension::ToProto(item, category, isCorrection)) << '\n';
    } else if (command == "position") {
        need(2, "B64 or none");
        // The optional separates a missing message from an empty one: none leads to a null
        // pointer, while given bytes lead to a real message even if no field in it is set. It also
        // keeps the parsed message alive while the constructor reads it through the pointer.
        std::optional<pb::AvatarPosition> wire;
        if (words[1] != "none") wire = FromBase64<pb::AvatarPosition>(words[1]);
        const ClientAvatarPosition position(wire ? &*wire : nullptr);
        std::cout << "position " << Fixed(position.Scale) << ' ' << Fixed(position.X) << ' ' << Fixed(position.Y) << ' '
                  << Fixed(position.RotateY) << ' ' << Fixed(position.RotateZ) << ' ' << position.Offset << ' '
                  << Fixed(position.HeadRotateZ) << '\n';
    } else if (command == "stored") {
        // Must come before the count check below, since this form has 3 words and the full one has
        // 8. The null pointer stands for a placement that was never stored; the index is still
        // needed for the resulting message.
        if (words.size() == 3 && words[1] == "none") {
            std::cout << "wire " << ToBase64(CoordUtils::ConvertServerAvatarPosition(nullptr, Int32(words[2]))) << '\n';
            return;
        }
        need(8, "SCALE X Y ROTY ROTZ HEADROT INDEX or none INDEX");
        Tamsine::SaveData::AvatarMoverUnit unit;
        unit.AvatarScale = Float(words[1]);
        unit.AvatarPos = Engine::Vector3(Float(words[2]), Float(words[3]), 0);
        // The vector holds the turn about Y in y and the turn about Z in z, with x left at 0. The
        // head's turn is a separate number of the unit, so the seven arguments do not map onto the
        // fields in one straight run.
        unit.AvatarRotate = Engine::Vector3(0, Float(words[4]), Float(words[5]));
        unit.AvatarHeadRotate = Float(words[6]);
        std::cout << "wire " << ToBase64(CoordUtils::ConvertServerAvatarPosition(&unit, Int32(words[7]))) << '\n';
    } else if (command == "publish") {
        need(3, "OPTION WITHFAN");
        // The cast does not check that the number names an option. That is intended input here: an
        // unknown option reaches the conversion, and the exception it raises is printed below as
        // an ordinary result, so the script goes on to its next line.
        const auto option = static_cast<PublishOption>(Int32(words[1]));
        const bool withFan = Flag(words[2]);
        try {
            const std::string name(PublishOptionExtension::ToName(option, withFan));
            std::cout << "publish " << Json(name) << ' ' << PublishOptionExtension::ToProto(option, withFan) << '\n';
        } catch (const Engine::ArgumentOutOfRangeException& error) {
            std::cout << "error ArgumentOutOfRangeException " << error.ParamName() << '\n';
        }
    } else if (command == "mixname") {
        need(2, "N");
        // The generated enum type selects the one-argument ToName, a different overload from the
        // one the publish command calls with an option and a flag.
        const auto option = static_cast<pb::MixMashUpPublishOption::Enum>(Int32(words[1]));
        std::cout << "mixname " << Json(std::string(PublishOptionExtension::ToName(option))) << '\n';
    } else if (command == "deco") {
        need(2, "N");
        // The history type has to be cast to int to print as a number, while the item category is
        // streamed as it is.
        const auto type = static_cast<DecoType>(Int32(words[1]));
        std::cout << "deco " << static_cast<int>(DecoTypeExtension::ToDecoHistoryType(type)) << ' '
                  << DecoTypeExtension::ToItemCategory(type) << '\n';
    } else {
        throw BadLine{"unknown command '" + command + "' (see --help)"};
    }
}

// The background music of the probe comes only from room items' clips.
class NoClips final : public Tamsine::Audio::IAudioClipRepository<Tamsine::Audio::AudioGroup> {
public:
    // Both loaders answer at once with a null pointer in a completed observable. A caller that
    // waits for the result therefore goes on without a clip, where an observable that never
    // emitted would leave it waiting.
    Engine::Rx::Observable<std::shared_ptr<Tamsine::BgmAsset>> LoadBgmAsync(const std::string&,
                                                                                  const std::string&) override {
        return Engine::Rx::Return(std::shared_ptr<Tamsine::BgmAsset>());
    }
    Engine::Rx::Observable<std::shared_ptr<Engine::AudioClip>> LoadAsync(Tamsine::Audio::AudioGroup, const std::string&,
                                                                         const std::string&) override {
        return Engine::Rx::Return(std::shared_ptr<Engine::AudioClip>());
    }
};

// Paths as given on the command line. main refuses an empty value, so an empty string here means
// that the option was not given. seed is required for the model scene; the other two have defaults
// that the ModelProbe constructor chooses.
struct ModelOptions {
    std::string seed;
    std::string db;
    std::string content;
};

// The outfit model of the seeded server's first account, with the avatars the script adds.
class ModelProbe {
public:
    // The order of steps matters: the data directory is set before the server and the stores
    // exist, the server runs before the seed is applied, the content is open before the creators
    // are given their managers, and the sign-in precedes the local database, which is opened for
    // the same account.
    explicit ModelProbe(const ModelOptions& options) {
        // scratch is passed along so that whatever path setting is put into it lasts as long as
        // the probe and not just for this call.
        Tools::UseDataDirectory(options.db, scratch);
        Engine::SystemInfo::SetAppVersion("1.0.0");
        server = std::make_unique<LocalServer::Server>();
        server->Start();
        // The returned ids keep one rule that a seed file's writer relies on: the first account is
        // the one signed in. Further accounts exist on the server, for example as authors of
        // posts, but the probe does not act as them.
        const std::vector<std::string> uids = LocalServer::ApplySeedFile(*server, options.seed);
        // Thrown as an engine failure and not as BadLine, because the fault lies in the set-up and
        // not in a script line. The same split is used for content that does not load.
        if (uids.empty()) throw Engine::InvalidOperationException("the seed file has no account");
        const std::string content = options.content.empty() ? PLUMETTA_BUILD_CONTENT : options.content;
        // Take receives the option name and value in the form the command line would give them.
        // Open has to follow before base() is used for the session on the next line.
        source.Take("--content", content);
        source.Open();
        session = std::make_unique<Tools::ContentSession>(clock, source.base());
        if (!session->LoadManifest()) throw Engine::InvalidOperationException("the content at " + content + " did not load");
        // The three creators keep static pointers to the session's assets and the catalogue. They
        // outlast this object unless cleared, so the destructor resets each of them before it
        // drops the session.
        Tamsine::AvatarCreator::SetManager(&session->asset(), nullptr, source.items());
        Tamsine::RoomCreator::SetManager(&session->asset(), source.items());
        Tamsine::Post::PostAtelierCreator::SetManager(source.items(), &session->asset().PostFilter());
        Engine::CameraRenderer::Install(false);
        thumbFactory = std::make_unique<Tamsine::ThumbTextureFactory>("coordprobe", true, 1);
        // Kept as a raw pointer beside the player, since ReportBgm looks for the audio sources on
        // this object and the destructor has to destroy it separately.
        audioRoot = Engine::GameObject::Create("AudioPlayer");
        audioPlayer = std::make_unique<Tamsine::Audio::AudioPlayer>(
            audioRoot, Engine::AudioMixer::Load("AudioMixer"), std::make_shared<NoClips>(), 1, 1, 1);
        // After the catalogue's rows are released on the clock: the owned items take their rows
        // from it.
        SignIn(uids.front());
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>(uids.front());
    }
    // Tears down from the users to what they use. The model goes first because it was given
    // pointers to the player, the thumbnail factory, the profile and the database. Scene objects
    // follow, then the static creators are cleared, and last come the session, the database and
    // the server.
    ~ModelProbe() {
        model.reset();
        if (thumbFactory) thumbFactory->Dispose();
        thumbFactory.reset();
        Tamsine::Post::PostAtelierCreator::SetManager(nullptr, nullptr);
        // The player goes before the scene object it was built on, which the loop below destroys.
        audioPlayer.reset();
        for (Engine::GameObject* root : {roomRoot, audioRoot})
            if (root) Engine::Object::DestroyImmediate(root);
        Tamsine::RoomCreator::ResetForTest();
        if (Engine::GameObject* root = avatarRoot.Get()) Engine::Object::DestroyImmediate(root);
        // A script may already have destroyed some of these through deco remove. The reference
        // then gives null and the entry is skipped, so the list never needs to be pruned when a
        // decoration goes.
        for (auto& object : decoObjects)
            if (Engine::GameObject* live = object.Get()) Engine::Object::DestroyImmediate(live);
        for (auto& [id, avatar] : bodies)
            if (Tamsine::Avatar* body = avatar.Get()) Engine::Object::DestroyImmediate(body->gameObject());
        // Comes after the last avatar body is destroyed and before the session whose assets this
        // creator points to.
        Tamsine::AvatarCreator::ResetForTest();
        session.reset();
        db.reset();
        if (server) server->Shutdown();
    }

    // Picks the handler by the first word, and for a few commands by the word count too: save
    // mover and plain save are separate tests, so save with other arguments matches neither and
    // ends at the unknown command error. Handlers that print nothing succeed silently.
    void Run(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        if (command == "open") return Open(words);
        if (command == "dispose") {
            // The model is disposed but the pointer stays set. Later commands still reach the
            // disposed model, and a following open disposes it once more before replacing it.
            Need().Dispose();
            std::cout << "disposed\n";
            return;
        }
        if (command == "register") return Register(words);
        if (command == "mix") return MixQuery(words);
        if (command == "setup" && words.size() == 1) return Setup();
        if (command == "save" && words.size() == 2 && words[1] == "mover") return Need().SaveMoverTempDraftData();
        if (command == "wear" || command == "off" || command == "can" || command == "swapcopy") return Dress(words);
        if (command == "undo" || command == "redo" || command == "history") return History(words);
        if (command == "worn") return PrintWorn(words);
        if (command == "count" || command == "scroll" || command == "newest") return Lists(words);
        if (command == "page") return AddPage(words);
        if (command == "pages") return Pages(words);
        if (command == "deco") return Deco(words);
        if (command == "draft") return DraftPrint(words);
        if (command == "save" && words.size() == 1) return Need().SavePostTempDraftData();
        if (command == "reopen" && words.size() == 1) return Reopen();
        if (command == "room") return RoomCommand(words);
        if (command == "face") return Face(words);
        if (command == "render") return Render(words);
        if (command == "filter" && words.size() == 2 && words[1] == "print") {
            auto& filter = Need().FilterModel();
            bool selected = false;
            // Take(1) asks for the current value and then ends the subscription. The handler
            // writes to a local, so this counts on the value arriving during Subscribe; if none
            // does, 0 is printed.
            filter.IsFilterSelected().Take(1).Subscribe([&](bool on) { selected = on; });
            std::cout << "filter " << Json(filter.SelectedFilterId().Value())
                      << " blur=" << static_cast<int>(filter.SelectedBlurType().Value()) << " selected=" << Bool(selected)
                      << '\n';
            return;
        }
        throw BadLine{"unknown command '" + command + "' (see --help)"};
    }

private:
    // Fills the three account stores that each new model is built over: the avatar list, the
    // profile and the inventory. It runs once, so a script that opens several models does so on
    // the same signed-in state.
    void SignIn(const std::string& uid) {
        const pb::SignInResponse response = Tools::SignInSeededAccount(server->grpcTarget(), uid, "coordprobe");
        // Needed again later, when SourceParam fetches a seeded post in the name of this account.
        accessToken = response.access_token().token();
        avatars = Tamsine::ClientUser::ClientUserAvatarModel(response.profile().avatars(), {});
        profile.UpdateProfile(response.profile());
        // The owned items as the server keeps them: the filter options come from them.
        pb::OwnedItemResponse owned;
        // Read straight from the server object in this process and not through a call, then
        // wrapped in the response message because that is the form the inventory takes.
        for (const pb::OwnedItem& item : server->accounts().OwnedItems(uid)) *owned.add_items() = item;
        inventory.UpdateOwnItems(owned);
    }

    // Gate for commands that need a model. Without one it reports a malformed line, so a script
    // that forgets open ends with exit code 2 and not with a null dereference.
    Tamsine::Coord::Model& Need() {
        if (!model) throw BadLine{"no model yet: open one first"};
        return *model;
    }

    void Open(const std::vector<std::string>& words) {
        // Stored before the branch to OpenSource, which does not store it itself. That is how
        // reopen can repeat mix and mashup as well as the plain modes.
        lastOpen = words;
        if (words.size() == 3 && (words[1] == "mix" || words[1] == "mashup")) return OpenSource(words);
        if (words.size() < 2 || words.size() > 3) throw BadLine{"open takes solo|multi|trial|second [AVATARID] or rental SHOPID"};
        const std::string& mode = words[1];
        std::string shop;
        std::int64_t avatarId = 0;
        std::shared_ptr<const Tamsine::InitialTrial::ShopDetailDisplayModel> trial;
        std::shared_ptr<const Tamsine::Coord::CoordSecondAvatarTutorialModel> second;
        if (mode == "rental") {
            if (words.size() != 3) throw BadLine{"open rental takes SHOPID"};
            shop = words[2];
        } else {
            // The model has no mode argument. It is told the mode by what is filled in: a shop id
            // for rental, a trial object for trial, a tutorial object for second. Solo and multi
            // leave these empty and differ only in the menu type given to SetDefaultMenu.
            if (mode == "trial") trial = std::make_shared<Tamsine::InitialTrial::ShopDetailDisplayModel>();
            else if (mode == "second")
                second = std::make_shared<Tamsine::Coord::CoordSecondAvatarTutorialModel>(
                    Tamsine::ThumbnailCreator::CreateRoomParameter(), 0);
            else if (mode != "solo" && mode != "multi") throw BadLine{"no such mode: " + mode};
            // Left out, the id stays 0, so writing 0 and writing nothing open the same way.
            // Negative ids are refused here, unlike in the register commands.
            if (words.size() == 3)
                avatarId = Integer(words[2], 0, std::numeric_limits<std::int64_t>::max());
        }
        // The checks on the words are done by now, so a malformed line throws before the current
        // model is touched. The old model is disposed before the new one is built, because both
        // work on the same database and audio player.
        if (model) model->Dispose();
        model.reset();
        // The room hangs under this object and belongs to the model just dropped. Clearing the
        // pointer makes NeedRoom create a new root when the next room command comes.
        if (roomRoot) Engine::Object::DestroyImmediate(roomRoot);
        roomRoot = nullptr;
        // The model receives raw pointers and references to members of this probe. They must
        // outlive it, which is why the destructor resets the model before anything else.
        model = std::make_unique<Tamsine::Coord::Model>(
            audioPlayer.get(), source.items(), nullptr, nullptr, &profile, nullptr, nullptr, avatars, inventory, nullptr, nullptr,
            nullptr, *db, thumbFactory.get(), shop, std::vector<Tamsine::Coord::Model::RentalShopItem>{}, Engine::DateTime(), trial,
            second);
        model->SetDefaultMenu(mode == "multi" ? Tamsine::UI::NewPostType::Multi : Tamsine::UI::NewPostType::Avatar,
                              Tamsine::Coord::EditMode::AvatarOrRoom, avatarId);
        order.clear();
        // Cleared before the new subscription, not after it: a source that publishes during
        // Subscribe would otherwise have its first value wiped, and history would wrongly print -
        // -.
        status.reset();
        // Ends the link to the previous model, so a late value from there cannot overwrite the
        // status of the new one.
        statusSubscription.Dispose();
        statusSubscription = model->UndoObservable().Subscribe([this](std::pair<bool, bool> value) { status = value; });
        std::cout << "model mode=" << mode << " drafts=" << Bool(model->HasDraftAccessor())
                  << " newmarks=" << model->NewGetItemIds().size() << " default=" << model->DefaultAvatarId() << '\n';
    }

    // Creates one avatar body and drives the session until the load is done. A load that never
    // completes and one that completes without a body are different failures, and each gets its
    // own message.
    Tamsine::Avatar* Body() {
        auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, true, false);
        if (!session->RunUntil([&] { return create.IsCompleted(); }))
            throw Engine::InvalidOperationException("the avatar body did not load");
        // Read only after RunUntil has reported completion; the same order is kept at the other
        // asynchronous calls in this class.
        Tamsine::Avatar* body = create.Result();
        if (!body) throw Engine::InvalidOperationException("the content has no avatar body");
        return body;
    }

    void Register(const std::vector<std::string>& words) {
        // This local is the model's register of avatars and hides the member of the same name,
        // which is the account's avatar list.
        auto& avatars = Need().Avatar();
        const std::string sub = words.size() > 1 ? words[1] : "";
        // Covers the whole 64-bit range, so negative ids are accepted as well.
        const auto id = [&](std::size_t at) {
            return Integer(words[at], std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
        };
        if (sub == "add" && words.size() == 5) {
            if (words[3] != "mine" && words[3] != "other") throw BadLine{"register add takes ID mine|other 0|1"};
            // The words are checked in full before Body is called, so a bad flag does not leave a
            // loaded body behind.
            const std::int64_t avatarId = id(2);
            const bool mine = words[3] == "mine";
            const bool show = Flag(words[4]);
            Tamsine::Avatar* body = Body();
            // The reference kept here is what the destructor uses to destroy bodies that the
            // script registered.
            bodies[avatarId] = body;
            // Default name, such as avatar 7. For an avatar of mine it is replaced by the
            // account's name for that id when there is one; for another person's avatar the lookup
            // is not tried.
            std::string name = "avatar " + std::to_string(avatarId);
            if (mine)
                if (const auto own = model->GetAvatarName(avatarId)) name = *own;
            avatars.AddAvatar(avatarId, body, mine, name, show);
            // An id enters the list once, at its first add: after adding 7, 9 and 7 again the list
            // is 7, 9. Printing follows this list, so swaps in the register change the printed
            // index= values and not the order of the lines.
            if (std::find(order.begin(), order.end(), avatarId) == order.end()) order.push_back(avatarId);
        } else if (sub == "show" && words.size() == 4) {
            avatars.ShowAvatar(id(2), Flag(words[3]));
        } else if (sub == "swap" && words.size() == 4) {
            avatars.SwapAvatarOrder(Int32(words[2]), Int32(words[3]));
        } else if (sub == "front" && words.size() == 3) {
            avatars.MoveAvatarToFront(id(2));
        } else if (sub == "change" && words.size() == 4) {
            avatars.ChangeAvatar(id(2), Flag(words[3]));
        } else if (sub == "refresh" && words.size() == 2) {
            avatars.RefreshIndex();
        } else if (sub == "next" && words.size() == 2) {
            std::cout << "changed " << Bool(avatars.ChangeCurrentAvatar()) << '\n';
        } else if (sub == "print" && words.size() == 2) {
            for (const std::string& line : Tools::RegisterLines::Lines(avatars, order)) std::cout << line << '\n';
        } else {
            throw BadLine{"register takes add, show, swap, front, change, refresh, next or print (see --help)"};
        }
    }

    // wear, off, can and swapcopy on the current avatar of mine.
    void Dress(const std::vector<std::string>& words) {
        // The local reference hides the member pointer model, and Need has already checked it. The
        // same pattern recurs in the handlers below.
        auto& model = Need();
        const std::string& command = words[0];
        // at is the place where the optional word would stand. With at = 2, two words mean no
        // flag, a third word must be exactly rental, and longer lines are refused, so the helper
        // also checks the total count.
        const auto rentalFlag = [&](std::size_t at) {
            if (words.size() == at) return false;
            if (words.size() == at + 1 && words[at] == "rental") return true;
            throw BadLine{command + " takes ID [rental]"};
        };
        if (command == "wear") {
            if (words.size() < 2) throw BadLine{"wear takes ID [rental]"};
            const bool rental = rentalFlag(2);
            auto task = model.AttachItem(words[1], rental, false);
            if (!session->RunUntil([&] { return task.IsCompleted(); }))
                throw Engine::InvalidOperationException("the item did not load");
            // A refusal to put the item on is a result and prints 0. Only a load that does not
            // finish counts as a failure.
            std::cout << "wear " << words[1] << ' ' << Bool(task.Result()) << '\n';
        } else if (command == "can") {
            if (words.size() < 2) throw BadLine{"can takes ID [rental]"};
            bool current = false;
            std::cout << "can " << words[1] << ' ' << Bool(model.CanEquip(words[1], rentalFlag(2), current)) << '\n';
        } else if (command == "off") {
            if (words.size() != 2) throw BadLine{"off takes ID"};
            model.DetachItem(words[1], false);
        } else {
            // swapcopy is what remains for this branch, since Run sends just four commands here
            // and the other three are handled above. A fifth command routed to Dress would land
            // here unless it gets its own test.
            if (words.size() != 3) throw BadLine{"swapcopy takes ID 0|1"};
            model.ChangeStatusSameItem(words[1], Flag(words[2]));
        }
    }

    // undo, redo and the last published history status.
    void History(const std::vector<std::string>& words) {
        auto& model = Need();
        if (words.size() != 1) throw BadLine{words[0] + " takes no arguments"};
        if (words[0] == "history") {
            // Prints the pair remembered by the subscription and does not ask the model, so it
            // shows what a button bound to the same stream would show. Before the first published
            // value there is no pair and the line ends in - -.
            std::cout << "history " << (status ? Bool(status->first) + " " + Bool(status->second) : "- -") << '\n';
            return;
        }
        // The argument is the direction: true undoes, and the other command left at this point,
        // redo, passes false.
        auto task = model.ApplyHistory(words[0] == "undo");
        if (!session->RunUntil([&] { return task.IsCompleted(); }))
            throw Engine::InvalidOperationException("the history step did not finish");
        const auto entries = task.Result();
        std::string ids;
        if (entries)
            for (const auto& entry : *entries) ids += (ids.empty() ? "" : ",") + entry.itemId;
        // Three outcomes are kept apart: none when there was no step to take, - when a step was
        // taken that brought no item back, and otherwise the ids joined by commas.
        std::cout << words[0] << ' ' << (!entries ? "none" : ids.empty() ? "-" : ids) << '\n';
    }

    // One line per category the current avatar of mine wears, by category number.
    void PrintWorn(const std::vector<std::string>& words) {
        auto& model = Need();
        if (words.size() != 1) throw BadLine{"worn takes no arguments"};
        // An ordered map, so the lines come out by ascending category number whatever order the
        // items were put on in.
        std::map<int, std::vector<std::string>> byCategory;
        // This list gives plain items, and ids from categories that have an accessory list are
        // left out here. The next block adds those from the avatar's own lists, which carry the
        // order the output promises.
        for (const auto& [id, category] : model.Avatar().GetCurrentMyAvatarEquippedItemList())
            if (!model.GetCurrentAvatarAccessoryItems(category)) byCategory[category].push_back(id);
        // The list is assigned as a whole and not appended, so an accessory category shows exactly
        // the stored ids in stored order. Empty lists are skipped, which avoids a worn line with
        // no ids.
        if (const auto& current = model.Avatar().CurrentMyAvatarData())
            for (const auto& [category, ids] : current->AccessoryList)
                if (!ids.empty()) byCategory[category] = ids;
        for (const auto& [category, ids] : byCategory) {
            std::string joined;
            for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
            std::cout << "worn " << category << ' ' << joined << '\n';
        }
    }

    // count, scroll and newest over the model's lists.
    void Lists(const std::vector<std::string>& words) {
        // Shared by three commands that read the model's lists. They act at once and never wait on
        // the session; the one that changes anything is scroll with a value.
        auto& model = Need();
        const std::string& command = words[0];
        const auto category = [&](std::size_t at) { return static_cast<pb::ItemCategory>(Int32(words[at])); };
        if (command == "count") {
            if (words.size() != 2) throw BadLine{"count takes ID"};
            const std::string& id = words[1];
            std::cout << "count " << id << " owned=" << model.GetInventoryItemCount(id)
                      << " worn=" << model.GetAvatarEquippedCount(id) << " inuse=" << Bool(model.IsAvatarInUse(id))
                      << " enough=" << Bool(model.HasEnoughItems(id, 1)) << '\n';
        } else if (command == "scroll") {
            // The setter form prints nothing and returns here, so the count check below has just
            // the reading form left to judge.
            if (words.size() == 3) return model.SetScrollPos(category(1), Float(words[2]));
            if (words.size() != 2) throw BadLine{"scroll takes CATEGORY [V]"};
            std::cout << "scroll " << words[1] << ' ' << Fixed(model.GetScrollPos(category(1))) << '\n';
        } else {
            if (words.size() != 2) throw BadLine{"newest takes CATEGORY"};
            const auto newest = model.GetNewestItemIdByCategory(category(1));
            // No item in the category is a normal answer, printed as the word none in place of an
            // id.
            std::cout << "newest " << newest.value_or("none") << '\n';
        }
    }

    void AddPage(const std::vector<std::string>& words) {
        if (words.size() != 4 || words[1] != "add") throw BadLine{"page takes add TAG DRAFTID"};
        // Called for its check alone: the page goes to the database, but a script still has to
        // open a model first.
        Need();
        auto& drafts = db->PostTempDraftAccessor();
        Tamsine::SaveData::PostTempDraftData page;
        // The count is the next free index as long as the stored pages are numbered from 0 without
        // gaps: with pages 0 and 1 stored, the new one gets 2.
        page.PostIndex = drafts.Count();
        page.DraftId = Int32(words[3]);
        // The caption part of a draft is optional and absent in a new record, so it has to be
        // created before its body can be set.
        page.CaptionDraftData.emplace();
        page.CaptionDraftData->Body = words[2];
        // Written straight to the store and not through the multi-picture model that the pages
        // command drives.
        drafts.Save(page);
    }

    void Pages(const std::vector<std::string>& words) {
        auto& pages = Need().MultiCoordModel();
        const std::string sub = words.size() > 1 ? words[1] : "";
        const auto index = [&](std::size_t at) { return Int32(words[at]); };
        // An index the model refuses is a result to be tested, so it prints an error line and the
        // script goes on. BadLine is not caught here, so a word that is not a number still ends
        // the run. A known word with the wrong count matches nothing and reaches the throw at the
        // end.
        try {
            if (sub == "init" && words.size() == 2) return pages.Init();
            if (sub == "remove" && words.size() == 3) return pages.Remove(index(2));
            if (sub == "duplicate" && words.size() == 3) return pages.Duplicate(index(2));
            if (sub == "move" && words.size() == 4) return pages.Move(index(2), index(3));
        } catch (const Engine::ArgumentOutOfRangeException& error) {
            std::cout << "error ArgumentOutOfRangeException " << error.ParamName() << '\n';
            return;
        }
        if (sub == "print" && words.size() == 2) {
            auto& drafts = db->PostTempDraftAccessor();
            // Has to stay a named local, because the sorted list holds pointers into it.
            const auto all = drafts.GetAll();
            std::vector<const Tamsine::SaveData::PostTempDraftData*> sorted;
            for (const auto& page : all) sorted.push_back(&page);
            // Stable, so pages that share an index keep the order in which the store returned them
            // and the output does not change from run to run.
            std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->PostIndex < b->PostIndex; });
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                const auto& caption = sorted[i]->CaptionDraftData;
                // The first number is the place after sorting and index= is the stored value.
                // Stored indexes 0 and 2 print as page 0 index=0 and page 1 index=2, which makes a
                // gap visible.
                std::cout << "page " << i << " index=" << sorted[i]->PostIndex << " draft=" << sorted[i]->DraftId
                          << " tag=" << (caption && caption->Body ? *caption->Body : "") << '\n';
            }
            return;
        }
        throw BadLine{"pages takes init, remove I, duplicate I, move FROM TO or print (see --help)"};
    }

    // The words from `at` on, joined by single blanks.
    static std::string Rest(const std::vector<std::string>& words, std::size_t at) {
        std::string text;
        for (std::size_t i = at; i < words.size(); ++i) text += (i > at ? " " : "") + words[i];
        return text;
    }

    // Gives the words that deco add takes for each kind, so printed lines and script lines agree.
    // Any other value of the enum prints as none.
    static const char* KindName(Tamsine::Coord::DecoType type) {
        switch (type) {
            case Tamsine::Coord::DecoType::Giphy: return "gif";
            case Tamsine::Coord::DecoType::Text: return "text";
            case Tamsine::Coord::DecoType::HashTag: return "hashtag";
            case Tamsine::Coord::DecoType::Balloon: return "balloon";
            default: return "none";
        }
    }

    // A decoration with a plain scene object at its place, as the finish screen's view would be.
    void AddDeco(const std::vector<std::string>& words) {
        using Tamsine::Coord::DecoType;
        const std::string kind = words.size() > 2 ? words[2] : "";
        Tamsine::Coord::DecoItem item;
        // Index of the first word after the kind. The kinds with a leading argument step over it
        // with at++, so the four numbers can be read in one place below. For deco add text 2 10 20
        // 1 0 Hi there it becomes 4: x is 10, y 20, scale 1, rotation 0, and the text starts at
        // word 8.
        std::size_t at = 3;
        if (kind == "gif" && words.size() == 8) {
            item.DecoType = DecoType::Giphy;
            item.Value = words[at++];
        } else if (kind == "text" && words.size() >= 9) {
            item.DecoType = DecoType::Text;
            // The bounds 0 to 3 are checked before the cast, so a style outside them is a
            // malformed line.
            item.TextStampType = static_cast<Tamsine::TextStampType>(Integer(words[at++], 0, 3));
        } else if (kind == "hashtag" && words.size() >= 8) {
            item.DecoType = DecoType::HashTag;
        } else if (kind == "balloon" && words.size() >= 9) {
            item.DecoType = DecoType::Balloon;
            item.BalloonKey = words[at++];
        } else {
            throw BadLine{"deco add takes gif URL X Y SCALE ROT, text STYLE X Y SCALE ROT TEXT, hashtag X Y SCALE ROT "
                          "TEXT or balloon KEY X Y SCALE ROT TEXT"};
        }
        const float x = Float(words[at]), y = Float(words[at + 1]), scale = Float(words[at + 2]),
                    rotate = Float(words[at + 3]);
        // A gif already holds its URL in Value, and its line has no text part. For the other kinds
        // the words after the four numbers are the text, and the minimum counts above guarantee at
        // least one.
        if (item.DecoType != DecoType::Giphy) item.Value = Rest(words, at + 4);
        item.Position = Engine::Vector3(x, y, 0);
        item.Scale = scale;
        item.Rotate = rotate;
        Engine::GameObject* object = Engine::GameObject::Create("deco");
        object->transform()->SetLocalPosition(item.Position);
        // Scales the picture plane alone; depth stays at 1.
        object->transform()->SetLocalScale(Engine::Vector3(scale, scale, 1));
        object->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, rotate));
        // The id on the scene object is the link back to the list entry, and Tap is given just
        // this component. It must be set while item still holds its id, before the move below.
        object->AddComponent<Tamsine::Dragger>()->SetId(item.Id);
        // Remembered for the destructor, since the objects have no parent that would take them
        // down.
        decoObjects.emplace_back(object);
        item.SceneObject = object;
        Need().DecoModel().Add({std::move(item)});
    }

    const Tamsine::Coord::DecoItem& DecoAt(const std::string& word) {
        // The returned reference points into the model's list, so it holds only until that list
        // changes. The number is checked against the list size, and a place past the end is a
        // malformed line.
        const auto& items = Need().DecoModel().DecoItems();
        const auto index = Integer(word, 0, std::numeric_limits<std::int32_t>::max());
        if (static_cast<std::size_t>(index) >= items.size()) throw BadLine{"no decoration " + word};
        return items[static_cast<std::size_t>(index)];
    }

    void Deco(const std::vector<std::string>& words) {
        const std::string sub = words.size() > 1 ? words[1] : "";
        // Called before any subcommand, so AddDeco does not create a scene object only to find
        // that there is no model.
        auto& decos = Need().DecoModel();
        if (sub == "add") return AddDeco(words);
        if (sub == "tap" && words.size() == 3) {
            Engine::GameObject* object = DecoAt(words[2]).SceneObject.Get();
            const auto* dragger = object ? object->GetComponent<Tamsine::Dragger>() : nullptr;
            // Covers both a destroyed object and one without the component. A tap is delivered
            // through that component, so there is nothing to pass on without it.
            if (!dragger) throw BadLine{"decoration " + words[2] + " has no scene object"};
            return decos.Tap(*dragger);
        }
        if (sub == "remove" && words.size() == 3) {
            // Copied as a string on purpose: DecoAt returns a reference into the list, and Remove
            // takes that entry out.
            const std::string id = DecoAt(words[2]).Id;
            // Remove hands the entry back, and destroying its scene object is left to this method.
            // The matching entry in decoObjects stays and simply gives null at teardown.
            if (const auto removed = decos.Remove(id))
                if (Engine::GameObject* object = removed->SceneObject.Get()) Engine::Object::DestroyImmediate(object);
            return;
        }
        if (sub == "print" && words.size() == 2) {
            const auto& items = decos.DecoItems();
            for (std::size_t i = 0; i < items.size(); ++i)
                std::cout << "deco " << i << ' ' << KindName(items[i].DecoType) << ' ' << items[i].Id
                          << " x=" << Fixed(items[i].Position.x) << " y=" << Fixed(items[i].Position.y)
                          << " scale=" << Fixed(items[i].Scale) << " rot=" << Fixed(items[i].Rotate)
                          << " text=" << Json(items[i].Value.value_or("")) << '\n';
            return;
        }
        if (sub == "wire" && words.size() == 2) {
            for (const auto& item : decos.GetDecoAll())
                std::cout << "wire " << ToBase64(item) << '\n';
            return;
        }
        throw BadLine{"deco takes add, tap N, remove N, print or wire (see --help)"};
    }

    // What the store holds for the page (the shop's document in rental mode).
    void DraftPrint(const std::vector<std::string>& words) {
        if (words.size() > 3 || words.size() < 2 || words[1] != "print") throw BadLine{"draft takes print [PAGE]"};
        auto& model = Need();
        // Without a page number the model's current page is shown. In rental mode the number has
        // no effect, since the document is found by the shop id.
        const std::int32_t page = words.size() == 3 ? Int32(words[2]) : model.CurrentPostIndex();
        // Stays empty when the store has no document, which prints draft none. A document without
        // avatars is a different case: it has an empty list and prints just the draft decos line.
        std::optional<std::vector<Tamsine::SaveData::CoordItemDraftData>> entries;
        std::size_t decos = 0;
        // A model opened for a shop has a shop id, and that decides which of the two stores is
        // read. The answer comes from the database and not from the model's memory, so unsaved
        // changes do not show.
        if (!model.RentalShopId().empty()) {
            if (auto shop = db->RentalPostTempDraftAccessor().GetOrDefault(model.RentalShopId())) {
                // Moving the list out leaves the other members of the document as they were, so
                // the decorations can still be counted on the next line.
                entries = std::move(shop->CoordItemDraftDataList);
                decos = shop->DecoDraftDataList.size();
            }
        } else if (auto draft = db->PostTempDraftAccessor().GetOrDefault(page)) {
            entries = std::move(draft->CoordItemDraftDataList);
            decos = draft->DecoDraftDataList.size();
        }
        if (!entries) {
            std::cout << "draft none\n";
            return;
        }
        for (const auto& entry : *entries) {
            std::string ids;
            for (const auto& id : entry.AvatarItemIdList) ids += (ids.empty() ? "" : ",") + id;
            std::cout << "draft avatar " << entry.AvatarId << " items=" << (ids.empty() ? "-" : ids) << '\n';
        }
        std::cout << "draft decos " << decos << '\n';
    }

    // The room is built from the start room items the first time a room command runs.
    Tamsine::Room& NeedRoom() {
        auto& model = Need();
        // Once built, the same room serves later commands of this model, with the changes made to
        // it so far.
        if (model.Room()) return *model.Room();
        if (!roomRoot) roomRoot = Engine::GameObject::Create("Room");
        auto create = model.CreateRoomAsync(roomRoot->transform());
        // The result is looked at only if the wait succeeded, since the second test is skipped
        // when the first one fails. A finished build without a room counts as a failure too.
        if (!session->RunUntil([&] { return create.IsCompleted(); }) || !create.Result())
            throw Engine::InvalidOperationException("the room did not build");
        return *create.Result();
    }

    void RoomCommand(const std::vector<std::string>& words) {
        auto& model = Need();
        const std::string sub = words.size() > 1 ? words[1] : "";
        if (sub == "attach" && words.size() == 3) {
            NeedRoom();
            // Reported here so that a clip started by building the room gets its own line before
            // the item is changed. A clip that comes from the new item is then caught by the call
            // at the end of the method.
            ReportBgm();
            auto task = model.AttachRoomItem(words[2], false, false);
            if (!session->RunUntil([&] { return task.IsCompleted(); }))
                throw Engine::InvalidOperationException("the room item did not load");
        } else if (sub == "detach" && words.size() == 3) {
            NeedRoom();
            ReportBgm();
            model.DetachRoomItem(std::string_view(words[2]));
        } else if (sub == "print" && words.size() == 2) {
            NeedRoom();
            ReportBgm();
            std::string line = "room";
            std::string ids;
            for (const auto& item : model.GetRoomItems()) ids += (ids.empty() ? "" : ",") + item.id();
            // The blank is added with the ids, so a room without items prints the bare word room.
            if (!ids.empty()) line += " " + ids;
            std::cout << line << '\n';
            return;
        } else {
            throw BadLine{"room takes attach ID, detach ID or print"};
        }
        ReportBgm();
    }

    // A background clip that started since the last look (a source that was silent, or plays
    // another clip): its loop flag and the seconds its volume takes to rise to full, measured on
    // the clock.
    void ReportBgm() {
        // Snapshot of what plays now; it replaces playingBgm at the end. A source that has stopped
        // is missing from it, so the same clip is reported again if it starts anew later.
        std::map<const Engine::AudioSource*, std::shared_ptr<Engine::AudioClip>> now;
        const auto bgm = audioPlayer->GetMixerGroup("Master/Bgm");
        for (auto* source : audioRoot->GetComponents<Engine::AudioSource>()) {
            // Three conditions make a source count as background music: it is playing, it has a
            // clip, and it feeds the Bgm mixer group. Sound effects on the same object fail the
            // last one.
            if (!source->isPlaying() || !source->clip() || source->outputAudioMixerGroup() != bgm) continue;
            now[source] = source->clip();
            const auto before = playingBgm.find(source);
            // Same source and same clip as at the last look means nothing started. The comparison
            // is by pointer, which is reliable because the map holds shared pointers and so keeps
            // the earlier clips alive.
            if (before != playingBgm.end() && before->second == source->clip()) continue;
            double elapsed = 0;
            // Measuring moves the shared test clock, so whatever else runs on that clock advances
            // too. The volume is taken as full from 0.999, so a rounding remainder does not keep
            // the loop going. The cap of 10 seconds ends the wait for a clip that never gets
            // there. A one-second fade takes about 20 steps and prints 1.0.
            while (source->volume() < 0.999f && elapsed < 10) {
                clock.AdvanceSeconds(0.05);
                elapsed += 0.05;
            }
            char fade[32];
            std::snprintf(fade, sizeof fade, "%.1f", elapsed);
            std::cout << "bgm " << source->clip()->name() << " loop=" << Bool(source->loop()) << " fade=" << fade << '\n';
        }
        playingBgm = std::move(now);
    }

    // The options of the current avatar of mine as the adjustment panel sets them: the value
    // applied as a whole step, then stored.
    void Face(const std::vector<std::string>& words) {
        auto& model = Need();
        // The face commands act on the body itself as well as on the model, so they need a current
        // avatar of mine. Both the print and the change form are refused without one.
        Tamsine::Avatar* body = model.Avatar().CurrentMyAvatar();
        if (!body) throw BadLine{"no current avatar of mine: register one first"};
        if (words.size() == 2 && words[1] == "print") {
            using Part = Tamsine::AvatarDef::CustomFacePartsType;
            // For the eyes the three numbers print as size, height and distance. The other parts
            // are printed by their second number only, the height.
            const auto eye = body->GetFacePartsOffset(Part::EYE);
            std::cout << "face " << eye[0] << ' ' << eye[1] << ' ' << eye[2] << ' '
                      << body->GetFacePartsOffset(Part::EYEBROW)[1] << ' ' << body->GetFacePartsOffset(Part::NOSE)[1]
                      << ' ' << body->GetFacePartsOffset(Part::LIP)[1] << ' ' << Bool(body->IsEyebrowOnHair()) << ' '
                      << body->HairBrightness() << ' ' << body->HeadScale() << ' ' << body->ColorTint() << '\n';
            return;
        }
        if (words.size() != 3) throw BadLine{"face takes CATEGORY VALUE or print"};
        const std::int32_t category = Int32(words[1]);
        const float value = Float(words[2]);
        // Two forms of the same input are used below: whole-number options take the step, while
        // heights and the head's turn are applied with the unrounded value.
        const std::int32_t step = Tamsine::Coord::X100Rule::TruncateStep(value);
        // For the offset categories: the body gets the exact value, the store gets the step. The
        // category passed in is the part's own, so EYE_OFFSET arrives here as EYE.
        const auto part = [&](pb::ItemCategory face) {
            model.Avatar().SetCurrentMyAvatarFacePartsOffset(face, value);
            model.SaveMyAvatarFacePartsOffset(face, step);
        };
        switch (category) {
            case pb::EYE:
            case pb::EYEBROW:
            case pb::NOSE:
            // The four plain parts go through one model call that takes the unrounded value, in
            // contrast to the offset categories, which apply and store in two calls.
            case pb::LIP: model.SetFacePartsOffset(static_cast<pb::ItemCategory>(category), value); break;
            case pb::HAIR_BRIGHTNESS:
                // Most options follow this pair: set it on the body so it shows, then save the
                // same step through the model. Leaving out the second call would lose the change
                // when the model is opened again.
                body->SetCustomHairBrightness(step);
                model.SaveMyAvatarBrightness(step);
                break;
            case pb::EYE_SIZE:
                body->SetCustomEyeScale(step);
                model.SaveMyAvatarEyeScale(step);
                break;
            case pb::EYE_OFFSET: part(pb::EYE); break;
            case pb::EYE_DISTANCE:
                body->SetCustomEyeDistance(step);
                model.SaveMyAvatarEyeDistance(step);
                break;
            case pb::EYEBROW_OFFSET: part(pb::EYEBROW); break;
            // No direct call on the body here, unlike its neighbours. Any step other than 0 means
            // on.
            case pb::EYEBROW_OPTION: model.SaveEyebrowOnHair(step != 0); break;
            case pb::NOSE_OFFSET: part(pb::NOSE); break;
            case pb::LIP_OFFSET: part(pb::LIP); break;
            case pb::FACELINE_ROTATE:
                body->SetHeadRotateZ(value);
                // Takes no value, so the turn must already be on the body when this is called; the
                // two lines cannot be swapped.
                model.SaveHeadRotateTempDraftData();
                break;
            case pb::HEAD_SCALE:
                body->SetCustomHeadScale(step);
                model.SaveMyAvatarHeadScale(step);
                break;
            case pb::EYE_COLOR_TINT:
                body->SetCustomColorTint(step);
                model.SaveMyAvatarEyeColorTint(step);
                break;
            default: throw BadLine{"face takes a category of 21-24 or 200-210: " + words[1]};
        }
    }

    // The seeded post as the scene hands it over: its first picture, its poster and its options.
    Tamsine::Coord::Define::CoordSceneParam SourceParam(const std::string& postId) {
        try {
            Tamsine::Coord::Define::CoordSceneParam param =
                Tools::SeededSourceParam(server->grpcTarget(), accessToken, postId, noBannedGifs);
            // Set after the fetch, so it replaces whatever type the source carried and the editor
            // opens as the single-picture kind.
            param.postType = Tamsine::UI::NewPostType::Avatar;
            return param;
        } catch (const Tools::UnknownSeededPost& error) {
            // A post id that the seeded server does not have is a mistake in the script, so it
            // becomes a malformed line. Other exceptions pass through unchanged.
            throw BadLine{error.what()};
        }
    }

    void OpenSource(const std::vector<std::string>& words) {
        const bool mix = words[1] == "mix";
        // Fetched before the current model is dropped, so an unknown post id throws while the old
        // model is still in place.
        Tamsine::Coord::Define::CoordSceneParam param = SourceParam(words[2]);
        if (model) model->Dispose();
        model.reset();
        model = std::make_unique<Tamsine::Coord::Model>(
            nullptr, source.items(), nullptr, nullptr, &profile, nullptr, nullptr, avatars, inventory, nullptr, nullptr,
            nullptr, *db, thumbFactory.get(), "", std::vector<Tamsine::Coord::Model::RentalShopItem>{}, Engine::DateTime(), nullptr,
            nullptr);
        // The source is taken over after construction, in the place where Open would call
        // SetDefaultMenu. The parameter is moved, so it must not be read after this.
        if (mix) model->LoadMix(std::move(param));
        else model->LoadMashUp(std::move(param));
        order.clear();
        status.reset();
        statusSubscription.Dispose();
        statusSubscription = model->UndoObservable().Subscribe([this](std::pair<bool, bool> value) { status = value; });
        std::cout << "model mode=" << words[1] << " drafts=" << Bool(model->HasDraftAccessor())
                  << " newmarks=" << model->NewGetItemIds().size() << " default=" << model->DefaultAvatarId() << '\n';
    }

    // Shared by mix host and setup so that the seven columns agree: scale, x, y, turn about Y,
    // turn about Z, sorting offset, head turn. The offset is a whole number and prints without
    // decimals.
    static std::string Placement(const Tamsine::Coord::ClientAvatarPosition& p) {
        return Fixed(p.Scale) + ' ' + Fixed(p.X) + ' ' + Fixed(p.Y) + ' ' + Fixed(p.RotateY) + ' ' + Fixed(p.RotateZ) +
               ' ' + std::to_string(p.Offset) + ' ' + Fixed(p.HeadRotateZ);
    }

    // mix host ID and mix room.
    void MixQuery(const std::vector<std::string>& words) {
        auto& model = Need();
        if (words.size() == 3 && words[1] == "host") {
            const std::int64_t id =
                Integer(words[2], std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
            // An avatar without a host placement is a normal answer and prints none after the id.
            const auto position = model.MixHostAvatarPosition(id);
            std::cout << "host " << id << ' ' << (position ? Placement(*position) : "none") << '\n';
            return;
        }
        if (words.size() == 2 && words[1] == "room") {
            // A null list and an empty one print differently: collabroom none when there is no
            // collaborator's room, the bare word collabroom when there is one without items.
            const auto* room = model.GetCollaboratorRoomItems();
            std::string ids;
            if (room)
                for (const auto& item : *room) ids += (ids.empty() ? "" : ",") + item.Id;
            std::cout << "collabroom" << (room ? (ids.empty() ? "" : " " + ids) : " none") << '\n';
            return;
        }
        throw BadLine{"mix takes host ID or room"};
    }

    // The avatars of mine built and placed as the editor opens them.
    void Setup() {
        auto& model = Need();
        // Made on first use and kept for later models, so repeated setups build under the same
        // root. If it has been destroyed meanwhile, the reference gives null and a new one is
        // made.
        if (!avatarRoot.Get()) avatarRoot = Engine::GameObject::Create("avatars");
        auto task = model.CreateMyAvatarAsync(avatarRoot.Get()->transform());
        if (!session->RunUntil([&] { return task.IsCompleted(); }))
            throw Engine::InvalidOperationException("the avatars did not load");
        const bool built = task.Result();
        // Runs after the bodies are built, because it places them. The flag is read first but does
        // not stop anything: on 0 the placing and the lines below still happen.
        model.TrySetInitialMyAvatarPosition();
        std::cout << "setup " << Bool(built) << '\n';
        auto& register_ = model.Avatar();
        for (const auto& data : register_.Avatars()) {
            // Adds the avatars built by the model to the print order, so register print covers
            // them along with those the script added itself.
            if (std::find(order.begin(), order.end(), data->AvatarId) == order.end()) order.push_back(data->AvatarId);
            const Tamsine::Avatar* body = data->Avatar();
            std::string ids;
            if (body)
                for (const auto& item : body->AttachItemList()) ids += (ids.empty() ? "" : ",") + item->ItemId();
            // There can be two current avatars at once, one of mine and one of others, and either
            // counts.
            const bool current = data == register_.CurrentMyAvatarData() || data == register_.CurrentOtherAvatarData();
            std::cout << "avatar " << data->AvatarId << " mine=" << Bool(data->IsMyAvatar) << " show=" << Bool(data->IsShow)
                      << " current=" << Bool(current) << " items=" << ids << '\n';
            // An entry whose body is missing still gets its avatar line, with nothing after
            // items=, but no placement line.
            if (!body) continue;
            // Filled from the body's own getters, so the line shows where the avatar really stands
            // after placing and not what the store says.
            Tamsine::Coord::ClientAvatarPosition placement;
            placement.Scale = body->GetScale();
            placement.X = body->GetPosition().x;
            placement.Y = body->GetPosition().y;
            placement.RotateY = body->GetRotateY();
            placement.RotateZ = body->GetRotateZ();
            placement.Offset = body->SortingOrderOffset();
            placement.HeadRotateZ = body->GetHeadRotateZ();
            std::cout << "placement " << data->AvatarId << ' ' << Placement(placement) << '\n';
        }
    }

    template <class T>
    T Finish(Engine::Task<T>& task, const char* what) {
        // The session drives the work, so the task would not advance while this thread simply
        // waited. what begins the error text, as in the page picture did not finish.
        if (!session->RunUntil([&] { return task.IsCompleted(); }))
            throw Engine::InvalidOperationException(std::string(what) + " did not finish");
        return task.Result();
    }

    // Writes the bytes and answers with the size they decode to.
    static void WritePicture(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        Engine::DecodedImage image;
        std::string error;
        // Decoded before the file is opened, so bytes that are no picture leave an existing file
        // as it was. The decoded image is used for its size only; the file gets the original
        // bytes.
        if (!Engine::ImageCodec::Decode(bytes, image, error))
            throw Engine::InvalidOperationException("the picture does not decode: " + error);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check because buffered bytes may fail only when flushed. The one test
        // below then covers opening, writing and closing, and reports a path that cannot be
        // written as the script's error.
        out.close();
        if (!out) throw BadLine{"cannot write " + file.string()};
        std::cout << "render " << file.string() << ' ' << image.width << ' ' << image.height << '\n';
    }

    // A caller's texture as PNG; it is destroyed afterwards.
    static void WriteTexture(const std::filesystem::path& file, const std::shared_ptr<Engine::Texture2D>& texture,
                             bool owned) {
        if (!texture) {
            std::cout << "render none\n";
            return;
        }
        std::vector<std::uint8_t> bytes;
        try {
            bytes = Tamsine::Coord::Model::EncodePicture(*texture, Tamsine::ThumbnailCreator::ImageType::Png);
        } catch (...) {
            // Frees an owned texture when encoding throws as well, then passes the exception on.
            // With owned false, the texture is left alone on both ways out.
            if (owned) Engine::Object::Destroy(texture.get());
            throw;
        }
        // From here on the encoded bytes are enough, so the texture can go before the file is
        // written, and an error in writing cannot leak it.
        if (owned) Engine::Object::Destroy(texture.get());
        WritePicture(file, bytes);
    }

    // render full|heads|page|avatar.
    void Render(const std::vector<std::string>& words) {
        auto& model = Need();
        const auto id = [&](const std::string& text) {
            return Integer(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
        };
        const std::string sub = words.size() > 1 ? words[1] : "";
        if (sub == "full" && words.size() == 3) {
            auto task = model.CreateFullThumbnail({});
            const auto bytes = Finish(task, "the publish picture");
            if (!bytes) {
                std::cout << "render none\n";
                return;
            }
            WritePicture(words[2], *bytes);
        } else if (sub == "heads" && words.size() == 4) {
            std::vector<std::int64_t> ids;
            // The bound is <= so that the piece after the last comma is handled too. For 5,7 the
            // first pass takes 5 and sets from to 2; the next finds no comma, takes 7 up to the
            // end and sets from to 4, past the size of 3. A trailing comma yields an empty piece,
            // which goes to the number check.
            for (std::size_t from = 0; from <= words[2].size();) {
                const std::size_t comma = std::min(words[2].find(',', from), words[2].size());
                ids.push_back(id(words[2].substr(from, comma - from)));
                from = comma + 1;
            }
            // The ids are checked as a group before any picture is made, so one wrong id leaves no
            // half-filled directory.
            for (const std::int64_t avatarId : ids)
                if (!model.Avatar().GetAvatar(avatarId)) throw BadLine{"no avatar " + std::to_string(avatarId) + " in the picture"};
            auto task = model.CreateFaceThumbnails(ids, {});
            const auto heads = Finish(task, "the head pictures");
            std::filesystem::create_directories(words[3]);
            // heads runs parallel to ids: the entry at i belongs to the avatar whose id names the
            // file. A missing head prints render none and the rest are still written.
            for (std::size_t i = 0; i < heads.size(); ++i) {
                if (!heads[i]) {
                    std::cout << "render none\n";
                    continue;
                }
                WritePicture(std::filesystem::path(words[3]) / (std::to_string(ids[i]) + ".jpg"), *heads[i]);
            }
        } else if (sub == "page" && words.size() == 4) {
            auto task = model.CreateDraftThumb(Int32(words[2]), {});
            // Passed as not owned, so WriteTexture does not destroy the page picture. The avatar
            // picture below is passed as owned and goes once it is encoded.
            WriteTexture(words[3], Finish(task, "the page picture"), false);
        } else if (sub == "avatar" && words.size() == 4) {
            const std::int64_t avatarId = id(words[2]);
            if (!model.Avatar().GetAvatar(avatarId)) throw BadLine{"no avatar " + words[2] + " in the picture"};
            auto task = model.CreateAvatarThumbnailTexture(avatarId);
            WriteTexture(words[3], Finish(task, "the avatar picture"), true);
        } else {
            throw BadLine{"render takes full FILE, heads ID,ID DIR, page N FILE or avatar ID FILE"};
        }
    }

    // A new model over the same stores, opened as the last one was.
    void Reopen() {
        if (lastOpen.empty()) throw BadLine{"no model yet: open one first"};
        // A copy, because Open assigns lastOpen while it is still reading its parameter. Passing
        // the member itself would make the two the same vector.
        const std::vector<std::string> words = lastOpen;
        Open(words);
    }

    // First member, so it is destroyed last: members go in reverse order, and the path setting is
    // still in force while the others are taken down.
    std::optional<Engine::ScopedPaths> scratch;
    Engine::TestClock clock;
    std::unique_ptr<LocalServer::Server> server;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    Tools::AvatarContentSource source;
    std::unique_ptr<Tools::ContentSession> session;
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    Tamsine::User::UserProfileModel profile;
    // The lookup runs whenever the inventory needs an item's catalogue row, not when this member
    // is made, so the catalogue can be opened later in the constructor. It captures this, which
    // ties the inventory to a probe that must stay at one address.
    Tamsine::UserInventoryModel inventory{[] { return nullptr; }, [this](const std::string& id) {
                                              return source.items() ? source.items()->GetOrDefault(id) : nullptr;
                                          }};
    std::unique_ptr<Tamsine::Coord::Model> model;
    std::map<std::int64_t, Engine::ObjectRef<Tamsine::Avatar>> bodies;
    // Ids in the order they were first added.
    std::vector<std::int64_t> order;
    // The item history's last published (can undo, can redo).
    std::optional<std::pair<bool, bool>> status;
    Engine::Disposable statusSubscription;
    // The words of the last open line, kept for reopen. Empty means that none has come yet.
    std::vector<std::string> lastOpen;
    std::vector<Engine::ObjectRef<Engine::GameObject>> decoObjects;
    Engine::GameObject* audioRoot = nullptr;
    std::unique_ptr<Tamsine::Audio::AudioPlayer> audioPlayer;
    // Null until the first room command, and null again after a plain open.
    Engine::GameObject* roomRoot = nullptr;
    // What ReportBgm saw at its last look: the clip of each background source that was playing
    // then.
    std::map<const Engine::AudioSource*, std::shared_ptr<Engine::AudioClip>> playingBgm;
    std::string accessToken;
    Tools::NoBannedGifs noBannedGifs;
    Engine::ObjectRef<Engine::GameObject> avatarRoot;
    std::unique_ptr<Tamsine::ThumbTextureFactory> thumbFactory;
};

}  // namespace

int main(int argc, char** argv) {
    // Checked before the scene, so help is printed even when the other arguments would be refused.
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage << CoordFilterProbe::Usage << '\n' << Tools::CoordScenePrompt::Usage << Tools::CoordSceneSide::Usage << Tools::CoordSceneLive::Usage
                  << Tools::CoordSceneDrafts::Usage;
        return 0;
    }
    // This scene and scene below get the whole argument list and read their own options, so the
    // option loop further down must not see them.
    if (argc >= 2 && std::string_view(argv[1]) == "filter") return CoordFilterProbe::Run(argc, argv);
    if (argc < 2) {
        std::cerr << "coordprobe: a scene is required: records, model, scene or filter (see --help)\n";
        return 2;
    }
    const std::string scene = argv[1];
    if (scene == "scene") return Tools::CoordScenePrompt::Run(argc, argv);
    ModelOptions options;
    // Every option accepted here belongs to the model scene, so any further argument to records is
    // refused. The scene's name is checked after the loop, which means that a misspelt scene with
    // options is reported by its first option.
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (scene == "model" && name == "--seed-rng" && i + 1 < argc) {
            try {
                std::size_t used = 0;
                const std::string text = argv[++i];
                const int seed = std::stoi(text, &used);
                // stoi stops at the first character that is not a digit: 12x reads as 12 with 2 of
                // 3 characters used. The exception thrown here is caught just below and gives the
                // same message as text with no number.
                if (used != text.size()) throw std::invalid_argument(text);
                // Applied while the arguments are read, and so before the probe is built, which
                // means that loading and set-up draw from the fixed sequence as well.
                Engine::Random::InitState(seed);
                continue;
            } catch (const std::exception&) {
                std::cerr << "coordprobe: --seed-rng takes a whole number (see --help)\n";
                return 2;
            }
        }
        std::string* target = name == "--seed" ? &options.seed
                              : name == "--db" ? &options.db
                              : name == "--content" ? &options.content
                                                    : nullptr;
        // An option needs a value that is present and not empty. This keeps an empty field in
        // ModelOptions free to mean not given.
        if (scene == "model" && target && i + 1 < argc && argv[i + 1][0] != '\0') {
            *target = argv[++i];
            continue;
        }
        std::cerr << "coordprobe: unknown or incomplete argument '" << name << "' (see --help)\n";
        return 2;
    }
    if (scene != "records" && scene != "model") {
        std::cerr << "coordprobe: unknown scene '" << scene << "' (records, model, scene or filter; see --help)\n";
        return 2;
    }
    if (scene == "model" && options.seed.empty()) {
        std::cerr << "coordprobe: model needs --seed FILE (see --help)\n";
        return 2;
    }
    return Tools::RunScriptLines<BadLine>("coordprobe", [&] {
        // The returned handler captures the probe by copy. A shared pointer keeps that handler
        // copyable, its copies use one probe, and the probe is torn down when the last of them
        // goes. In the records scene it stays null, and that is what the handler tests to choose
        // RunRecords.
        std::shared_ptr<ModelProbe> probe;
        if (scene == "model") probe = std::make_shared<ModelProbe>(options);
        return [probe](const std::vector<std::string>& words, const std::string&) {
            if (probe)
                probe->Run(words);
            else
                RunRecords(words);
        };
    });
}
