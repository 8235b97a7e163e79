#pragma once

// The files of uikit-probe's items scene: the world one run starts from (masters, inventory,
// wishes and what the local server knows of each item), and the outfit an outfit view lists.
// Readers of outside files: anything that is not such a file is refused with one message that
// names the place.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "proto/item_enum.pb.h"
#include "proto/useritem.pb.h"

namespace UikitProbe {

// A file the items scene cannot use; the message names the member and why.
struct ItemsFixtureError {
    std::string message;
};

struct ItemsFixture {
    struct Item {
        std::string id;
        std::string name;
        pb::ItemCategory category = pb::ITEM_CATEGORY_NONE;
        pb::ItemType type = pb::ITEM_TYPE_NONE;
        pb::ItemRarity::Enum rarity = pb::ItemRarity::NONE;
        std::vector<std::string> themes;
        bool init = false;
        // -1: not owned.
        std::int32_t count = -1;
    };
    struct Theme {
        std::string id;
        std::string name;
    };
    // What the server answers for one item.
    struct Detail {
        enum class Kind { Empty, Shop, Extra };
        Kind kind = Kind::Empty;
        pb::ItemShopInfo shop;
        std::string desc;
    };

    // In the file's order; ids unique.
    std::vector<Item> items;
    std::vector<Theme> themes;
    std::map<std::string, Detail> details;
    std::vector<std::string> balloons;
    std::vector<std::string> wishes;
};

// What an outfit view lists.
struct OutfitFixture {
    struct Avatar {
        std::int64_t id = 0;
        std::string name;
        std::vector<std::string> items;
    };
    std::vector<Avatar> owner;
    std::vector<Avatar> origin;
    std::vector<std::string> room;
    std::vector<std::string> deco;
    bool banned = false;
    bool shop = false;
};

// ItemsFixtureError for text that is no such file.
ItemsFixture ParseItemsFixture(std::string_view json);
OutfitFixture ParseOutfitFixture(std::string_view json);

}  // namespace UikitProbe
