/*
 * Draws one textured quad over the element's pixel-adjusted rectangle, with uvRect_ choosing the
 * part of the texture shown. The setters ignore an unchanged value and otherwise mark what has to
 * be rebuilt, and OnPopulateMesh later reads the current fields.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

RawImage::RawImage() = default;
RawImage::~RawImage() = default;

Texture* RawImage::texture() const { return texture_ && !texture_->IsDestroyed() ? texture_.get() : nullptr; }

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::SetUvRect(const Rect& value) {
    if (uvRect_ == value) return;
    uvRect_ = value;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    Texture* t = texture();
    RectTransform* rect = rectTransform();
    if (!t || !rect) return;
    // A texture 256 wide with a uv width of 0.5 gives 128.
    const float width = Mathf::Round(static_cast<float>(t->width()) * uvRect_.width());
    const float height = Mathf::Round(static_cast<float>(t->height()) * uvRect_.height());
    // sizeDelta is measured relative to the anchors' spread, so the size is exact only once they
    // coincide.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({width, height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = GetPixelAdjustedRect();
    const Color32 c = color_;
    const Rect uv = uvRect_;
    vh.Clear();
    // Corners run from lower left through upper left; both triangles share the diagonal 0-2.
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, Vector4(uv.xMin(), uv.yMin()));
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, Vector4(uv.xMin(), uv.yMax()));
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, Vector4(uv.xMax(), uv.yMax()));
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, Vector4(uv.xMax(), uv.yMin()));
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

}  // namespace Engine
