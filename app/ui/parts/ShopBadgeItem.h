#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/common.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExImage;
class ExTmpText;

// The small badge that names a sale, the last day, a guaranteed rarity or a rate bonus. Each
// caller passes its own pair of flags: showDetail for the whole discount text, isEmphasizeFree for
// the free draws' own colours.
class ShopBadgeItem : public Engine::MonoBehaviour {
public:
    // A colour set of the badge.
    enum class BadgeType : std::int32_t { None = 0, Sale = 1, LastDay = 2, Wish = 3, RFixed = 4, SaleFree = 5 };
    struct ColorProperties {
        BadgeType badgeType = BadgeType::None;
        PaletteColorProperty fillColor;
        PaletteColorProperty textColor;
    };

    static constexpr const char* LastDayText = "最終日";
    static constexpr const char* RFixedText = "<size=28>10</size>個目<size=28>R</size>以上確定";
    static constexpr const char* DiscountSummaryText = "割引あり";
    static constexpr const char* RateBonusFormat = "BONUS x{0:0.0}";
    // The built template's size.
    static constexpr float TemplateWidth = 150;
    static constexpr float TemplateHeight = 36;

    // Set by the template; the rate-bonus parts may be absent.
    Engine::ObjectRef<Engine::GameObject> commonBadgeRoot;
    Engine::ObjectRef<ExImage> bg;
    Engine::ObjectRef<ExTmpText> text;
    std::vector<ColorProperties> colorPropertiesList;
    Engine::ObjectRef<Engine::GameObject> rateBonusRoot;
    Engine::ObjectRef<ExTmpText> rateBonusText;

    void Set(const pb::ShopBadge& badgeInfo, bool showDetail, bool isEmphasizeFree);

    // The colour set the last Set chose; None while the common badge is hidden.
    BadgeType ShownType() const { return shownType; }

    // The text of a discount badge; the rate (per cent off, from the server) is read within 0..100.
    static std::string DiscountText(const pb::ShopBadge& badge, bool first, bool showDetail);
    // "BONUS x1.5" of a factor in tenths.
    static std::string RateBonusText(std::int32_t rate);
    // The colour sets the built template carries (palette entries).
    static std::vector<ColorProperties> DefaultColorSets();

    // A badge with a rate-bonus part, `withRateBonus` deciding.
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent, bool withRateBonus);

private:
    void ShowCommon(const std::string& value, BadgeType type);

    BadgeType shownType = BadgeType::None;
};

}  // namespace Tamsine::UI
