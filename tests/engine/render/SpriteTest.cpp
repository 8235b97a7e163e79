/*
 * Checks the geometry a sprite derives from a pixel rect on its texture, the arguments its factory
 * refuses and what is left once the texture is destroyed. A TestClock is created before the
 * objects in each test, and the texture has to exist before the sprite that cuts from it. Expected
 * values are worked out by hand from the rect, the pivot and the scale.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace Engine;

TEST(SpriteTest, GeometryComesFromRectPivotAndPixelsPerUnit) {
    TestClock clock;
    auto texture = Texture2D::Create(200, 100);
    texture->SetName("atlas");
    auto sprite = Sprite::Create(texture, Rect(50, 20, 100, 40), Vector2(0.25f, 0.5f), 20, Vector4(1, 2, 3, 4));
    EXPECT_EQ(sprite->name(), "atlas");
    EXPECT_EQ(sprite->texture(), texture.get());
    EXPECT_EQ(sprite->rect(), Rect(50, 20, 100, 40));
    EXPECT_EQ(sprite->textureRect(), Rect(50, 20, 100, 40));
    // The pivot is in pixels from the rect's own corner: 0.25 * 100 = 25 and 0.5 * 40 = 20,
    // without the rect's offset of (50, 20).
    EXPECT_EQ(sprite->pivot(), Vector2(25, 20));
    EXPECT_EQ(sprite->normalizedPivot(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 20.0f);
    EXPECT_EQ(sprite->border(), Vector4(1, 2, 3, 4));

    // 100 x 40 pixels at 20 per unit: 5 x 2 units, the pivot a quarter in from the left.
    Bounds bounds = sprite->bounds();
    EXPECT_EQ(bounds.size(), Vector3(5, 2, 0));
    EXPECT_EQ(bounds.center, Vector3(1.25f, 0, 0));
    EXPECT_EQ(bounds.min(), Vector3(-1.25f, -1, 0));

    auto vertices = sprite->vertices();
    EXPECT_EQ(vertices[0], Vector2(-1.25f, -1));  // bottom-left
    EXPECT_EQ(vertices[2], Vector2(3.75f, 1));    // top-right
    auto uv = sprite->uv();
    // UVs are the rect's edges over the texture size: 50/200 to 150/200 across, 20/100 to 60/100
    // up, going round from bottom-left by way of top-left.
    EXPECT_EQ(uv[0], Vector2(0.25f, 0.2f));
    EXPECT_EQ(uv[1], Vector2(0.25f, 0.6f));
    EXPECT_EQ(uv[2], Vector2(0.75f, 0.6f));
    EXPECT_EQ(uv[3], Vector2(0.75f, 0.2f));
    EXPECT_EQ(Sprite::triangles(), (std::array<std::uint16_t, 6>{0, 1, 2, 2, 3, 0}));
}

TEST(SpriteTest, CreateRefusesBadArguments) {
    TestClock clock;
    auto texture = Texture2D::Create(64, 32);
    const Vector2 centre(0.5f, 0.5f);
    EXPECT_THROW(Sprite::Create(nullptr, Rect(0, 0, 1, 1), centre), ArgumentNullException);
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 65, 32), centre), ArgumentException);
    EXPECT_THROW(Sprite::Create(texture, Rect(-1, 0, 10, 10), centre), ArgumentException);
    // The start row fits, but 30 + 3 = 33 passes the height of 32.
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 30, 10, 3), centre), ArgumentException);
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 0, 10), centre), ArgumentException);
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 10, 10), centre, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 10, 10), centre, 100, Vector4(0, -1, 0, 0)), ArgumentException);
    EXPECT_NO_THROW(Sprite::Create(texture, Rect(0, 0, 64, 32), centre));
}

TEST(SpriteTest, TextureReadsMissingOnceDestroyed) {
    TestClock clock;
    auto texture = Texture2D::Create(8, 8);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f));
    Object::DestroyImmediate(texture.get());
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 8, 8));
    // The shared pointer is still non-null here; a destroyed texture is refused just as a null one
    // is.
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f)), ArgumentNullException);
}
