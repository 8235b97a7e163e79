#pragma once

#include "engine/core/Object.h"
#include "proto/challenge.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI::Challenge {

using RewardStatus = pb::Status::Enum;

// The four status parts of a reward row: the badge and the receive button while the reward
// waits, the disabled button before it is reached, the received panel after.
struct RewardItemStatusParts {
    Engine::GameObject* badge = nullptr;
    Engine::GameObject* receive = nullptr;
    Engine::GameObject* disabledReceive = nullptr;
    Engine::GameObject* received = nullptr;

    void Show(RewardStatus status) const;
};

}  // namespace Tamsine::UI::Challenge
