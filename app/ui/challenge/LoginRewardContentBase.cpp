/*
 * Creates and removes the rows of a login ladder for the panels that derive from it. MakeRows is a
 * static coroutine that works through a checked reference instead of this, looking it up again for
 * each step, because the panel can be destroyed during a frame wait.
 */
#include "app/ui/challenge/LoginRewardContentBase.h"

#include <utility>

#include "app/ui/challenge/RewardTexts.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::UI::Challenge {

// A MakeRows that is still waiting is not stopped here; its token has to be cancelled before new
// rows are made.
void LoginRewardContentBase::Clear() {
    std::vector<Engine::ObjectRef<Engine::GameObject>> rows;
    for (const auto& item : rewardItems)
        if (LoginRewardItem* row = item.Get()) rows.emplace_back(row->gameObject());
    DestroyRows(rows);
    rewardItems.clear();
}

Engine::Task<void> LoginRewardContentBase::MakeRows(Engine::ObjectRef<LoginRewardContentBase> self, RewardInfos infos,
                                                    Engine::CancellationToken token) {
    for (std::size_t i = 0; i < infos.size(); ++i) {
        LoginRewardContentBase* content = self.Get();
        if (!content) co_return;
        const RewardInfo& info = infos[i];
        if (!info || !content->rewardItemTemplate) continue;
        Engine::Transform* parent = content->rewardParent ? content->rewardParent.Get() : content->transform();
        LoginRewardItem* row = content->rewardItemTemplate.Instantiate(parent);
        row->SetupInfo(info->ItemInfo(), RewardTexts::Days(info->ConditionCount()));
        content->BindRow(row, info, row->OnReceiveButtonClick(), row->OnIconButtonClick());
        row->gameObject()->SetActive(true);
        content->rewardItems.emplace_back(row);
        // Seven steps wait at i = 0 and i = 5, giving one row, then five, then the last.
        if (i % RowsPerFrame == 0) {
            Engine::Task<void> wait = Engine::Tasks::NextFrame(token);
            co_await wait;
        }
    }
}

}  // namespace Tamsine::UI::Challenge
