#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/PropertyBindings.h"
#include "engine/core/Object.h"

namespace Engine {

// Where a curve writes: the node at `path` below the animated object ("" for the object itself,
// "Body/Head" for a grandchild), the kind of object on it and the property's name.
struct CurveBinding {
    std::string path;
    AnimatedType type;
    std::string propertyName;

    CurveBinding(std::string path, AnimatedType type, std::string propertyName)
        : path(std::move(path)), type(std::move(type)), propertyName(std::move(propertyName)) {}
    friend bool operator==(const CurveBinding&, const CurveBinding&) = default;
};

struct AnimationClipCurve {
    CurveBinding binding;
    AnimationCurve curve;
};

// A timeline of float curves on named properties of a hierarchy, and of timed events. Its length
// runs from 0 to the last key or event. A looping clip repeats when a state or a graph plays past
// its end; one that does not loop holds its last frame. Clips are assets shared by animators.
class AnimationClip final : public Object {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Use Create.
    AnimationClip(Passkey, std::string name);
    ~AnimationClip() override;

    static std::shared_ptr<AnimationClip> Create(std::string name = {});

    // Adds the curve, replacing one on the same binding; a curve without keys removes it.
    void SetCurve(std::string relativePath, AnimatedType type, std::string propertyName, AnimationCurve curve);
    template <class T>
    void SetCurve(std::string relativePath, std::string propertyName, AnimationCurve curve) {
        SetCurve(std::move(relativePath), AnimatedType::Of<T>(), std::move(propertyName), std::move(curve));
    }
    void ClearCurves();
    const std::vector<AnimationClipCurve>& curves() const { return curves_; }
    bool empty() const { return curves_.empty() && events_.empty(); }

    // Events in time order (events at one time keep the order they were added in).
    const std::vector<AnimationEvent>& events() const { return events_; }
    void SetEvents(std::vector<AnimationEvent> events);
    // ArgumentException for a negative or non-finite time.
    void AddEvent(AnimationEvent event);

    // Seconds.
    float length() const { return length_; }
    float frameRate() const { return frameRate_; }
    // ArgumentOutOfRangeException unless positive.
    void SetFrameRate(float framesPerSecond);
    bool isLooping() const { return looping_; }
    void SetLooping(bool value);

    // Changes with every edit, so animators know to bind again.
    std::uint64_t version() const { return version_; }

private:
    void Changed();

    std::vector<AnimationClipCurve> curves_;
    std::vector<AnimationEvent> events_;
    float length_ = 0;
    float frameRate_ = 60;
    bool looping_ = false;
    std::uint64_t version_ = 1;
};

}  // namespace Engine
