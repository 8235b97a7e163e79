/*
 * Checks that a font built from bytes in memory behaves like one read from the same file, and that
 * bytes which hold no font raise IOException.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/text/Font.h"
#include "engine/text/FontFace.h"

namespace Engine {
namespace {

constexpr const char* notoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

std::vector<std::uint8_t> FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector rather than an error, which is why the
    // caller asserts on emptiness first.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FontFromMemoryTest, AFontFileInMemoryMatchesTheSameFileOnDisk) {
    auto bytes = FileBytes(notoSans);
    ASSERT_FALSE(bytes.empty()) << "fonts-noto-core is installed";
    auto fromDisk = Font::CreateFromFile(notoSans);
    // The bytes are moved in, so they must not be read after this line; the name given here comes
    // back in path() as memory:noto.
    auto fromMemory = Font::CreateFromMemory(std::move(bytes), "noto");
    EXPECT_EQ(fromMemory->familyName(), fromDisk->familyName());
    FontFace& memoryFace = fromMemory->primaryFace();
    FontFace& diskFace = fromDisk->primaryFace();
    EXPECT_EQ(memoryFace.path(), "memory:noto");
    for (char32_t c : {U'A', U'g', U'é'}) EXPECT_EQ(memoryFace.GlyphIndex(c), diskFace.GlyphIndex(c));
    EXPECT_EQ(memoryFace.unitsPerEm(), diskFace.unitsPerEm());
    auto glyph = memoryFace.Glyph(memoryFace.GlyphIndex(U'A'), 24, false, false);
    ASSERT_TRUE(glyph);
    EXPECT_GT(glyph->width, 0);
}

TEST(FontFromMemoryTest, BytesThatAreNoFontAreRefused) {
    EXPECT_THROW(Font::CreateFromMemory({}, "empty"), IOException);
    EXPECT_THROW(Font::CreateFromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "junk"), IOException);
}

}  // namespace
}  // namespace Engine
