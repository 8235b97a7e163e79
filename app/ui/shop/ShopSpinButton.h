#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/parts/ShopBadgeItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "proto/shop.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// One diamond draw of the draw confirmation: the number of draws, the price (both prices when the
// sale is discounted) and the sale's badges. A tap only emits the sale.
class ShopSpinButton final : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Shop/ShopSpinButton";
    static constexpr const char* BadgeTemplatePath = "UI/Shop/ShopSpinButtonBadge";

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> discountRoot;
    Engine::ObjectRef<Engine::GameObject> notDiscountRoot;
    Engine::ObjectRef<ExTmpText> originPriceText;
    Engine::ObjectRef<ExTmpText> discountedPriceText;
    Engine::ObjectRef<ExTmpText> priceText;
    Engine::ObjectRef<ExTmpText> spinCountText;
    Engine::ObjectRef<ExButton> spinButton;
    Engine::ObjectRef<Engine::Transform> shopBadgeRoot;
    // The hidden badge inside `shopBadgeRoot`; `badgeTemplate` makes the copies.
    Engine::ObjectRef<ShopBadgeItem> shopBadgePrefab;
    Engine::Template<ShopBadgeItem> badgeTemplate;
    // Room left between two badges.
    float badgeSpacing = 8;
    // Room left on each side of a badge's text.
    float badgePadding = 10;

    ShopSpinButton();
    ~ShopSpinButton() override;

    // Shows the sale and makes a tap emit it. Prices and counts below 0 show as 0.
    void Setup(const pb::ShopSale& saleInfo);

    // The sale set up last, on each tap.
    Engine::Rx::Observable<pb::ShopSale> SpinObservable() const { return spinSubject; }
    ExButton* SpinButton() const;
    // The sale of the last set-up.
    const pb::ShopSale& SaleInfo() const { return sale; }
    // The badges the last set-up made, in the sale's order.
    std::vector<ShopBadgeItem*> Badges() const;

    // The shown form of a wire price or count.
    static std::int32_t ShownAmount(std::int32_t amount) { return amount < 0 ? 0 : amount; }
    // A sale is discounted when its discounted price, as shown, is below its price.
    static bool IsDiscounted(const pb::ShopSale& saleInfo);

    // The button with both price layouts and its badge row.
    static ShopSpinButton* Build(Engine::Transform* parent);
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ClearBadges();
    void AddBadge(const pb::ShopBadge& badgeInfo);

    pb::ShopSale sale;
    std::vector<Engine::ObjectRef<ShopBadgeItem>> badges;
    Engine::CompositeDisposable subscriptions;
    Engine::Rx::Subject<pb::ShopSale> spinSubject;
};

}  // namespace Tamsine::UI
