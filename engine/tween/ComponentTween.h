#pragma once

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace Engine::Detail {

// A tween of one property of an engine component, targeting the component: read with
// `get(component)` when it starts, written with `set(component, value)`. Null throws
// ArgumentNullException(paramName).
template <class C, TweenValue T, class Get, class Set>
Tween ComponentTween(C* component, const char* paramName, T endValue, float duration, Get get, Set set) {
    if (!component) throw ArgumentNullException(paramName);
    ObjectRef<C> ref(component);
    auto tween = Tweens::To<T>([ref, get] { return get(*ref); }, [ref, set](T value) { set(*ref, value); }, endValue,
                               duration);
    tween.SetTarget(component);
    return tween;
}

}  // namespace Engine::Detail
