/*
 * Keeps one shared list of colliders: each joins in its constructor and leaves on OnDestroyObject
 * or in its destructor, whichever comes first, the flag making the second attempt harmless.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

namespace Engine {
namespace {

std::vector<Collider*>& Registry() {
    // Never freed, so a collider destroyed during static teardown still finds the list.
    static auto* colliders = new std::vector<Collider*>;
    return *colliders;
}

}  // namespace

Collider::Collider() {
    Registry().push_back(this);
    registered_ = true;
}

Collider::~Collider() { Unregister(); }

const std::vector<Collider*>& Collider::All() { return Registry(); }

void Collider::Unregister() {
    if (!registered_) return;
    registered_ = false;
    std::erase(Registry(), this);
}

void Collider::OnDestroyObject() {
    Unregister();
    Component::OnDestroyObject();
}

}  // namespace Engine
