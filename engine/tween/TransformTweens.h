#pragma once

// Tweens of a transform's placement. Each targets the transform (Tweens::Kill(transform) finds it,
// and it stops once the transform is destroyed) and reads its start when it starts. A null
// transform throws ArgumentNullException.

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

class RectTransform;
class Transform;

// World position.
Tween DOMove(Transform* transform, Vector3 endValue, float duration);
Tween DOLocalMove(Transform* transform, Vector3 endValue, float duration);
// Local scale, all three axes or uniformly.
Tween DOScale(Transform* transform, Vector3 endValue, float duration);
Tween DOScale(Transform* transform, float endValue, float duration);
// Local rotation to the given Euler angles (degrees), each axis the short way round.
Tween DOLocalRotate(Transform* transform, Vector3 endValue, float duration);
Tween DOAnchorPos(RectTransform* rectTransform, Vector2 endValue, float duration);
Tween DOSizeDelta(RectTransform* rectTransform, Vector2 endValue, float duration);

}  // namespace Engine
