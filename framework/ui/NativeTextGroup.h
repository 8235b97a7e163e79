#pragma once

#include <cstdint>

#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/ISubLayer.h"

namespace Brivel::UI {

// Groups the native texts beneath it, as a sub-layer groups its own: the group is shown when it is
// created, and hidden and unregistered when it is destroyed.
class NativeTextGroup : public Engine::MonoBehaviour, public ISubLayer {
public:
    NativeTextGroup();
    ~NativeTextGroup() override;

    // The instance id of its object, stable for the object's life.
    std::int32_t GetId() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    mutable std::int32_t id_ = 0;
};

}  // namespace Brivel::UI
