#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/shop/ShopSpinButton.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "proto/shop.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::ItemShop {
class SpinGaugeBonusData;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class ShopBonusGauge;
class ShopDetailBonusInfo;

// The draw confirmation of a shop: its name, its spin gauge, one button per diamond sale, the
// ticket button when the shop sells draws for tickets, and the legal-notice link. It only shows
// and emits; its presenter sets it up once per opening and draws, opens the ticket choice or the
// legal page. The back key closes it except while a block scope is open.
class ShopSpinConfirmView final : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Engine::GameObject> bonusGaugeRoot;
    Engine::ObjectRef<ShopBonusGauge> bonusGauge;
    Engine::ObjectRef<ShopDetailBonusInfo> bonusInfo;
    Engine::ObjectRef<Engine::Transform> spinButtonRoot;
    // The hidden draw button inside `spinButtonRoot`; `spinButtonSource` makes the buttons.
    Engine::ObjectRef<ShopSpinButton> spinButtonPrefab;
    Engine::Template<ShopSpinButton> spinButtonSource;
    Engine::ObjectRef<ExButton> ticketButton;
    Engine::ObjectRef<ExButton> openSctButton;
    // Covers the screen and takes every touch while a block scope is open.
    Engine::ObjectRef<Engine::GameObject> blockLayer;

    ShopSpinConfirmView();
    ~ShopSpinConfirmView() override;

    // The shop's name (shown as written) and its spin gauge as it is now; later count changes are
    // not followed, the bonus flag is.
    void SetupShopInfo(const std::string& shopTitle, const ItemShop::SpinGaugeBonusData& bonusData);
    // One draw button per diamond sale, in order, and the ticket button when any sale is paid with
    // tickets, enabled when the user holds a ticket now.
    void SetupSaleInfo(const std::vector<pb::ShopSale>& saleInfos,
                       const Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>& ticketCount);

    // The sale of a tapped draw button.
    Engine::Rx::Observable<pb::ShopSale> SpinObservable() const { return spinSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTicketUseConfirmObservable() const { return ticketSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenSctPageObservable() const { return sctSubject; }

    // Makes every control of the screen inert until it closes.
    void DisableSpinButton();
    // Blocks touches and the back key until disposed. Scopes nest: the screen takes touches and
    // the back key again once the last open scope is disposed; disposing a scope twice counts once.
    Engine::Disposable BlockLayerScope();
    bool IsBlocked() const { return blockCount > 0; }

    // The draw buttons of the last set-up, in the sales' order.
    std::vector<ShopSpinButton*> SpinButtonList() const;

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void ClearSpinButtons();
    void ApplyBlock();

    std::vector<Engine::ObjectRef<ShopSpinButton>> spinButtonList;
    int blockCount = 0;
    Engine::CompositeDisposable setupDisposables;
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<pb::ShopSale> spinSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> ticketSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> sctSubject;
};

}  // namespace Tamsine::UI
