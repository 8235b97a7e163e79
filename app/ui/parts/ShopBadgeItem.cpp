/*
 * Turns a shop badge message into one of two displays: the common badge with a text and colour
 * set, or the rate bonus with a factor. Set hides both, picks the case by badge type and shows at
 * most one, so the same object can be reused for message after message. BuildTemplate creates both
 * parts hidden, and nothing appears until Set runs.
 */
#include "app/ui/parts/ShopBadgeItem.h"

#include <algorithm>

#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/TextGenerationSettings.h"
#include "framework/core/RectTransformExtension.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::UI {

// The short summary replaces only rates up to 99; a free draw is spelled out even without
// showDetail. With showDetail, first, a spin count of 10 and a rate of 50 the result is "初回10連
// 50%OFF". A spin count below 2 is left out.
std::string ShopBadgeItem::DiscountText(const pb::ShopBadge& badge, bool first, bool showDetail) {
    // Past the ends reads as the ends.
    const std::int32_t rate = std::clamp(badge.rate(), 0, 100);
    if (rate <= 99 && !showDetail) return DiscountSummaryText;
    std::string shown;
    if (first) shown += "初回";
    if (badge.spin_count() >= 2) shown += Engine::Format("{0}連 ", badge.spin_count());
    shown += rate < 100 ? Engine::Format("{0}%OFF", rate) : std::string("無料");
    return shown;
}

// Dividing by 10.0 keeps the tenth: 15 gives 1.5, where integer division would give 1.
std::string ShopBadgeItem::RateBonusText(std::int32_t rate) {
    return Engine::Format(RateBonusFormat, static_cast<double>(rate) / 10.0);
}

// The text, the root and shownType are set before the colour search, so a missing colour set still
// leaves the badge visible.
void ShopBadgeItem::ShowCommon(const std::string& value, BadgeType type) {
    if (text) text->SetText(value);
    if (commonBadgeRoot) commonBadgeRoot->SetActive(true);
    shownType = type;
    // Without an entry for the set the colours stay as they are.
    const auto entry = std::find_if(colorPropertiesList.begin(), colorPropertiesList.end(),
                                    [type](const ColorProperties& set) { return set.badgeType == type; });
    if (entry == colorPropertiesList.end()) return;
    if (bg) bg->SetColor(entry->fillColor.Color());
    if (text) text->SetColor(entry->textColor.Color());
}

void ShopBadgeItem::Set(const pb::ShopBadge& badgeInfo, bool showDetail, bool isEmphasizeFree) {
    // Hiding everything first means that a type without a case below ends with no badge and
    // ShownType at None.
    if (commonBadgeRoot) commonBadgeRoot->SetActive(false);
    if (rateBonusRoot) rateBonusRoot->SetActive(false);
    shownType = BadgeType::None;
    switch (badgeInfo.badge_type()) {
    case pb::LAST_DAY:
        ShowCommon(LastDayText, BadgeType::LastDay);
        break;
    case pb::FIRST_DISCOUNT:
    case pb::DISCOUNT:
        // With isEmphasizeFree a rate of 100 takes the SaleFree colours; 99, or 100 without the
        // flag, takes Sale.
        ShowCommon(DiscountText(badgeInfo, badgeInfo.badge_type() == pb::FIRST_DISCOUNT, showDetail),
                   isEmphasizeFree && badgeInfo.rate() >= 100 ? BadgeType::SaleFree : BadgeType::Sale);
        break;
    case pb::R_FIXED:
        ShowCommon(RFixedText, BadgeType::RFixed);
        break;
    case pb::SPIN_BONUS_UP:
        // Needs both root and text, so a template built without the bonus part shows nothing here.
        // shownType stays None, as it covers only the common badge.
        if (rateBonusRoot && rateBonusText) {
            rateBonusText->SetText(RateBonusText(badgeInfo.rate()));
            rateBonusRoot->SetActive(true);
        }
        break;
    default:
        break;
    }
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

Engine::GameObject* ShopBadgeItem::BuildTemplate(Engine::Transform* parent, bool withRateBonus) {
    auto* root = Engine::GameObject::CreateUI("ShopBadgeItem", parent);
    static_cast<Engine::RectTransform*>(root->transform())->SetSizeDelta({TemplateWidth, TemplateHeight});
    auto* badge = root->AddComponent<ShopBadgeItem>();
    badge->colorPropertiesList = DefaultColorSets();
    // Builds one hidden, stretched part, stores its object and label through the two references,
    // and returns the fill so that the caller can keep or colour it.
    auto part = [&](const char* name, Engine::ObjectRef<Engine::GameObject>& holder, Engine::ObjectRef<ExTmpText>& label) {
        auto* go = Engine::GameObject::CreateUI(name, root->transform());
        Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(go->transform()));
        auto* fill = go->AddComponent<ExImage>();
        fill->SetRaycastTarget(false);
        auto* textObject = Engine::GameObject::CreateUI("Text", go->transform());
        Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(textObject->transform()));
        auto* textLabel = textObject->AddComponent<ExTmpText>();
        textLabel->SetFontSize(20);
        textLabel->SetAlignment(Engine::TextAnchor::MiddleCenter);
        textLabel->SetRaycastTarget(false);
        holder = go;
        label = textLabel;
        go->SetActive(false);
        return fill;
    };
    badge->bg = part("CommonBadge", badge->commonBadgeRoot, badge->text);
    // When skipped, rateBonusRoot and rateBonusText stay unset, which Set checks for.
    if (withRateBonus) part("RateBonus", badge->rateBonusRoot, badge->rateBonusText)->SetColor(Engine::Color(1, 0.55f, 0.1f, 1));
    return root;
}

}  // namespace Tamsine::UI
