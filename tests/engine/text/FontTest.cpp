/*
 * Tests how a font is found, opened and used, against the Noto families installed on the machine,
 * so a missing package makes these tests fail too. A locator turns a family and style into a file
 * path and face index, a FontFace opens that pair, and a Font orders its faces into a fallback
 * chain per style. The last tests follow characters down that chain through the shaper and check
 * the bitmaps a face hands out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/text/Font.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLocator.h"
#include "engine/text/RichText.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextShaper.h"

namespace Engine {
namespace {

// Sets one setting through its environment variable for the scope of a test.
class ScopedSetting {
public:
    ScopedSetting(const char* variable, const std::string& value) : variable_(variable) {
        setenv(variable, value.c_str(), 1);
    }
    // Runs on early returns too, such as a failed ASSERT, so the value does not leak into a later
    // test of the same process.
    ~ScopedSetting() { unsetenv(variable_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests here pass string
    // literals.
    const char* variable_;
};

TEST(FontTest, DefaultFontIsTheJapaneseFaceWithLatinFallback) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->familyName(), "Noto Sans CJK JP");
    EXPECT_EQ(font->primaryFace().familyName(), "Noto Sans CJK JP");
    EXPECT_FALSE(font->primaryFace().isBold());

    const auto& regular = font->Chain(false, false);
    ASSERT_GE(regular.size(), 2u);
    EXPECT_EQ(regular[1].face->familyName(), "Noto Sans");
    EXPECT_TRUE(regular[0].face->HasGlyph(U'あ'));
    EXPECT_TRUE(regular[0].face->HasGlyph(U'漢'));
    EXPECT_EQ(Font::Default(), font) << "the default font is made once";
}

TEST(FontTest, BoldUsesTheBoldFaceAndItalicIsSynthesised) {
    auto font = Font::Default();
    const Font::Entry bold = font->Chain(true, false).front();
    EXPECT_EQ(bold.face->familyName(), "Noto Sans CJK JP");
    EXPECT_TRUE(bold.face->isBold());
    EXPECT_FALSE(bold.syntheticBold);

    // The Japanese family has no italic: its regular face is slanted, while the Latin fallback
    // brings its own italic.
    const auto& italic = font->Chain(false, true);
    // Compares addresses: the italic chain reuses the regular face object, and the slant is a flag
    // on the chain entry, not a property of the face.
    EXPECT_EQ(italic[0].face, &font->primaryFace());
    EXPECT_TRUE(italic[0].syntheticItalic);
    ASSERT_GE(italic.size(), 2u);
    EXPECT_TRUE(italic[1].face->isItalic());
    EXPECT_FALSE(italic[1].syntheticItalic);
}

TEST(FontTest, FolderScanFindsTheJapaneseFaceInsideTheCollection) {
    auto location = FontLocator::FindInFolder("/usr/share/fonts", "Noto Sans CJK JP", false, false);
    ASSERT_TRUE(location.has_value());
    EXPECT_NE(location->path.find("NotoSansCJK"), std::string::npos);
    // A collection file holds several faces, so the path alone would not tell which one was meant;
    // the index has to travel with it.
    FontFace face(location->path, location->faceIndex);
    EXPECT_EQ(face.familyName(), "Noto Sans CJK JP");
    EXPECT_FALSE(face.isBold());

    auto bold = FontLocator::FindInFolder("/usr/share/fonts", "Noto Sans CJK JP", true, false);
    ASSERT_TRUE(bold.has_value());
    EXPECT_TRUE(FontFace(bold->path, bold->faceIndex).isBold());

    EXPECT_FALSE(FontLocator::FindInFolder("/usr/share/fonts", "Noto Sans CJK JP", false, true).has_value())
        << "no italic face exists, so none is reported";
    EXPECT_FALSE(FontLocator::FindInFolder("/usr/share/fonts", "No Such Family", false, false).has_value());
}

TEST(FontTest, FontconfigAnswersOnlyForTheFamilyAsked) {
    auto location = FontLocator::FindWithFontconfig("Noto Sans CJK JP", false, false);
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(FontFace(location->path, location->faceIndex).familyName(), "Noto Sans CJK JP");
    // Fontconfig itself offers a nearest substitute for an unknown family, so a match has to be
    // turned down when its family differs from the one asked for.
    EXPECT_FALSE(FontLocator::FindWithFontconfig("No Such Family Anywhere", false, false).has_value());
}

TEST(FontTest, SettingFontPathChoosesTheFileAndItsJapaneseFace) {
    const auto location = FontLocator::Find("Noto Sans CJK JP", false, false);
    ASSERT_TRUE(location.has_value());
    // The setting carries a path without a face index, so the family check below also shows that
    // the right face was picked from the file.
    ScopedSetting setting("PLUMETTA_FONTPATH", location->path);
    // CreateDefault builds a new font, whereas Default returns the one it made first and could
    // miss the setting.
    auto font = Font::CreateDefault();
    EXPECT_EQ(font->primaryFace().path(), location->path);
    EXPECT_EQ(font->familyName(), "Noto Sans CJK JP");
}

TEST(FontTest, SettingFontPathToAMissingFileIsAClearError) {
    ScopedSetting setting("PLUMETTA_FONTPATH", "/nonexistent/fonts/missing.ttf");
    // EXPECT_THROW would discard the exception, and the message is what matters here: it has to
    // name both the setting and the path.
    try {
        Font::CreateDefault();
        FAIL() << "expected IOException";
    } catch (const IOException& e) {
        EXPECT_NE(e.Message().find("FontPath"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("/nonexistent/fonts/missing.ttf"), std::string::npos) << e.Message();
    }
}

TEST(FontTest, AFileThatIsNoFontIsAClearError) {
    std::string folder = (std::filesystem::temp_directory_path() / "plumetta-font-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so the string holds the real directory
    // name only after this call.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const auto path = std::filesystem::path(folder) / "not-a-font.ttf";
    std::ofstream(path) << "not a font";
    EXPECT_THROW(Font::CreateFromFile(path.string()), IOException);
    std::filesystem::remove_all(folder);
}

TEST(FontTest, AnUninstalledFamilyIsAClearError) {
    EXPECT_THROW(Font::CreateFromOSFont("No Such Family Anywhere"), IOException);
    auto latin = Font::CreateFromOSFont("Noto Sans");
    EXPECT_EQ(latin->familyName(), "Noto Sans");
    // The Japanese family follows as a fallback for kana.
    bool hasJapanese = false;
    for (const auto& entry : latin->Chain(false, false)) hasJapanese |= entry.face->familyName() == "Noto Sans CJK JP";
    EXPECT_TRUE(hasJapanese);
}

TEST(FontTest, CharactersTheJapaneseFaceLacksComeFromTheFallback) {
    auto font = Font::Default();
    // U+0180 is in Noto Sans only; U+10FFFD (private use) is in no font.
    const RichText text = RichText::Parse(u"a\u0180\U0010FFFD", RichTextStyle(), true);
    const ShapedText shaped = TextShaper::Shape(*font, text);
    ASSERT_EQ(shaped.glyphs.size(), 3u);
    EXPECT_EQ(shaped.glyphs[0].face, &font->primaryFace());
    EXPECT_EQ(shaped.glyphs[1].face->familyName(), "Noto Sans");
    EXPECT_NE(shaped.glyphs[1].glyphId, 0u);
    EXPECT_EQ(shaped.glyphs[2].face, &font->primaryFace()) << "missing everywhere: the main face's box";
    EXPECT_EQ(shaped.glyphs[2].glyphId, 0u);
    EXPECT_EQ(shaped.glyphs[2].cluster, 2);

    TextGenerationSettings settings;
    settings.fontSize = 20;
    EXPECT_EQ(TextGenerator::Generate("\U0010FFFD", settings).glyphs().size(), 1u) << "the box is drawn";
}

TEST(FontTest, GlyphsAreCachedAndScaleWithSize) {
    auto font = Font::Default();
    FontFace& face = font->primaryFace();
    const auto glyph = face.GlyphIndex(U'あ');
    ASSERT_NE(glyph, 0u);
    auto small = face.Glyph(glyph, 20, false, false);
    auto again = face.Glyph(glyph, 20, false, false);
    auto large = face.Glyph(glyph, 40, false, false);
    EXPECT_EQ(small, again) << "the same glyph at the same size comes from the cache";
    EXPECT_FALSE(small->empty());
    // Bitmap heights are whole pixels, so doubling the size only roughly doubles them: 17 and 35
    // rows give 2.06. The cast keeps the division from truncating.
    EXPECT_NEAR(static_cast<double>(large->height) / small->height, 2.0, 0.25);
}

}  // namespace
}  // namespace Engine
