#pragma once

#include <string>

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

// A reward row of a ladder: the reward tile, one title and the status parts.
class TitledRewardItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Tamsine::Item> rewardIcon;
    Engine::ObjectRef<ExButton> iconButton;
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Engine::GameObject> clearBadge;
    Engine::ObjectRef<ExButton> receiveButton;
    Engine::ObjectRef<ExButton> disableButton;
    Engine::ObjectRef<Engine::GameObject> acquiredLayer;

    void SetupInfo(const pb::ItemIdAndAmount& itemInfo, const std::string& title);
    void SetStatus(RewardStatus status);

    Engine::Rx::Observable<Engine::Rx::Unit> OnReceiveButtonClick() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnIconButtonClick() const;
};

// A day of a login ladder.
class LoginRewardItem : public TitledRewardItem {};

// A step of one of the reaction challenge's groups.
class ReactionRewardItem : public TitledRewardItem {};

}  // namespace Tamsine::UI::Challenge
