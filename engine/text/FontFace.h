#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/GlyphCache.h"

struct FT_FaceRec_;
struct hb_font_t;
struct hb_blob_t;

namespace Engine {

// One face of a font file: HarfBuzz shapes with it, FreeType rasterises it. Shaping positions are
// in font units (scale them by size / unitsPerEm()); metrics are per pixel of em size.
// Thread-safe: the HarfBuzz font is read-only and rasterising goes through the glyph cache's lock.
class FontFace {
public:
    // Face `faceIndex` of the file (a .ttc holds several). IOException when it cannot be read.
    FontFace(const std::string& path, int faceIndex);
    // Face `faceIndex` of a font file held in memory; `label` stands in for the path in messages
    // and comparisons. IOException when the bytes are not a font.
    FontFace(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int faceIndex, const std::string& label);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& familyName() const { return familyName_; }
    const std::string& styleName() const { return styleName_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    // Colour glyphs (emoji); bitmap-only colour faces are scaled from their nearest strike.
    bool hasColor() const { return color_; }
    int unitsPerEm() const { return unitsPerEm_; }

    // Above and below the baseline, and the extra gap between lines, as fractions of the em.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }

    // The glyph of a character, 0 when the face has none.
    std::uint32_t GlyphIndex(char32_t character) const;
    bool HasGlyph(char32_t character) const { return GlyphIndex(character) != 0; }

    hb_font_t* shapingFont() const { return shapingFont_; }

    // The glyph rasterised at a pixel size (rounded to 1/64 pixel), cached.
    std::shared_ptr<const GlyphBitmap> Glyph(std::uint32_t glyphId, float size, bool syntheticBold,
                                             bool syntheticItalic);
    const GlyphCache& glyphCache() const { return glyphs_; }

    // Synthetic bold widens every glyph, and its advance, by this many pixels.
    static float SyntheticBoldStrength(float size) { return size / 24.0f; }

private:
    // The metrics and the shaping font, once face_ is open; `blob` is the same font file for HarfBuzz.
    void Initialise(hb_blob_t* blob);
    std::shared_ptr<const GlyphBitmap> Rasterise(std::uint32_t glyphId, int size26_6, bool syntheticBold,
                                                 bool syntheticItalic);
    std::shared_ptr<const GlyphBitmap> RasteriseFromStrike(std::uint32_t glyphId, float size);

    std::string path_;
    std::shared_ptr<const std::vector<std::uint8_t>> memory_;  // the file of a face made from bytes
    int faceIndex_ = 0;
    std::string familyName_;
    std::string styleName_;
    bool bold_ = false;
    bool italic_ = false;
    bool color_ = false;
    bool scalable_ = true;
    int unitsPerEm_ = 1000;
    float ascent_ = 0;
    float descent_ = 0;
    float lineGap_ = 0;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shapingFont_ = nullptr;
    int currentSize26_6_ = 0;
    GlyphCache glyphs_;
};

}  // namespace Engine
