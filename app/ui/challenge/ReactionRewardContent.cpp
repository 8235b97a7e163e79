/*
 * Sets up four reaction groups one after another with a frame wait between them, and passes their
 * events on as its own. A group raises its own receive and item detail events; Forward subscribes
 * to both and repeats them on this object's subjects, so listeners can subscribe here alone. The
 * forwarding subscriptions are kept in disposable, apart from the row subscriptions of the base
 * class.
 */
#include "app/ui/challenge/ReactionRewardContent.h"

#include <string>

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/ui/challenge/ReactionRewardItemGroup.h"
#include "app/ui/challenge/RewardTexts.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::UI::Challenge {

void ReactionRewardContent::Clear() {
    for (const auto* group : {&likeRewardGroup, &followedRewardGroup, &mashUpRewardGroup, &mixRewardGroup})
        if (ReactionRewardItemGroup* shown = group->Get()) shown->Clear();
    // Setup adds new forwarding each time, so without this a tap would be passed on twice after a
    // second set-up.
    disposable.Clear();
}

void ReactionRewardContent::Forward(ReactionRewardItemGroup& group) {
    const Engine::ObjectRef<ReactionRewardContent> self(this);
    disposable.Add(group.OnReceiveRewardObs().Subscribe([self](const std::string& rewardId) {
        if (ReactionRewardContent* content = self.Get()) content->onReceiveRewardSubject.OnNext(rewardId);
    }));
    disposable.Add(group.OnOpenItemDetailObs().Subscribe([self](const std::string& itemId) {
        if (ReactionRewardContent* content = self.Get()) content->onOpenItemDetailSubject.OnNext(itemId);
    }));
}

Engine::Task<void> ReactionRewardContent::Setup(
    std::shared_ptr<Tamsine::Challenge::ReactionChallengeDisplayModel> displayModel, Engine::CancellationToken token) {
    Clear();
    const Tamsine::Challenge::ReactionChallengeDisplayModel* model = displayModel.get();
    if (!model || (model->LikeRewardInfos().empty() && model->FollowedRewardInfos().empty() &&
                   model->MashUpRewardInfos().empty() && model->MixRewardInfos().empty())) {
        gameObject()->SetActive(false);
        co_return;
    }
    gameObject()->SetActive(true);
    if (ExTmpText* text = resetDateText.Get()) text->SetText(RewardTexts::WeeklyReset(model->NextResetTime()));

    struct GroupSetup {
        Engine::ObjectRef<ReactionRewardItemGroup> group;
        std::string title;
        RewardInfos infos;
        int total;
        int last;
    };
    // Titles and counts are read before the first wait, so the four groups show the model as it
    // was at one moment.
    const GroupSetup groups[] = {
        {likeRewardGroup, model->LikeChallengeTitle(), model->LikeRewardInfos(), model->TotalLikeCount(),
         model->GetLastLikeCount()},
        {followedRewardGroup, model->FollowedChallengeTitle(), model->FollowedRewardInfos(),
         model->TotalFollowedCount(), model->GetLastFollowedCount()},
        {mashUpRewardGroup, model->MashUpChallengeTitle(), model->MashUpRewardInfos(), model->TotalMashUpCount(),
         model->GetLastMashUpCount()},
        {mixRewardGroup, model->MixChallengeTitle(), model->MixRewardInfos(), model->TotalMixCount(),
         model->GetLastMixCount()},
    };
    const Engine::ObjectRef<ReactionRewardContent> self(this);
    for (std::size_t i = 0; i < std::size(groups); ++i) {
        // Four groups take three waits, also when a group in between has no steps.
        if (i > 0) {
            Engine::Task<void> wait = Engine::Tasks::NextFrame(token);
            co_await wait;
        }
        // This object may be destroyed during the wait, so it is looked up again and reached
        // through content.
        ReactionRewardContent* content = self.Get();
        if (!content) co_return;
        ReactionRewardItemGroup* group = groups[i].group.Get();
        // Clear has already hidden a group without steps, so it can be skipped.
        if (!group || groups[i].infos.empty()) continue;
        group->Setup(groups[i].title, groups[i].infos, groups[i].total, groups[i].last);
        content->Forward(*group);
    }
}

void ReactionRewardContent::OnDestroy() {
    disposable.Dispose();
    // The base version ends the row subscriptions, so it has to be called as well.
    RewardContentBase::OnDestroy();
}

}  // namespace Tamsine::UI::Challenge
