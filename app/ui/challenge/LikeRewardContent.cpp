/*
 * Builds the like ladder in one go and keeps it live through subscriptions. Setup clears the old
 * content, remembers the model, then subscribes to the next start time and to the status of the
 * steps. A status change leads back to ShowPanels, which asks the remembered model which panel to
 * show. The subscriptions sit in the inherited rowDisposables and end with the rows.
 */
#include "app/ui/challenge/LikeRewardContent.h"

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/ui/challenge/RewardTexts.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeExtension.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

void LikeRewardContent::Awake() { gameObject()->SetActive(false); }

void LikeRewardContent::Clear() {
    // Ends the subscriptions as well, the one for the remaining time included, and empties
    // rewardObjects.
    DestroyRows(rewardObjects);
    shownModel.reset();
}

void LikeRewardContent::Setup(std::shared_ptr<Tamsine::Challenge::LikeChallengeDisplayModel> displayModel) {
    Clear();
    if (!displayModel) {
        gameObject()->SetActive(true);
        return;
    }
    // Set before the status subscriptions, because ShowPanels reads it when one of them fires.
    shownModel = displayModel;
    if (ExTmpText* text = totalLikeCountText.Get()) text->SetText(RewardTexts::LikeCount(displayModel->TotalLikeCount()));

    // The callbacks hold a reference that is checked on use, so one that outlives this object does
    // nothing.
    const Engine::ObjectRef<LikeRewardContent> self(this);
    rowDisposables.Add(displayModel->NextLikeChallengeStartTimeRp().Subscribe([self](const Engine::DateTime& next) {
        LikeRewardContent* content = self.Get();
        ExTmpText* text = content ? content->remainingTimeText.Get() : nullptr;
        if (text) text->SetText(TimeExtension::ToRemainingTimeString(next));
    }));

    const RewardInfos& infos = displayModel->RewardInfos();
    Engine::Transform* parent = rewardContentRoot ? rewardContentRoot.Get() : transform();
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const RewardInfo& info = infos[i];
        if (!info || !likeRewardItemTemplate) continue;
        LikeRewardItem* row = likeRewardItemTemplate.Instantiate(parent);
        row->SetupInfo(info->ConditionCount(), info->ItemInfo());
        BindRow(row, info, row->OnGetButtonClick(), row->OnIconButtonClick());
        // Any step's change may finish the ladder.
        rowDisposables.Add(info->Status().Subscribe([self](const RewardStatus&) {
            if (LikeRewardContent* content = self.Get()) content->ShowPanels();
        }));
        row->gameObject()->SetActive(true);
        rewardObjects.emplace_back(row->gameObject());
        // Arrows go between steps: three steps give row, arrow, row, arrow, row, five entries in
        // rewardObjects.
        if (i + 1 < infos.size() && rewardArrowTemplate) {
            Engine::GameObject* arrow = rewardArrowTemplate.Instantiate(parent);
            arrow->SetActive(true);
            rewardObjects.emplace_back(arrow);
        }
    }
    // Needed for a ladder without rows, where no status subscription would choose the panel.
    ShowPanels();
    gameObject()->SetActive(true);
}

void LikeRewardContent::ShowPanels() {
    const bool allComplete = shownModel && shownModel->IsAllComplete();
    if (Engine::GameObject* panel = totalLikeCountParent.Get()) panel->SetActive(!allComplete);
    if (Engine::GameObject* panel = nextTimeRoot.Get()) panel->SetActive(allComplete);
}

}  // namespace Tamsine::UI::Challenge
