#pragma once

#include <vector>

#include "app/ui/challenge/RewardContentBase.h"
#include "app/ui/challenge/TitledRewardItem.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Transform;
}

namespace Tamsine::UI::Challenge {

class ChallengeProgressSlider;

// A login-day ladder: a progress bar over the days and one row per day, made a few rows per frame.
class LoginRewardContentBase : public RewardContentBase {
public:
    // Rows made between two frame waits.
    static constexpr int RowsPerFrame = 5;
    static constexpr const char* ProgressFormat = "{0}日目";

    // Set by the template.
    Engine::ObjectRef<ChallengeProgressSlider> progressSlider;
    Engine::ObjectRef<Engine::Transform> rewardParent;
    Engine::Template<LoginRewardItem> rewardItemTemplate;

    // Destroys the rows of the last set-up.
    void Clear();
    const std::vector<Engine::ObjectRef<LoginRewardItem>>& RewardItems() const { return rewardItems; }

protected:
    // One row per step, "{0}日" with its day; a frame wait after rows 1, 6, 11, … ends the
    // building early when `token` is cancelled, keeping the rows made so far.
    static Engine::Task<void> MakeRows(Engine::ObjectRef<LoginRewardContentBase> self, RewardInfos infos,
                                       Engine::CancellationToken token);

    std::vector<Engine::ObjectRef<LoginRewardItem>> rewardItems;
};

}  // namespace Tamsine::UI::Challenge
