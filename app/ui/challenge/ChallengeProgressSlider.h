#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/challenge/ChallengeProgressItem.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine::Challenge {
class ChallengeRewardInfo;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Challenge {

// A challenge's progress bar: a marker per step along the track, a fill and a knob up to the
// reached count, and the count as text.
class ChallengeProgressSlider : public Engine::MonoBehaviour {
public:
    using RewardInfos = std::vector<std::shared_ptr<Tamsine::Challenge::ChallengeRewardInfo>>;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> baseRect;
    Engine::ObjectRef<Engine::RectTransform> fillRect;
    Engine::ObjectRef<Engine::RectTransform> handleRect;
    Engine::ObjectRef<ExTmpText> currentProgressText;
    Engine::ObjectRef<Engine::Transform> itemParent;
    Engine::Template<ChallengeProgressItem> progressItemTemplate;

    // One marker per step, at its count along a track `maxProgress` long; a bar of one step or
    // none is hidden.
    void Setup(const RewardInfos& rewardInfos, int currentProgress, int maxProgress,
               const std::string& currentProgressFormat);
    // Fills the track up to `currentProgress` (at most `maxProgress`); the text shows that count
    // through the format's {0}.
    void SetProgress(int currentProgress, int maxProgress, const std::string& currentProgressFormat);
    void Clear();

    const std::vector<Engine::ObjectRef<ChallengeProgressItem>>& ProgressItems() const { return progressItems; }

protected:
    void OnDestroy() override;

private:
    float TrackWidth() const;

    std::vector<Engine::ObjectRef<ChallengeProgressItem>> progressItems;
};

}  // namespace Tamsine::UI::Challenge
