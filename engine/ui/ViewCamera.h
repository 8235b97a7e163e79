#pragma once

#include "engine/core/Vector2.h"

namespace Engine {

class Camera;
class Canvas;
class RectTransform;
class Transform;

// The camera through which a UI tree is seen on the screen, taken from its outermost enabled
// canvas (hidden ones included, so a hidden element still knows its tree):
//  - screen-space overlay: none (world x and y are screen pixels);
//  - screen-space camera: the canvas's camera, none without one (it then draws as an overlay);
//  - world space: the canvas's camera, else the main camera, as touches see it; none when there
//    is neither.
Camera* ViewCameraOf(const Canvas* canvas);
// The view camera of the tree `element` lives in; none outside any canvas.
Camera* ViewCameraOf(const Transform* element);

// Where the element's pivot shows on the screen, through its tree's view camera.
Vector2 PivotToScreenPoint(const RectTransform* element);
// The screen point in `rect`'s local space, through rect's view camera; false when the ray through
// the point misses rect's plane (or rect is null).
bool ScreenPointToLocalPoint(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);

}  // namespace Engine
