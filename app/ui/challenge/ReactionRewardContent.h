#pragma once

#include <memory>

#include "app/ui/challenge/RewardContentBase.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine::Challenge {
class ReactionChallengeDisplayModel;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Challenge {

class ReactionRewardItemGroup;

// The weekly reaction challenge: likes, followers gained, mash-ups and mixes, one group each, set
// up a frame apart.
class ReactionRewardContent : public RewardContentBase {
public:
    // Set by the template.
    Engine::ObjectRef<ReactionRewardItemGroup> likeRewardGroup;
    Engine::ObjectRef<ReactionRewardItemGroup> followedRewardGroup;
    Engine::ObjectRef<ReactionRewardItemGroup> mashUpRewardGroup;
    Engine::ObjectRef<ReactionRewardItemGroup> mixRewardGroup;
    Engine::ObjectRef<ExTmpText> resetDateText;

    // Hidden when no group has a step. Cancelling `token` ends the set-up at its next frame wait.
    Engine::Task<void> Setup(std::shared_ptr<Tamsine::Challenge::ReactionChallengeDisplayModel> displayModel,
                             Engine::CancellationToken token);
    // Clears the four groups and stops passing their taps on.
    void Clear();

protected:
    void OnDestroy() override;

private:
    void Forward(ReactionRewardItemGroup& group);

    Engine::CompositeDisposable disposable;
};

}  // namespace Tamsine::UI::Challenge
