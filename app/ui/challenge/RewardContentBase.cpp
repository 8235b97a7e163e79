/*
 * Holds what the reward panels share: turning row taps into events that carry ids, and taking rows
 * down. BindTaps stores its subscriptions in rowDisposables, and DestroyRows ends them as a whole.
 */
#include "app/ui/challenge/RewardContentBase.h"

#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

void RewardContentBase::BindTaps(const RewardInfo& info, Engine::Rx::Observable<Engine::Rx::Unit> receiveClick,
                                 Engine::Rx::Observable<Engine::Rx::Unit> iconClick) {
    const Engine::ObjectRef<RewardContentBase> self(this);
    // The ids are copied into the callbacks, so a tap needs neither the row nor the step.
    const std::string rewardId = info->RewardId();
    const std::string itemId = info->ItemInfo().item_id();
    rowDisposables.Add(receiveClick.Subscribe([self, rewardId](Engine::Rx::Unit) {
        if (RewardContentBase* content = self.Get()) content->onReceiveRewardSubject.OnNext(rewardId);
    }));
    rowDisposables.Add(iconClick.Subscribe([self, itemId](Engine::Rx::Unit) {
        if (RewardContentBase* content = self.Get()) content->onOpenItemDetailSubject.OnNext(itemId);
    }));
}

void RewardContentBase::DestroyRows(std::vector<Engine::ObjectRef<Engine::GameObject>>& rows) {
    // Comes before the objects are destroyed, so the callbacks are gone first. Clear keeps the
    // container in use for the next rows; OnDestroy disposes of it for good.
    rowDisposables.Clear();
    for (const auto& row : rows)
        if (Engine::GameObject* object = row.Get()) Engine::Object::Destroy(object);
    rows.clear();
}

void RewardContentBase::OnDestroy() { rowDisposables.Dispose(); }

}  // namespace Tamsine::UI::Challenge
