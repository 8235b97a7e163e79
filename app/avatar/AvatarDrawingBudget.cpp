// The avatar's drawing budget: before a camera draws, the avatar marks which of its sprites and
// masks that camera may draw, so that no downloaded item can make one picture arbitrarily slow.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarItem.h"
#include "engine/core/Debug.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"

namespace Tamsine {

namespace {

// The polygon cut to one side of an axis-aligned line: x >= edge (axis 0, keepAbove) and so on.
std::vector<Engine::Vector2> ClipOfBudget(const std::vector<Engine::Vector2>& polygon, int axis, float edge,
                                          bool keepAbove) {
    std::vector<Engine::Vector2> out;
    const std::size_t n = polygon.size();
    auto inside = [&](const Engine::Vector2& p) {
        const float v = axis == 0 ? p.x : p.y;
        return keepAbove ? v >= edge : v <= edge;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Engine::Vector2& a = polygon[i];
        const Engine::Vector2& b = polygon[(i + 1) % n];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) out.push_back(a);
        if (aIn != bIn) {
            const float av = axis == 0 ? a.x : a.y, bv = axis == 0 ? b.x : b.y;
            const float t = (edge - av) / (bv - av);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

// The pixels of the rectangle the quad covers; infinite when its corners are not finite numbers.
double CoveredPixelsOfBudget(const std::array<Engine::Vector2, 4>& quad, const Engine::Rect& pixels) {
    for (const Engine::Vector2& corner : quad)
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return std::numeric_limits<double>::infinity();
    std::vector<Engine::Vector2> polygon(quad.begin(), quad.end());
    polygon = ClipOfBudget(polygon, 0, pixels.xMin(), true);
    polygon = ClipOfBudget(polygon, 0, pixels.xMax(), false);
    polygon = ClipOfBudget(polygon, 1, pixels.yMin(), true);
    polygon = ClipOfBudget(polygon, 1, pixels.yMax(), false);
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Engine::Vector2& a = polygon[i];
        const Engine::Vector2& b = polygon[(i + 1) % polygon.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::abs(twice) / 2;
}

// One camera's drawing of one avatar: what it may still take.
class BudgetOfCamera {
public:
    explicit BudgetOfCamera(const Engine::Camera& camera)
        : culling_(camera.cullingMask()),
          pixels_(camera.pixelRect()),
          projection_(Engine::PixelProjection::Of(camera, pixels_)),
          coverable_(Avatar::MaxCoveredPictures * static_cast<double>(pixels_.width()) *
                     static_cast<double>(pixels_.height())) {}

    // Whether the camera may draw the renderer; false marks it forced off. A renderer the camera
    // would not draw anyway takes nothing.
    template <class Drawn>
    bool Take(Drawn& renderer) {
        const Engine::GameObject* node = renderer.gameObject();
        const auto& sprite = renderer.sprite();
        if (!renderer.IsAlive() || !renderer.isActiveAndEnabled() || !node || !culling_.Contains(node->layer()) ||
            !sprite || !sprite->texture()) {
            renderer.SetForceRenderingOff(false);
            return true;
        }
        bool fits = drawn_ < Avatar::MaxDrawnRenderers;
        if (fits) {
            std::array<Engine::Vector3, 4> corners;
            if (!renderer.GetWorldCorners(corners) || !InDepth(corners)) {
                renderer.SetForceRenderingOff(false);
                return true;
            }
            std::array<Engine::Vector2, 4> quad;
            for (std::size_t i = 0; i < corners.size(); ++i) quad[i] = projection_.ToPixels(corners[i]);
            const double covered = CoveredPixelsOfBudget(quad, pixels_);
            fits = covered <= coverable_ - covering_;
            if (fits) covering_ += covered;
        }
        if (fits) ++drawn_;
        renderer.SetForceRenderingOff(!fits);
        return fits;
    }

private:
    // As the renderer tells: a quad wholly before the near plane or past the far one is not drawn.
    bool InDepth(const std::array<Engine::Vector3, 4>& corners) const {
        bool allNear = true, allFar = true;
        for (const Engine::Vector3& corner : corners) {
            const float depth = projection_.Depth(corner);
            allNear = allNear && depth < projection_.nearClip;
            allFar = allFar && depth > projection_.farClip;
        }
        return !allNear && !allFar;
    }

    Engine::LayerMask culling_;
    Engine::Rect pixels_;
    Engine::PixelProjection projection_;
    double coverable_;
    double covering_ = 0;
    std::size_t drawn_ = 0;
};

}  // namespace

void Avatar::ApplyDrawingBudget(const Engine::Camera& camera) {
    const Engine::GameObject* node = gameObject();
    if (!node || !node->activeInHierarchy()) return;
    BudgetOfCamera budget(camera);
    for (const auto& ref : bodyRenderers_)
        if (Engine::SpriteRenderer* renderer = ref.Get()) budget.Take(*renderer);
    for (const auto& item : attachItemList_) {
        bool cut = false;
        for (const auto& ref : item->CachedRenderers())
            if (Engine::SpriteRenderer* renderer = ref.Get()) cut = !budget.Take(*renderer) || cut;
        for (const auto& ref : item->CachedMasks())
            if (Engine::SpriteMask* mask = ref.Get()) cut = !budget.Take(*mask) || cut;
        if (!cut || std::find(overBudgetItems_.begin(), overBudgetItems_.end(), item.get()) != overBudgetItems_.end())
            continue;
        overBudgetItems_.push_back(item.get());
        Engine::Debug::LogWarning("An avatar draws at most " + std::to_string(MaxDrawnRenderers) +
                                  " sprites covering " + std::to_string(static_cast<int>(MaxCoveredPictures)) +
                                  " times its picture; the item " + AvatarItem::ShownId(item->ItemId()) +
                                  " is not drawn whole.");
    }
}

void Avatar::ForgetDrawingBudget() {
    if (drawingBudgetCallback_ == 0) return;
    Engine::Camera::RemovePreCull(drawingBudgetCallback_);
    drawingBudgetCallback_ = 0;
}

}  // namespace Tamsine
