/*
 * Builds a fixed catalogue of avatar and room items out of simple coloured shapes, together with
 * probe points that state which colour a picture of an item shows at a place. Small helpers form
 * ids, parts and whole items; MakeCatalogue assembles them and sorts by id, and MakeProbes repeats
 * the expected colours by hand. Both lists are made on first use and then shared for the life of
 * the program. Shapes and probes depend on each other: moving or recolouring an item means
 * checking its probes too.
 */
#include "localserver/content/AvatarCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/avatar/AvatarDef.h"
#include "app/avatar/HidePart.h"
#include "app/room/RoomDefine.h"
#include "app/room/RoomItemType.h"

namespace LocalServer::Content {
namespace {

using Engine::Color32;
using Engine::Vector2;
using Shape = Tamsine::AvatarBody::Shape;
using Tamsine::AvatarBody;
using Tamsine::AvatarDef;

constexpr Color32 Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

// The rig's priorities of the categories whose items carry a renderer map.
int PriorityOf(pb::ItemCategory category) {
    // WornOrder adds this number to a mesh's base order, so for equal bases and numbers an
    // accessory lands 6 above hair or a dress, and 10 above a face line.
    switch (category) {
        case pb::FACELINE:
            return 0;
        case pb::HAIR_ACC:
        case pb::FACE_ACC:
        case pb::BODY_ACC:
        case pb::FRONT_BODY:
        case pb::BACK_BODY:
            return 10;
        default:
            return 4;
    }
}

int FirstNumberOf(std::string_view name) {
    // Reads the first run of digits: "hairF1" gives 1, "brow2@brow2" gives 2, and a name without
    // digits such as "armL@color" gives 0. The run must fit an int.
    const auto digit = std::find_if(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    int n = 0;
    for (auto it = digit; it != name.end() && *it >= '0' && *it <= '9'; ++it) n = n * 10 + (*it - '0');
    return n;
}

// The order the avatar gives a renderer of an item worn alone, so that a picture of the item by
// itself stacks as it would on the avatar.
int WornOrder(pb::ItemCategory category, std::string_view name) {
    const int number = FirstNumberOf(name);
    // Categories in this table take their order from it alone: base plus 4 plus the number, so a
    // base of 20 and "nose1" would give 25. The mesh name's own order is not consulted for them.
    for (const auto& [faceCategory, base] : AvatarDef::BodyItemTypeOrderList)
        if (faceCategory == category) return base + 4 + number;
    // The look-up name is the part before any '@' with its digits removed: "dressF1@color" is
    // looked up as "dressF". The digit is not lost, as it is added below as `number`.
    std::string base;
    for (char c : name.substr(0, name.find('@')))
        if (c < '0' || c > '9') base += c;
    // A mesh with the colour suffix lies one above a plain mesh of the same base and number, so
    // the two do not tie.
    const bool colour = name.find(AvatarDef::SUFFIX_COLOR_MESH) != std::string_view::npos;
    return AvatarDef::GetMeshSortingOrder(base) + number + PriorityOf(category) + (colour ? 1 : 0);
}

CataloguePart Part(pb::ItemCategory category, std::string name, std::string bone, std::vector<Shape> shapes,
                   AvatarBody::Paint paint) {
    CataloguePart part;
    // The order is worked out from the name, so this has to come before the name is moved into the
    // part.
    part.sortingOrder = WornOrder(category, name);
    part.name = std::move(name);
    part.bone = std::move(bone);
    part.shapes = std::move(shapes);
    part.paint = paint;
    return part;
}

CataloguePart Solid(pb::ItemCategory category, std::string name, std::string bone, std::vector<Shape> shapes,
                    Color32 colour) {
    return Part(category, std::move(name), std::move(bone), std::move(shapes), AvatarBody::SolidPaint(colour));
}

// Most items are number 1 of their theme, as documented ids are; a skin's number is its colour,
// and the further ribbons, dresses, tops and backdrops that let the outfit limits be reached
// count on from 2.
constexpr int CatalogueNumber = 1;

std::string AvatarId(int number, std::string_view name) {
    char text[64];
    // The number is padded to three digits, so number 3 with "dress03" ends in "-A-003-dress03".
    // The view need not end in a zero byte, hence the explicit length, and text beyond 63
    // characters would be cut off.
    std::snprintf(text, sizeof text, "%s-A-%03d-%.*s", AvatarCatalogue::AvatarTheme, number,
                  static_cast<int>(name.size()), name.data());
    return text;
}

// Any avatar item but a skin.
std::string ItemId(std::string_view name) { return AvatarId(CatalogueNumber, name); }

// Differs from AvatarId in the theme and in the letter S for A, which keeps a room item apart from
// an avatar item of the same name and number.
std::string RoomId(std::string_view name, int number = CatalogueNumber) {
    char text[64];
    std::snprintf(text, sizeof text, "%s-S-%03d-%.*s", AvatarCatalogue::RoomTheme, number,
                  static_cast<int>(name.size()), name.data());
    return text;
}

CatalogueItem Item(std::string id, pb::ItemType type, pb::ItemCategory category, Color32 swatch) {
    CatalogueItem item;
    // The name is what follows the last hyphen, so "C00003-A-001-faceline" gives "faceline"; an
    // item's name must therefore hold no hyphen itself. It is taken before the id is moved away.
    item.name = id.substr(id.rfind('-') + 1);
    item.id = std::move(id);
    item.type = type;
    item.category = category;
    item.swatch = swatch;
    return item;
}

// Front and back hair of one shape in the colour given: a cap over the crown with locks down the
// sides, and a back that shows around the head.
CatalogueItem Hair(std::string_view name, Color32 colour) {
    CatalogueItem item = Item(ItemId(name), pb::FACE, pb::HAIR, colour);
    // An ellipse takes its full width and height, so the cap reaches up to 8.35 + 0.62 = 8.97 and
    // a probe at 9.05 finds nothing. Each lock is 0.4 thick around x = 1.55 and ends at 1.75,
    // inside the probe at 1.8.
    item.parts.push_back(Solid(pb::HAIR, "hairF1", "b_hair",
                               {Shape::Ellipse({0, 8.35f}, 3.5f, 1.24f), Shape::Limb({1.55f, 8.3f}, {1.55f, 6.6f}, 0.4f),
                                Shape::Limb({-1.55f, 8.3f}, {-1.55f, 6.6f}, 0.4f)},
                               colour));
    item.parts.push_back(Solid(pb::HAIR, "hairB1", "b_hair", {Shape::Ellipse({0, 7.4f}, 3.5f, 2.96f)}, colour));
    // The brow colour is fixed and does not follow the hair's colour, so both hair items carry the
    // same one.
    item.eyebrowColor = {Rgb(110, 65, 35)};
    return item;
}

CatalogueItem Eyes() {
    const Color32 colour = Rgb(40, 50, 110);
    CatalogueItem item = Item(ItemId("eye01"), pb::FACE, pb::EYE, colour);
    // The eye called left sits at positive x. Each eye is 0.36 wide, from 0.42 to 0.78 on its
    // side, which leaves x = 0 empty as the probe between them expects.
    for (const auto& [holder, mesh, x] : {std::tuple{"Leye", "eyeL1", 0.6f}, std::tuple{"Reye", "eyeR1", -0.6f}}) {
        CataloguePart part = Solid(pb::EYE, mesh, "b_eye", {Shape::Ellipse({x, 7.0f}, 0.36f, 0.5f)}, colour);
        part.holder = holder;
        // The holder is put at the same point as the ellipse's centre; change the two together.
        part.holderAt = {x, 7.0f};
        item.parts.push_back(std::move(part));
    }
    return item;
}

// A dress: the torso in its colour with a skin neckline, and the ten limbs in skin colours, since
// the body's own limbs are hidden once anything is worn.
CatalogueItem Dress(std::string_view name, Color32 colour, int number = CatalogueNumber) {
    CatalogueItem item = Item(AvatarId(number, name), pb::AVATAR, pb::DRESS, colour);
    // The bodice runs from 3.1 to 5.3 and the wider skirt from 2.3 to 3.4, so they overlap by 0.3
    // and leave no gap at the waist.
    item.parts.push_back(Solid(pb::DRESS, "dressF1", "b_body",
                               {Shape::Box({-1.0f, 3.1f}, {1.0f, 5.3f}), Shape::Box({-1.25f, 2.3f}, {1.25f, 3.4f})}, colour));
    // The neckline spans 5.25 to 5.65 and so overlaps the bodice's top edge at 5.3. It shares the
    // bodice's base name and number, which ties their sorting orders together.
    item.parts.push_back(Part(pb::DRESS, "dressF1@color", "b_body", {Shape::Ellipse({0, 5.45f}, 0.9f, 0.4f)},
                              AvatarBody::SolidPaint(Rgb(0xED, 0xED, 0xED))));
    for (std::string_view limb : {"uparmL", "armL", "handL", "legL", "footL", "uparmR", "armR", "handR", "legR", "footR"}) {
        // Bone, shapes and paint are taken from the body's own mesh, so the limbs of a dress line
        // up with the bare body. Each name in the list must be one BodyMesh knows, since the
        // result is dereferenced at once.
        auto mesh = AvatarBody::BodyMesh(limb);
        item.parts.push_back(Part(pb::DRESS, std::string(limb) + "@color", std::string(mesh->bone), mesh->shapes, mesh->paint));
    }
    return item;
}

CatalogueItem Room(std::string_view name, pb::ItemCategory category, Tamsine::RoomItemType kind, Color32 swatch,
                   int number = CatalogueNumber) {
    CatalogueItem item = Item(RoomId(name, number), pb::SCENE, category, swatch);
    item.roomItemType = static_cast<int>(kind);
    return item;
}

// Room parts do not go through Part: the caller gives the sorting order directly, and no bone is
// set.
CataloguePart RoomPart(std::string name, Vector2 min, Vector2 max, Color32 colour, int order) {
    CataloguePart part;
    part.name = std::move(name);
    part.shapes = {Shape::Box(min, max)};
    part.paint = AvatarBody::SolidPaint(colour);
    part.sortingOrder = order;
    return part;
}

CatalogueItem Place(std::string_view name, pb::ItemCategory category, int slots) {
    CatalogueItem item = Room(name, category, Tamsine::RoomItemType::Place, Rgb(150, 150, 150));
    for (int i = 0; i < slots; ++i) {
        // The slots are spread evenly from -3 to 3: four give -3, -1, 1, 3 and three give -3, 0,
        // 3. A single slot is handled apart because slots - 1 would be a division by zero.
        const float x = slots == 1 ? 0.0f : -3.0f + 6.0f * static_cast<float>(i) / static_cast<float>(slots - 1);
        // The second value drops by 0.05 per slot, so four slots get 1, 0.95, 0.9 and 0.85, and
        // every other slot has 180 instead of 0 in its last triple.
        item.slots.push_back({{x, 0, 0}, 1.0f - 0.05f * static_cast<float>(i), {0, i % 2 == 0 ? 0.0f : 180.0f, 0}});
    }
    return item;
}

std::vector<CatalogueItem> MakeCatalogue() {
    using Tamsine::HidePart;
    // Items may be added in whatever order reads best, since the list is sorted by id at the end;
    // what matters is that each id is used once.
    std::vector<CatalogueItem> items;
    items.push_back(Hair("hair01", Rgb(150, 90, 50)));
    // The back hair sways on three bones hanging from the top of the head.
    items.back().springs.push_back({"b_hair", "hairB1", "sway_hairB", {0, 8.4f}, -90, 3, 0.9f, false});
    items.push_back(Hair("hair02", Rgb(230, 200, 60)));
    items.push_back(Eyes());
    {
        CatalogueItem brows = Item(ItemId("brow01"), pb::FACE, pb::EYEBROW, Rgb(255, 255, 255));
        // The two brows mirror each other about x = 0, and each is a separate part with its own
        // '@' name, so they can be told apart.
        brows.parts.push_back(Solid(pb::EYEBROW, "brow1@brow1", "b_face", {Shape::Limb({0.35f, 7.58f}, {0.85f, 7.62f}, 0.14f)},
                                    Rgb(255, 255, 255)));
        brows.parts.push_back(Solid(pb::EYEBROW, "brow2@brow2", "b_face",
                                    {Shape::Limb({-0.35f, 7.58f}, {-0.85f, 7.62f}, 0.14f)}, Rgb(255, 255, 255)));
        items.push_back(std::move(brows));
    }
    {
        CatalogueItem nose = Item(ItemId("nose01"), pb::FACE, pb::NOSE, Rgb(230, 150, 140));
        nose.parts.push_back(Solid(pb::NOSE, "nose1", "b_face", {Shape::Ellipse({0, 6.7f}, 0.26f, 0.2f)}, Rgb(230, 150, 140)));
        items.push_back(std::move(nose));
    }
    {
        CatalogueItem lip = Item(ItemId("lip01"), pb::FACE, pb::LIP, Rgb(200, 60, 80));
        lip.parts.push_back(Solid(pb::LIP, "lip1", "b_face", {Shape::Ellipse({0, 6.3f}, 0.6f, 0.18f)}, Rgb(200, 60, 80)));
        items.push_back(std::move(lip));
    }
    // A narrower head and its outline mask; the body's head takes the picture. The same shape is
    // the editor's default face line, which an avatar without one is given.
    for (const std::string& id : {ItemId("face01"), std::string("C00003-A-001-faceline")}) {
        // The head is 3.2 across, so its edge at eye height lies at x = 1.6; the probes at 1.55
        // and 1.65 stand just inside and just outside it.
        const Shape head = Shape::Ellipse({0, 7.2f}, 3.2f, 3.2f);
        CatalogueItem face = Item(id, pb::FACE, pb::FACELINE, Rgb(0xED, 0xED, 0xED));
        face.parts.push_back(Solid(pb::FACELINE, "head1", "b_head", {head}, Rgb(0xED, 0xED, 0xED)));
        // The mask is given the same shape as the visible head, so that what is clipped to it ends
        // exactly at the head's edge. Change the shape in `head` and both follow.
        CataloguePart mask = Solid(pb::FACELINE, "head_mask1", "b_head", {head}, Rgb(0xED, 0xED, 0xED));
        mask.mask = true;
        face.parts.push_back(std::move(mask));
        items.push_back(std::move(face));
    }
    items.push_back(Dress("dress01", Rgb(200, 40, 40)));
    items.push_back(Dress("dress02", Rgb(40, 80, 200)));
    // The first two dresses are both number 1 and differ by name; this one passes 3 so that its id
    // carries its own number.
    items.push_back(Dress("dress03", Rgb(60, 170, 90), 3));
    {
        CatalogueItem cape = Item(ItemId("cape01"), pb::AVATAR, pb::FRONT_BODY, Rgb(60, 160, 80));
        cape.parts.push_back(Solid(pb::FRONT_BODY, "dressF2", "b_body", {Shape::Box({-1.1f, 2.9f}, {1.1f, 4.0f})},
                                   Rgb(60, 160, 80)));
        items.push_back(std::move(cape));
    }
    {
        CatalogueItem hat = Item(ItemId("hat01"), pb::AVATAR, pb::HAIR_ACC, Rgb(120, 60, 160));
        hat.parts.push_back(Solid(pb::HAIR_ACC, "acc_headF1", "b_hair",
                                  {Shape::Box({-1.6f, 8.2f}, {1.6f, 8.5f}), Shape::Box({-1.1f, 8.5f}, {1.1f, 9.6f})},
                                  Rgb(120, 60, 160)));
        // The crown and brim take the place of the front hair, so the item lists that part to be
        // hidden; the back hair is not listed.
        hat.hideParts = {static_cast<int>(HidePart::HairF)};
        items.push_back(std::move(hat));
    }
    {
        CatalogueItem ribbon = Item(ItemId("ribbon01"), pb::AVATAR, pb::HAIR_ACC, Rgb(240, 120, 170));
        ribbon.parts.push_back(Solid(pb::HAIR_ACC, "acc_headF1", "b_hair",
                                     {Shape::Ellipse({0.95f, 8.6f}, 0.6f, 0.45f), Shape::Ellipse({1.35f, 8.6f}, 0.5f, 0.45f)},
                                     Rgb(240, 120, 170)));
        // The spring names the same bone and mesh as the part above, and its point is the centre
        // of the bow's first loop.
        ribbon.springs.push_back({"b_hair", "acc_headF1", "sway_ribbon", {0.95f, 8.6f}, 0, 1, 1, true});
        items.push_back(std::move(ribbon));
    }
    // Five more hair ribbons, so that an outfit can reach its accessory limit in one category;
    // each a small bow of its own colour further round the hair.
    for (int number = 2; number <= 6; ++number) {
        // Numbers 2 to 6 give shades 80 to 240, which fit a byte; 7 would give 280 and wrap to 24.
        // Blue runs the other way, from 175 down to 15, so the five bows differ clearly.
        const auto shade = static_cast<std::uint8_t>(40 * number);
        const Color32 colour = Rgb(shade, 120, static_cast<std::uint8_t>(255 - shade));
        char name[32];
        std::snprintf(name, sizeof name, "ribbon%02d", number);
        CatalogueItem ribbon = Item(AvatarId(number, name), pb::AVATAR, pb::HAIR_ACC, colour);
        // The bows stand at -1.6, -1.1, -0.6, -0.1 and 0.4, each 0.3 wide, so 0.2 stays free
        // between them. The last ends at 0.55, short of ribbon01, whose first loop begins at 0.65.
        const float x = -1.6f + 0.5f * static_cast<float>(number - 2);
        ribbon.parts.push_back(Solid(pb::HAIR_ACC, "acc_headF1", "b_hair", {Shape::Ellipse({x, 9.0f}, 0.3f, 0.25f)}, colour));
        items.push_back(std::move(ribbon));
    }
    {
        CatalogueItem mask = Item(ItemId("mask01"), pb::AVATAR, pb::HAIR_ACC, Rgb(80, 80, 80));
        mask.parts.push_back(
            Solid(pb::HAIR_ACC, "acc_headF1", "b_head", {Shape::Ellipse({0, 7.2f}, 3.0f, 2.6f)}, Rgb(80, 80, 80)));
        // The mask is 3.0 by 2.6, smaller than the 3.2 head of face01, which would show around its
        // edge if the head were not hidden.
        mask.hideParts = {static_cast<int>(HidePart::Head)};
        items.push_back(std::move(mask));
    }
    {
        CatalogueItem glass = Item(ItemId("glass01"), pb::AVATAR, pb::FACE_ACC, Rgb(20, 20, 20));
        // The lenses begin at 0.25 on either side, and the bridge runs from -0.3 to 0.3, so it
        // reaches into both. The probe at x = 0 looks for the bridge.
        glass.parts.push_back(Solid(pb::FACE_ACC, "acc_faceF1", "b_face",
                                    {Shape::Ellipse({0.6f, 7.0f}, 0.7f, 0.6f), Shape::Ellipse({-0.6f, 7.0f}, 0.7f, 0.6f),
                                     Shape::Limb({-0.3f, 7.0f}, {0.3f, 7.0f}, 0.12f)},
                                    Rgb(20, 20, 20)));
        items.push_back(std::move(glass));
    }
    {
        // Face paint shows only inside the head's outline.
        CatalogueItem paint = Item(ItemId("paint01"), pb::AVATAR, pb::FACE_ACC, Rgb(0, 200, 220));
        CataloguePart stripe = Solid(pb::FACE_ACC, "acc_faceF1@facemask", "b_face",
                                     {Shape::Box({-2.0f, 7.05f}, {2.0f, 7.35f})}, Rgb(0, 200, 220));
        // The stripe reaches to 2.0 on both sides while the head of face01 ends near 1.6, so the
        // clipping can be seen: the probe at 1.0 finds paint and the one at 1.8 finds none.
        stripe.maskInteraction = 1;
        paint.parts.push_back(std::move(stripe));
        items.push_back(std::move(paint));
    }
    {
        CatalogueItem bag = Item(ItemId("bag01"), pb::AVATAR, pb::BODY_ACC, Rgb(230, 140, 40));
        // Both sides use one shape at positive x. The probes expect the second colour at x = -1
        // once turned and nothing at x = 1, so turning mirrors the picture and the shape must not
        // be mirrored here as well.
        const std::vector<Shape> shape{Shape::Box({0.7f, 3.0f}, {1.3f, 3.6f})};
        bag.parts.push_back(Solid(pb::BODY_ACC, "acc_bodyF1@ld", "b_body", shape, Rgb(230, 140, 40)));
        CataloguePart turned = Solid(pb::BODY_ACC, "acc_bodyF1@rd", "b_body", shape, Rgb(40, 170, 170));
        // The second side starts inactive, as both parts cover the same place and just one of them
        // is to show at a time.
        turned.active = false;
        bag.parts.push_back(std::move(turned));
        bag.turns = true;
        items.push_back(std::move(bag));
    }
    {
        CatalogueItem wing = Item(ItemId("wing01"), pb::AVATAR, pb::BACK_BODY, Rgb(170, 210, 250));
        // Each wing is 1.4 wide around 1.9, from 1.2 to 2.6, so it stands out beside the torso of
        // a dress, which ends at 1.25.
        wing.parts.push_back(Solid(pb::BACK_BODY, "acc_bodyB1", "b_body",
                                   {Shape::Ellipse({1.9f, 5.3f}, 1.4f, 1.8f), Shape::Ellipse({-1.9f, 5.3f}, 1.4f, 1.8f)},
                                   Rgb(170, 210, 250)));
        items.push_back(std::move(wing));
    }
    for (const auto& [number, palette] : AvatarDef::BodyColorList()) {
        // A skin has no parts of its own; it is an id and a swatch, with the palette's key as the
        // number in the id. The palette must hold at least one colour.
        CatalogueItem skin = Item(AvatarId(number, "skinc"), pb::FACE, pb::SKIN, Color32(palette[0]));
        items.push_back(std::move(skin));
    }

    {
        CatalogueItem space = Room("space01", pb::SPACE, Tamsine::RoomItemType::Space, Rgb(250, 240, 220));
        space.parts.push_back(RoomPart("bg", {-6, -3}, {6, 13}, Rgb(250, 240, 220), 0));
        // The strip covers the left two units of the backdrop and has order 150 against 0, so it
        // is drawn over it. The probes at x = -5 and x = 0 tell the two colours apart.
        space.parts.push_back(RoomPart("bg2", {-6, -3}, {-4, 13}, Rgb(210, 190, 160), 150));
        items.push_back(std::move(space));
        CatalogueItem space2 = Room("space02", pb::SPACE, Tamsine::RoomItemType::Space, Rgb(200, 225, 250), 2);
        space2.parts.push_back(RoomPart("bg", {-6, -3}, {6, 13}, Rgb(200, 225, 250), 0));
        items.push_back(std::move(space2));
    }
    {
        using Tamsine::RoomDefine;
        CatalogueItem top = Room("top01", pb::TOP, Tamsine::RoomItemType::Top, Rgb(140, 100, 60));
        // A top is made of two parts under the names and orders RoomDefine gives, one at the back
        // and one in front, so that other room content can be drawn between them.
        top.parts.push_back(RoomPart(std::string(RoomDefine::BackTopName), {-3, 8.7f}, {3, 9.3f}, Rgb(140, 100, 60),
                                     RoomDefine::BackTopOrder));
        top.parts.push_back(RoomPart(std::string(RoomDefine::FrontTopName), {-6, 12}, {6, 13}, Rgb(140, 100, 60),
                                     RoomDefine::FrontTopOrder));
        top.layer = "RoomBack";
        items.push_back(std::move(top));
        CatalogueItem top2 = Room("top02", pb::TOP, Tamsine::RoomItemType::Top, Rgb(100, 140, 60));
        // This bar starts at x = 1, whereas that of top01 covers -3 to 3, so the point (0, 9.2) is
        // empty for this top and filled for the other.
        top2.parts.push_back(RoomPart(std::string(RoomDefine::BackTopName), {1, 8.9f}, {4, 9.5f}, Rgb(100, 140, 60),
                                      RoomDefine::BackTopOrder));
        top2.parts.push_back(RoomPart(std::string(RoomDefine::FrontTopName), {-6, 12}, {6, 13}, Rgb(100, 140, 60),
                                      RoomDefine::FrontTopOrder));
        items.push_back(std::move(top2));
        // Two more tops, so that a room can reach its layer limit and replace its oldest.
        for (const auto& [number, colour] : {std::pair{3, Rgb(60, 100, 140)}, std::pair{4, Rgb(140, 60, 100)}}) {
            char name[32];
            std::snprintf(name, sizeof name, "top%02d", number);
            CatalogueItem extra = Room(name, pb::TOP, Tamsine::RoomItemType::Top, colour, number);
            // The bars run from -4 to -2 and from 2 to 4 at a height of 10 to 10.5, clear of each
            // other and above the bars of the first two tops. All four can thus be told apart when
            // worn together; their front bands share one place.
            const float x = number == 3 ? -4.0f : 2.0f;
            extra.parts.push_back(RoomPart(std::string(RoomDefine::BackTopName), {x, 10.0f}, {x + 2, 10.5f}, colour,
                                           RoomDefine::BackTopOrder));
            extra.parts.push_back(RoomPart(std::string(RoomDefine::FrontTopName), {-6, 12}, {6, 13}, colour,
                                           RoomDefine::FrontTopOrder));
            items.push_back(std::move(extra));
        }
        CatalogueItem bottom = Room("bottom01", pb::BOTTOM, Tamsine::RoomItemType::Bottom, Rgb(180, 160, 140));
        bottom.parts.push_back(RoomPart(std::string(RoomDefine::BackBottomName), {-6, -3}, {6, 0.4f}, Rgb(180, 160, 140),
                                        RoomDefine::BackBottomOrder));
        // The front piece rises to 2 while the floor behind it ends at 0.4, so the probe at height
        // 1 meets the front piece alone.
        bottom.parts.push_back(RoomPart(std::string(RoomDefine::FrontBottomName), {-1.2f, 0}, {0, 2}, Rgb(40, 140, 60),
                                        RoomDefine::FrontBottomOrder));
        bottom.layer = "RoomBack";
        items.push_back(std::move(bottom));
    }
    // The slot count must agree with the category: one for a place, two for a couple, three and
    // four for the larger ones.
    items.push_back(Place("place01", pb::PLACE, 1));
    items.push_back(Place("couple01", pb::COUPLE_PLACE, 2));
    items.push_back(Place("triple01", pb::TRIPLE_PLACE, 3));
    items.push_back(Place("quad01", pb::QUAD_PLACE, 4));
    {
        CatalogueItem music = Room("music01", pb::MUSIC, Tamsine::RoomItemType::Music, Rgb(160, 120, 200));
        // A music item has no picture parts; this flag and the swatch are what it carries beyond
        // its ids and kinds.
        music.music = true;
        items.push_back(std::move(music));
    }
    // Ids compare as plain text, so within one theme and letter the padded number decides before
    // the name: "-001-wing01" comes before "-002-ribbon02".
    std::stable_sort(items.begin(), items.end(), [](const CatalogueItem& a, const CatalogueItem& b) { return a.id < b.id; });
    return items;
}

std::vector<CatalogueProbe> MakeProbes() {
    const auto R1 = Rgb(0xED, 0xED, 0xED);
    // Each entry gives an item, a point and the colour expected there, with nullopt where nothing
    // may be drawn; a final true asks for the item turned. The colours are written out again
    // rather than read from the catalogue, so that a change there does not silently change the
    // expectation.
    return {
        {ItemId("hair01"), {0, 8.5f}, Rgb(150, 90, 50)},
        {ItemId("hair01"), {1.6f, 7.0f}, Rgb(150, 90, 50)},
        {ItemId("hair01"), {0, 9.05f}, std::nullopt},
        {ItemId("hair01"), {1.8f, 7.0f}, std::nullopt},
        {ItemId("hair02"), {0, 8.5f}, Rgb(230, 200, 60)},
        {ItemId("eye01"), {0.6f, 7.0f}, Rgb(40, 50, 110)},
        {ItemId("eye01"), {-0.6f, 7.0f}, Rgb(40, 50, 110)},
        {ItemId("eye01"), {0, 7.0f}, std::nullopt},
        {ItemId("brow01"), {0.6f, 7.6f}, Rgb(255, 255, 255)},
        {ItemId("brow01"), {-0.6f, 7.6f}, Rgb(255, 255, 255)},
        {ItemId("nose01"), {0, 6.7f}, Rgb(230, 150, 140)},
        {ItemId("lip01"), {0, 6.3f}, Rgb(200, 60, 80)},
        {ItemId("face01"), {1.55f, 7.2f}, R1},
        {ItemId("face01"), {1.65f, 7.2f}, std::nullopt},
        {ItemId("dress01"), {0, 4.2f}, Rgb(200, 40, 40)},
        {ItemId("dress01"), {0, 5.45f}, R1},
        {ItemId("dress01"), {1.35f, 3.45f}, R1},
        {ItemId("dress02"), {0, 4.2f}, Rgb(40, 80, 200)},
        {ItemId("cape01"), {0, 3.6f}, Rgb(60, 160, 80)},
        {ItemId("hat01"), {0, 8.9f}, Rgb(120, 60, 160)},
        {ItemId("ribbon01"), {1.2f, 8.6f}, Rgb(240, 120, 170)},
        {ItemId("mask01"), {0, 7.2f}, Rgb(80, 80, 80)},
        {ItemId("glass01"), {0, 7.0f}, Rgb(20, 20, 20)},
        {ItemId("paint01"), {1.0f, 7.2f}, Rgb(0, 200, 220)},
        {ItemId("paint01"), {1.8f, 7.2f}, std::nullopt},
        {ItemId("bag01"), {1.0f, 3.3f}, Rgb(230, 140, 40)},
        {ItemId("bag01"), {-1.0f, 3.3f}, Rgb(40, 170, 170), true},
        {ItemId("bag01"), {1.0f, 3.3f}, std::nullopt, true},
        {ItemId("wing01"), {1.9f, 5.3f}, Rgb(170, 210, 250)},
        {RoomId("space01"), {0, 5}, Rgb(250, 240, 220)},
        {RoomId("space01"), {-5, 5}, Rgb(210, 190, 160)},
        {RoomId("top01"), {0, 9.0f}, Rgb(140, 100, 60)},
        {RoomId("top01"), {0, 12.5f}, Rgb(140, 100, 60)},
        {RoomId("top02"), {2.5f, 9.2f}, Rgb(100, 140, 60)},
        {RoomId("top02"), {0, 9.2f}, std::nullopt},
        {RoomId("bottom01"), {3, -1}, Rgb(180, 160, 140)},
        {RoomId("bottom01"), {-0.6f, 1}, Rgb(40, 140, 60)},
    };
}

}  // namespace

const std::vector<CatalogueItem>& AvatarCatalogue::Items() {
    // A local static is built once, on the first call, even when several threads arrive together.
    // The vector is const and lives on, so references and pointers into it stay valid until the
    // program ends.
    static const std::vector<CatalogueItem> items = MakeCatalogue();
    return items;
}

const CatalogueItem* AvatarCatalogue::Find(std::string_view id) {
    // The search is linear and wants the whole id, letter case included; an unknown id gives null.
    // The pointer returned belongs to the catalogue and must not be deleted.
    for (const CatalogueItem& item : Items())
        if (item.id == id) return &item;
    return nullptr;
}

const std::vector<CatalogueProbe>& AvatarCatalogue::Probes() {
    static const std::vector<CatalogueProbe> probes = MakeProbes();
    return probes;
}

}  // namespace LocalServer::Content
