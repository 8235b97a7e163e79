/*
 * Keeps one handler per function name and routes timed events to it. The typed Register methods
 * wrap their handler in a lambda that picks its parameter from the event, so the map holds a
 * single callable type and calling needs no case per kind. Deliver walks a GameObject's
 * components, finds those that are also event targets and calls InvokeAnimationEvent on each that
 * has the name.
 */
#include "engine/animation/AnimationEventTarget.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"

namespace Engine {

AnimationEventTarget::AnimationEventTarget() = default;

AnimationEventTarget::~AnimationEventTarget() = default;

void AnimationEventTarget::RegisterAnimationEvent(std::string functionName, std::function<void()> handler) {
    // An empty handler still counts as registered and throws std::bad_function_call when its event
    // arrives.
    handlers_[std::move(functionName)] = [handler = std::move(handler)](const AnimationEvent&) { handler(); };
}

void AnimationEventTarget::RegisterAnimationEventFloat(std::string functionName, std::function<void(float)> handler) {
    handlers_[std::move(functionName)] = [handler = std::move(handler)](const AnimationEvent& e) {
        handler(e.floatParameter);
    };
}

void AnimationEventTarget::RegisterAnimationEventInt(std::string functionName, std::function<void(int)> handler) {
    handlers_[std::move(functionName)] = [handler = std::move(handler)](const AnimationEvent& e) {
        handler(e.intParameter);
    };
}

void AnimationEventTarget::RegisterAnimationEventString(std::string functionName,
                                                        std::function<void(const std::string&)> handler) {
    handlers_[std::move(functionName)] = [handler = std::move(handler)](const AnimationEvent& e) {
        handler(e.stringParameter);
    };
}

void AnimationEventTarget::RegisterAnimationEventWithEvent(std::string functionName,
                                                           std::function<void(const AnimationEvent&)> handler) {
    handlers_[std::move(functionName)] = std::move(handler);
}

void AnimationEventTarget::UnregisterAnimationEvent(std::string_view functionName) {
    auto found = handlers_.find(functionName);
    if (found != handlers_.end()) handlers_.erase(found);
}

bool AnimationEventTarget::HasAnimationEventHandler(std::string_view functionName) const {
    return handlers_.find(functionName) != handlers_.end();
}

bool AnimationEventTarget::InvokeAnimationEvent(const AnimationEvent& event) {
    auto found = handlers_.find(std::string_view(event.functionName));
    if (found == handlers_.end()) return false;
    // A copy: the handler may register or unregister names.
    auto handler = found->second;
    handler(event);
    return true;
}

bool AnimationEventTarget::Deliver(GameObject& target, const AnimationEvent& event) {
    std::vector<Component*> components;
    // The list is taken once, so a component added by a handler does not get this event.
    target.GetComponents<Component>(components);
    bool handled = false;
    for (Component* component : components) {
        if (!component->IsAlive() || component->gameObject() != &target) continue;
        // A cross-cast: AnimationEventTarget is a base beside Component, so a component without it
        // gives null and is skipped.
        auto* receiver = dynamic_cast<AnimationEventTarget*>(component);
        if (!receiver || !receiver->HasAnimationEventHandler(event.functionName)) continue;
        // Set before the call, so a handler that throws still counts as having taken the event.
        handled = true;
        try {
            receiver->InvokeAnimationEvent(event);
        } catch (...) {
            Debug::LogException(std::current_exception(), component);
        }
        // Once a handler has destroyed the GameObject the remaining components are left out; the
        // result is still true.
        if (!target.IsAlive()) break;
    }
    return handled;
}

}  // namespace Engine
