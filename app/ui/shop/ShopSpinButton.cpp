/*
 * Shows one sale on a spin button and sends that sale out when the button is tapped. Setup does
 * all the filling and may be called again: it drops the old tap subscription, picks the discounted
 * or the plain form, and replaces the badges. Badges are laid out by hand from left to right, each
 * placed after the widths of those before it. OnDestroy ends the subscription and completes the
 * subject.
 */
#include "app/ui/shop/ShopSpinButton.h"

#include <string>
#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI {

namespace {

void ShowOfSpinButton(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    // A part the template does not have is passed over.
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

void TextOfSpinButton(const Engine::ObjectRef<ExTmpText>& part, std::int32_t amount) {
    if (ExTmpText* text = part.Get()) text->SetText(std::to_string(ShopSpinButton::ShownAmount(amount)));
}

}  // namespace

ShopSpinButton::ShopSpinButton() = default;
ShopSpinButton::~ShopSpinButton() = default;

ExButton* ShopSpinButton::SpinButton() const { return spinButton.Get(); }

bool ShopSpinButton::IsDiscounted(const pb::ShopSale& saleInfo) {
    // Compares the amounts as shown, so the discounted form appears only when the player sees a
    // lower number: 250 against 300 counts, 300 against 300 does not.
    return ShownAmount(saleInfo.discount_price()) < ShownAmount(saleInfo.price());
}

void ShopSpinButton::Awake() {
    if (ShopBadgeItem* prefab = shopBadgePrefab.Get()) prefab->gameObject()->SetActive(false);
}

void ShopSpinButton::Setup(const pb::ShopSale& saleInfo) {
    // Without this, a second Setup would leave two subscriptions and one tap would send two sales.
    // Clear keeps the container usable, while Dispose in OnDestroy closes it for good.
    subscriptions.Clear();
    sale = saleInfo;
    const Engine::Rx::Subject<pb::ShopSale> to = spinSubject;
    OnClickAsObservable(spinButton.Get())
        .Subscribe([to, saleInfo](Engine::Rx::Unit) { to.OnNext(saleInfo); })
        .AddTo(subscriptions);

    const bool discounted = IsDiscounted(saleInfo);
    ShowOfSpinButton(discountRoot, discounted);
    ShowOfSpinButton(notDiscountRoot, !discounted);
    TextOfSpinButton(discountedPriceText, saleInfo.discount_price());
    TextOfSpinButton(priceText, saleInfo.price());
    TextOfSpinButton(originPriceText, saleInfo.price());
    TextOfSpinButton(spinCountText, saleInfo.spin_count());

    ClearBadges();
    for (const pb::ShopBadge& badge : saleInfo.sale_badge_list()) AddBadge(badge);
}

std::vector<ShopBadgeItem*> ShopSpinButton::Badges() const {
    std::vector<ShopBadgeItem*> made;
    for (const Engine::ObjectRef<ShopBadgeItem>& copy : badges)
        if (ShopBadgeItem* badge = copy.Get()) made.push_back(badge);
    return made;
}

void ShopSpinButton::ClearBadges() {
    // Emptied first because the old badges live until the end of the frame; AddBadge would
    // otherwise count their widths.
    badges.clear();
    Engine::Transform* row = shopBadgeRoot.Get();
    if (!row) return;
    const ShopBadgeItem* prefab = shopBadgePrefab.Get();
    // Gathered first, so the row's children are not changed while they are walked. Everything in
    // the row but the prefab goes.
    std::vector<Engine::GameObject*> gone;
    for (Engine::Transform* child : row->children())
        if (!prefab || child != prefab->transform()) gone.push_back(child->gameObject());
    // Destroyed at the end of the frame; hidden now, so this frame already shows only the new ones.
    for (Engine::GameObject* object : gone) {
        object->SetActive(false);
        Engine::Object::Destroy(object);
    }
}

void ShopSpinButton::AddBadge(const pb::ShopBadge& badgeInfo) {
    Engine::Transform* row = shopBadgeRoot.Get();
    if (!row || !badgeTemplate) return;
    ShopBadgeItem* copy = badgeTemplate.Instantiate(row);
    if (!copy) return;
    // The new copy is not in the list yet, so it does not count itself. With a spacing of 8,
    // badges of 80 and 100 put the third at 88 + 108 = 196.
    float x = 0;
    for (ShopBadgeItem* before : Badges())
        x += static_cast<Engine::RectTransform*>(before->transform())->sizeDelta().x + badgeSpacing;
    auto* rect = static_cast<Engine::RectTransform*>(copy->transform());
    rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    copy->gameObject()->SetActive(true);
    copy->Set(badgeInfo, true, false);
    // A badge is as wide as its text needs, never narrower than the template.
    if (ExTmpText* label = copy->text.Get()) {
        // With a padding of 10, a text 90 wide needs 110 and widens a badge of 100; a text of 60
        // needs 80 and leaves it at 100.
        const float needed = label->preferredWidth() + 2 * badgePadding;
        if (needed > rect->sizeDelta().x) rect->SetSizeDelta({needed, rect->sizeDelta().y});
    }
    badges.emplace_back(copy);
}

void ShopSpinButton::OnDestroy() {
    subscriptions.Dispose();
    spinSubject.OnCompleted();
}

}  // namespace Tamsine::UI
