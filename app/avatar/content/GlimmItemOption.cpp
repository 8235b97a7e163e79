/*
 * Holds one fixed table of priorities per item type, built on first use and shared by all callers.
 */
#include "app/avatar/content/GlimmItemOption.h"

const std::map<GlimmItemOption::ItemType, std::int32_t>& GlimmItemOption::itemPriority() {
    // None, INNER, UNDERWEAR and MAX have no entry, so look types up with find: at would throw for
    // them.
    static const std::map<ItemType, std::int32_t> priority = {
        {ItemType::OUTER, 7},
        {ItemType::DRESS, 4},
        {ItemType::TOPS, 4},
        {ItemType::BOTTOMS, 4},
        {ItemType::SHOES, 4},
        {ItemType::ESA, 4},
        {ItemType::MAKE, 4},
        {ItemType::ACCESSORY_HAIR, 4},
        {ItemType::SOCKS, 1},
        {ItemType::ACCESSORY_FACE, 10},
        {ItemType::ACCESSORY_BODY, 10},
        {ItemType::ACCESSORY_ARM, 10},
        {ItemType::ACCESSORY_EFFECT, 10},
    };
    return priority;
}
