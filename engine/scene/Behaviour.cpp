/*
 * Stores the enabled flag and reports it to the lifecycle when it really changes; setting the same
 * value again does nothing.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Lifecycle.h"

namespace Engine {

Behaviour::Behaviour() { kind_ = Kind::Behaviour; }
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Detail::Lifecycle::EnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return Detail::Lifecycle::IsActiveAndEnabled(this); }

}  // namespace Engine
