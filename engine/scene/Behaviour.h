#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// A component that can be switched on and off. Lifecycle hooks live in MonoBehaviour.
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    // On an object active in the hierarchy, enabling calls OnEnable and disabling OnDisable at once.
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and (for a MonoBehaviour) between its OnEnable
    // and OnDisable.
    bool isActiveAndEnabled() const;

private:
    friend class Detail::Lifecycle;
    bool enabled_ = true;
};

}  // namespace Engine
