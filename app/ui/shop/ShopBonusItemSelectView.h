#pragma once

#include "app/ui/shop/ShopItemSelectViewBase.h"
#include "engine/core/Object.h"

namespace Tamsine::ItemShop {
class DetailData;
}

namespace Tamsine::UI {

class ShopBonusGauge;

// The spin-bonus reward picker: the full gauge and every item of the shop, to take one as a
// present. It has no back button; the back key closes it as any screen.
class ShopBonusItemSelectView final : public ShopItemSelectViewBase {
public:
    static constexpr const char* TitleText = "アイテムプレゼント";

    // Set by the template.
    Engine::ObjectRef<ShopBonusGauge> bonusGauge;

    ShopBonusItemSelectView();
    ~ShopBonusItemSelectView() override;

    // The detail is read here only.
    void Setup(const ItemShop::DetailData& shopDetailData);

    static void RegisterTemplate();
};

}  // namespace Tamsine::UI
