#pragma once

#include <memory>

#include "app/ui/layer/TransitionType.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/TweenType.h"

namespace Tamsine {

// Runs a screen's opening, closing, showing and hiding transitions: up to three tweens (position,
// scale, opacity) stepped once per frame on game time. A new transition stops the one under way,
// which ends after its current frame without finishing. Made when the screen opens; main thread.
class SubLayerTransitionRunner : public std::enable_shared_from_this<SubLayerTransitionRunner> {
public:
    // One eased value over a time; inactive until made.
    template <class V>
    struct TweenParam {
        bool active = false;
        double addTime = 0;
        V start{};
        V end{};
        Brivel::Tween::TweenType ease = Brivel::Tween::TweenType::Linear;
        float duration = 0;

        bool IsFinished(double now) const { return !active || addTime + duration < now; }
    };

    // Offset of a slide, in reference units.
    static constexpr float SlideDistance = 20;

    // Captures the root's anchored position and scale as the rest place. `group` may be null: then
    // nothing fades.
    SubLayerTransitionRunner(Engine::RectTransform* root, Engine::CanvasGroup* group, float inDuration,
                             float outDuration);

    // Type None, or a token already cancelled, ends at once in the state `show` without moving
    // anything.
    Engine::Task<void> TransitionAsync(TransitionType type, bool show, Engine::CancellationToken token);

    // The direction of the last transition that ended (false before the first).
    bool IsShow() const { return isShow; }
    // False while a transition runs and before the first one.
    bool Finished() const { return finished; }

private:
    static Engine::Task<void> Run(std::shared_ptr<SubLayerTransitionRunner> self, bool show,
                                  Engine::CancellationToken token);
    // Applies the tweens each frame until all have ended or `token` is cancelled.
    Engine::Task<void> Drive(Engine::CancellationToken token);
    void Step(double now);

    Engine::ObjectRef<Engine::RectTransform> rootObject;
    Engine::ObjectRef<Engine::CanvasGroup> canvasGroup;
    float inDuration;
    float outDuration;
    Engine::Vector2 defaultPosition;
    Engine::Vector3 defaultScale;
    TweenParam<Engine::Vector3> positionTweenParam;
    TweenParam<Engine::Vector3> scaleTweenParam;
    TweenParam<float> alphaTweenParam;
    std::unique_ptr<Engine::CancellationTokenSource> cts;
    bool isShow = false;
    bool finished = false;
};

}  // namespace Tamsine
