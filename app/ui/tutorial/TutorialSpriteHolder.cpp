#include "app/ui/widget/SpriteHolders.h"

#include <cmath>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Tamsine {

namespace {

constexpr int IconSide = 64;

// A white picture of the icon's shape (the bubble's ink colour tints it), soft at the edges.
std::shared_ptr<Engine::Sprite> DrawIcon(const std::function<float(float, float)>& coverage) {
    auto texture = Engine::Texture2D::Create(IconSide, IconSide);
    for (int y = 0; y < IconSide; ++y)
        for (int x = 0; x < IconSide; ++x) {
            // Coordinates from -1 to 1 over the picture, y up.
            const float u = (x + 0.5f) / IconSide * 2 - 1;
            const float v = (y + 0.5f) / IconSide * 2 - 1;
            const float a = std::fmin(1.0f, std::fmax(0.0f, coverage(u, v)));
            texture->SetPixel(x, y, {1, 1, 1, a});
        }
    texture->Apply(false);
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, IconSide, IconSide), {0.5f, 0.5f});
}

float Disc(float u, float v, float cu, float cv, float radius) {
    const float d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
    return (radius - d) * IconSide / 2;
}

float Ring(float u, float v, float cu, float cv, float radius, float width) {
    const float d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
    return (width / 2 - std::fabs(d - radius)) * IconSide / 2;
}

float Box(float u, float v, float left, float bottom, float right, float top) {
    const float inside = std::fmin(std::fmin(u - left, right - u), std::fmin(v - bottom, top - v));
    return inside * IconSide / 2;
}

// An arrow head pointing left (dir -1) or right (dir 1) with its tip at (tipU, v0).
float Head(float u, float v, float tipU, float v0, float dir) {
    const float along = (u - tipU) * -dir;  // distance back from the tip
    const float inside = std::fmin(std::fmin(along * 0.8f - std::fabs(v - v0), 0.32f - along), along);
    return inside * IconSide / 2;
}

// A fingertip under a double arrow: swipe sideways.
float Swipe(float u, float v) {
    const float shaft = Box(u, v, -0.7f, 0.44f, 0.7f, 0.56f);
    const float heads = std::fmax(Head(u, v, -0.92f, 0.5f, -1), Head(u, v, 0.92f, 0.5f, 1));
    return std::fmax(std::fmax(shaft, heads), Disc(u, v, 0, -0.3f, 0.35f));
}

// A fingertip inside a ring: tap.
float Tap(float u, float v) { return std::fmax(Disc(u, v, 0, 0, 0.3f), Ring(u, v, 0, 0, 0.7f, 0.12f)); }

// Two fingertips apart: pinch.
float Pinch(float u, float v) { return std::fmax(Disc(u, v, -0.45f, 0.45f, 0.28f), Disc(u, v, 0.45f, -0.45f, 0.28f)); }

// An exclamation mark in a ring: notice.
float Notice(float u, float v) {
    const float mark = std::fmax(Box(u, v, -0.09f, -0.1f, 0.09f, 0.55f), Disc(u, v, 0, -0.4f, 0.1f));
    return std::fmax(mark, Ring(u, v, 0, 0, 0.85f, 0.12f));
}

}  // namespace

std::shared_ptr<const TutorialSpriteHolder> TutorialSpriteHolder::BuiltIn() {
    auto made = std::make_shared<TutorialSpriteHolder>();
    made->iconList = {{IconType::Swipe, DrawIcon(Swipe)},
                      {IconType::Tap, DrawIcon(Tap)},
                      {IconType::Pinch, DrawIcon(Pinch)},
                      {IconType::Notice, DrawIcon(Notice)}};
    return made;
}

}  // namespace Tamsine
