#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/TemplateTextureCache.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"

namespace Tamsine {
namespace TemplateTextureCacheTests {

std::vector<std::uint8_t> PngBytes(std::uint8_t fill, std::size_t size = 64) { return std::vector<std::uint8_t>(size, fill); }

// A texture of `side` x `side` pixels: side * side * 4 bytes of pixels.
std::shared_ptr<Engine::Texture2D> TextureOf(int side) { return Engine::Texture2D::Create(side, side); }

class TemplateTextureCacheTest : public testing::Test {
protected:
    Engine::TestClock clock;
};

TEST_F(TemplateTextureCacheTest, AKeyIsTheEntryNameAndTheExactBytes) {
    TemplateTextureCache cache;
    const auto bytes = PngBytes(1);
    auto texture = TextureOf(2);
    cache.Add(TemplateTextureKey("wall", bytes), texture);

    EXPECT_TRUE(cache.Holds(TemplateTextureKey("wall", bytes)));
    EXPECT_EQ(cache.Find(TemplateTextureKey("wall", bytes)), texture);

    auto changed = bytes;
    changed.back() = 2;
    auto longer = bytes;
    longer.push_back(1);
    const struct {
        const char* what;
        TemplateTextureKey key;
    } misses[] = {
        {"one byte changed", TemplateTextureKey("wall", changed)},
        {"one byte more", TemplateTextureKey("wall", longer)},
        {"the same bytes under another name", TemplateTextureKey("door", bytes)},
        {"no bytes", TemplateTextureKey("wall", {})},
    };
    for (const auto& [what, key] : misses) {
        EXPECT_FALSE(cache.Holds(key)) << what;
        EXPECT_EQ(cache.Find(key), nullptr) << what;
    }
    EXPECT_EQ(cache.Count(), 1u);
}

TEST_F(TemplateTextureCacheTest, TheLeastRecentlyUsedGoFirstByCount) {
    TemplateTextureCache cache(3, TemplateTextureCache::DefaultMaxBytes);
    const TemplateTextureKey a("a", PngBytes(1)), b("b", PngBytes(2)), c("c", PngBytes(3)), d("d", PngBytes(4));
    cache.Add(a, TextureOf(1));
    cache.Add(b, TextureOf(1));
    cache.Add(c, TextureOf(1));
    // Using a makes b the oldest.
    ASSERT_NE(cache.Find(a), nullptr);
    cache.Add(d, TextureOf(1));

    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_FALSE(cache.Holds(b));
    EXPECT_TRUE(cache.Holds(a));
    EXPECT_TRUE(cache.Holds(c));
    EXPECT_TRUE(cache.Holds(d));
}

TEST_F(TemplateTextureCacheTest, TheLeastRecentlyUsedGoFirstByBytes) {
    // Each entry: 8 x 8 x 4 = 256 bytes of pixels and 64 of PNG.
    constexpr std::size_t entry = 8 * 8 * 4 + 64;
    TemplateTextureCache cache(32, 2 * entry);
    const TemplateTextureKey a("a", PngBytes(1)), b("b", PngBytes(2)), c("c", PngBytes(3));
    cache.Add(a, TextureOf(8));
    cache.Add(b, TextureOf(8));
    EXPECT_EQ(cache.Bytes(), 2 * entry);
    cache.Add(c, TextureOf(8));

    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), 2 * entry);
    EXPECT_FALSE(cache.Holds(a));
    EXPECT_TRUE(cache.Holds(b));
    EXPECT_TRUE(cache.Holds(c));

    // A texture larger than the whole bound is not kept, and pushes nothing out.
    const TemplateTextureKey huge("huge", PngBytes(4));
    cache.Add(huge, TextureOf(16));
    EXPECT_FALSE(cache.Holds(huge));
    EXPECT_EQ(cache.Count(), 2u);

    // Keeping a key again replaces its entry instead of counting it twice.
    cache.Add(c, TextureOf(8));
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), 2 * entry);
}

TEST_F(TemplateTextureCacheTest, AnEvictedTextureStillShownSurvivesAndADestroyedOneIsNoHit) {
    TemplateTextureCache cache(1, TemplateTextureCache::DefaultMaxBytes);
    const TemplateTextureKey a("a", PngBytes(1)), b("b", PngBytes(2));
    // The room's share of the texture, as its sprites hold it.
    std::shared_ptr<Engine::Texture2D> shown = TextureOf(2);
    shown->SetPixel(1, 1, Engine::Color(1, 0, 0, 1));
    shown->Apply();
    std::weak_ptr<Engine::Texture2D> unshown;
    {
        auto texture = TextureOf(2);
        unshown = texture;
        cache.Add(b, texture);
    }
    ASSERT_FALSE(unshown.expired());
    cache.Add(a, shown);
    // b went, and with it the last share of its texture.
    EXPECT_TRUE(unshown.expired());
    cache.Add(b, TextureOf(2));
    EXPECT_FALSE(cache.Holds(a));
    ASSERT_TRUE(shown->IsAlive());
    EXPECT_EQ(shown.use_count(), 1);
    EXPECT_EQ(shown->GetPixel(1, 1), Engine::Color(1, 0, 0, 1));

    // A texture someone destroyed is no picture: it is let go, not handed out.
    auto destroyed = TextureOf(2);
    cache.Add(a, destroyed);
    Engine::Object::DestroyImmediate(destroyed.get());
    EXPECT_EQ(cache.Find(a), nullptr);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

TEST_F(TemplateTextureCacheTest, TheSharedCacheIsEmptiedWithTheEngine) {
    auto& shared = TemplateTextureCache::Shared();
    const TemplateTextureKey a("a", PngBytes(1));
    std::weak_ptr<Engine::Texture2D> kept;
    {
        auto texture = TextureOf(2);
        kept = texture;
        shared.Add(a, texture);
    }
    ASSERT_TRUE(shared.Holds(a));
    { Engine::TestClock next; }
    EXPECT_FALSE(shared.Holds(a));
    EXPECT_TRUE(kept.expired());
}

}  // namespace TemplateTextureCacheTests
}  // namespace Tamsine
