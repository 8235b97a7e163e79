#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TextTestSupport.h"
#include "engine/text/FontFace.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/RichText.h"
#include "tests/app/config/ScopedEnvironment.h"

namespace Engine {
namespace {

using namespace TextTesting;

std::shared_ptr<const GlyphBitmap> Square(int side) {
    auto glyph = std::make_shared<GlyphBitmap>();
    glyph->width = glyph->height = side;
    glyph->pixels.assign(static_cast<std::size_t>(side) * side, 0x80);
    return glyph;
}

// Looks a key up, counting how often the cache had to rasterise.
struct Lookups {
    GlyphCache& cache;
    int rasterised = 0;
    std::shared_ptr<const GlyphBitmap> Get(std::uint64_t key, int side = 10) {
        return cache.GetOrAdd(key, [&] {
            ++rasterised;
            return Square(side);
        });
    }
};

TEST(GlyphCacheTest, LeastRecentlyUsedGlyphsLeaveFirstWithinTheByteBudget) {
    const std::size_t one = GlyphCache::CostOf(*Square(10));
    GlyphCache cache(3 * one);
    Lookups lookups{cache};
    lookups.Get(1);
    lookups.Get(2);
    lookups.Get(3);
    lookups.Get(1);  // 1 is now the most recent: 2 is the oldest
    EXPECT_EQ(lookups.rasterised, 3);
    lookups.Get(4);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_LE(cache.bytes(), cache.byteBudget());

    lookups.rasterised = 0;
    lookups.Get(1);
    lookups.Get(3);
    lookups.Get(4);
    EXPECT_EQ(lookups.rasterised, 0);
    lookups.Get(2);  // it had left
    EXPECT_EQ(lookups.rasterised, 1);

    // A big glyph pushes out as many as it needs.
    lookups.Get(5, 17);
    EXPECT_LE(cache.bytes(), cache.byteBudget());
    EXPECT_LT(cache.size(), 3u);
}

TEST(GlyphCacheTest, AGlyphLargerThanTheBudgetIsHandedOutButNotKept) {
    GlyphCache cache(GlyphCache::CostOf(*Square(10)) * 2);
    Lookups lookups{cache};
    lookups.Get(1);
    const auto huge = lookups.Get(2, 100);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->width, 100);
    EXPECT_EQ(cache.size(), 1u);  // the small one stayed
    lookups.Get(2, 100);
    EXPECT_EQ(lookups.rasterised, 3);
}

TEST(GlyphCacheTest, TheBudgetComesFromTheSettings) {
    const struct {
        const char* value;
        std::size_t budget;
    } cases[] = {
        {nullptr, GlyphCache::DefaultByteBudget},
        {"1048576", 1048576},
        {"0", GlyphCache::DefaultByteBudget},
        {"-5", GlyphCache::DefaultByteBudget},
        {"lots", GlyphCache::DefaultByteBudget},
    };
    for (const auto& c : cases) {
        ConfigTest::ScopedEnvironment setting("PLUMETTA_GLYPHCACHEBYTES", c.value);
        EXPECT_EQ(GlyphCache::ConfiguredByteBudget(), c.budget) << (c.value ? c.value : "unset");
        EXPECT_EQ(GlyphCache().byteBudget(), c.budget) << (c.value ? c.value : "unset");
    }
}

// The worst message once held on to hundreds of megabytes of glyphs.
TEST(GlyphCacheTest, TheWorstMessageStaysWithinTheBudgetAndTheSizeBound) {
    ConfigTest::ScopedEnvironment budget("PLUMETTA_GLYPHCACHEBYTES", "4194304");
    const std::string message = WorstMessage();
    ASSERT_EQ(message.size(), 918u);
    auto settings = Settings(20, 750);
    settings.font = Font::CreateDefault();  // a cold cache of its own
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    const TextLayout layout = TextGenerator::Generate(message, settings);

    ASSERT_EQ(layout.glyphs().size(), 300u);
    for (const auto& glyph : layout.glyphs()) {
        // Drawn at the bound, not at 1000 px; the layout keeps every glyph it placed.
        ASSERT_TRUE(glyph.bitmap);
        EXPECT_LE(glyph.bitmap->height, static_cast<int>(RichText::DefaultMaxSize * 1.25f));
    }
    const GlyphCache& cache = settings.font->primaryFace().glyphCache();
    EXPECT_EQ(cache.byteBudget(), 4194304u);
    EXPECT_LE(cache.bytes(), cache.byteBudget());
    EXPECT_LT(cache.size(), 300u);
}

}  // namespace
}  // namespace Engine
