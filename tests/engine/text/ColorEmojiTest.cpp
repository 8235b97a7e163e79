#include <gtest/gtest.h>

#include <algorithm>

#include "TextTestSupport.h"
#include "engine/text/TextRenderer.h"

namespace Engine {
namespace {

using namespace TextTesting;

TEST(ColorEmojiTest, AnEmojiDrawsInItsOwnColours) {
    ASSERT_TRUE(Font::Default()->hasColorEmoji()) << "scripts/setup installs fonts-noto-color-emoji";
    // Black text: a glyph drawn as a tinted mask could only come out black or grey.
    auto settings = Settings(64);
    settings.color = Color::black();
    const TextLayout layout = TextGenerator::Generate("\U0001F34E", settings);  // a red apple
    ASSERT_EQ(layout.glyphs().size(), 1u);
    EXPECT_TRUE(layout.glyphs()[0].bitmap->color);

    const TextImage image = TextRenderer::RenderToImage(layout);
    int opaque = 0;
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Color32 p = image.GetPixel(x, y);
            if (p.a < 200) continue;
            ++opaque;
            if (p.r > 150 && p.r > p.g + 80 && p.r > p.b + 80) ++red;
        }
    }
    ASSERT_GT(opaque, 500);
    EXPECT_GT(red, opaque / 3) << red << " red of " << opaque << " opaque pixels";
}

}  // namespace
}  // namespace Engine
