#pragma once

#include <memory>

#include "engine/core/Rect.h"
#include "engine/ui/MaskableGraphic.h"

namespace Engine {

// Draws a texture (any: a Texture2D, a RenderTexture) over its rect, showing the part of it that
// uvRect selects in normalised texture coordinates. Without a texture it is a plain rectangle.
class RawImage : public MaskableGraphic {
public:
    RawImage();
    ~RawImage() override;

    // Null once the texture is destroyed.
    Texture* texture() const;
    void SetTexture(std::shared_ptr<Texture> texture);
    // (0, 0, 1, 1) shows the whole texture.
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& value);

    Texture* mainTexture() const override { return texture(); }
    // The shown part's size in texture pixels (one pixel one canvas unit), the anchors closed on
    // anchorMin. Nothing without a texture.
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Engine
