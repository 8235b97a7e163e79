#pragma once

#include <memory>
#include <vector>

#include "app/ui/challenge/PostRewardItem.h"
#include "app/ui/challenge/RewardContentBase.h"
#include "engine/scene/Template.h"

namespace Engine {
class Transform;
}

namespace Tamsine::Challenge {
class PostChallengeDisplayModel;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Challenge {

// The daily posting challenges, one row each, and when they are renewed.
class PostRewardContent : public RewardContentBase {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> resetTimeText;
    Engine::ObjectRef<Engine::Transform> contentRoot;
    Engine::Template<PostRewardItem> postRewardItemTemplate;

    // Hidden without steps.
    void Setup(std::shared_ptr<Tamsine::Challenge::PostChallengeDisplayModel> displayModel);
    void Clear();
    const std::vector<Engine::ObjectRef<PostRewardItem>>& RewardItems() const { return rewardItems; }

private:
    std::vector<Engine::ObjectRef<PostRewardItem>> rewardItems;
};

}  // namespace Tamsine::UI::Challenge
