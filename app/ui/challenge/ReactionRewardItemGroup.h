#pragma once

#include <string>
#include <vector>

#include "app/ui/challenge/RewardContentBase.h"
#include "app/ui/challenge/TitledRewardItem.h"
#include "engine/scene/Template.h"

namespace Engine {
class Transform;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Challenge {

class ChallengeProgressSlider;

// One group of the reaction challenge: its title, its progress bar and a row per step.
class ReactionRewardItemGroup : public RewardContentBase {
public:
    static constexpr const char* ProgressFormat = "{0}";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<ChallengeProgressSlider> progressSlider;
    Engine::ObjectRef<Engine::Transform> rewardParent;
    Engine::Template<ReactionRewardItem> rewardItemTemplate;

    // Stays hidden without steps.
    void Setup(const std::string& title, const RewardInfos& rewardInfos, int currentProgress, int maxProgress);
    // Destroys the rows and hides the group.
    void Clear();
    const std::vector<Engine::ObjectRef<ReactionRewardItem>>& RewardItems() const { return rewardItems; }

private:
    std::vector<Engine::ObjectRef<ReactionRewardItem>> rewardItems;
};

}  // namespace Tamsine::UI::Challenge
