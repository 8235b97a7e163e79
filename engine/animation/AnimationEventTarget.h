#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/animation/AnimationEvent.h"

namespace Engine {

class GameObject;

// What a component adds to its bases to receive the timed events of clips playing on its
// GameObject's animator: it registers a handler per function name, usually in its constructor,
// taking the parameter it wants. An animator hands each event to every such component on its own
// GameObject that has a handler of that name (switched off or not); an event nobody handles is
// logged as an error.
//
//     class Door : public MonoBehaviour, public AnimationEventTarget {
//     public:
//         Door() { RegisterAnimationEventString("PlaySe", [this](const std::string& name) { ... }); }
//     };
class AnimationEventTarget {
public:
    AnimationEventTarget();
    virtual ~AnimationEventTarget();
    AnimationEventTarget(const AnimationEventTarget&) = delete;
    AnimationEventTarget& operator=(const AnimationEventTarget&) = delete;

    // A later registration of a name replaces the earlier one.
    void RegisterAnimationEvent(std::string functionName, std::function<void()> handler);
    void RegisterAnimationEventFloat(std::string functionName, std::function<void(float)> handler);
    void RegisterAnimationEventInt(std::string functionName, std::function<void(int)> handler);
    void RegisterAnimationEventString(std::string functionName, std::function<void(const std::string&)> handler);
    // The whole event.
    void RegisterAnimationEventWithEvent(std::string functionName, std::function<void(const AnimationEvent&)> handler);
    void UnregisterAnimationEvent(std::string_view functionName);

    bool HasAnimationEventHandler(std::string_view functionName) const;
    // Calls the handler of the event's function name; false when there is none.
    bool InvokeAnimationEvent(const AnimationEvent& event);

    // Hands the event to the targets on `target`; exceptions of handlers are logged. False when no
    // handler took it.
    static bool Deliver(GameObject& target, const AnimationEvent& event);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::function<void(const AnimationEvent&)>, NameHash, std::equal_to<>> handlers_;
};

}  // namespace Engine
