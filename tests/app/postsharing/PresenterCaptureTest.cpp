/*
 * Checks how Presenter joins a post picture and a strip into one still, using flat colours so that
 * a single pixel tells which part covers a place. CaptureOneFrame makes its own target and result,
 * while Capture draws into a given target and reads it into a given texture. The tests also hold
 * both to their clean-up: temporary textures are given back and the active render target is
 * restored, also when a read throws or an input is null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/postsharing/Presenter.h"
#include "engine/core/Color32.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace PostSharingTesting {
namespace {

using Tamsine::PostSharing::Presenter;

constexpr Engine::Color32 Post{200, 40, 90, 255};
constexpr Engine::Color32 Strip{20, 220, 60, 255};
constexpr Engine::Color32 Black{0, 0, 0, 255};

std::shared_ptr<Engine::RenderTexture> Flat(int width, int height, Engine::Color32 colour) {
    auto texture = Engine::RenderTexture::Create(width, height);
    texture->Clear(colour);
    return texture;
}

// GetPixel counts rows from the bottom while the tests count from the top. In a still 1194 high,
// row 0 from the top is y 1193 and row 1193 is y 0.
Engine::Color32 At(const Engine::Texture2D& texture, int x, int yFromTop) {
    return Engine::Color32(texture.GetPixel(x, texture.height() - 1 - yFromTop));
}

TEST(CaptureTest, ThePictureLiesOnTopAndTheStripBelowItFromTheLeft) {
    Engine::TestClock clock;
    struct Case {
        int stripWidth;
        const char* what;
    };
    // As wide as the picture, narrower (black beside it), wider (cut at the picture's width).
    for (const Case c : {Case{750, "same"}, Case{500, "narrower"}, Case{900, "wider"}}) {
        SCOPED_TRACE(c.what);
        const auto post = Flat(750, 1084, Post);
        const auto strip = Flat(c.stripWidth, 110, Strip);
        // Taken after both inputs exist, so a difference afterwards can only come from the capture
        // itself.
        const int inUse = Engine::RenderTexture::temporariesInUse();
        const auto still = Presenter::CaptureOneFrame(post.get(), strip.get());
        ASSERT_NE(still, nullptr);
        EXPECT_EQ(still->width(), 750);
        EXPECT_EQ(still->height(), 1084 + 110);
        EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse);

        EXPECT_EQ(At(*still, 0, 0), Post);
        // The picture's last row is 1083; the strip takes over at 1084 and ends at 1193, 110 rows
        // later.
        EXPECT_EQ(At(*still, 749, 1083), Post);
        EXPECT_EQ(At(*still, 0, 1084), Strip);
        EXPECT_EQ(At(*still, 0, 1193), Strip);
        // The strip is cut at the picture's width: 500 gives column 499, while 750 and 900 both
        // give 749.
        const int lastStripColumn = std::min(c.stripWidth, 750) - 1;
        EXPECT_EQ(At(*still, lastStripColumn, 1150), Strip);
        if (c.stripWidth < 750) {
            EXPECT_EQ(At(*still, c.stripWidth, 1150), Black);
            EXPECT_EQ(At(*still, 749, 1193), Black);
        }
    }
}

TEST(CaptureTest, TheActiveTargetComesBackAlsoWhenReadingFails) {
    Engine::TestClock clock;
    const auto post = Flat(40, 60, Post);
    const auto strip = Flat(40, 10, Strip);
    const auto target = Engine::RenderTexture::Create(40, 70);
    const auto elsewhere = Engine::RenderTexture::Create(8, 8);
    // A target other than null and other than the one drawn into, so that a capture which merely
    // reset the active target would be noticed.
    Engine::RenderTexture::SetActive(elsewhere.get());

    auto fits = Engine::Texture2D::Create(40, 70);
    EXPECT_EQ(Presenter::Capture(target.get(), post.get(), strip.get(), fits.get(), 1.0f), fits.get());
    EXPECT_EQ(Engine::RenderTexture::active(), elsewhere.get());
    // The picture fills rows 0 to 59 from the top and the strip rows 60 to 69, so row 65 lies
    // inside the strip.
    EXPECT_EQ(At(*fits, 0, 65), Strip);

    // Too small to take the whole target: the read throws, the target is restored all the same.
    auto tooSmall = Engine::Texture2D::Create(10, 10);
    EXPECT_THROW(Presenter::Capture(target.get(), post.get(), strip.get(), tooSmall.get(), 1.0f),
                 Engine::ArgumentException);
    EXPECT_EQ(Engine::RenderTexture::active(), elsewhere.get());

    // Without a texture to read into, only the target is drawn.
    EXPECT_EQ(Presenter::Capture(target.get(), post.get(), strip.get(), nullptr, 1.0f), nullptr);
    // The first pixel of the buffer belongs to the bottom row, where the strip lies.
    EXPECT_EQ(Engine::Color32(target->pixelBuffer()[0]), Strip);
    // The active target is shared by the process, and elsewhere is freed when the test ends.
    Engine::RenderTexture::SetActive(nullptr);
}

TEST(CaptureTest, MissingTexturesAreRefusedBeforeAnythingIsTaken) {
    Engine::TestClock clock;
    const auto post = Flat(4, 4, Post);
    const int inUse = Engine::RenderTexture::temporariesInUse();
    EXPECT_THROW(Presenter::CaptureOneFrame(post.get(), nullptr), Engine::ArgumentNullException);
    EXPECT_THROW(Presenter::CaptureOneFrame(nullptr, post.get()), Engine::ArgumentNullException);
    // Neither refused call may leave a temporary texture in use.
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse);
}

}  // namespace
}  // namespace PostSharingTesting
