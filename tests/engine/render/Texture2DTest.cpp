/*
 * Exercises a CPU-side texture from creation to destruction: size checks, pixel and block access,
 * wrapping, bilinear sampling, formats, readability, resizing, mip counts and the live-texture
 * count. Small patterned textures are built first, so that each expected colour can be worked out
 * from its coordinates. Pixel access depends on state that earlier calls change: giving up
 * readability makes it throw one exception type, destroying the texture another. Each test holds a
 * TestClock, and advancing it is what carries out a deferred destroy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace Texture2DTests {
namespace {

// A 4 x 1 strip whose pixel x has red 10 * (x + 1).
std::shared_ptr<Texture2D> Strip() {
    // The reds are 10, 20, 30 and 40, so one red value is enough to tell which column a lookup
    // landed on.
    return RenderTest::Patterned(
        4, 1, [](int x, int) { return Color32(static_cast<std::uint8_t>(10 * (x + 1)), 0, 0, 255); });
}

// Rounding undoes the conversion from byte to float; plain truncation could turn a 20 stored as
// 20/255 into 19.
int Red(Color c) { return Mathf::RoundToInt(c.r * 255.0f); }

}  // namespace

TEST(Texture2DTest, CreateChecksTheSize) {
    TestClock clock;
    auto texture = Texture2D::Create(3, 2);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->format(), TextureFormat::RGBA32);
    EXPECT_TRUE(texture->isReadable());
    EXPECT_EQ(texture->texelSize(), Vector2(1.0f / 3, 0.5f));
    // A new RGBA32 texture starts as transparent black.
    EXPECT_EQ(texture->GetPixel(2, 1), Color(0, 0, 0, 0));

    struct Size {
        int width, height;
    };
    // Neither side of the last pair exceeds MaxSize, so a limit on single sides would let it
    // through.
    const Size sizes[] = {{0, 1}, {1, 0}, {-4, 4}, {Texture::MaxSize + 1, 1}, {Texture::MaxSize, Texture::MaxSize}};
    for (Size s : sizes)
        EXPECT_THROW(Texture2D::Create(s.width, s.height), ArgumentException) << s.width << "x" << s.height;
}

TEST(Texture2DTest, PixelsRunRowByRowFromTheBottomLeft) {
    TestClock clock;
    auto texture = RenderTest::Patterned(5, 4, RenderTest::Pattern);
    auto all = texture->GetPixels32();
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(all[0], RenderTest::Pattern(0, 0));
    // The index is width * y + x, here 5 * 2 + 3 = 13 for pixel (3, 2).
    EXPECT_EQ(all[5 * 2 + 3], RenderTest::Pattern(3, 2));
    EXPECT_EQ(Color32(texture->GetPixel(3, 2)), RenderTest::Pattern(3, 2));

    // A block write lands where its bottom-left says and reads back the same.
    std::vector<Color> block = {Color::red(),   Color::green(), Color::blue(),
                                Color::white(), Color::black(), Color::clear()};
    // The block uses the same row order: its first three colours fill x 1 to 3 of row 2 and the
    // next three fill row 3, which puts block[3], white, at (1, 3).
    texture->SetPixels(1, 2, 3, 2, block);
    auto read = texture->GetPixels(1, 2, 3, 2);
    ASSERT_EQ(read.size(), 6u);
    for (std::size_t i = 0; i < block.size(); ++i) EXPECT_EQ(read[i], block[i]) << i;
    EXPECT_EQ(texture->GetPixel(1, 3), Color::white());
    EXPECT_EQ(Color32(texture->GetPixel(0, 2)), RenderTest::Pattern(0, 2));  // untouched

    texture->SetPixel(2, 0, Color::green());
    EXPECT_EQ(texture->GetPixel(2, 0), Color::green());
    texture->SetPixel(5, 0, Color::green());  // outside: ignored
    texture->SetPixel(-1, 0, Color::green());
    // Writes do not follow the wrap mode. Repeating would take x = 5 to column 0 and clamping
    // would take x = -1 there, so this pixel would show either.
    EXPECT_EQ(Color32(texture->GetPixel(0, 0)), RenderTest::Pattern(0, 0));
}

TEST(Texture2DTest, BlockArgumentsOutsideTheTextureThrow) {
    TestClock clock;
    auto texture = Texture2D::Create(4, 4);
    std::vector<Color> four(4);
    std::vector<Color32> sixteen(16);
    // Four colours do match a 2 x 2 block, but its right edge, 3 + 2 = 5, is past the width of 4.
    EXPECT_THROW(texture->SetPixels(3, 0, 2, 2, four), ArgumentException);
    EXPECT_THROW(texture->SetPixels(0, 0, 2, 3, four), ArgumentException);  // count does not match
    // Without a rect the span must cover the whole texture, which is 16 colours here.
    EXPECT_THROW(texture->SetPixels(std::span<const Color>(four)), ArgumentException);
    EXPECT_THROW(texture->GetPixels(-1, 0, 2, 2), ArgumentException);
    // The count is right this time; the block fails only because 1 + 4 runs past both edges.
    EXPECT_THROW(texture->SetPixels32(1, 1, 4, 4, sixteen), ArgumentException);
    EXPECT_NO_THROW(texture->SetPixels32(sixteen));
}

TEST(Texture2DTest, GetPixelOutsideFollowsTheWrapMode) {
    TestClock clock;
    auto texture = Strip();
    struct Case {
        TextureWrapMode mode;
        int x;
        int red;
    };
    // The width is 4. Repeat takes -6 to -6 + 8 = 2, red 30. Mirror runs forwards and then
    // backwards with a period of 8, repeating the edge pixel: -1 reads column 0, 5 reads 7 - 5 =
    // 2, and 8 starts over at 0.
    const Case cases[] = {
        {TextureWrapMode::Repeat, -1, 40}, {TextureWrapMode::Repeat, 5, 20},  {TextureWrapMode::Repeat, -6, 30},
        {TextureWrapMode::Clamp, -1, 10},  {TextureWrapMode::Clamp, 9, 40},   {TextureWrapMode::Mirror, -1, 10},
        {TextureWrapMode::Mirror, -2, 20}, {TextureWrapMode::Mirror, 5, 30},  {TextureWrapMode::Mirror, 8, 10},
    };
    for (const Case& c : cases) {
        texture->SetWrapMode(c.mode);
        EXPECT_EQ(Red(texture->GetPixel(c.x, 0)), c.red) << *Enums::NameOf(c.mode) << " x=" << c.x;
    }
}

TEST(Texture2DTest, GetPixelBilinearBlendsNeighboursAtTexelCentres) {
    TestClock clock;
    // Red depends only on x and green only on y, so each channel shows the blend weight along one
    // axis.
    auto texture =
        RenderTest::Patterned(2, 2, [](int x, int y) { return Color32(x == 1 ? 255 : 0, y == 1 ? 255 : 0, 0, 255); });
    texture->SetFilterMode(FilterMode::Point);  // GetPixelBilinear ignores it
    texture->SetWrapMode(TextureWrapMode::Clamp);
    struct Case {
        float u, v, r, g;
    };
    // Texel centres lie at (i + 0.5) / 2, so a coordinate u falls at u * 2 - 0.5 in texels. For u
    // = 0.375 that is 0.25, a quarter of the way from column 0 to column 1, and v = 0.5 gives 0.5.
    const Case cases[] = {
        {0.25f, 0.25f, 0, 0},         // centre of (0, 0)
        {0.75f, 0.75f, 1, 1},         // centre of (1, 1)
        {0.5f, 0.25f, 0.5f, 0},       // half way between (0, 0) and (1, 0)
        {0.375f, 0.5f, 0.25f, 0.5f},  // a quarter across, half way up
        {0.0f, 0.0f, 0, 0},           // clamped at the corner
        {1.0f, 0.25f, 1, 0},
    };
    for (const Case& c : cases) {
        Color p = texture->GetPixelBilinear(c.u, c.v);
        EXPECT_NEAR(p.r, c.r, 1e-5) << c.u << "," << c.v;
        EXPECT_NEAR(p.g, c.g, 1e-5) << c.u << "," << c.v;
    }
    // Repeat blends the far edge in at the border.
    texture->SetWrapMode(TextureWrapMode::Repeat);
    // u = 0 falls at -0.5, half way between column -1, which wraps to column 1 with red 1, and
    // column 0 with red 0.
    EXPECT_NEAR(texture->GetPixelBilinear(0.0f, 0.25f).r, 0.5f, 1e-5);
}

TEST(Texture2DTest, Rgb24KeepsEveryPixelOpaque) {
    TestClock clock;
    auto texture = Texture2D::Create(2, 2, TextureFormat::RGB24);
    // The format has no alpha to store, so even an untouched pixel reads as opaque black instead
    // of transparent.
    EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 0, 1));
    texture->SetPixel(1, 1, Color(1, 0.5f, 0, 0.2f));
    EXPECT_EQ(texture->GetPixel(1, 1).a, 1.0f);
    // Zero alpha goes in through the bulk path too, and has to come back as 255.
    std::vector<Color32> see(4, Color32(1, 2, 3, 0));
    texture->SetPixels32(see);
    EXPECT_EQ(texture->GetPixels32()[3], Color32(1, 2, 3, 255));
}

TEST(Texture2DTest, NonReadableTextureRefusesPixelAccessButStillDraws) {
    TestClock clock;
    auto texture = RenderTest::Patterned(2, 2, RenderTest::Pattern);
    std::uint32_t updates = texture->updateCount();
    // The second argument gives up readability for good measure of the calls below: each of them
    // must throw from here on, while the update counter has still moved.
    texture->Apply(true, true);
    EXPECT_GT(texture->updateCount(), updates);
    EXPECT_FALSE(texture->isReadable());
    EXPECT_THROW(texture->GetPixel(0, 0), InvalidOperationException);
    EXPECT_THROW(texture->SetPixel(0, 0, Color::red()), InvalidOperationException);
    EXPECT_THROW(texture->EncodeToPNG(), InvalidOperationException);
    // The buffer used for drawing stays available after GetPixel is refused; index 1 is pixel (1,
    // 0).
    EXPECT_EQ(texture->pixelBuffer()[1], RenderTest::Pattern(1, 0));

    auto loaded = Texture2D::Create(1, 1);
    // The second argument of LoadImage likewise leaves the loaded texture non-readable.
    ASSERT_TRUE(loaded->LoadImage(RenderTest::Patterned(3, 3, RenderTest::Pattern)->EncodeToPNG(), true));
    EXPECT_FALSE(loaded->isReadable());
}

TEST(Texture2DTest, ReinitializeTakesANewSizeAndFormat) {
    TestClock clock;
    auto texture = RenderTest::Patterned(4, 4, RenderTest::Pattern);
    ASSERT_TRUE(texture->Reinitialize(8, 2, TextureFormat::RGB24, true));
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->format(), TextureFormat::RGB24);
    // Widths of 8, 4, 2 and 1 make four levels; the height of 2 reaches 1 earlier and stays there.
    EXPECT_EQ(texture->mipmapCount(), 4);
    EXPECT_EQ(texture->GetPixel(7, 1), Color(0, 0, 0, 1));

    // No format is passed, so the RGB24 chosen by the call above is kept.
    ASSERT_TRUE(texture->Resize(3, 5));
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->format(), TextureFormat::RGB24);

    // The capture must exist before the failing call, or the error would be logged with nobody
    // counting it.
    Testing::LogCapture log;
    // A bad size is reported by a logged error and a false result here, where Create throws, and
    // the texture keeps its old size.
    EXPECT_FALSE(texture->Reinitialize(0, 5));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 5);
}

TEST(Texture2DTest, MipChainCountsLevelsDownToOnePixel) {
    TestClock clock;
    // The longer side sets the count: 256 halves eight times to reach 1, giving 9 levels. Halving
    // rounds down, so 5 goes to 2 and then 1, giving 3.
    EXPECT_EQ(Texture2D::Create(256, 64, TextureFormat::RGBA32, true)->mipmapCount(), 9);
    EXPECT_EQ(Texture2D::Create(5, 3, TextureFormat::RGBA32, true)->mipmapCount(), 3);
    EXPECT_EQ(Texture2D::Create(256, 64)->mipmapCount(), 1);
}

TEST(Texture2DTest, DestroyReleasesThePixelsAndReferencesReadMissing) {
    TestClock clock;
    // The count is shared by all textures, so the checks compare with a starting value instead of
    // assuming zero.
    const int before = Texture::LiveCount();
    auto deferred = Texture2D::Create(64, 64);
    auto immediate = Texture2D::Create(8, 8);
    auto dropped = Texture2D::Create(8, 8);
    EXPECT_EQ(Texture::LiveCount(), before + 3);
    ObjectRef<Texture2D> deferredRef(deferred);
    ObjectRef<Texture2D> immediateRef(immediate);

    // Dropping the last owner releases a texture with no destroy call.
    dropped.reset();
    EXPECT_EQ(Texture::LiveCount(), before + 2);

    Object::DestroyImmediate(immediate.get());
    // The shared pointer still owns the C++ object, so it can be called below, but the reference
    // already reads as missing.
    EXPECT_FALSE(immediateRef);
    EXPECT_EQ(Texture::LiveCount(), before + 1);
    EXPECT_THROW(immediate->pixelBuffer(), NullReferenceException);
    EXPECT_THROW(immediate->GetPixel(0, 0), NullReferenceException);
    // The patterned texture is a temporary that is freed at the end of the statement, so it does
    // not disturb the later counts.
    EXPECT_THROW(immediate->LoadImage(RenderTest::Patterned(2, 2, RenderTest::Pattern)->EncodeToPNG()),
                 NullReferenceException);

    // Destroy waits for the end of the frame.
    Object::Destroy(deferred.get());
    EXPECT_TRUE(deferredRef);
    EXPECT_EQ(Texture::LiveCount(), before + 1);
    // Advancing the clock ends the frame and carries out the pending destroy, which is when the
    // pixels stop counting as live.
    clock.Advance();
    EXPECT_FALSE(deferredRef);
    EXPECT_EQ(Texture::LiveCount(), before);
    EXPECT_THROW(deferred->GetPixels32(), NullReferenceException);

    // Freeing a destroyed texture does not count it twice.
    deferred.reset();
    immediate.reset();
    EXPECT_EQ(Texture::LiveCount(), before);
}

}  // namespace Texture2DTests
