/*
 * Draws textures and clears into small render textures, then compares the stored pixels with the
 * expected colours. BeginPixels makes a target active and loads a pixel matrix with y 0 at the
 * top; End undoes both, so the two calls go in pairs. Stored rows count from the bottom instead:
 * on a target of height h, top-down row y is stored row h - 1 - y. The active target and the
 * matrix stack live outside the fixture and have to be put back before a test ends.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

// Rows lie one after another, so on a target 6 wide the pixel (1, 2) is element 13. The position
// is not checked: x and y must lie inside the texture.
Color32 GLPixel(const Texture& texture, int x, int y) {
    return texture.pixelBuffer()[static_cast<std::size_t>(y) * texture.width() + x];
}

std::shared_ptr<Texture2D> GLSolid(int width, int height, Color32 colour) {
    return RenderTest::Patterned(width, height, [colour](int, int) { return colour; });
}

// Draws into `target` with y 0 at the top, as a caller composing a picture over a strip does.
class GLDrawTest : public ::testing::Test {
protected:
    // There is one slot for the earlier target, so a second call before End would overwrite it.
    // Passing the height as the bottom and 0 as the top is what turns y downwards.
    void BeginPixels(RenderTexture& target) {
        previous = RenderTexture::active();
        RenderTexture::SetActive(&target);
        GL::PushMatrix();
        GL::LoadPixelMatrix(0, static_cast<float>(target.width()), static_cast<float>(target.height()), 0);
    }
    void End() {
        GL::PopMatrix();
        RenderTexture::SetActive(previous);
    }

    TestClock clock;
    RenderTexture* previous = nullptr;
};

}  // namespace

TEST_F(GLDrawTest, PictureOnTopAndStripBelowAreExactCopiesOverTheClear) {
    auto target = RenderTexture::Create(6, 7);
    auto picture = RenderTest::Patterned(6, 4, RenderTest::Pattern);
    auto strip = GLSolid(3, 2, {10, 20, 30, 255});

    BeginPixels(*target);
    GL::Clear(true, true, Color::black());
    GL::DrawTexture(Rect(0, 0, 6, 4), picture.get());
    GL::DrawTexture(Rect(0, 4, 3, 2), strip.get());
    End();

    // Rows count from the bottom: the picture fills rows 3..6 unchanged, its top row at the top.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(GLPixel(*target, x, 3 + y), RenderTest::Pattern(x, y)) << x << "," << y;
    // The strip covers top-down rows 4 and 5 of 7, which are stored rows 2 and 1. It is 3 wide, so
    // columns 3 to 5 keep the clear colour.
    for (int y = 1; y <= 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(GLPixel(*target, x, y), Color32(10, 20, 30, 255));
        for (int x = 3; x < 6; ++x) EXPECT_EQ(GLPixel(*target, x, y), Color32(0, 0, 0, 255));
    }
    for (int x = 0; x < 6; ++x) EXPECT_EQ(GLPixel(*target, x, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(GLDrawTest, RectsOutsideOrHugeAreBounded) {
    auto target = RenderTexture::Create(4, 4);
    auto picture = RenderTest::Patterned(4, 4, RenderTest::Pattern);

    BeginPixels(*target);
    GL::Clear(false, true, Color(0, 0, 0, 0));
    GL::DrawTexture(Rect(-100, -100, 10, 10), picture.get());
    GL::DrawTexture(Rect(0, 0, std::numeric_limits<float>::quiet_NaN(), 4), picture.get());
    // (0, 3) is the top-left corner, where a rect starting at (0, 0) begins. Still clear here, it
    // shows that neither the rect ending at -90 nor the one with a NaN width drew there.
    EXPECT_EQ(GLPixel(*target, 0, 3), Color32(0, 0, 0, 0));
    // Stretched far past the target: every pixel samples the picture's top-left texel.
    GL::DrawTexture(Rect(0, 0, 3.0e38f, 3.0e38f), picture.get());
    End();

    // Any pixel offset divided by 3.0e38 is practically 0, so the first column and top row are
    // sampled; the top row of a 4-high picture is y 3.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(GLPixel(*target, x, y), RenderTest::Pattern(0, 3));
}

TEST_F(GLDrawTest, CutsAtTheRightAndBottomEdges) {
    auto target = RenderTexture::Create(4, 4);
    auto picture = RenderTest::Patterned(4, 4, RenderTest::Pattern);

    BeginPixels(*target);
    GL::Clear(false, true, Color(0, 0, 0, 0));
    GL::DrawTexture(Rect(2, 2, 4, 4), picture.get());
    End();

    // The picture's top-left 2 x 2 lands in the target's bottom-right 2 x 2.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The rect starts at top-down row 2, which is stored row 1. Row 1 shows the picture's
            // top row, 1 + 2 = 3, and row 0 the one below it, 2.
            const bool drawn = x >= 2 && y <= 1;
            const Color32 expected = drawn ? RenderTest::Pattern(x - 2, y + 2) : Color32(0, 0, 0, 0);
            EXPECT_EQ(GLPixel(*target, x, y), expected) << x << "," << y;
        }
}

TEST_F(GLDrawTest, ScaledDrawSamplesNearest) {
    auto target = RenderTexture::Create(4, 4);
    auto picture = RenderTest::Patterned(2, 2, RenderTest::Pattern);

    BeginPixels(*target);
    GL::DrawTexture(Rect(0, 0, 4, 4), picture.get());
    End();

    // Pixels 0 and 1 take texel 0, and 2 and 3 take texel 1. Exact equality leaves no room for
    // blending between texels.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(GLPixel(*target, x, y), RenderTest::Pattern(x / 2, y / 2));
}

TEST_F(GLDrawTest, ClearFillsTheActiveTargetOnlyWhenAskedForColour) {
    auto target = RenderTexture::Create(3, 2);
    auto other = RenderTexture::Create(3, 2);
    RenderTexture::SetActive(target.get());
    GL::Clear(true, false, Color::red());
    // The first clear passes false for colour, so the new target must still read as transparent
    // black.
    EXPECT_EQ(GLPixel(*target, 1, 1), Color32(0, 0, 0, 0));
    GL::Clear(true, true, Color::red());
    RenderTexture::SetActive(nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(GLPixel(*target, x, y), Color32(255, 0, 0, 255));
    EXPECT_EQ(GLPixel(*other, 0, 0), Color32(0, 0, 0, 0));
}

TEST_F(GLDrawTest, MatrixStackRestoresAndAnUnmatchedPopIsReported) {
    auto target = RenderTexture::Create(4, 4);
    auto dot = GLSolid(1, 1, {1, 2, 3, 255});
    RenderTexture::SetActive(target.get());
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, 4, 4, 0);
    GL::PopMatrix();
    // Back to the target's own pixels, y up: a rect at y 0 is the bottom row.
    GL::DrawTexture(Rect(0, 0, 1, 1), dot.get());
    EXPECT_EQ(GLPixel(*target, 0, 0), Color32(1, 2, 3, 255));
    EXPECT_EQ(GLPixel(*target, 0, 3), Color32(0, 0, 0, 0));

    // Capturing starts after the matched pop, so the error found below comes from the extra one.
    Testing::LogCapture logs;
    GL::PopMatrix();
    EXPECT_TRUE(logs.Contains(LogType::Error, "PopMatrix"));
    EXPECT_THROW(GL::DrawTexture(Rect(0, 0, 1, 1), nullptr), ArgumentNullException);
    // This test does not go through End, so it has to release the target itself before the texture
    // goes out of scope.
    RenderTexture::SetActive(nullptr);
}
