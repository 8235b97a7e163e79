/*
 * Turns a badge message into one of two exclusive displays: the common badge, with text and a
 * colour set, or the rate-bonus badge. Set first hides both and then shows at most one, so a
 * reused badge keeps nothing visible from its last message. Discounts, the last day and the fixed
 * rarity go through ShowCommon, which records the chosen colour set and paints it if the list has
 * one. Build makes a plain badge with both parts hidden until Set is called.
 */
#include "app/ui/shop/ShopBadgeItem.h"

#include <algorithm>

#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextGenerationSettings.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::UI {

namespace {

void ShowOfShopBadge(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

}  // namespace

ShopBadgeItem::ShopBadgeItem() = default;
ShopBadgeItem::~ShopBadgeItem() = default;

std::string ShopBadgeItem::DiscountText(std::int32_t spinCount, std::int32_t rate, bool first, bool showDetail) {
    // The rate comes from the server: anything past the ends reads as the end.
    const std::int32_t percent = std::clamp(rate, 0, 100);
    // A full 100 per cent skips the summary even without showDetail, so free draws are always
    // named as free. Rate 30 gives the summary without detail and "30%OFF" with it.
    if (percent <= 99 && !showDetail) return DiscountSummaryText;
    std::string value;
    if (first) value += "初回";
    // A count below 2 adds nothing. With detail, 10 spins, rate 30 and first give "初回10連 30%OFF";
    // a rate of 100 ends in "無料" instead.
    if (spinCount >= 2) value += Engine::Format("{0}連 ", spinCount);
    value += percent < 100 ? Engine::Format("{0}%OFF", percent) : std::string("無料");
    return value;
}

// Dividing as a double keeps the tenth: 15 becomes 1.5, where an integer division would give 1.
std::string ShopBadgeItem::RateBonusText(std::int32_t rate) {
    return Engine::Format(RateBonusFormat, static_cast<double>(rate) / 10.0);
}

void ShopBadgeItem::Set(const pb::ShopBadge& badgeInfo, bool showDetail, bool isEmphasizeFree) {
    // An unlisted badge type falls to the default case, so this hiding is what leaves the badge
    // blank for it.
    ShowOfShopBadge(commonBadgeRoot, false);
    ShowOfShopBadge(rateBonusRoot, false);
    shownType = BadgeType::None;
    switch (badgeInfo.badge_type()) {
    case pb::LAST_DAY:
        ShowCommon(LastDayText, BadgeType::LastDay);
        break;
    case pb::FIRST_DISCOUNT:
    case pb::DISCOUNT: {
        const bool first = badgeInfo.badge_type() == pb::FIRST_DISCOUNT;
        // Compares the unclamped rate, which agrees with DiscountText: 120 is clamped to 100
        // there, reads as free, and passes the test here too.
        const bool free = isEmphasizeFree && badgeInfo.rate() >= 100;
        ShowCommon(DiscountText(badgeInfo.spin_count(), badgeInfo.rate(), first, showDetail),
                   free ? BadgeType::SaleFree : BadgeType::Sale);
        break;
    }
    case pb::R_FIXED:
        ShowCommon(RFixedText, BadgeType::RFixed);
        break;
    case pb::SPIN_BONUS_UP:
        // The root is shown only when the text part exists too, so no empty bonus badge appears.
        // shownType stays None here, since it describes the common badge alone.
        if (Engine::GameObject* root = rateBonusRoot.Get(); root && rateBonusText) {
            rateBonusText->SetText(RateBonusText(badgeInfo.rate()));
            root->SetActive(true);
        }
        break;
    default:
        break;
    }
}

// Text, visibility and shownType are settled before the colours are looked up. A type without an
// entry in colorPropertiesList therefore still shows its text, in whatever colours the parts
// already have.
void ShopBadgeItem::ShowCommon(const std::string& value, BadgeType type) {
    if (ExTmpText* label = text.Get()) label->SetText(value);
    ShowOfShopBadge(commonBadgeRoot, true);
    shownType = type;
    // The first entry of a type wins; a later duplicate in the list is ignored.
    const auto entry = std::find_if(colorPropertiesList.begin(), colorPropertiesList.end(),
                                    [type](const ColorProperties& set) { return set.badgeType == type; });
    if (entry == colorPropertiesList.end()) return;
    if (ExImage* fill = bg.Get()) fill->SetColor(entry->fillColor.Color());
    if (ExTmpText* label = text.Get()) label->SetColor(entry->textColor.Color());
}

std::vector<ShopBadgeItem::ColorProperties> ShopBadgeItem::DefaultColorSets() {
    return {
        {BadgeType::Sale, {"Shop/BadgeSale"}, {"White"}},
        {BadgeType::SaleFree, {"Shop/BadgeSaleFree"}, {"Shop/BadgeSaleFreeText"}},
        {BadgeType::LastDay, {"Shop/BadgeLastDay"}, {"White"}},
        {BadgeType::Wish, {"Shop/BadgeWish"}, {"White"}},
        {BadgeType::RFixed, {"Shop/BadgeRFixed"}, {"White"}},
    };
}

ShopBadgeItem* ShopBadgeItem::Build(Engine::Transform* parent, bool withRateBonus) {
    using namespace TemplatePlacement;
    Engine::GameObject* root = PlaceTopLeft("ShopBadgeItem", parent, 0, 0, BuiltWidth, BuiltHeight);
    auto* badge = root->AddComponent<ShopBadgeItem>();
    Engine::GameObject* common = Stretched("commonBadgeRoot", root->transform());
    badge->commonBadgeRoot = Engine::ObjectRef<Engine::GameObject>(common);
    // This colour and the label's white are only starting values; ShowCommon paints over them when
    // it finds a set for the type.
    badge->bg = Engine::ObjectRef<ExImage>(Panel(common, {1, 0.36f, 0.54f, 1}, false));
    ExTmpText* label = FillText(common, 24, {1, 1, 1, 1}, Engine::TextAnchor::MiddleCenter, "");
    badge->text = Engine::ObjectRef<ExTmpText>(label);
    common->SetActive(false);
    badge->colorPropertiesList = DefaultColorSets();
    // Without these parts both references stay empty, and Set shows nothing for a spin bonus.
    if (withRateBonus) {
        Engine::GameObject* bonus = Stretched("rateBonusRoot", root->transform());
        Panel(bonus, {1, 0.76f, 0.1f, 1}, false);
        badge->rateBonusRoot = Engine::ObjectRef<Engine::GameObject>(bonus);
        badge->rateBonusText = Engine::ObjectRef<ExTmpText>(
            FillText(bonus, 24, {0.45f, 0.2f, 0.05f, 1}, Engine::TextAnchor::MiddleCenter, ""));
        bonus->SetActive(false);
    }
    return badge;
}

}  // namespace Tamsine::UI
