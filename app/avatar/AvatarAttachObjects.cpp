/*
 * Paints a five-pointed star into a texture in code and registers it as a built-in sprite,
 * together with a template that builds a node showing it. Registration hands over the functions
 * that make the sprite and the node, not finished objects. Building a star asks for the shared
 * sprite, and that request registers whatever is still missing before it loads by path. The shared
 * state lives in the engine's registries of built-in objects and templates.
 */
#include "app/avatar/AvatarAttachObjects.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace Tamsine {
namespace {

using Engine::Vector2;

constexpr std::string_view StarSpritePath = "Avatar/Attach/Star/star";
// The inner corners' radius over the tips'.
constexpr float StarInnerRatio = 0.45f;

// Its ten corners around the centre, the first tip straight up, in pixels.
std::array<Vector2, 10> StarCorners(float outerRadius) {
    std::array<Vector2, 10> corners{};
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? outerRadius : outerRadius * StarInnerRatio;
        // Corners are 36 degrees apart, counter-clockwise: corner 0 is a tip at 90 degrees, corner
        // 1 an inner corner at 126, corner 2 the next tip at 162.
        const float angle = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        corners[static_cast<std::size_t>(i)] = {radius * std::cos(angle), radius * std::sin(angle)};
    }
    return corners;
}

// Even-odd rule; the star's outline never crosses itself.
bool Inside(const std::array<Vector2, 10>& polygon, Vector2 p) {
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested too.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[j];
        // An edge counts only if its ends lie on different sides of p's height, so a.y and b.y
        // differ and the division can't be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::shared_ptr<Engine::Sprite> MakeStarSprite() {
    // Tip to tip across is 2 R sin 72 degrees.
    const float widthPixels = AvatarAttachObjects::StarWidth * AvatarAttachObjects::PixelsPerUnit;
    const float outer = widthPixels / 2 / std::sin(2 * std::numbers::pi_v<float> / 5);
    const auto corners = StarCorners(outer);
    const int width = static_cast<int>(std::lround(widthPixels));
    // With a width of 60 pixels the outer radius is about 31.5, so the height is 64. The lowest
    // tips reach only about 25.5 below the centre, but the full 2 R keeps the centre in the
    // middle, where the pivot is.
    const int height = static_cast<int>(std::ceil(2 * outer));
    auto texture = Engine::Texture2D::Create(width, height);
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    auto pixels = texture->pixelBuffer();
    const Vector2 centre{static_cast<float>(width) / 2, static_cast<float>(height) / 2};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Vector2 p{static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y};
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                Inside(corners, p) ? AvatarAttachObjects::StarColor : Engine::Color32{0, 0, 0, 0};
        }
    }
    texture->Apply();
    auto sprite = Engine::Sprite::Create(
        std::move(texture), Engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), {0.5f, 0.5f},
        AvatarAttachObjects::PixelsPerUnit);
    sprite->SetName("star");
    return sprite;
}

Engine::GameObject* BuildStar(Engine::Transform* parent) {
    Engine::GameObject* star = Engine::GameObject::Create("Star", parent);
    auto* renderer = star->AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(AvatarAttachObjects::StarSprite());
    renderer->SetSortingOrder(AvatarAttachObjects::StarSortingOrder);
    return star;
}

}  // namespace

std::shared_ptr<Engine::Sprite> AvatarAttachObjects::StarSprite() {
    Register();
    const std::string path(StarSpritePath);
    auto sprite = Engine::BuiltInObjects::Load<Engine::Sprite>(path);
    if (sprite && !sprite->texture()) {
        // Its picture was destroyed under it: registering again makes a fresh one.
        Engine::BuiltInObjects::Register<Engine::Sprite>(path, &MakeStarSprite);
        sprite = Engine::BuiltInObjects::Load<Engine::Sprite>(path);
    }
    return sprite;
}

void AvatarAttachObjects::Register() {
    // Both checks leave an existing registration in place, so the call made by each StarSprite()
    // doesn't replace the shared sprite.
    if (!Engine::BuiltInObjects::IsRegistered(StarSpritePath))
        Engine::BuiltInObjects::Register<Engine::Sprite>(std::string(StarSpritePath), &MakeStarSprite);
    if (!Engine::Templates::IsRegistered(StarPath)) Engine::Templates::Register(std::string(StarPath), &BuildStar);
}

}  // namespace Tamsine
