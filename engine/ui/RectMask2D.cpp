/*
 * Supplies a mask's clip rectangle in canvas space and keeps rays outside its padded rectangle
 * from hitting. Changes to padding, softness or enabled state just mark the canvas batches dirty;
 * the rectangle itself is computed afresh on each request.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

RectMask2D::RectMask2D() = default;
RectMask2D::~RectMask2D() = default;

void RectMask2D::SetPadding(Vector4 value) {
    padding_ = value;
    Detail::CanvasSystem::MarkBatchesDirty();
}

void RectMask2D::SetSoftness(Vector2Int value) {
    // Negative softness is raised to zero per axis: (-3, 5) becomes (0, 5).
    softness_ = {value.x < 0 ? 0 : value.x, value.y < 0 ? 0 : value.y};
    Detail::CanvasSystem::MarkBatchesDirty();
}

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Rect RectMask2D::canvasRect() const {
    RectTransform* rect = rectTransform();
    if (!rect) return Rect();
    Canvas* canvas = GetComponentInParent<Canvas>();
    Matrix4x4 toCanvas = rect->localToWorldMatrix();
    // Applied right to left: local to world, then world to canvas. Without a canvas the result
    // stays in world space.
    if (canvas) toCanvas = canvas->drawingCanvas()->transform()->worldToLocalMatrix() * toCanvas;
    Rect local = rect->rect();
    // With x from 0 to 100, left padding 10 and right padding 20 leave 10 to 80.
    Rect inner = Rect::MinMaxRect(local.xMin() + padding_.x, local.yMin() + padding_.y, local.xMax() - padding_.z,
                                  local.yMax() - padding_.w);
    return RectTransformUtility::TransformedBounds(inner, toCanvas);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
    // A disabled mask doesn't clip, so it must not block rays either.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera, padding_);
}

void RectMask2D::OnEnable() { Detail::CanvasSystem::MarkBatchesDirty(); }
void RectMask2D::OnDisable() { Detail::CanvasSystem::MarkBatchesDirty(); }

}  // namespace Engine
