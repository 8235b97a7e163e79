#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI {

// A particle flying from one point to another along a curve that bulges sideways by `amplitude`,
// then calling back and removing its object a little later.
class TrailEffect : public Engine::MonoBehaviour {
public:
    // Seconds the object stays after the flight, so the particle's trail can die out.
    static constexpr float DestroyDelaySec = 3;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> particleRoot;
    float curvePoint = 0.3f;
    float amplitude = 200;
    float duration = 1;
    Engine::Ease easing = Engine::Ease::InCubic;
    std::function<void()> onFinishEffect;

    // World-space positions.
    void SetPointAndPlay(Engine::Vector3 startPos, Engine::Vector3 targetPos,
                         std::function<void()> onFinishEffect = nullptr);

    // The flight's two cubic Bézier segments in the path tween's order (waypoint, then its two
    // control points).
    std::vector<Engine::Vector3> PathPoints(Engine::Vector3 startPos, Engine::Vector3 targetPos) const;

protected:
    void OnDestroy() override;

private:
    void OnFlightEnded();

    Engine::Tween pathTween;
};

}  // namespace Tamsine::UI
