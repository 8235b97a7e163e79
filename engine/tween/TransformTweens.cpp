/*
 * Builds tweens for a transform's position, scale, rotation and rectangle. Each function hands
 * ComponentTween an end value with a getter and a setter, and the getter supplies the start when
 * the tween begins rather than when it is made. Rotation also adjusts that start so that each axis
 * turns the short way.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>

#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ComponentTween.h"

namespace Engine {
namespace {

using Detail::ComponentTween;

// The difference taken the short way round a circle of degrees: in (-180, 180].
float ShortAngle(float degrees) {
    // fmod keeps the sign of its input, so the result lies between -360 and 360 and one correction
    // is enough. 270 becomes -90, -270 becomes 90, and both 180 and -180 give 180.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180) wrapped -= 360;
    if (wrapped <= -180) wrapped += 360;
    return wrapped;
}

}  // namespace

Tween DOMove(Transform* transform, Vector3 endValue, float duration) {
    return ComponentTween(
        transform, "transform", endValue, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

// Works relative to the parent, so a parent that moves meanwhile carries the transform along.
Tween DOLocalMove(Transform* transform, Vector3 endValue, float duration) {
    return ComponentTween(
        transform, "transform", endValue, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

Tween DOScale(Transform* transform, Vector3 endValue, float duration) {
    return ComponentTween(
        transform, "transform", endValue, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

Tween DOScale(Transform* transform, float endValue, float duration) {
    return DOScale(transform, Vector3(endValue, endValue, endValue), duration);
}

Tween DOLocalRotate(Transform* transform, Vector3 endValue, float duration) {
    // Starting from the angles equivalent to the current ones that lie within half a turn of the
    // end on each axis makes the plain Euler interpolation take the short way.
    return ComponentTween(
        transform, "transform", endValue, duration,
        [endValue](Transform& t) {
            // From 350 to 10 the difference of -340 wraps to 20, so the tween starts at -10, the
            // same angle as 350, and turns 20 degrees. Whole turns are lost in this: an end of 720
            // from 0 also starts at 720 and shows no rotation.
            const Vector3 now = t.localEulerAngles();
            return Vector3(endValue.x - ShortAngle(endValue.x - now.x), endValue.y - ShortAngle(endValue.y - now.y),
                           endValue.z - ShortAngle(endValue.z - now.z));
        },
        [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); });
}

Tween DOAnchorPos(RectTransform* rectTransform, Vector2 endValue, float duration) {
    return ComponentTween(
        rectTransform, "rectTransform", endValue, duration, [](RectTransform& t) { return t.anchoredPosition(); },
        [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); });
}

Tween DOSizeDelta(RectTransform* rectTransform, Vector2 endValue, float duration) {
    return ComponentTween(
        rectTransform, "rectTransform", endValue, duration, [](RectTransform& t) { return t.sizeDelta(); },
        [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); });
}

}  // namespace Engine
