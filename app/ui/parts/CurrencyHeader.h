#pragma once

#include <cstdint>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/CurrencyItem.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI {

// The balance header over the shop, trade, presents and menu screens: one currency item.
class CurrencyHeader : public AbstractSubLayer {
public:
    CurrencyItem* currencyItem = nullptr;

    // The item's Setup, then its option.
    void Setup(Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> primaryCoinCount,
               Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> ticketCount, CurrencyItem::Option option);
    // The item's layout rectangle (null without an item).
    Engine::RectTransform* CurrencyRect() const;
    float CountEffectTime() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTicketDetailObservable() const;

    // A strip along the top of the screen with the item at its right, at "UI/Common/CurrencyHeader".
    static void RegisterTemplate();
};

}  // namespace Tamsine::UI
