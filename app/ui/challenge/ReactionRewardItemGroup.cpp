/*
 * Shows one reaction group with its title, bar and rows, made in a single call. As a
 * RewardContentBase it raises its own tap events, which the owning content passes on. Clear
 * doubles as the hidden state: Setup starts with it and stays there when no steps are given.
 */
#include "app/ui/challenge/ReactionRewardItemGroup.h"

#include "app/ui/challenge/ChallengeProgressSlider.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

void ReactionRewardItemGroup::Clear() {
    // Collects the rows still alive, since DestroyRows works on game objects.
    std::vector<Engine::ObjectRef<Engine::GameObject>> rows;
    for (const auto& item : rewardItems)
        if (ReactionRewardItem* row = item.Get()) rows.emplace_back(row->gameObject());
    DestroyRows(rows);
    rewardItems.clear();
    gameObject()->SetActive(false);
}

void ReactionRewardItemGroup::Setup(const std::string& title, const RewardInfos& rewardInfos, int currentProgress,
                                    int maxProgress) {
    Clear();
    if (rewardInfos.empty()) return;
    gameObject()->SetActive(true);
    if (ExTmpText* text = titleText.Get()) text->SetText(title);
    if (ChallengeProgressSlider* slider = progressSlider.Get())
        slider->Setup(rewardInfos, currentProgress, maxProgress, ProgressFormat);
    for (const RewardInfo& info : rewardInfos) {
        if (!info || !rewardItemTemplate) continue;
        ReactionRewardItem* row = rewardItemTemplate.Instantiate(rewardParent ? rewardParent.Get() : transform());
        // The row's title is the bare count, so a step at 10 reads "10".
        row->SetupInfo(info->ItemInfo(), Engine::Format("{0}", info->ConditionCount()));
        BindRow(row, info, row->OnReceiveButtonClick(), row->OnIconButtonClick());
        row->gameObject()->SetActive(true);
        rewardItems.emplace_back(row);
    }
}

}  // namespace Tamsine::UI::Challenge
