/*
 * Checks render targets from creation to release, then the operations that move pixels through
 * them. The first group covers the active target, the pool of temporaries and how frames passing
 * or a shutdown empty it. The second drives Graphics::Blit and Texture2D::ReadPixels with a
 * position-dependent pattern, so each expected pixel can be computed from its coordinates. Each
 * test begins with a TestClock, and the active target is shared static state that both Blit and
 * ReadPixels work with.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

// Writes straight into the buffer, row-major from y = 0. The cast widens y before the
// multiplication, so the index is computed as size_t.
void FillPattern(RenderTexture& target) {
    auto pixels = target.pixelBuffer();
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            pixels[static_cast<std::size_t>(y) * target.width() + x] = RenderTest::Pattern(x, y);
}

// Returns a copy of one pixel and does no bounds check, so x and y must lie inside the texture.
Color32 At(const Texture& texture, int x, int y) {
    return texture.pixelBuffer()[static_cast<std::size_t>(y) * texture.width() + x];
}

}  // namespace

TEST(RenderTextureTest, CreateGivesAClearedClampedTarget) {
    TestClock clock;
    auto target = RenderTexture::Create(6, 4, 24);
    EXPECT_EQ(target->width(), 6);
    EXPECT_EQ(target->height(), 4);
    EXPECT_EQ(target->depth(), 24);
    EXPECT_EQ(target->wrapMode(), TextureWrapMode::Clamp);
    // (5, 3) is index 23 of 24, the last pixel, so a clear that stops early is noticed.
    EXPECT_EQ(At(*target, 5, 3), Color32(0, 0, 0, 0));
    target->Clear(Color32(1, 2, 3, 4));
    EXPECT_EQ(At(*target, 5, 3), Color32(1, 2, 3, 4));
    // A depth of 8 and a width of 0 are both refused with an exception; the 0 x 4 call also relies
    // on the default depth.
    EXPECT_THROW(RenderTexture::Create(6, 4, 8), ArgumentException);
    EXPECT_THROW(RenderTexture::Create(0, 4), ArgumentException);
}

TEST(RenderTextureTest, ActiveReadsNullOnceDestroyed) {
    TestClock clock;
    EXPECT_EQ(RenderTexture::active(), nullptr);
    auto target = RenderTexture::Create(2, 2);
    RenderTexture::SetActive(target.get());
    EXPECT_EQ(RenderTexture::active(), target.get());
    // The local shared_ptr still holds the target here, so active() has to turn null because of
    // the destroy and not because the last reference went away.
    Object::DestroyImmediate(target.get());
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST(RenderTextureTest, TemporaryPoolReusesReleasedTargetsOfTheSameSize) {
    TestClock clock;
    auto first = RenderTexture::GetTemporary(64, 32);
    // Kept only to compare addresses after the reference is dropped. It is not dereferenced.
    RenderTexture* firstAddress = first.get();
    RenderTexture::ReleaseTemporary(first);
    first.reset();

    auto again = RenderTexture::GetTemporary(64, 32);
    EXPECT_EQ(again.get(), firstAddress);
    // While it is in use, the same size gets another one; other sizes and depths never share.
    auto second = RenderTexture::GetTemporary(64, 32);
    auto otherSize = RenderTexture::GetTemporary(32, 64);
    // Same size as the others but a different depth, which must count as a different kind of
    // target.
    auto otherDepth = RenderTexture::GetTemporary(64, 32, 24);
    EXPECT_NE(second.get(), again.get());
    EXPECT_NE(otherSize.get(), again.get());
    EXPECT_NE(otherDepth.get(), again.get());
    EXPECT_NE(otherDepth.get(), second.get());
    EXPECT_EQ(otherDepth->depth(), 24);

    for (auto* t : {again.get(), second.get(), otherSize.get(), otherDepth.get()}) RenderTexture::ReleaseTemporary(t);
}

TEST(RenderTextureTest, ReleasedTemporariesAreFreedAfterAFewUnusedFrames) {
    TestClock clock;
    // Counts are compared with this starting value, so textures that already exist do not affect
    // the result.
    const int before = Texture::LiveCount();
    auto released = RenderTexture::GetTemporary(16, 16);
    auto kept = RenderTexture::GetTemporary(16, 16);
    // These references do not keep the targets alive; they turn false once their object is gone,
    // which is what the test watches.
    ObjectRef<RenderTexture> releasedRef(released);
    ObjectRef<RenderTexture> keptRef(kept);
    RenderTexture::ReleaseTemporary(released);
    // With the test's own reference dropped, the count staying at before + 2 shows that the pool
    // still holds the released target.
    released.reset();
    EXPECT_EQ(Texture::LiveCount(), before + 2);

    // One frame short of the limit the target must survive, and the single Advance after it must
    // free it, so the limit is tested from both sides.
    clock.AdvanceFrames(RenderTexture::TemporaryUnusedFrames - 1);
    EXPECT_TRUE(releasedRef);
    clock.Advance();
    EXPECT_FALSE(releasedRef);
    EXPECT_EQ(Texture::LiveCount(), before + 1);

    // One in use stays however long it is held.
    clock.AdvanceFrames(3 * RenderTexture::TemporaryUnusedFrames);
    EXPECT_TRUE(keptRef);
    RenderTexture::ReleaseTemporary(kept);
}

TEST(RenderTextureTest, ShutdownFreesEveryTemporary) {
    TestClock clock;
    const int before = Texture::LiveCount();
    auto inUse = RenderTexture::GetTemporary(8, 8);
    auto released = RenderTexture::GetTemporary(8, 8);
    ObjectRef<RenderTexture> inUseRef(inUse);
    RenderTexture::ReleaseTemporary(released);
    released.reset();
    // Makes the target that is about to go the active one, so shutdown must also leave active()
    // null.
    RenderTexture::SetActive(inUse.get());

    Application::Shutdown();
    // The local inUse pointer still exists, yet the target counts as destroyed. Shutdown does not
    // wait for holders, and the live count drops back as well.
    EXPECT_FALSE(inUseRef);
    EXPECT_EQ(RenderTexture::active(), nullptr);
    EXPECT_EQ(Texture::LiveCount(), before);
}

TEST(RenderTextureTest, ReleasingWhatIsNotAHeldTemporaryLogsAnError) {
    TestClock clock;
    Testing::LogCapture log;
    // This target came from Create and not from the pool, so releasing it is an error.
    auto plain = RenderTexture::Create(4, 4);
    RenderTexture::ReleaseTemporary(plain);
    EXPECT_EQ(log.Count(LogType::Error), 1u);

    auto temporary = RenderTexture::GetTemporary(4, 4);
    RenderTexture::ReleaseTemporary(temporary);
    // The first release is fine and the second is the error, because the target is no longer held.
    // The count goes from 1 to 2.
    RenderTexture::ReleaseTemporary(temporary);
    EXPECT_EQ(log.Count(LogType::Error), 2u);

    // A null pointer is ignored silently. The count taken without a type also stays at 2, so not
    // even a warning is logged.
    RenderTexture::ReleaseTemporary(static_cast<RenderTexture*>(nullptr));
    EXPECT_EQ(log.Count(), 2u);
}

TEST(GraphicsTest, BlitCopiesAndMakesTheDestinationActive) {
    TestClock clock;
    auto source = RenderTest::Patterned(9, 7, RenderTest::Pattern);
    auto dest = RenderTexture::Create(9, 7);
    // At equal sizes each target pixel centre falls on a source texel centre, so bilinear
    // filtering must give the same bytes as point sampling.
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
        source->SetFilterMode(filter);
        // Without this clear the second round could pass on the pixels left by the first.
        dest->Clear(Color32(0, 0, 0, 0));
        Graphics::Blit(source.get(), dest.get());
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) ASSERT_EQ(At(*dest, x, y), RenderTest::Pattern(x, y)) << x << "," << y;
    }
    EXPECT_EQ(RenderTexture::active(), dest.get());
    EXPECT_THROW(Graphics::Blit(nullptr, dest.get()), ArgumentNullException);
}

TEST(GraphicsTest, ANullTargetIsTheScreen) {
    TestClock clock;
    // The screen gets the source's size so that the copy is one to one and pixels can be compared
    // by position.
    Screen::SetResolution(9, 7);
    auto source = RenderTest::Patterned(9, 7, RenderTest::Pattern);
    source->SetFilterMode(FilterMode::Point);
    Graphics::Blit(source.get(), nullptr);
    EXPECT_EQ(RenderTexture::active(), nullptr);
    // The screen has no alpha channel: the colours arrive, alpha reads as opaque.
    auto opaque = [](Color32 c) { return Color32(c.r, c.g, c.b, 255); };
    // Pattern(4, 3) is (37, 33, 12, 59), so the screen must read (37, 33, 12, 255).
    EXPECT_EQ(At(ScreenBuffer::texture(), 4, 3), opaque(RenderTest::Pattern(4, 3)));

    // ReadPixels with no active render texture reads the screen.
    auto copy = Texture2D::Create(9, 7);
    copy->ReadPixels(Rect(0, 0, 9, 7), 0, 0);
    EXPECT_EQ(Color32(copy->GetPixel(8, 6)), opaque(RenderTest::Pattern(8, 6)));
}

TEST(GraphicsTest, BlitScaleAndOffsetPickTheSourceRegion) {
    TestClock clock;
    auto source = RenderTest::Patterned(8, 8, RenderTest::Pattern);
    source->SetFilterMode(FilterMode::Point);
    auto dest = RenderTexture::Create(4, 2);
    // The right half's top quarter: u 0.5..1, v 0.75..1, stretched over the whole target.
    Graphics::Blit(source.get(), dest.get(), Vector2(0.5f, 0.25f), Vector2(0.5f, 0.75f));
    // Target pixel (0, 0) has its centre at u 0.125, v 0.25. Scaled and offset this becomes 0.5625
    // and 0.8125, which times 8 is 4.5 and 6.5, so source texel (4, 6) is read.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*dest, x, y), RenderTest::Pattern(4 + x, 6 + y)) << x << "," << y;
}

TEST(GraphicsTest, BlitUpscalesBilinearly) {
    TestClock clock;
    auto source = RenderTest::Patterned(
        2, 1, [](int x, int) { return x == 0 ? Color32(0, 0, 0, 255) : Color32(255, 255, 255, 255); });
    // The outer target pixels sample beyond the texel centres. With Repeat the far texel would
    // bleed in, and the ends would no longer be 0 and 255.
    source->SetWrapMode(TextureWrapMode::Clamp);
    auto dest = RenderTexture::Create(4, 1);
    Graphics::Blit(source.get(), dest.get());
    std::vector<int> reds;
    for (int x = 0; x < 4; ++x) reds.push_back(At(*dest, x, 0).r);
    // The target centres land at -0.25, 0.25, 0.75 and 1.25 in texel steps. Clamped, the weights
    // of the white texel are 0, 0.25, 0.75 and 1, and 63.75 and 191.25 round to 64 and 191.
    EXPECT_EQ(reds, (std::vector<int>{0, 64, 191, 255}));
}

TEST(GraphicsTest, BlitOntoItselfReadsTheOldPixels) {
    TestClock clock;
    const int before = Texture::LiveCount();
    auto target = RenderTexture::Create(4, 1);
    FillPattern(*target);
    target->SetFilterMode(FilterMode::Point);
    // Shift left by one pixel, clamping at the right edge.
    Graphics::Blit(target.get(), target.get(), Vector2::one(), Vector2(0.25f, 0));
    // An offset of 0.25 is one pixel out of four. Pixel 3 samples at u 1.125, which clamps to
    // texel 3, hence the std::min.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*target, x, 0), RenderTest::Pattern(std::min(x + 1, 3), 0)) << x;
    // Only the target itself may remain, so whatever Blit needs in order to read the old pixels
    // must not stay alive as a texture.
    EXPECT_EQ(Texture::LiveCount(), before + 1);
}

TEST(Texture2DReadPixelsTest, CopiesFromTheActiveTarget) {
    TestClock clock;
    auto target = RenderTexture::Create(8, 6);
    FillPattern(*target);
    auto texture = Texture2D::Create(4, 4);
    // A fill that the copied area does not contain, so pixels outside the destination rectangle
    // can be shown to be untouched.
    texture->SetPixels32(std::vector<Color32>(16, Color32(9, 9, 9, 9)));

    RenderTexture::SetActive(target.get());
    texture->ReadPixels(Rect(2, 1, 3, 2), 1, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The 3 x 2 block lands at (1, 1) and so covers x 1..3 and y 1..2. It came from (2,
            // 1), so the source column is x + 1 and the row stays the same: texture (3, 2) holds
            // target (4, 2).
            bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
            Color32 want = inside ? RenderTest::Pattern(x + 1, y) : Color32(9, 9, 9, 9);
            EXPECT_EQ(Color32(texture->GetPixel(x, y)), want) << x << "," << y;
        }

    // Columns 6..8 are asked of a target that ends at 7. In the next line the source is fine, but
    // 2 + 3 columns exceed the texture's 4.
    EXPECT_THROW(texture->ReadPixels(Rect(6, 0, 3, 2), 0, 0), ArgumentException);  // past the target
    EXPECT_THROW(texture->ReadPixels(Rect(0, 0, 3, 2), 2, 0), ArgumentException);  // does not fit here

    // The whole target into an opaque texture, as a read-back does.
    auto copy = Texture2D::Create(8, 6, TextureFormat::RGB24);
    copy->ReadPixels(Rect(0, 0, 8, 6), 0, 0);
    Color32 expected = RenderTest::Pattern(7, 5);
    expected.a = 255;
    // Index 47 is the last pixel, the top right one. Its alpha of 100 in the target must read as
    // 255, because RGB24 keeps no alpha.
    EXPECT_EQ(copy->GetPixels32()[8 * 5 + 7], expected);
}
