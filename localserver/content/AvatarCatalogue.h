#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/avatar/AvatarBody.h"
#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "proto/item_enum.pb.h"

namespace LocalServer::Content {

// One drawn part of a catalogue item: a node holding a sprite renderer (or a sprite mask), its
// picture painted from shapes in rig units with the node's origin at `at`.
struct CataloguePart {
    std::string name;
    // The bone node under "bone" it sits on; empty for a room item's parts, which sit on the root.
    std::string bone;
    // A node between the bone and the part (the eyes' "Leye"/"Reye"), at this rig point.
    std::string holder;
    Engine::Vector2 holderAt;
    std::vector<Tamsine::AvatarBody::Shape> shapes;
    Tamsine::AvatarBody::Paint paint;
    int sortingOrder = 0;
    bool active = true;
    bool mask = false;            // a sprite mask of the shapes instead of a renderer
    int maskInteraction = 0;      // SpriteMaskInteraction number
};

// A chain of spring bones an item's part sways on: nodes NAME1, NAME2, … hanging from the item's
// bone `bone`, the first at rig point `at`, each next one `length` further along the chain's X
// axis (turned `angle` degrees about z). The part `part` rides on the first bone.
struct CatalogueSpring {
    std::string bone;
    std::string part;
    std::string name;
    Engine::Vector2 at;
    float angle = 0;
    int count = 1;
    float length = 1;
    bool collides = false;
};

// What a place item offers avatars: one entry per slot.
struct CatalogueSlot {
    Engine::Vector3 position;
    float scale = 1;
    Engine::Vector3 angle;
};

// One item of the placeholder catalogue: its master row and, unless it is a skin, its template.
struct CatalogueItem {
    std::string id;
    pb::ItemType type = pb::ITEM_TYPE_NONE;
    pb::ItemCategory category = pb::ITEM_CATEGORY_NONE;
    std::string name;
    Engine::Color32 swatch;  // the icons' colour
    std::vector<CataloguePart> parts;
    // Avatar items.
    std::vector<int> hideParts;
    std::vector<Engine::Color32> eyebrowColor;
    bool turns = false;  // has a "right_down" variant
    std::vector<CatalogueSpring> springs;  // run by a spring manager on the root
    // Room items.
    int roomItemType = 0;
    std::string layer = "Default";  // every node's layer
    std::vector<CatalogueSlot> slots;
    bool music = false;

    bool IsSkin() const { return category == pb::SKIN; }
    bool IsRoom() const { return roomItemType != 0; }
};

// A rig point and the colour the item alone shows there (nothing: transparent).
struct CatalogueProbe {
    std::string id;
    Engine::Vector2 at;
    std::optional<Engine::Color32> colour;
    bool turned = false;  // the avatar faces right: the "right_down" variant, mirrored
};

class AvatarCatalogue {
public:
    static constexpr const char* AvatarTheme = "C00001";
    static constexpr const char* RoomTheme = "R00001";

    // Every item, skins included, in id order within each theme.
    static const std::vector<CatalogueItem>& Items();
    static const CatalogueItem* Find(std::string_view id);
    static const std::vector<CatalogueProbe>& Probes();
};

}  // namespace LocalServer::Content
