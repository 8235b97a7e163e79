#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector4.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// Clips the maskable graphics below it to its rectangle (less padding), without a stencil: the
// clip rectangle, in the drawing canvas's space, is the intersection of the RectMask2Ds up to the
// canvas. Graphics wholly outside are culled (neither drawn nor hit by rays). The clip is
// recomputed in every canvas update, so moving content is clipped where it is.
class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
public:
    using RequiredComponents = std::tuple<RectTransform>;

    RectMask2D();
    ~RectMask2D() override;

    // Insets from the rectangle's sides: left, bottom, right, top (negative widens).
    Vector4 padding() const { return padding_; }
    void SetPadding(Vector4 value);
    // Edges fade over this many canvas units horizontally and vertically.
    Vector2Int softness() const { return softness_; }
    void SetSoftness(Vector2Int value);

    RectTransform* rectTransform() const;
    // Its own rectangle less padding in the space of the canvas it draws in (the bounding box
    // when rotated).
    Rect canvasRect() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector4 padding_;
    Vector2Int softness_;
};

}  // namespace Engine
