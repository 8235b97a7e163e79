/*
 * Checks font assets, which place glyphs from a font face into a fixed-size atlas, and the lookup
 * of font files by name or folder. The asset tests add characters, then inspect the glyph boxes,
 * atlas pixels and rendered text, and they link assets as fallbacks to see which face supplies a
 * character. The locator tests build a temporary folder tree and compare the paths found with the
 * expected ones. Several tests read the installed Noto fonts by absolute path, so those fonts must
 * be present.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/text/Font.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLocator.h"
#include "engine/text/TextRenderer.h"
#include "tests/app/config/ScopedEnvironment.h"
#include "tests/engine/text/TextTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Engine {
namespace font_asset_test {

namespace fs = std::filesystem;
using TextTesting::Ink;
using TextTesting::InkBox;

constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kSansFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
constexpr char32_t kHiraganaA = U'\u3042';

// Builds a separate asset on each call, with its own atlas and fallback list, from face 0 of the
// collection sampled at size 48. Mind the order: here the atlas size comes before the padding,
// while CreateFontAsset takes the padding before the mode.
std::shared_ptr<FontAsset> Cjk(GlyphRenderMode mode = GlyphRenderMode::SDFAA, int atlas = 512, int padding = 5) {
    return FontAsset::CreateFontAsset(kCjkFont, 0, 48, padding, mode, atlas, atlas);
}

// Renders through the asset's drawing font and measures the ink. The font is fetched on each call,
// so a fallback added or cleared between two calls affects the next drawing.
InkBox DrawnWith(const std::shared_ptr<FontAsset>& asset, const std::string& text) {
    TextGenerationSettings settings;
    settings.font = asset->font();
    settings.fontSize = 32;
    settings.color = Color::black();
    return Ink(TextRenderer::RenderToImage(text, settings));
}

TEST(FontAssetTest, AJapaneseGlyphIsDrawnThroughNotoSansAndItsCjkFallback) {
    const auto base = FontAsset::LoadResource("Noto Sans");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->name(), "Noto Sans");
    EXPECT_EQ(base->face().familyName(), "Noto Sans");
    const auto cjk = Cjk();
    ASSERT_TRUE(cjk);
    EXPECT_FALSE(base->HasCharacter(kHiraganaA));
    // Two reference drawings are taken before the assets are linked: the glyph from its own face,
    // and whatever the base face draws for a character it lacks.
    const InkBox alone = DrawnWith(cjk, "あ");
    const InkBox withoutFallback = DrawnWith(base, "あ");

    base->AddFallback(cjk);
    EXPECT_EQ(base->FindAssetFor(kHiraganaA), cjk.get());
    EXPECT_EQ(base->FindAssetFor(U'A'), base.get());
    const InkBox through = DrawnWith(base, "あ");
    ASSERT_FALSE(through.empty());
    // Extent and ink count must both match the direct drawing, which shows that the fallback's
    // face was used at the same size.
    EXPECT_EQ(through.width(), alone.width());
    EXPECT_EQ(through.height(), alone.height());
    EXPECT_EQ(through.pixels, alone.pixels);
    EXPECT_NE(through.pixels, withoutFallback.pixels) << "the base face alone has no such glyph";

    // The fallback's atlas takes the glyph; the base face has none to give.
    EXPECT_FALSE(base->TryAddCharacter(kHiraganaA));
    EXPECT_TRUE(cjk->TryAddCharacter(kHiraganaA));
    const FontAssetGlyph* glyph = cjk->FindGlyph(kHiraganaA);
    ASSERT_NE(glyph, nullptr);
    // The index belongs to the fallback's own face, so it must not be looked up in the base face.
    EXPECT_EQ(glyph->glyphIndex, cjk->face().GlyphIndex(kHiraganaA));
    EXPECT_GT(glyph->advance, 0.0f);

    // Emptied, the list draws with the base face again.
    base->ClearFallbacks();
    EXPECT_EQ(base->FindAssetFor(kHiraganaA), nullptr);
    EXPECT_EQ(DrawnWith(base, "あ").pixels, withoutFallback.pixels);
}

TEST(FontAssetTest, FallbacksAreTriedInOrderDepthFirstAndEachOnce) {
    const auto base = FontAsset::CreateFontAsset(kSansFont, 0, 32, 2, GlyphRenderMode::Smooth, 64, 64);
    const auto first = FontAsset::CreateFontAsset(kSansFont, 0, 32, 2, GlyphRenderMode::Smooth, 64, 64);
    const auto nested = Cjk();
    const auto second = Cjk();
    ASSERT_TRUE(base && first && nested && second);
    // The search from base visits first, then nested, then second. nested points back to base,
    // which has already been visited and must be skipped.
    first->AddFallback(nested);
    base->AddFallback(first);
    base->AddFallback(second);
    // A list that leads back to where it started.
    nested->AddFallback(base);
    EXPECT_EQ(base->FindAssetFor(kHiraganaA), nested.get()) << "a fallback's own fallbacks come right after it";
    // No face here has this character, so the search walks all the lists and must still end
    // despite the loop.
    EXPECT_EQ(base->FindAssetFor(U'\U0010FFFD'), nullptr);
    // The drawing font has each face once, in the same order.
    const auto font = base->font();
    // This is a reference into the font, so the local font handle has to stay alive while the
    // chain is read.
    const auto& chain = font->Chain(false, false);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].face, &base->face());
    EXPECT_EQ(chain[1].face, &first->face());
    EXPECT_EQ(chain[2].face, &nested->face());
    EXPECT_EQ(chain[3].face, &second->face());
    // Takes the loop apart before the handles go, so the assets cannot keep one another alive
    // through it.
    base->ClearFallbacks();
    first->ClearFallbacks();
    nested->ClearFallbacks();
}

struct ModeCase {
    const char* name;
    GlyphRenderMode mode;
};

class FontAssetModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(FontAssetModeTest, GlyphsArePlacedInTheAtlasWithTheirPadding) {
    const ModeCase& c = GetParam();
    const int padding = 3;
    const auto asset = Cjk(c.mode, 256, padding);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->glyphCount(), 0u);
    // The pointers are kept while more characters are added, so the test depends on glyph records
    // staying where they are as the asset grows.
    std::vector<const FontAssetGlyph*> placed;
    // Kana, kanji and a Latin letter give boxes of different sizes; the space covers a glyph that
    // has an advance but no pixels.
    for (char32_t character : {U'\u3042', U'\u6F22', U'A', U' '}) {
        ASSERT_TRUE(asset->TryAddCharacter(character));
        EXPECT_TRUE(asset->TryAddCharacter(character)) << "adding again keeps the glyph";
        placed.push_back(asset->FindGlyph(character));
        ASSERT_NE(placed.back(), nullptr);
    }
    // Eight successful calls leave four glyphs, since the repeated adds do not create second
    // entries.
    EXPECT_EQ(asset->glyphCount(), 4u);
    EXPECT_EQ(placed[3]->width * placed[3]->height, 0) << "a space has no ink";
    EXPECT_GT(placed[3]->advance, 0.0f);
    // The atlas is one byte per pixel, stored row by row: pixel x 10, y 2 is at 2 * 256 + 10 =
    // 522.
    const auto atlas = asset->AtlasPixels();
    ASSERT_EQ(atlas.size(), 256u * 256u);
    const bool distanceField = c.mode == GlyphRenderMode::SDF || c.mode == GlyphRenderMode::SDFAA;
    // Stops before index 3, the space, which has no box to examine.
    for (std::size_t i = 0; i < 3; ++i) {
        const FontAssetGlyph& glyph = *placed[i];
        ASSERT_GT(glyph.width, 0);
        // x and y mark the glyph's own box, with the padding outside it. With padding 3 a box 40
        // wide may start anywhere from 3 to 213. The lower bound on y also guarantees that the row
        // read above the glyph exists.
        EXPECT_GE(glyph.x, padding);
        EXPECT_GE(glyph.y, padding);
        EXPECT_LE(glyph.x + glyph.width + padding, 256);
        // Inside the outline (coverage over half, or a distance at or past the edge value) and the
        // soft values around it.
        int inside = 0;
        int soft = 0;
        // Counted independently of the other two: 200 adds to inside and other, 60 to soft and
        // other, 255 to inside alone, and 0 to none.
        int other = 0;
        for (int y = glyph.y; y < glyph.y + glyph.height; ++y)
            for (int x = glyph.x; x < glyph.x + glyph.width; ++x) {
                const int value = atlas[static_cast<std::size_t>(y) * 256 + x];
                if (value >= 128)
                    ++inside;
                else if (value > 0)
                    ++soft;
                if (value != 0 && value != 255) ++other;
            }
        EXPECT_GT(inside, 0) << "glyph " << i;
        if (c.mode == GlyphRenderMode::Raster) {
            // Raster mode has no intermediate coverage, so a pixel is either 0 or 255.
            EXPECT_EQ(other, 0) << "one bit a pixel";
        }
        if (distanceField) {
            // A distance field spreads well past the outline.
            EXPECT_GT(soft, inside) << "glyph " << i;
        }
        // The padding row above each glyph stays empty.
        for (int x = glyph.x; x < glyph.x + glyph.width; ++x)
            EXPECT_EQ(atlas[static_cast<std::size_t>(glyph.y - 1) * 256 + x], 0);
        // No two glyphs overlap.
        for (std::size_t j = 0; j < i; ++j) {
            const FontAssetGlyph& other = *placed[j];
            // Boxes are apart when one ends at or before the start of the other on either axis.
            // Touching edges pass: a box from 3 with width 40 and another starting at 43 do not
            // overlap.
            const bool apart = glyph.x >= other.x + other.width || other.x >= glyph.x + glyph.width ||
                               glyph.y >= other.y + other.height || other.y >= glyph.y + glyph.height;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, FontAssetModeTest,
                         testing::Values(ModeCase{"Smooth", GlyphRenderMode::Smooth},
                                         ModeCase{"Raster", GlyphRenderMode::Raster},
                                         ModeCase{"SDF", GlyphRenderMode::SDF},
                                         ModeCase{"SDFAA", GlyphRenderMode::SDFAA}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(FontAssetTest, AFullAtlasRefusesMoreGlyphs) {
    // At sampling size 48 an atlas of 96 by 96 has room for just a few kanji, so it fills long
    // before the 64 candidates run out.
    const auto asset = Cjk(GlyphRenderMode::Smooth, 96, 2);
    ASSERT_TRUE(asset);
    int added = 0;
    bool refused = false;
    // Ends at the first refusal; the bound of 64 keeps a missing refusal from looping on and lets
    // the check below fail instead.
    for (char32_t kanji = U'\u4E00'; kanji < U'\u4E00' + 64 && !refused; ++kanji) {
        if (asset->TryAddCharacter(kanji))
            ++added;
        else
            refused = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_GT(added, 0);
    // A refused character must leave no entry behind, so the count equals the successful adds.
    EXPECT_EQ(asset->glyphCount(), static_cast<std::size_t>(added));
    // A glyph larger than the whole atlas never fits.
    const auto tiny = FontAsset::CreateFontAsset(kCjkFont, 0, 48, 0, GlyphRenderMode::Smooth, 8, 8);
    ASSERT_TRUE(tiny);
    // The padding is 0, so the glyph's size alone is what rules it out of the 8 by 8 atlas.
    EXPECT_FALSE(tiny->TryAddCharacter(kHiraganaA));
}

TEST(FontAssetTest, AssetsThatCannotBeBuiltAreNull) {
    ScopedPaths paths;
    const fs::path notAFont = paths.root() / "not-a-font.ttf";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is opened as a font.
    std::ofstream(notAFont) << "plain text";
    Testing::LogCapture log;
    EXPECT_EQ(FontAsset::CreateFontAsset(notAFont.string(), 0, 48, 5, GlyphRenderMode::SDFAA, 64, 64), nullptr);
    EXPECT_EQ(FontAsset::CreateFontAsset((paths.root() / "missing.ttf").string(), 0, 48, 5, GlyphRenderMode::SDF, 64,
                                         64),
              nullptr);
    // From here on the font file is valid and one argument at a time is not: first the sampling
    // size, then the atlas width.
    EXPECT_EQ(FontAsset::CreateFontAsset(kSansFont, 0, 0, 5, GlyphRenderMode::SDF, 64, 64), nullptr);
    EXPECT_EQ(FontAsset::CreateFontAsset(kSansFont, 0, 48, 5, GlyphRenderMode::SDF, 0, 64), nullptr);
    // At one byte per pixel this would need 2^40 bytes, so the size has to be refused before
    // memory is requested.
    EXPECT_EQ(FontAsset::CreateFontAsset(kSansFont, 0, 48, 5, GlyphRenderMode::SDF, 1 << 20, 1 << 20), nullptr);
    // The file exists but has no face with index 7.
    EXPECT_EQ(FontAsset::CreateFontAsset(kSansFont, 7, 48, 5, GlyphRenderMode::SDF, 64, 64), nullptr);
    // One warning is expected for each of the six refusals above. The unknown family is looked up
    // afterwards, so its result does not depend on a warning.
    EXPECT_GE(log.Count(LogType::Warning), 6u);
    EXPECT_EQ(FontAsset::LoadResource("No Such Family Anywhere"), nullptr);
}

TEST(FontAssetTest, PackageFontsBecomeAssetsOverTheirOwnFace) {
    auto font = Font::CreateFromFile(kCjkFont);
    const FontFace* face = &font->primaryFace();
    const auto asset = FontAsset::CreateFromFont("ja", font);
    // Drops the test's own handle first, so the address check below shows both that the face
    // survived and that it was not loaded a second time.
    font.reset();
    ASSERT_TRUE(asset);
    EXPECT_EQ(&asset->face(), face) << "the asset keeps the font's face alive";
    EXPECT_EQ(asset->name(), "ja");
    EXPECT_TRUE(asset->TryAddCharacter(kHiraganaA));
}

TEST(FontLocatorResourceTest, ResourceFontsComeFromTheFontsFolderThenTheInstalledFamily) {
    ScopedPaths paths;
    const fs::path root = paths.root() / "resources";
    fs::create_directories(root / "Fonts");
    // Links give real fonts the names under test without copying them. The expected paths are the
    // links themselves, so the lookup must not resolve them to their targets.
    fs::create_symlink(kCjkFont, root / "Fonts" / "include_ja.ttc");
    fs::create_symlink(kSansFont, root / "Fonts" / "Noto Sans.otf");
    std::ofstream(root / "Fonts" / "Broken.ttf") << "not a font";
    Resources::SetRoot(root);
    struct Case {
        const char* name;
        std::string path;  // empty: nothing
    };
    // Names match without their extension, and a file in the folder wins over an installed family
    // of the same name. Broken matches by name but cannot be read as a font. The last two entries
    // would lead from the root to an existing font, yet a name with path parts finds nothing.
    const Case cases[] = {
        {"include_ja", (root / "Fonts" / "include_ja.ttc").string()},
        {"Noto Sans", (root / "Fonts" / "Noto Sans.otf").string()},
        {"include_en", ""},
        {"Broken", ""},
        {"", ""},
        {"..", ""},
        {"../resources/Fonts/include_ja", ""},
        {"Fonts/include_ja", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = FontLocator::FindResourceFont(c.name);
        EXPECT_EQ(found ? found->path : std::string(), c.path);
    }
    // The root is shared state, so it is reset here; this also takes the folder's own Noto Sans
    // out of the next lookup.
    Resources::SetRoot({});
    // Without a file of its own, the installed family.
    const auto installed = FontLocator::FindResourceFont("Noto Sans");
    ASSERT_TRUE(installed);
    EXPECT_EQ(fs::path(installed->path).filename(), "NotoSans-Regular.ttf");
}

TEST(FontLocatorResourceTest, TheSystemListingGoesFolderByFolderAndByPathWithin) {
    ScopedPaths paths;
    const fs::path fonts = paths.root() / "home" / ".local" / "share" / "fonts";
    fs::create_directories(fonts / "sub");
    // Created out of order, with contents that are no fonts, because the listing goes by file
    // name. The .ttf, .OTF and .ttc files are kept, whatever the letter case, while .txt, .otc and
    // .ttf.bak are left out.
    for (const char* name : {"b.ttf", "a.OTF", "sub/c.ttc", "d.txt", "e.otc", "f.ttf.bak"}) std::ofstream(fonts / name) << "x";
    ConfigTest::ScopedEnvironment home("HOME", (paths.root() / "home").string().c_str());
    const auto files = FontLocator::ListSystemFontFiles();
    // Stops the test if there are fewer than three entries, since stepping back three from the end
    // would then be invalid.
    ASSERT_GE(files.size(), 3u);
    // The home folder is listed last, so its three files form the end of the list, with the
    // subfolder's file sorted by its full path.
    const std::vector<std::string> tail(files.end() - 3, files.end());
    EXPECT_EQ(tail, (std::vector<std::string>{(fonts / "a.OTF").string(), (fonts / "b.ttf").string(),
                                              (fonts / "sub" / "c.ttc").string()}));
    const auto cjk = std::find(files.begin(), files.end(), kCjkFont);
    EXPECT_NE(cjk, files.end());
    std::vector<std::string> shared;
    for (const auto& file : files)
        if (file.starts_with("/usr/share/fonts/")) shared.push_back(file);
    // Order is promised within a folder tree, not over the whole list, so the shared folder's
    // files are picked out before the check.
    EXPECT_TRUE(std::is_sorted(shared.begin(), shared.end()));
}

}  // namespace font_asset_test
}  // namespace Engine
