/*
 * A plain data component: ContentTemplateKinds fills it from template data through the setters and
 * reads it back through the getters, while the priority table is static and independent of any
 * instance.
 */
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/MonoBehaviour.h"

// Content data an item template may carry about its kind, hidden parts and source colours;
// nothing reads it.
class GlimmItemOption : public Engine::MonoBehaviour {
public:
    // Templates carry these as numbers, so renumbering a type changes what existing data means.
    // MAX is also the upper limit given when the field is registered.
    enum class ItemType : std::int32_t {
        None = 0,
        DRESS = 1,
        TOPS = 2,
        BOTTOMS = 3,
        SOCKS = 4,
        SHOES = 5,
        ESA = 6,
        MAKE = 7,
        ACCESSORY_HAIR = 8,
        ACCESSORY_FACE = 9,
        ACCESSORY_BODY = 10,
        ACCESSORY_ARM = 11,
        ACCESSORY_EFFECT = 12,
        OUTER = 13,
        INNER = 14,
        UNDERWEAR = 15,
        MAX = 16,
    };
    // Stored as numbers too. The left and right values have no fixed distance (ARM_L 1 and ARM_R
    // 10, but LEG_L 6 and LEG_R 8), so a side cannot be swapped by adding a constant.
    enum class HidePart : std::int32_t {
        None = 0,
        ARM_L = 1,
        HAND_L = 2,
        UPARM_L = 3,
        HEAD = 4,
        BODY = 5,
        LEG_L = 6,
        FOOT_L = 7,
        LEG_R = 8,
        FOOT_R = 9,
        ARM_R = 10,
        HAND_R = 11,
        UPARM_R = 12,
        HAIR_F = 13,
        HAIR_B = 14,
        MAX = 15,
    };

    // The drawing priority of the item types that have one.
    static const std::map<ItemType, std::int32_t>& itemPriority();

    ItemType itemType() const { return m_itemType; }
    void SetItemType(ItemType value) { m_itemType = value; }
    const std::vector<HidePart>& hidePart() const { return m_hidePart; }
    void SetHidePart(std::vector<HidePart> value) { m_hidePart = std::move(value); }
    const std::vector<Engine::Color>& srcColor() const { return m_srcColor; }
    void SetSrcColor(std::vector<Engine::Color> value) { m_srcColor = std::move(value); }

private:
    ItemType m_itemType = ItemType::None;
    std::vector<HidePart> m_hidePart;
    std::vector<Engine::Color> m_srcColor;
};
