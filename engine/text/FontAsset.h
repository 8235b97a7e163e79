#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Font;
class FontFace;
namespace fontasset_detail {
struct AtlasFace;
}

// How the glyphs of a dynamic font asset are rendered into its atlas. Smooth: anti-aliased
// coverage; Raster: one bit a pixel (stored as 0 or 255); SDF: FreeType's signed-distance field
// made from the outline; SDFAA: the distance field made from the anti-aliased coverage bitmap.
enum class GlyphRenderMode { Smooth = 0, Raster = 1, SDF = 2, SDFAA = 3 };

// A glyph placed in a font asset's atlas. Metrics are in pixels at the sampling point size.
struct FontAssetGlyph {
    std::uint32_t glyphIndex = 0;
    // The glyph's rectangle in the atlas, without the padding around it; rows run top-down.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // From the pen position on the baseline to the left column and up to the top row.
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0;
};

// A font for drawing text: its own face, an ordered list of fallback font assets, the point size
// glyphs are sampled at and the padding kept around each glyph in its atlas. The atlas is one
// byte a pixel, atlasWidth x atlasHeight, and is filled on demand as characters are asked for.
// Text drawn with the asset takes each character from its own face, then from its fallbacks in
// order (a fallback's own fallbacks come right after it).
// Main thread for the fallback list; the atlas is guarded by the asset's lock.
class FontAsset {
public:
    static constexpr int DefaultSamplingPointSize = 90;
    static constexpr int DefaultAtlasPadding = 9;
    static constexpr int DefaultAtlasSize = 1024;

    // A dynamic asset of face `faceIndex` of the font file at `path`. Null (with a warning) when
    // the file cannot be read as a font or a size is not positive.
    static std::shared_ptr<FontAsset> CreateFontAsset(const std::string& path, int faceIndex, int samplingPointSize,
                                                      int atlasPadding, GlyphRenderMode renderMode, int atlasWidth,
                                                      int atlasHeight);
    // The built-in font resource "Fonts/<name>": <resources root>/Fonts/<name>.ttf, .otf or .ttc,
    // else the installed family of that name. Null when neither exists.
    static std::shared_ptr<FontAsset> LoadResource(std::string_view name);
    // An asset over a font already open (a content package's font): its primary face, with the
    // default sampling size, padding and atlas.
    static std::shared_ptr<FontAsset> CreateFromFont(std::string name, std::shared_ptr<Font> font);

    ~FontAsset();
    FontAsset(const FontAsset&) = delete;
    FontAsset& operator=(const FontAsset&) = delete;

    const std::string& name() const { return name_; }
    // The file the face was read from ("memory:..." for a face held in memory) and its index.
    const std::string& sourcePath() const;
    int faceIndex() const;
    FontFace& face() const { return *face_; }
    int samplingPointSize() const { return samplingPointSize_; }
    int atlasPadding() const { return atlasPadding_; }
    GlyphRenderMode renderMode() const { return renderMode_; }
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }

    // The fallback list, tried in order after the asset's own face.
    const std::vector<std::shared_ptr<FontAsset>>& fallbackFontAssetTable() const { return fallbacks_; }
    void AddFallback(std::shared_ptr<FontAsset> fallback);
    void ClearFallbacks();

    // Whether the asset's own face has the character.
    bool HasCharacter(char32_t character) const;
    // The asset that draws the character: this one, else the first fallback (depth first, in
    // order, each asset once) that has it. Null when none has it.
    const FontAsset* FindAssetFor(char32_t character) const;

    // Places the character's glyph of the own face in the atlas when it is not there yet. False
    // when the face lacks the character or the atlas has no room left for it.
    bool TryAddCharacter(char32_t character);
    // The placed glyph of a character; null when it is not in the atlas.
    const FontAssetGlyph* FindGlyph(char32_t character) const;
    std::size_t glyphCount() const;
    // The atlas, atlasWidth x atlasHeight bytes, rows top-down. A copy, taken under the lock.
    std::vector<std::uint8_t> AtlasPixels() const;

    // The font the text system lays out and draws with: the own face, then each fallback's
    // faces in the fallback order. Made again after the fallback list changes.
    std::shared_ptr<Font> font();

private:
    FontAsset(std::string name, std::shared_ptr<FontFace> face, int samplingPointSize, int atlasPadding, GlyphRenderMode renderMode, int atlasWidth, int atlasHeight);
    void CollectFaces(std::vector<std::shared_ptr<FontFace>>& faces, std::vector<const FontAsset*>& seen) const;
    const FontAsset* Find(char32_t character, std::vector<const FontAsset*>& seen) const;

    std::string name_;
    std::shared_ptr<FontFace> face_;
    int samplingPointSize_;
    int atlasPadding_;
    GlyphRenderMode renderMode_;
    int atlasWidth_;
    int atlasHeight_;
    std::vector<std::shared_ptr<FontAsset>> fallbacks_;
    std::shared_ptr<Font> font_;

    mutable std::mutex atlasMutex_;
    std::unique_ptr<fontasset_detail::AtlasFace> atlasFace_;
    std::vector<std::uint8_t> atlas_;
    std::unordered_map<char32_t, FontAssetGlyph> glyphs_;
    // Shelf packing: the current row's top, its height so far and the next free column.
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int shelfX_ = 0;
};

}  // namespace Engine
