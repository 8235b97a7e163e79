#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Decimal.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "app/ui/popup/RewardEarnItem.h"

namespace Engine {
class Animator;
class RectTransform;
class RuntimeAnimatorController;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Tamsine {
class UserItemData;
}

namespace Tamsine::UI {

class CurrencyItem;

// The overlay that celebrates a reward: the received items slide in and out as rows, then, when
// the diamonds or tickets went up, the balance display counts up to the new values. One layer per
// reward; the screen facade opens it.
class RewardEarnAnimationLayer : public AbstractSubLayer {
public:
    using Items = std::vector<std::shared_ptr<UserItemData>>;

    // Seconds of each step, in game time.
    static constexpr float RowStagger = 0.1f;
    static constexpr float RowMove = 0.5f;
    static constexpr float RowPause = 0.5f;
    static constexpr float CountDelay = 0.5f;
    static constexpr float CountHold = 1.5f;

    // Registers the plain built-in template at the kind's path unless one is registered there.
    static void RegisterTemplate();

    // Set by the template.
    Engine::ObjectRef<Engine::Animator> animator;
    Engine::ObjectRef<CurrencyItem> currencyItem;
    Engine::Template<RewardEarnItem> rowTemplate;
    Engine::ObjectRef<Engine::VerticalLayoutGroup> verticalLayoutGroup;
    Engine::ObjectRef<Engine::RectTransform> itemRoot;

    RewardEarnAnimationLayer();
    ~RewardEarnAnimationLayer() override;

    // The items, and the balances from before the reward (the diamonds without fraction).
    void Setup(Items userItemDataArray, const Engine::Decimal& primaryCoin, std::int32_t ticket);
    // Lowers the rows by `index` rows and spacings, below the layers already open.
    void ToLowerRewardRoot(int index);
    // Plays the whole sequence towards the new balances and closes the layer; true when the
    // balances were shown counting up, false when nothing went up or it was cancelled.
    Engine::Task<bool> StartAnimation(Engine::Decimal primaryCoin, std::int32_t ticket,
                                      Engine::CancellationToken token = {});

    Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> PrimaryCoinCount() const { return primaryCoinCount; }
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> TicketCount() const { return ticketCount; }
    const std::vector<Engine::ObjectRef<RewardEarnItem>>& RewardEarnItems() const { return rewardEarnItems; }
    // For tools: the rows made (their number), each animator state as it starts, and the moment
    // the shown balances take the new values.
    Engine::Rx::Observable<int> RowsCreatedObservable() const { return rowsCreatedSubject; }
    Engine::Rx::Observable<std::string> StateStartedObservable() const { return stateStartedSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> CountedObservable() const { return countedSubject; }

    // The stand-in animator states "Show" and "Hide", 0.3 s each, over the balance display.
    static std::shared_ptr<Engine::RuntimeAnimatorController> CreateController();

protected:
    Engine::Task<void> OnOpen() override;

private:
    static Engine::Task<bool> Run(Engine::ObjectRef<RewardEarnAnimationLayer> self, Engine::Decimal primaryCoin,
                                  std::int32_t ticket, Engine::CancellationToken token);
    void CreateRows();
    Engine::Task<void> MoveRows(bool in, Engine::CancellationToken token);

    Items userItemDataArray;
    Engine::Rx::ReactiveProperty<Engine::Decimal> primaryCoinCount{Engine::Decimal()};
    Engine::Rx::ReactiveProperty<std::int32_t> ticketCount{0};
    std::vector<Engine::ObjectRef<RewardEarnItem>> rewardEarnItems;
    Engine::Rx::Subject<int> rowsCreatedSubject;
    Engine::Rx::Subject<std::string> stateStartedSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> countedSubject;
};

}  // namespace Tamsine::UI
