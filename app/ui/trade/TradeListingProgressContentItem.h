#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

// One step mark of the listing's progress bar: not reached, the current step, or done.
class TradeListingProgressContentItem : public Engine::MonoBehaviour {
public:
    enum class ProgressState : std::int32_t { NotReach = 0, Progressing = 1, Completed = 2 };
    ENGINE_ENUM_IN_CLASS(ProgressState, NotReach, Progressing, Completed)

    // Set by the template: exactly one shows.
    Engine::ObjectRef<Engine::GameObject> notReachObject;
    Engine::ObjectRef<Engine::GameObject> progressingObject;
    Engine::ObjectRef<Engine::GameObject> completedObject;

    void SetProgressState(ProgressState state);
    ProgressState CurrentState() const { return state; }

private:
    ProgressState state = ProgressState::NotReach;
};

}  // namespace Tamsine::UI
