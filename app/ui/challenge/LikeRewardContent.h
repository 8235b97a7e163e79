#pragma once

#include <memory>
#include <vector>

#include "app/ui/challenge/LikeRewardItem.h"
#include "app/ui/challenge/RewardContentBase.h"
#include "engine/scene/Template.h"

namespace Engine {
class Transform;
}

namespace Tamsine::Challenge {
class LikeChallengeDisplayModel;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Challenge {

// The like challenge: its ladder with arrows between the steps, and the likes counted while a
// step is left, or the time until the next like challenge once every step is received.
class LikeRewardContent : public RewardContentBase {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::Transform> rewardContentRoot;
    Engine::Template<LikeRewardItem> likeRewardItemTemplate;
    Engine::Template<Engine::GameObject> rewardArrowTemplate;
    Engine::ObjectRef<Engine::GameObject> totalLikeCountParent;
    Engine::ObjectRef<ExTmpText> totalLikeCountText;
    Engine::ObjectRef<Engine::GameObject> nextTimeRoot;
    Engine::ObjectRef<ExTmpText> remainingTimeText;

    // Shows the content, whatever the model holds.
    void Setup(std::shared_ptr<Tamsine::Challenge::LikeChallengeDisplayModel> displayModel);
    void Clear();

    // The rows and the arrows between them, in screen order.
    const std::vector<Engine::ObjectRef<Engine::GameObject>>& RewardObjects() const { return rewardObjects; }

protected:
    void Awake() override;

private:
    void ShowPanels();

    std::shared_ptr<Tamsine::Challenge::LikeChallengeDisplayModel> shownModel;
    std::vector<Engine::ObjectRef<Engine::GameObject>> rewardObjects;
};

}  // namespace Tamsine::UI::Challenge
