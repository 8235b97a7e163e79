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
// caller passes its own pair of flags: showDetail for the full discount text, isEmphasizeFree for
// the free draws' own colours.
class ShopBadgeItem : public Engine::MonoBehaviour {
public:
    // A colour set of the template.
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

    // Set by the template; the rate-bonus parts may be absent.
    Engine::ObjectRef<Engine::GameObject> commonBadgeRoot;
    Engine::ObjectRef<ExImage> bg;
    Engine::ObjectRef<ExTmpText> text;
    std::vector<ColorProperties> colorPropertiesList;
    Engine::ObjectRef<Engine::GameObject> rateBonusRoot;
    Engine::ObjectRef<ExTmpText> rateBonusText;

    ShopBadgeItem();
    ~ShopBadgeItem() override;

    void Set(const pb::ShopBadge& badgeInfo, bool showDetail, bool isEmphasizeFree);

    // The colour set the last Set chose; None when the common badge is hidden.
    BadgeType ShownType() const { return shownType; }

    // The sale text of a discount badge. The rate is the discount in per cent, read within 0..100.
    static std::string DiscountText(std::int32_t spinCount, std::int32_t rate, bool first, bool showDetail);
    // "BONUS x1.5" of a rate in tenths.
    static std::string RateBonusText(std::int32_t rate);

    // The plain built-in badge: the common badge (with the default colour sets) and, when
    // withRateBonus, the rate-bonus root beside it; built inactive-free under `parent`.
    static ShopBadgeItem* Build(Engine::Transform* parent, bool withRateBonus);
    static constexpr float BuiltWidth = 190;
    static constexpr float BuiltHeight = 44;
    // The default colour sets the built badge carries (palette entries).
    static std::vector<ColorProperties> DefaultColorSets();

private:
    void ShowCommon(const std::string& value, BadgeType type);

    BadgeType shownType = BadgeType::None;
};

}  // namespace Tamsine::UI
