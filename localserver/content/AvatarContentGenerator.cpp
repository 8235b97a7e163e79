/*
 * Turns the item catalogue into a folder of game content: PNG pictures and icons, template
 * documents, a sound clip, a filter material and the two master tables. Write drives it, taking
 * each catalogue item in turn, and stops with an exception at the first failure. Each picture is
 * painted by PictureOf both when its PNG is saved and when the item's node tree is built, so
 * pivots and offsets in the template match the saved pixels. Templates refer to pictures and
 * sounds by entry name alone, so the same naming functions serve both the references and the file
 * names.
 */
#include "localserver/content/AvatarContentGenerator.h"

#include <google/protobuf/util/json_util.h>
#include <openssl/sha.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "app/asset/AssetHelper.h"
#include "app/avatar/AvatarDef.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Texture2D.h"
#include "proto/master.pb.h"

namespace LocalServer::Content {
namespace {

namespace fs = std::filesystem;
using Engine::DataSprite;
using Engine::DataTemplateComponent;
using Engine::DataTemplateNode;
using Engine::DataValue;

// 2026-01-01T00:00:00Z in Unix milliseconds: every catalogue item is on sale from then.
constexpr std::int64_t CatalogueStart = 1767225600000;
constexpr int SmallIconSide = 64;
constexpr int LargeIconSide = 160;
constexpr int MusicFrequency = 22050;

// Changes only ASCII letters, without consulting the locale, so names come out the same on every
// machine; bytes outside A to Z pass through.
std::string LowerOfGenerator(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Creates missing parent folders and replaces an existing file. Problems with the folder and with
// the stream are both reported by the one check at the end.
void WriteBytes(const fs::path& file, const void* data, std::size_t size) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing before the check flushes the buffer, so a failure that only shows up then, such as a
    // full disk, still raises the exception.
    out.close();
    if (error || !out) throw std::runtime_error("cannot write " + file.string());
}

void WriteText(const fs::path& file, const std::string& text) { WriteBytes(file, text.data(), text.size()); }

void WritePng(const fs::path& file, const Engine::Texture2D& texture) {
    const auto bytes = texture.EncodeToPNG();
    // An empty result counts as a failed encoding; without this check a zero-byte PNG would be
    // written and pass as success.
    if (bytes.empty()) throw std::runtime_error("cannot encode " + file.string());
    WriteBytes(file, bytes.data(), bytes.size());
}

Engine::Color ColourOf(Engine::Color32 c) { return Engine::Color(c); }

DataTemplateComponent ComponentOfGenerator(std::string type, std::vector<std::pair<std::string, DataValue>> fields) {
    return DataTemplateComponent{std::move(type), std::move(fields)};
}

Engine::Vector3 AtOfGenerator(Engine::Vector2 v) { return {v.x, v.y, 0}; }

// The picture of a part, its shapes painted about the node's origin. A pivot has to lie on its
// picture: a part drawn away from its bone (a hat above the hair bone) gets its node moved to the
// picture's centre, `offset` from the bone.
struct PartPicture {
    Tamsine::AvatarBody::Picture picture;
    Engine::Vector2 offset;
};

// Paints a part about the point its node will sit on: the holder if it has one, else its bone,
// else the rig's zero point, which is where room parts and unknown bones end up. PartNode needs
// both the pivot and the offset from the result, since the pivot may have been moved.
PartPicture PictureOf(const CataloguePart& part) {
    Engine::Vector2 origin = Engine::Vector2::zero();
    if (!part.holder.empty())
        origin = part.holderAt;
    else if (!part.bone.empty())
        origin = Tamsine::AvatarBody::BonePosition(part.bone).value_or(Engine::Vector2::zero());
    PartPicture result{Tamsine::AvatarBody::PaintShapes(part.shapes, part.paint, origin), Engine::Vector2::zero()};
    const Engine::Vector2 pivot = result.picture.pivot;
    // The pivot is in fractions of the picture, so 0 to 1 on both axes lies on it, borders
    // included. Such a picture keeps its pivot and a zero offset.
    if (pivot.x < 0 || pivot.x > 1 || pivot.y < 0 || pivot.y > 1) {
        const auto& texture = *result.picture.texture;
        const Engine::Vector2 size{static_cast<float>(texture.width()) / Tamsine::AvatarBody::PixelsPerUnit,
                                   static_cast<float>(texture.height()) / Tamsine::AvatarBody::PixelsPerUnit};
        // The way from the old pivot to the middle, still in fractions; the next step scales it to
        // rig units. For a picture 2 by 1 units with pivot (0.5, -1), this is (0, 1.5) and the
        // offset becomes (0, 1.5), so the node moves up and the drawing stays where it was.
        const Engine::Vector2 centre = Engine::Vector2(0.5f, 0.5f) - pivot;
        result.offset = {centre.x * size.x, centre.y * size.y};
        result.picture.pivot = {0.5f, 0.5f};
    }
    return result;
}

// Builds the node for one part, shared by avatar and room items. Its position is relative to the
// parent the caller hangs it on, which must stand at the origin PictureOf painted about, or the
// drawing shifts.
DataTemplateNode PartNode(const CatalogueItem& item, const CataloguePart& part, const PartPicture& drawn) {
    DataTemplateNode node;
    node.name = part.name;
    node.active = part.active;
    node.layer = item.layer;
    node.position = AtOfGenerator(drawn.offset);
    // The sprite names its texture by entry, and Write saves the PNG under the same TextureEntryOf
    // result. Changing the naming in one place only would break the link.
    DataSprite sprite{AvatarContentGenerator::TextureEntryOf(part), drawn.picture.pivot, Tamsine::AvatarBody::PixelsPerUnit};
    if (part.mask) {
        node.components.push_back(ComponentOfGenerator("SpriteMask", {{"sprite", sprite}}));
    } else {
        std::vector<std::pair<std::string, DataValue>> fields{{"sprite", sprite},
                                                             {"sortingOrder", std::int64_t{part.sortingOrder}}};
        // Written only when it differs from 0, so ordinary parts carry no such field; the sorting
        // order is always written.
        if (part.maskInteraction != 0) fields.emplace_back("maskInteraction", std::int64_t{part.maskInteraction});
        node.components.push_back(ComponentOfGenerator("SpriteRenderer", std::move(fields)));
    }
    return node;
}

// Hangs a chain of spring bones under the item's bone node and moves the part onto its first bone,
// keeping where it is drawn; gives the chain's paths from the item's root.
std::vector<std::string> AddSpringChain(const CatalogueItem& item, const CatalogueSpring& spring, DataTemplateNode& bones) {
    auto bone = std::find_if(bones.children.begin(), bones.children.end(),
                             [&](const DataTemplateNode& n) { return n.name == spring.bone; });
    // Bone nodes exist only where some part names them, so a spring on a bone that carries no part
    // of this item ends here.
    if (bone == bones.children.end()) throw std::runtime_error(item.id + " has no bone " + spring.bone + " to sway from");
    auto part = std::find_if(bone->children.begin(), bone->children.end(),
                             [&](const DataTemplateNode& n) { return n.name == spring.part; });
    // Only direct children of the bone are searched, so a part under a holder isn't found. Nor is
    // one that an earlier spring has already carried off, which means a part can ride on one chain
    // at most.
    if (part == bone->children.end()) throw std::runtime_error(item.id + " has no part " + spring.part + " to sway");
    // The part is taken out before its old slot is erased, because erasing invalidates the
    // iterator. It is put back under the first spring bone below, so the chain needs a count of at
    // least 1.
    DataTemplateNode carried = std::move(*part);
    bone->children.erase(part);

    const Engine::Vector2 boneAt = Tamsine::AvatarBody::BonePosition(spring.bone).value_or(Engine::Vector2::zero());
    // The catalogue gives the chain's start in rig coordinates, while a child node is placed
    // relative to its bone, hence the subtraction.
    const Engine::Vector3 first = AtOfGenerator(spring.at - boneAt);
    // The part's place in the first bone's space: its offset from the bone, turned back.
    const Engine::Quaternion unturn = Engine::Quaternion::Euler(0, 0, -spring.angle);
    // Both positions are relative to the bone here. With the first spring bone at (1, 0), turned
    // 90 degrees, and the part at (1, 2), the difference (0, 2) turns back to (2, 0); the spring
    // bone's own turn then brings it to (0, 2) again. The opposite rotation on the next line keeps
    // the picture upright.
    carried.position = unturn * (carried.position - first);
    carried.rotation = {0, 0, -spring.angle};

    std::vector<std::string> paths;
    // Paths start at the bone root's name, leaving out the item's root node. For a spring named
    // "tail" with two bones they end in "/tail1" and "/tail1/tail2".
    std::string path = std::string(Tamsine::AvatarDef::BONE_ROOT) + "/" + spring.bone;
    DataTemplateNode* parent = &*bone;
    for (int i = 1; i <= spring.count; ++i) {
        DataTemplateNode node;
        node.name = spring.name + std::to_string(i);
        node.layer = item.layer;
        if (i == 1) {
            node.position = first;
            node.rotation = {0, 0, spring.angle};
        } else {
            // Later bones inherit the first one's turn through the hierarchy, so they need only a
            // step along X and no rotation of their own.
            node.position = {spring.length, 0, 0};
        }
        std::vector<std::pair<std::string, DataValue>> fields;
        if (spring.collides) fields.emplace_back("isColliderTarget", true);
        node.components.push_back(ComponentOfGenerator("SpringBone", std::move(fields)));
        path += "/" + node.name;
        paths.push_back(path);
        // The node is moved from here, so its name has to be added to the path beforehand.
        parent->children.push_back(std::move(node));
        // The pointer is taken again after each insertion, because the child now lives in its
        // parent's list. The next insertion goes into that child's own list, which doesn't move
        // the child itself.
        parent = &parent->children.back();
        if (i == 1) parent->children.push_back(std::move(carried));
    }
    return paths;
}

// Builds an avatar item's tree: the configuration on the root, then the bone branch with the
// pictures, then the mesh branch. Bones and parts must be complete before the springs are added,
// since AddSpringChain looks them up and rearranges them.
DataTemplateNode AvatarItemRoot(const CatalogueItem& item) {
    DataTemplateNode root;
    root.name = item.id;
    root.layer = item.layer;
    std::vector<std::pair<std::string, DataValue>> config{{"itemCategory", std::int64_t{item.category}}};
    // Optional settings are left out when empty, so the component holds only what the item sets.
    if (!item.hideParts.empty())
        config.emplace_back("hideParts", std::vector<std::int64_t>(item.hideParts.begin(), item.hideParts.end()));
    if (!item.eyebrowColor.empty()) {
        std::vector<Engine::Color> colours;
        for (auto c : item.eyebrowColor) colours.push_back(ColourOf(c));
        config.emplace_back("eyebrowColor", std::move(colours));
    }
    root.components.push_back(ComponentOfGenerator("AvatarItemConfiguration", std::move(config)));

    DataTemplateNode bones;
    bones.name = std::string(Tamsine::AvatarDef::BONE_ROOT);
    bones.layer = item.layer;
    // One node per bone, in the order the parts first name them, at the bone's rig position.
    for (const CataloguePart& part : item.parts) {
        // Parts naming the same bone share one node, so two parts on one bone become siblings
        // below it.
        auto bone = std::find_if(bones.children.begin(), bones.children.end(),
                                 [&](const DataTemplateNode& n) { return n.name == part.bone; });
        const Engine::Vector2 boneAt = Tamsine::AvatarBody::BonePosition(part.bone).value_or(Engine::Vector2::zero());
        if (bone == bones.children.end()) {
            DataTemplateNode node;
            node.name = part.bone;
            node.layer = item.layer;
            // All bone nodes hang directly below the bone root, not below one another, so the rig
            // position serves unchanged as the local position.
            node.position = AtOfGenerator(boneAt);
            bones.children.push_back(std::move(node));
            // Adding a node can move the whole list and invalidate the earlier iterator, so it is
            // pointed at the new last element.
            bone = bones.children.end() - 1;
        }
        DataTemplateNode drawn = PartNode(item, part, PictureOf(part));
        if (part.holder.empty()) {
            bone->children.push_back(std::move(drawn));
            continue;
        }
        auto holder = std::find_if(bone->children.begin(), bone->children.end(),
                                   [&](const DataTemplateNode& n) { return n.name == part.holder; });
        if (holder == bone->children.end()) {
            DataTemplateNode node;
            node.name = part.holder;
            node.layer = item.layer;
            // With the bone at (0, 1) and the holder at (0.3, 1.2), the node sits at (0.3, 0.2).
            // The first part to name a holder fixes its position; later parts sharing it on that
            // bone must give the same point, because their pictures are painted about their own
            // value.
            node.position = AtOfGenerator(part.holderAt - boneAt);
            bone->children.push_back(std::move(node));
            holder = bone->children.end() - 1;
        }
        holder->children.push_back(std::move(drawn));
    }
    std::vector<std::string> springBones;
    for (const CatalogueSpring& spring : item.springs)
        for (auto& path : AddSpringChain(item, spring, bones)) springBones.push_back(std::move(path));
    // The manager lists the spring bones chain by chain, each from its first bone outwards, and is
    // added only if there are any.
    if (!springBones.empty()) root.components.push_back(ComponentOfGenerator("SpringManager", {{"springBones", std::move(springBones)}}));
    root.children.push_back(std::move(bones));

    DataTemplateNode meshes;
    // The mesh branch holds plain direction nodes without pictures; the pictures all sit under the
    // bones.
    meshes.name = std::string(Tamsine::AvatarDef::MESH_ROOT);
    meshes.layer = item.layer;
    DataTemplateNode leftDown;
    leftDown.name = std::string(Tamsine::AvatarDef::LEFT_DOWN);
    leftDown.layer = item.layer;
    meshes.children.push_back(std::move(leftDown));
    if (item.turns) {
        DataTemplateNode rightDown;
        rightDown.name = std::string(Tamsine::AvatarDef::RIGHT_DOWN);
        rightDown.layer = item.layer;
        // The right-facing node starts switched off and exists only for items that turn.
        rightDown.active = false;
        meshes.children.push_back(std::move(rightDown));
    }
    root.children.push_back(std::move(meshes));
    return root;
}

// Gives both the sound name stored in the room component and the name of the WAV file, so the two
// can't drift apart. An item named "Piano" gives "piano_bgm".
std::string MusicEntryOf(const CatalogueItem& item) { return LowerOfGenerator(item.name) + "_bgm"; }

// Builds a room item's tree, which has no bones: the parts hang straight from the root, whose
// component holds the item's settings.
DataTemplateNode RoomItemRoot(const CatalogueItem& item) {
    DataTemplateNode root;
    root.name = item.id;
    root.layer = item.layer;
    std::vector<std::pair<std::string, DataValue>> fields{{"roomItemType", std::int64_t{item.roomItemType}}};
    if (!item.slots.empty()) {
        // Slots are stored as three parallel lists, so entry i of each belongs to slot i. All
        // three must grow together; two slots give two positions, two scales and two angles.
        std::vector<Engine::Vector3> positions, angles;
        std::vector<double> scales;
        for (const CatalogueSlot& slot : item.slots) {
            positions.push_back(slot.position);
            angles.push_back(slot.angle);
            scales.push_back(slot.scale);
        }
        fields.emplace_back("position", std::move(positions));
        fields.emplace_back("scale", std::move(scales));
        fields.emplace_back("angle", std::move(angles));
    }
    if (item.music) fields.emplace_back("soundAsset", MusicEntryOf(item));
    root.components.push_back(ComponentOfGenerator("RoomItemObject", std::move(fields)));
    for (const CataloguePart& part : item.parts) root.children.push_back(PartNode(item, part, PictureOf(part)));
    return root;
}

// A short tone, 16-bit mono: the music item's clip.
std::vector<std::uint8_t> MusicWav() {
    // Half a second at 22050 Hz is 11025 samples, or 22050 bytes of data.
    const int samples = MusicFrequency / 2;
    std::vector<std::uint8_t> wav;
    // Both helpers write the lowest byte first, as WAV requires, whatever the byte order of the
    // machine.
    auto u32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&wav](std::uint16_t v) {
        wav.push_back(static_cast<std::uint8_t>(v));
        wav.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes of the file: 36 + 22050 = 22086, for a file of
    // 22094 bytes.
    u32(36 + dataBytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    // The format fields follow in fixed order: PCM, one channel, sample rate, bytes per second
    // (44100), bytes per sample frame (2) and bits per sample. Changing the sample width or
    // channel count means changing several of them together.
    u16(1);
    u16(1);
    u32(MusicFrequency);
    u32(MusicFrequency * 2);
    u16(2);
    u16(16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (int i = 0; i < samples; ++i) {
        // Integer arithmetic on a fixed table of the tone, so every build writes the same bytes.
        static const int tone[8] = {0, 5793, 8192, 5793, 0, -5793, -8192, -5793};
        // Fades linearly to near silence over the last tenth of a second, so the clip doesn't end
        // in a click. At the last sample the factor is 1 * 8192 / 2205 = 3 out of 8192.
        const int fade = samples - i < 2205 ? (samples - i) * 8192 / 2205 : 8192;
        // Each table entry is held for 6 samples, so a cycle takes 48 samples, about 459 Hz. The
        // largest product, 8192 * 8192, still fits an int, and the casts keep the two's complement
        // bits of negative samples.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(tone[(i / 6) % 8] * fade / 8192)));
    }
    return wav;
}

// Paints a plain square in the item's colour with a darker frame. The caller has to destroy the
// texture once it is saved.
std::shared_ptr<Engine::Texture2D> IconOf(Engine::Color32 colour, int side) {
    auto texture = Engine::Texture2D::Create(side, side);
    auto pixels = texture->pixelBuffer();
    // The frame scales with the icon, 4 pixels at side 64 and 10 at 160, and never drops below one
    // pixel.
    const int border = std::max(1, side / 16);
    // Channels are widened to int before multiplying, so 200 * 3 / 4 gives 150 without overflowing
    // a byte. The frame is opaque, while the inside keeps the swatch's own alpha.
    const Engine::Color32 edge{static_cast<std::uint8_t>(colour.r * 3 / 4), static_cast<std::uint8_t>(colour.g * 3 / 4),
                               static_cast<std::uint8_t>(colour.b * 3 / 4), 255};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool onEdge = x < border || y < border || x >= side - border || y >= side - border;
            pixels[static_cast<std::size_t>(y * side + x)] = onEdge ? edge : colour;
        }
    texture->Apply();
    return texture;
}

// Icons are grouped by theme and size rather than by item, so small icons of avatar theme C00001
// share "avatar/thumbs_s/c00001". Skins fall under "avatar/" because they have no room type.
std::string IconPackageOf(const CatalogueItem& item, bool large) {
    const std::string theme = LowerOfGenerator(Tamsine::AssetHelper::GetThemeId(item.id).value_or(""));
    return std::string(item.IsRoom() ? "room/" : "avatar/") + (large ? "thumbs_l/" : "thumbs_s/") + theme;
}

std::string Checksum(const std::string& payload) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), digest);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    // Only the first 8 bytes of the SHA-256 digest are used, giving 16 lowercase hex digits. Each
    // byte yields its high half first, so 0x3f becomes "3f".
    for (int i = 0; i < 8; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

std::string JsonOf(const google::protobuf::Message& message) {
    google::protobuf::util::JsonPrintOptions options;
    // Keeps names as the proto files spell them, such as item_id; the default would turn it into
    // itemId.
    options.preserve_proto_field_names = true;
    options.add_whitespace = true;
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(message, &text, options).ok())
        throw std::runtime_error("cannot write the master table " + message.GetTypeName());
    return text;
}

// Writes the item and theme tables. Items appear in catalogue order, and that order also sets
// their numbering within a theme.
void WriteMasters(const fs::path& folder) {
    pb::ItemMaster items;
    std::map<std::string, int> orderInTheme;
    for (const CatalogueItem& item : AvatarCatalogue::Items()) {
        auto* row = items.add_data_list();
        row->set_item_id(item.id);
        row->set_name(item.name);
        row->set_type(item.type);
        row->set_category(item.category);
        row->set_rarity(pb::ItemRarity::N);
        row->set_started_time(CatalogueStart);
        row->set_created_time(CatalogueStart);
        auto* theme = row->add_theme_infos();
        theme->set_theme_id(Tamsine::AssetHelper::GetThemeId(item.id).value_or(""));
        // A theme seen for the first time starts at 0 and is raised before use, so numbering
        // begins at 1 and runs separately for each theme. The theme id must be set first, as it is
        // the key here.
        theme->set_theme_order(++orderInTheme[theme->theme_id()]);
        row->set_can_present(!item.IsSkin());
        // Only the default skin is marked as an item to start with.
        row->set_is_init_item(item.id == Tamsine::AvatarDef::DEFAULT_SKIN_ITEM_ID);
    }
    pb::ThemeMaster themes;
    int order = 0;
    for (const auto& [id, name] : {std::pair{AvatarCatalogue::AvatarTheme, "Avatar basics"},
                                   std::pair{AvatarCatalogue::RoomTheme, "Room basics"}}) {
        auto* row = themes.add_data_list();
        row->set_theme_id(id);
        row->set_name(name);
        row->set_order(++order);
    }
    pb::MasterData itemTable;
    itemTable.set_name("ItemMaster");
    *itemTable.mutable_item() = items;
    // The checksum covers the serialized rows, not the JSON text, so a change in indentation
    // leaves it alone while a changed row alters it.
    itemTable.set_checksum(Checksum(items.SerializeAsString()));
    pb::MasterData themeTable;
    themeTable.set_name("ThemeMaster");
    *themeTable.mutable_theme() = themes;
    themeTable.set_checksum(Checksum(themes.SerializeAsString()));
    WriteText(folder / "ItemMaster.json", JsonOf(itemTable) + "\n");
    WriteText(folder / "ThemeMaster.json", JsonOf(themeTable) + "\n");
}

}  // namespace

std::string AvatarContentGenerator::PackageOf(const CatalogueItem& item) {
    // Skins have no package of their own and give an empty string, which Write avoids using by
    // skipping them first.
    return item.IsSkin() ? std::string() : Tamsine::AssetHelper::GetAssetBundleName(item.id);
}

// Turns a part name into its picture's entry name: "Body@1" becomes "body_1". Different names can
// therefore end up equal, which Write checks for within each item.
std::string AvatarContentGenerator::TextureEntryOf(const CataloguePart& part) {
    std::string entry = LowerOfGenerator(part.name);
    for (char& c : entry)
        if (c == '@') c = '_';
    return entry;
}

Engine::DataTemplateDocument AvatarContentGenerator::DocumentOf(const CatalogueItem& item) {
    return Engine::DataTemplateDocument{item.id, item.IsRoom() ? RoomItemRoot(item) : AvatarItemRoot(item)};
}

AvatarContentGenerator::Counts AvatarContentGenerator::Write(const fs::path& out) {
    std::error_code error;
    // A missing folder or an empty one is accepted; a plain file or a folder with contents is
    // refused. As nothing is cleaned up after an exception, a run that fails partway leaves files
    // that make the next run stop here until they are removed.
    if (fs::exists(out, error) && !(fs::is_directory(out, error) && fs::is_empty(out, error)))
        throw std::runtime_error(out.string() + " is not an empty folder");
    const fs::path builds = out / "src" / "builds" / "main";
    // The build named in this route must match the last folder of the builds path above.
    WriteText(out / "src" / "routes.json", "{\"items\":[{\"type\":0,\"build\":\"main\"}]}\n");

    Counts counts;
    // A set, because many items share an icon package and each package should count once.
    std::set<std::string> packages;
    for (const CatalogueItem& item : AvatarCatalogue::Items()) {
        (item.IsSkin() ? counts.skins : item.IsRoom() ? counts.rooms : counts.items)++;
        // Both icon sizes are written for skins too, so this has to come before the skip below.
        for (bool large : {false, true}) {
            const std::string package = IconPackageOf(item, large);
            packages.insert(package);
            auto icon = IconOf(item.swatch, large ? LargeIconSide : SmallIconSide);
            WritePng(builds / package / (LowerOfGenerator(item.id) + (large ? "_l" : "_s") + ".png"), *icon);
            // Each texture is released as soon as its PNG is written, so they don't pile up over
            // the whole catalogue.
            Engine::Object::DestroyImmediate(icon.get());
        }
        if (item.IsSkin()) continue;

        const std::string package = PackageOf(item);
        packages.insert(package);
        const fs::path folder = builds / package;
        // Starts with the item's own lowercased id, so a part whose entry equals it is rejected
        // just like two parts with the same entry. Otherwise the later PNG would overwrite the
        // earlier one.
        std::set<std::string> entries{LowerOfGenerator(item.id)};
        for (const CataloguePart& part : item.parts) {
            const std::string entry = TextureEntryOf(part);
            if (!entries.insert(entry).second) throw std::runtime_error(item.id + " names the picture " + entry + " twice");
            auto drawn = PictureOf(part);
            WritePng(folder / (entry + ".png"), *drawn.picture.texture);
            Engine::Object::DestroyImmediate(drawn.picture.texture.get());
        }
        if (item.music) {
            const auto wav = MusicWav();
            WriteBytes(folder / (MusicEntryOf(item) + ".wav"), wav.data(), wav.size());
        }
        WriteText(folder / (item.id + ".tpl"), Engine::DataTemplateWriter::Write(DocumentOf(item)));
    }
    // A colour matrix that warms the picture: red up, blue down, a little light added.
    const std::string filterEntry = LowerOfGenerator(WarmFilterId);
    const std::string filter = "filter/items/" + filterEntry;
    packages.insert(filter);
    WriteText(builds / filter / (filterEntry + ".mat"),
              "{\"shader\":\"PostEffect/ColorMatrix\",\"floats\":{\"_M00\":1.1,\"_M03\":0.03,\"_M22\":0.9}}\n");
    counts.packages = static_cast<int>(packages.size());
    // The tables go beside the "src" folder, not into the build, and aren't counted as a package.
    WriteMasters(out / "master");
    return counts;
}

}  // namespace LocalServer::Content
