#pragma once

#include <memory>

#include "app/ui/challenge/RewardItemStatus.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::Challenge {
class ChallengeRewardInfo;
}

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine {
class Item;
}

namespace Tamsine::UI::Challenge {

// One daily posting challenge: the reward tile, its title and description, and the status parts,
// which follow the step's status while the row lives.
class PostRewardItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Tamsine::Item> rewardItem;
    Engine::ObjectRef<ExButton> iconButton;
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<ExTmpText> descriptionText;
    Engine::ObjectRef<Engine::GameObject> clearBadge;
    Engine::ObjectRef<ExButton> receiveButton;
    Engine::ObjectRef<ExButton> disableButton;
    Engine::ObjectRef<Engine::GameObject> acquiredLayer;

    void Setup(const std::shared_ptr<Tamsine::Challenge::ChallengeRewardInfo>& info);
    void SetStatus(RewardStatus status);

    Engine::Rx::Observable<Engine::Rx::Unit> OnReceiveButtonClick() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnIconButtonClick() const;

protected:
    void OnDestroy() override;

private:
    Engine::SerialDisposable statusSubscription;
};

}  // namespace Tamsine::UI::Challenge
