/*
 * Renders the scene once into a temporary target and keeps a copy of the pixels with the view that
 * produced them. At and EncodePng work from that copy alone, so later scene changes do not affect
 * them. At relies on the stored view to turn rig units back into pixel positions.
 */
#include "app/avatar/RigSnapshot.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

RigSnapshot RigSnapshot::Take(const View& view) {
    // Written as a negated comparison so that a NaN size is refused as well.
    if (view.width <= 0 || view.height <= 0 || !(view.orthographicSize > 0))
        throw Engine::ArgumentException("A rig picture needs a size.", "view");
    Engine::CameraRenderer::Install(false);
    auto target = Engine::RenderTexture::Create(view.width, view.height);
    Engine::GameObject* node = Engine::GameObject::Create("RigSnapshotCamera");
    node->transform()->SetPosition({view.centre.x, view.centre.y, -10});
    auto* camera = node->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(view.orthographicSize);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Engine::Color::clear());
    camera->SetCullingMask(~0);
    camera->SetEnabled(false);
    camera->SetTargetTexture(target);
    camera->Render();

    RigSnapshot snapshot;
    snapshot.view_ = view;
    auto pixels = target->pixelBuffer();
    // Copied before the target is destroyed below, since the snapshot outlives it.
    snapshot.pixels_.assign(pixels.begin(), pixels.end());
    Engine::Object::DestroyImmediate(node);
    Engine::Object::DestroyImmediate(target.get());
    return snapshot;
}

std::optional<Engine::Color32> RigSnapshot::At(Engine::Vector2 rigPoint) const {
    // With the default view a pixel covers 2 * 5 / 400 = 0.025 units, left is -5 and bottom -0.5.
    // The point (0.01, 4.51) gives x = 200 and y = 200, so index 200 * 400 + 200 = 80200.
    const float unitsPerPixel = 2 * view_.orthographicSize / static_cast<float>(view_.height);
    const float left = view_.centre.x - unitsPerPixel * static_cast<float>(view_.width) / 2;
    const float bottom = view_.centre.y - view_.orthographicSize;
    // Floor, not a bare cast: a cast would pull -0.5 to 0 and count a point just outside as
    // inside.
    const int x = static_cast<int>(std::floor((rigPoint.x - left) / unitsPerPixel));
    const int y = static_cast<int>(std::floor((rigPoint.y - bottom) / unitsPerPixel));
    if (x < 0 || y < 0 || x >= view_.width || y >= view_.height) return std::nullopt;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(view_.width) + static_cast<std::size_t>(x)];
}

std::vector<std::uint8_t> RigSnapshot::EncodePng() const {
    auto texture = Engine::Texture2D::Create(view_.width, view_.height);
    auto buffer = texture->pixelBuffer();
    std::copy(pixels_.begin(), pixels_.end(), buffer.begin());
    auto bytes = texture->EncodeToPNG();
    Engine::Object::DestroyImmediate(texture.get());
    return bytes;
}

}  // namespace Tamsine
