/*
 * Fills the draw confirmation from a shop and its sales, and forwards taps into three subjects
 * that belong to the view and not to any button. SetupSaleInfo first drops the subscriptions and
 * buttons of the set-up before it, so it can run again on the same view. What it subscribes goes
 * into setupDisposables, while the link's tap, followed from OnOpen, goes into lifetime and
 * survives repeated set-ups. Blocking is a counter that ApplyBlock turns into the cover and the
 * back-key reason.
 */
#include "app/ui/shop/ShopSpinConfirmView.h"

#include <utility>

#include "app/itemshop/SpinGaugeBonusData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/shop/ShopDetailBonusInfo.h"
#include "app/ui/shop/ShopSpinButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::UI {

namespace {

void ShowOfSpinConfirm(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

// For parts held as a component: the whole game object is switched, not the component. A
// GameObject reference matches both overloads, and C++ then prefers the plain function above.
template <class T>
void ShowOfSpinConfirm(const Engine::ObjectRef<T>& part, bool shown) {
    if (T* component = part.Get()) component->gameObject()->SetActive(shown);
}

// CHOICE_TICKET is not counted, so a list whose only ticket sales are of that type leaves the
// ticket button hidden.
bool IsTicketSaleOfSpinConfirm(const pb::ShopSale& sale) {
    return sale.sale_type() == pb::ShopSaleType::TICKET || sale.sale_type() == pb::ShopSaleType::TICKET_MS;
}

}  // namespace

ShopSpinConfirmView::ShopSpinConfirmView() = default;
ShopSpinConfirmView::~ShopSpinConfirmView() = default;

void ShopSpinConfirmView::SetupShopInfo(const std::string& shopTitle, const ItemShop::SpinGaugeBonusData& bonusData) {
    if (ExTmpText* title = titleText.Get()) title->SetText(shopTitle);
    ShowOfSpinConfirm(bonusGaugeRoot, bonusData.isEnable());
    // With the gauge off, the gauge and the bonus info keep whatever an earlier call gave them.
    if (!bonusData.isEnable()) return;
    if (ShopBonusGauge* gauge = bonusGauge.Get()) {
        gauge->Setup(bonusData.hasBonusRp());
        gauge->SetProgress(bonusData.CurrentCount(), bonusData.maxCount());
    }
    // Read once, so showing the info and filling it follow the same answer.
    const bool hasBonus = bonusData.hasBonus();
    ShowOfSpinConfirm(bonusInfo, hasBonus);
    if (ShopDetailBonusInfo* info = bonusInfo.Get(); info && hasBonus)
        info->Setup(bonusData.bonusRate(), bonusData.bonusEndTime());
}

// Sales of PRIMARY_COIN, TICKET and PRIMARY_COIN give two draw buttons in that order and one
// ticket button.
void ShopSpinConfirmView::SetupSaleInfo(const std::vector<pb::ShopSale>& saleInfos,
                                        const Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>& ticketCount) {
    // The ticket button is reused between set-ups; without this, its earlier subscription would
    // stay and one tap would emit twice.
    setupDisposables.Clear();
    ClearSpinButtons();

    // Hidden first, so a set-up without ticket sales does not keep the button of the previous one.
    ShowOfSpinConfirm(ticketButton, false);
    bool sellsForTickets = false;
    for (const pb::ShopSale& sale : saleInfos) sellsForTickets = sellsForTickets || IsTicketSaleOfSpinConfirm(sale);
    if (ExButton* tickets = ticketButton.Get(); tickets && sellsForTickets) {
        tickets->gameObject()->SetActive(true);
        // The callback holds the subject by value and never touches the view.
        const Engine::Rx::Subject<Engine::Rx::Unit> to = ticketSubject;
        OnClickAsObservable(tickets).Subscribe([to](Engine::Rx::Unit) { to.OnNext(Engine::Rx::Unit{}); }).AddTo(setupDisposables);
        // A snapshot: the presenter opens the screen anew for another count.
        tickets->SetInteractable(ticketCount.Value() > 0);
    }

    Engine::Transform* root = spinButtonRoot.Get();
    for (const pb::ShopSale& sale : saleInfos) {
        if (sale.sale_type() != pb::ShopSaleType::PRIMARY_COIN || !root || !spinButtonSource) continue;
        ShopSpinButton* button = spinButtonSource.Instantiate(root);
        if (!button) continue;
        // Filled and subscribed before it is switched on, so the button never shows without its
        // sale.
        button->Setup(sale);
        const Engine::Rx::Subject<pb::ShopSale> to = spinSubject;
        // Ends with the button, whose stream completes when it is destroyed.
        button->SpinObservable().Subscribe([to](const pb::ShopSale& chosen) { to.OnNext(chosen); }).AddTo(setupDisposables);
        button->gameObject()->SetActive(true);
        spinButtonList.emplace_back(button);
    }
}

// Buttons that no longer exist are left out, so the result can be shorter than spinButtonList.
std::vector<ShopSpinButton*> ShopSpinConfirmView::SpinButtonList() const {
    std::vector<ShopSpinButton*> shown;
    for (const Engine::ObjectRef<ShopSpinButton>& made : spinButtonList)
        if (ShopSpinButton* button = made.Get()) shown.push_back(button);
    return shown;
}

// Goes by the children of the root and not by spinButtonList, so it also finds buttons the list
// has forgotten, as after OnClose. The prefab is spared because it sits under the same root.
// Children are collected first, so the list is not changed while it is being walked.
void ShopSpinConfirmView::ClearSpinButtons() {
    spinButtonList.clear();
    Engine::Transform* root = spinButtonRoot.Get();
    if (!root) return;
    const ShopSpinButton* prefab = spinButtonPrefab.Get();
    std::vector<Engine::GameObject*> gone;
    for (Engine::Transform* child : root->children())
        if (!prefab || child != prefab->transform()) gone.push_back(child->gameObject());
    // Destroyed at the end of the frame; hidden now, so this frame already shows only the new ones.
    for (Engine::GameObject* object : gone) {
        object->SetActive(false);
        Engine::Object::Destroy(object);
    }
}

// A later SetupSaleInfo does not undo the last call, which acts on the view itself.
void ShopSpinConfirmView::DisableSpinButton() {
    if (ExButton* tickets = ticketButton.Get()) tickets->SetInteractable(false);
    for (ShopSpinButton* button : SpinButtonList())
        if (ExButton* tap = button->SpinButton()) tap->SetInteractable(false);
    SetInteractable(false);
}

// With two scopes open blockCount is 2; disposing one leaves 1 and the screen stays blocked,
// disposing the other gives 0 and frees it. The scope holds only a reference to the view, so it
// may outlive it.
Engine::Disposable ShopSpinConfirmView::BlockLayerScope() {
    ++blockCount;
    ApplyBlock();
    const Engine::ObjectRef<ShopSpinConfirmView> self(this);
    return Engine::Disposable::Create([self] {
        ShopSpinConfirmView* view = self.Get();
        if (!view || view->blockCount == 0) return;
        --view->blockCount;
        view->ApplyBlock();
    });
}

// Both effects come from the one count, so they cannot disagree. Any other ignoreBackReason is
// overwritten here.
void ShopSpinConfirmView::ApplyBlock() {
    const bool blocked = blockCount > 0;
    ShowOfSpinConfirm(blockLayer, blocked);
    ignoreBackReason = blocked ? IgnoreBackReason::Block : IgnoreBackReason::None;
}

Engine::Task<void> ShopSpinConfirmView::OnOpen() {
    ShowOfSpinConfirm(spinButtonPrefab, false);
    ShowOfSpinConfirm(blockLayer, false);
    const Engine::Rx::Subject<Engine::Rx::Unit> to = sctSubject;
    OnClickAsObservable(openSctButton.Get()).Subscribe([to](Engine::Rx::Unit) { to.OnNext(Engine::Rx::Unit{}); }).AddTo(lifetime);
    return AbstractSubLayer::OnOpen();
}

// The buttons are not destroyed here, but their taps stop reaching spinSubject.
Engine::Task<void> ShopSpinConfirmView::OnClose(bool force) {
    spinButtonList.clear();
    setupDisposables.Dispose();
    return AbstractSubLayer::OnClose(force);
}

// Subscriptions end before the subjects complete, so no tap is forwarded into a completed subject.
void ShopSpinConfirmView::OnDestroy() {
    setupDisposables.Dispose();
    lifetime.Dispose();
    spinSubject.OnCompleted();
    ticketSubject.OnCompleted();
    sctSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
