#pragma once

#include <string>

namespace Engine {

// A call a clip makes at a moment of its timeline: the handler named `functionName` on the
// animated object receives the event (and through it whichever parameter it takes).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;

    AnimationEvent() = default;
    AnimationEvent(float time, std::string functionName) : time(time), functionName(std::move(functionName)) {}

    friend bool operator==(const AnimationEvent&, const AnimationEvent&) = default;
};

}  // namespace Engine
