/*
 * Lists the daily posting challenges, building the rows in a single call. A row follows its own
 * step's status, while this class passes the taps on through the inherited BindTaps and keeps
 * references to the rows for the next Clear.
 */
#include "app/ui/challenge/PostRewardContent.h"

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/ui/challenge/RewardTexts.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

void PostRewardContent::Clear() {
    // DestroyRows takes game objects, so the live rows are gathered first; rows already destroyed
    // elsewhere are left out.
    std::vector<Engine::ObjectRef<Engine::GameObject>> rows;
    for (const auto& item : rewardItems)
        if (PostRewardItem* row = item.Get()) rows.emplace_back(row->gameObject());
    DestroyRows(rows);
    rewardItems.clear();
}

void PostRewardContent::Setup(std::shared_ptr<Tamsine::Challenge::PostChallengeDisplayModel> displayModel) {
    Clear();
    if (!displayModel || displayModel->RewardInfos().empty()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (ExTmpText* text = resetTimeText.Get()) text->SetText(RewardTexts::DailyReset(displayModel->NextResetTime()));
    Engine::Transform* parent = contentRoot ? contentRoot.Get() : transform();
    for (const RewardInfo& info : displayModel->RewardInfos()) {
        if (!info || !postRewardItemTemplate) continue;
        PostRewardItem* row = postRewardItemTemplate.Instantiate(parent);
        // Subscribes to the status and activates the row, so neither is done here.
        row->Setup(info);
        BindTaps(info, row->OnReceiveButtonClick(), row->OnIconButtonClick());
        rewardItems.emplace_back(row);
    }
}

}  // namespace Tamsine::UI::Challenge
