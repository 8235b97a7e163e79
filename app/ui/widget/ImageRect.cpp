/*
 * Saves a rect transform's anchors and offsets once and writes them back on demand, with an
 * optional width correction after that. It also takes down a loading child.
 */
#include "app/ui/widget/ImageRect.h"

#include <cmath>

#include "app/ui/widget/ExImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

void ImageRect::Record(const Engine::RectTransform& rt) {
    if (recorded_) return;
    recorded_ = true;
    anchorMin_ = rt.anchorMin();
    anchorMax_ = rt.anchorMax();
    offsetMin_ = rt.offsetMin();
    offsetMax_ = rt.offsetMax();
}

void ImageRect::Restore(Engine::RectTransform& rt) const {
    if (!recorded_) return;
    // Anchors and offsets fix the size as well.
    rt.SetAnchorMin(anchorMin_);
    rt.SetAnchorMax(anchorMax_);
    rt.SetOffsetMin(offsetMin_);
    rt.SetOffsetMax(offsetMax_);
}

void ImageRect::ApplyDisplayRatio(Engine::RectTransform& rt, float displayRatio) {
    if (std::fabs(displayRatio - 1) < 0.01f) return;
    // The width follows the height: at height 200 and ratio 1.5 the result is 300 by 200.
    const float height = rt.rect().height();
    rt.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, height * displayRatio);
    rt.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
}

void DestroyLoadingChild(Engine::ObjectRef<ExImage>& loading) {
    ExImage* child = loading.Get();
    // Cleared before the null check, so the caller's reference is empty on every path and a second
    // call does nothing.
    loading = nullptr;
    if (!child) return;
    child->gameObject()->SetActive(false);
    Engine::Object::Destroy(child->gameObject());
}

}  // namespace Tamsine::UI
