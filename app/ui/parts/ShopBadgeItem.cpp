#include "app/ui/parts/ShopBadgeItem.h"

#include <cstdio>

#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/core/RectTransformExtension.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::UI {

std::string ShopBadgeItem::DiscountText(const pb::ShopBadge& badge, bool first, bool showDetail) {
    if (badge.rate() <= 99 && !showDetail) return "割引あり";
    std::string shown;
    if (first) shown += "初回";
    if (badge.spin_count() >= 2) shown += std::to_string(badge.spin_count()) + "連 ";
    shown += badge.rate() < 100 ? std::to_string(badge.rate()) + "%OFF" : std::string("無料");
    return shown;
}

void ShopBadgeItem::ApplyColors(BadgeType type) {
    if (commonBadgeRoot) commonBadgeRoot->SetActive(true);
    for (const ColorProperties& entry : colorPropertiesList) {
        if (entry.badgeType != type) continue;
        if (bg) bg->SetColor(entry.fillColor);
        if (text) text->SetColor(entry.textColor);
        return;
    }
}

void ShopBadgeItem::Set(const pb::ShopBadge& badgeInfo, bool showDetail, bool isEmphasizeFree) {
    if (commonBadgeRoot) commonBadgeRoot->SetActive(false);
    if (rateBonusRoot) rateBonusRoot->SetActive(false);
    const auto saleType = [&] {
        return isEmphasizeFree && badgeInfo.rate() >= 100 ? BadgeType::SaleFree : BadgeType::Sale;
    };
    switch (badgeInfo.badge_type()) {
    case pb::LAST_DAY:
        if (text) text->SetText("最終日");
        ApplyColors(BadgeType::LastDay);
        break;
    case pb::FIRST_DISCOUNT:
    case pb::DISCOUNT:
        if (text) text->SetText(DiscountText(badgeInfo, badgeInfo.badge_type() == pb::FIRST_DISCOUNT, showDetail));
        ApplyColors(saleType());
        break;
    case pb::R_FIXED:
        if (text) text->SetText("<size=28>10</size>個目<size=28>R</size>以上確定");
        ApplyColors(BadgeType::RFixed);
        break;
    case pb::SPIN_BONUS_UP:
        if (rateBonusRoot && rateBonusText) {
            rateBonusRoot->SetActive(true);
            char bonus[32];
            std::snprintf(bonus, sizeof bonus, "BONUS x%.1f", static_cast<double>(badgeInfo.rate()) / 10.0);
            rateBonusText->SetText(bonus);
        }
        break;
    default:
        break;
    }
}

Engine::GameObject* ShopBadgeItem::BuildTemplate(Engine::Transform* parent, bool withRateBonus) {
    auto* root = Engine::GameObject::CreateUI("ShopBadgeItem", parent);
    static_cast<Engine::RectTransform*>(root->transform())->SetSizeDelta({150, 36});
    auto* badge = root->AddComponent<ShopBadgeItem>();
    badge->colorPropertiesList = {
        {BadgeType::Sale, Engine::Color(0.9f, 0.2f, 0.3f, 1), Engine::Color(1, 1, 1, 1)},
        {BadgeType::SaleFree, Engine::Color(1, 0.75f, 0.1f, 1), Engine::Color(0.2f, 0.1f, 0, 1)},
        {BadgeType::LastDay, Engine::Color(0.3f, 0.3f, 0.35f, 1), Engine::Color(1, 1, 1, 1)},
        {BadgeType::RFixed, Engine::Color(0.45f, 0.3f, 0.85f, 1), Engine::Color(1, 1, 1, 1)},
    };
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
    if (withRateBonus) part("RateBonus", badge->rateBonusRoot, badge->rateBonusText)->SetColor(Engine::Color(1, 0.55f, 0.1f, 1));
    return root;
}

}  // namespace Tamsine::UI
