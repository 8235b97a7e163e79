#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Decimal.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Tween.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The diamond balance and the ticket count. A new value counts up (or down) from the number shown
// to it over CountEffectTime() seconds in plain invariant digits; a new value during a count-up
// stops it and counts on from the number then shown.
class CurrencyItem : public Engine::MonoBehaviour {
public:
    enum class Option : std::int32_t { None = 0, PrimaryCoin = 1, Ticket = 2, OpenTicketDetailButton = 8 };

    Engine::GameObject* primaryCoinRoot = nullptr;
    ExTmpText* primaryCoinText = nullptr;
    Engine::GameObject* ticketRoot = nullptr;
    ExTmpText* ticketText = nullptr;
    ExButton* openTicketDetailButton = nullptr;
    Engine::GameObject* openTicketDetailIcon = nullptr;
    float countEffectTime = 1;

    // Drops the earlier bindings, writes both current values at once, then counts to each new one.
    void Setup(Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> primaryCoinCount,
               Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> ticketCount);
    // Each part is shown exactly when its flag is set; the detail button is enabled with its icon.
    void SetOption(Option option);

    Engine::Rx::Observable<Engine::Rx::Unit> TicketDetailButtonObservable() const;
    float CountEffectTime() const { return countEffectTime; }

    // A diamond and a ticket part with the detail button, as the header shows them.
    static Engine::GameObject* BuildParts(Engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    void CountCoin(const Engine::Decimal& value);
    void CountTicket(std::int32_t value);
    void CountUp(ExTmpText* text, Engine::Tween& running, std::int64_t to, std::string last);

    Engine::CompositeDisposable subscriptions_;
    Engine::Tween coinTween_;
    Engine::Tween ticketTween_;
};

constexpr CurrencyItem::Option operator|(CurrencyItem::Option a, CurrencyItem::Option b) {
    return static_cast<CurrencyItem::Option>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(CurrencyItem::Option value, CurrencyItem::Option flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
}

}  // namespace Tamsine::UI
