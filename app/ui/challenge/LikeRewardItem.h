#pragma once

#include "app/ui/challenge/RewardItemStatus.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/common.pb.h"

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine {
class Item;
}

namespace Tamsine::UI::Challenge {

// One step of the like challenge's ladder: the reward tile, the like count and the status parts.
class LikeRewardItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Tamsine::Item> rewardIcon;
    Engine::ObjectRef<ExButton> iconButton;
    Engine::ObjectRef<ExTmpText> likeCountText;
    Engine::ObjectRef<Engine::GameObject> clearBadge;
    Engine::ObjectRef<ExButton> getEnableButton;
    Engine::ObjectRef<ExButton> getDisableButton;
    Engine::ObjectRef<Engine::GameObject> donePanel;

    void SetupInfo(int likeCount, const pb::ItemIdAndAmount& itemInfo);
    void SetStatus(RewardStatus status);

    Engine::Rx::Observable<Engine::Rx::Unit> OnGetButtonClick() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnIconButtonClick() const;
};

}  // namespace Tamsine::UI::Challenge
