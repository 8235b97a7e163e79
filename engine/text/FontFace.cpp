/*
 * Opens one font face in two libraries, FreeType for bitmaps and HarfBuzz for shaping, and turns
 * glyph ids into pixels. Both constructors leave the open FreeType face in face_ and pass a
 * HarfBuzz blob to Initialise, which reads the metrics and builds the shaping font. Glyph rounds
 * the size, builds a cache key and has Rasterise make the bitmap; Rasterise renders outlines
 * itself and leaves bitmap-only colour faces to RasteriseFromStrike. Opening and closing a
 * FreeType face takes the library-wide mutex, whereas the rasterising functions change face_ and
 * currentSize26_6_ without locking anything themselves.
 */
#include "engine/text/FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <hb-ot.h>
#include <hb.h>

#include "engine/core/Exceptions.h"
#include "engine/text/FreeTypeLibrary.h"

#include FT_OUTLINE_H

namespace Engine {
namespace {

// FreeType's own slant for synthetic obliques: about 12 degrees.
constexpr FT_Fixed kObliqueShear = 0x0366A;

// FT_Error_String gives null when FreeType was built without its error texts; the number then
// stands in.
std::string FreeTypeMessage(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? std::string(text) : "error " + std::to_string(error);
}

// Copies a rendered FreeType bitmap, whatever its pixel mode, into a glyph.
void CopyBitmap(const FT_Bitmap& bitmap, GlyphBitmap& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    const bool bgra = bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
    glyph.color = bgra;
    const int channels = bgra ? 4 : 1;
    // Target rows are packed with no padding. A glyph without ink, such as a space, has zero width
    // or height, so the buffer is empty and the loops do nothing.
    glyph.pixels.assign(static_cast<std::size_t>(glyph.width) * glyph.height * channels, 0);
    // Source rows may be padded, so they are stepped by the pitch and not by the width.
    const int pitch = std::abs(bitmap.pitch);
    for (int row = 0; row < glyph.height; ++row) {
        // A negative pitch stores the rows bottom-up.
        const int sourceRow = bitmap.pitch >= 0 ? row : glyph.height - 1 - row;
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(sourceRow) * pitch;
        std::uint8_t* target = glyph.pixels.data() + static_cast<std::size_t>(row) * glyph.width * channels;
        for (int x = 0; x < glyph.width; ++x) {
            switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_BGRA:
                    // FreeType's colour pixels are premultiplied blue, green, red, alpha; swapping
                    // the first and third bytes gives RGBA that is still premultiplied.
                    target[x * 4 + 0] = source[x * 4 + 2];
                    target[x * 4 + 1] = source[x * 4 + 1];
                    target[x * 4 + 2] = source[x * 4 + 0];
                    target[x * 4 + 3] = source[x * 4 + 3];
                    break;
                case FT_PIXEL_MODE_MONO:
                    // Eight pixels a byte, leftmost in the high bit: x = 10 reads byte 1 with mask
                    // 0x20.
                    target[x] = (source[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    break;
                case FT_PIXEL_MODE_GRAY2:
                    // Four pixels a byte, leftmost in the high bits: x = 5 reads byte 1 shifted by
                    // 4. Times 85 stretches 0..3 to 0..255.
                    target[x] = static_cast<std::uint8_t>(((source[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85);
                    break;
                case FT_PIXEL_MODE_GRAY4:
                    // Two pixels a byte: x = 3 reads the low half of byte 1. Times 17 stretches
                    // 0..15 to 0..255.
                    target[x] = static_cast<std::uint8_t>(((source[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17);
                    break;
                default:
                    target[x] = source[x];
                    break;
            }
        }
    }
}

// Area-averaged downscale (or nearest upscale) of premultiplied RGBA.
void ScaleColorGlyph(GlyphBitmap& glyph, float scale) {
    // At least one pixel each way, so a tiny scale cannot make the divisions below divide by zero.
    const int width = std::max(1, static_cast<int>(std::lround(glyph.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(glyph.height * scale)));
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width) * height * 4, 0);
    const float stepX = static_cast<float>(glyph.width) / width;
    const float stepY = static_cast<float>(glyph.height) / height;
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(y * stepY);
        // The source rows behind one target row. Shrinking 10 rows to 4 gives a step of 2.5, so
        // target row 1 averages rows 2 to 4. When enlarging, y0 + 1 keeps one source row in the
        // box, which makes it a nearest-pixel copy.
        const int y1 = std::max(y0 + 1, std::min(glyph.height, static_cast<int>((y + 1) * stepY)));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(x * stepX);
            const int x1 = std::max(x0 + 1, std::min(glyph.width, static_cast<int>((x + 1) * stepX)));
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += glyph.pixels[(static_cast<std::size_t>(sy) * glyph.width + sx) * 4 + c];
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            // Averaging premultiplied channels lets transparent pixels add no colour. The division
            // rounds down in all four channels, so no colour value ends up above its alpha.
            for (int c = 0; c < 4; ++c)
                scaled[(static_cast<std::size_t>(y) * width + x) * 4 + c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
    // The offsets shrink with the image to keep the glyph on its baseline. The glyph is
    // overwritten only now because the loops index the old pixels through its old width.
    glyph.left = static_cast<int>(std::lround(glyph.left * scale));
    glyph.top = static_cast<int>(std::lround(glyph.top * scale));
    glyph.width = width;
    glyph.height = height;
    glyph.pixels = std::move(scaled);
}

}  // namespace

FontFace::FontFace(const std::string& path, int faceIndex) : path_(path), faceIndex_(faceIndex) {
    {
        // The lock ends with this block, since the failure path below locks the same mutex again.
        std::lock_guard lock(FreeTypeLibrary::Mutex());
        FT_Face face = nullptr;
        if (FT_Error error = FT_New_Face(FreeTypeLibrary::Get(), path.c_str(), faceIndex, &face))
            throw IOException("Cannot open the font \"" + path + "\" (face " + std::to_string(faceIndex) +
                              "): " + FreeTypeMessage(error) + ".");
        face_ = face;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        std::lock_guard lock(FreeTypeLibrary::Mutex());
        // A constructor that throws never runs the destructor, so the FreeType face must be closed
        // here.
        FT_Done_Face(face_);
        throw IOException("Cannot read the font \"" + path + "\".");
    }
    Initialise(blob);
}

FontFace::FontFace(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int faceIndex, const std::string& label)
    : path_(label), memory_(std::move(bytes)), faceIndex_(faceIndex) {
    // Tests the member, because the parameter has already been moved from. FreeType and HarfBuzz
    // both read these bytes in place, so memory_ must stay alive as long as the face.
    if (!memory_ || memory_->empty()) throw IOException("The font \"" + label + "\" is empty.");
    {
        std::lock_guard lock(FreeTypeLibrary::Mutex());
        FT_Face face = nullptr;
        if (FT_Error error = FT_New_Memory_Face(FreeTypeLibrary::Get(), memory_->data(),
                                                static_cast<FT_Long>(memory_->size()), faceIndex, &face))
            throw IOException("Cannot open the font \"" + label + "\" (face " + std::to_string(faceIndex) +
                              "): " + FreeTypeMessage(error) + ".");
        face_ = face;
    }
    // The bytes outlive the blob: the face keeps them.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(memory_->data()),
                                     static_cast<unsigned>(memory_->size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    Initialise(blob);
}

// Takes over the caller's reference to `blob` and releases it. Expects face_ to be open.
void FontFace::Initialise(hb_blob_t* blob) {
    FT_Face face = face_;
    familyName_ = face->family_name ? face->family_name : "";
    styleName_ = face->style_name ? face->style_name : "";
    bold_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    italic_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    color_ = FT_HAS_COLOR(face);
    scalable_ = FT_IS_SCALABLE(face);
    // Bitmap-only faces can report zero units; 1000 keeps the divisions below valid.
    unitsPerEm_ = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    const float em = static_cast<float>(unitsPerEm_);
    ascent_ = face->ascender / em;
    descent_ = -face->descender / em;
    // FreeType's height runs from baseline to baseline. With 1000 units, ascender 800, descender
    // -200 and height 1200 the results are 0.8, 0.2 and a gap of 0.2; a height below ascent plus
    // descent gives no gap.
    lineGap_ = std::max(0.0f, face->height / em - ascent_ - descent_);

    hb_face_t* shapingFace = hb_face_create(blob, static_cast<unsigned>(faceIndex_));
    // Each HarfBuzz object holds its own reference to the one beneath it, so the local ones are
    // dropped at once and shapingFont_ keeps the chain alive.
    hb_blob_destroy(blob);
    shapingFont_ = hb_font_create(shapingFace);
    hb_face_destroy(shapingFace);
    hb_ot_font_set_funcs(shapingFont_);
    hb_font_set_scale(shapingFont_, unitsPerEm_, unitsPerEm_);
    hb_font_make_immutable(shapingFont_);
}

FontFace::~FontFace() {
    // Members are destroyed after this body, so the bytes in memory_ are still there while both
    // libraries let go of them.
    hb_font_destroy(shapingFont_);
    std::lock_guard lock(FreeTypeLibrary::Mutex());
    FT_Done_Face(face_);
}

std::uint32_t FontFace::GlyphIndex(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(shapingFont_, character, &glyph) ? glyph : 0;
}

std::shared_ptr<const GlyphBitmap> FontFace::Glyph(std::uint32_t glyphId, float size, bool syntheticBold,
                                                   bool syntheticItalic) {
    // Sizes become whole 64ths of a pixel, at least 1: 12.3 gives 787, and 12.301 gives the same
    // key and so the same bitmap.
    const int size26_6 = std::max(1, static_cast<int>(std::lround(size * 64.0f)));
    return glyphs_.GetOrAdd(GlyphCache::Key(glyphId, size26_6, syntheticBold, syntheticItalic), [&] {
        return Rasterise(glyphId, size26_6, syntheticBold, syntheticItalic);
    });
}

// Every failure returns an empty glyph, never null. A bitmap-only face without colour also gives
// an empty one.
std::shared_ptr<const GlyphBitmap> FontFace::Rasterise(std::uint32_t glyphId, int size26_6, bool syntheticBold,
                                                       bool syntheticItalic) {
    auto glyph = std::make_shared<GlyphBitmap>();
    if (!scalable_) return color_ ? RasteriseFromStrike(glyphId, size26_6 / 64.0f) : glyph;
    if (currentSize26_6_ != size26_6) {
        // At 72 dots an inch a point is a pixel, so the size can be passed as it is. It is
        // recorded only after success, so a failed size is tried again.
        if (FT_Set_Char_Size(face_, 0, size26_6, 72, 72)) return glyph;
        currentSize26_6_ = size26_6;
    }
    FT_Int32 flags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
    // Replaces the flags instead of adding to them: FT_LOAD_NO_BITMAP would hide embedded colour
    // bitmaps.
    if (color_) flags = FT_LOAD_COLOR;
    if (FT_Load_Glyph(face_, glyphId, flags)) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    // Synthetic styles work on outlines only, so a glyph loaded as a bitmap keeps its own look.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (syntheticBold) {
            // In 26.6 units: size 48 gives 2 pixels, passed as 128.
            const auto strength = static_cast<FT_Pos>(std::lround(SyntheticBoldStrength(size26_6 / 64.0f) * 64.0f));
            FT_Outline_EmboldenXY(&slot->outline, strength, strength);
        }
        if (syntheticItalic) {
            // 16.16 fixed point, where 0x10000 is 1. Each point moves right by about 0.21 of its
            // height, so one 100 pixels up shifts by 21 and the baseline stays put.
            FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return glyph;
    // The slot belongs to the face and the next load overwrites it, hence the copy.
    CopyBitmap(slot->bitmap, *glyph);
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    return glyph;
}

std::shared_ptr<const GlyphBitmap> FontFace::RasteriseFromStrike(std::uint32_t glyphId, float size) {
    auto glyph = std::make_shared<GlyphBitmap>();
    if (face_->num_fixed_sizes <= 0) return glyph;
    // The smallest strike at least as large as the size, else the largest.
    int best = 0;
    for (int i = 0; i < face_->num_fixed_sizes; ++i) {
        const float ppem = face_->available_sizes[i].y_ppem / 64.0f;
        const float bestPpem = face_->available_sizes[best].y_ppem / 64.0f;
        const bool fits = ppem >= size;
        const bool bestFits = bestPpem >= size;
        // With strikes of 20, 40 and 109 pixels, size 32 moves from 20 to 40 and stays there; size
        // 200 ends at 109.
        if ((fits && (!bestFits || ppem < bestPpem)) || (!fits && !bestFits && ppem > bestPpem)) best = i;
    }
    if (FT_Select_Size(face_, best)) return glyph;
    // Selecting a strike changed the face's size. Glyph never passes 0, so the next outline
    // request sets its size again.
    currentSize26_6_ = 0;
    if (FT_Load_Glyph(face_, glyphId, FT_LOAD_COLOR)) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return glyph;
    CopyBitmap(slot->bitmap, *glyph);
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    const float strikePpem = face_->available_sizes[best].y_ppem / 64.0f;
    // The scaler assumes four bytes a pixel and reads at least one source pixel, so grey and empty
    // glyphs must not reach it. Size 32 from a 109 pixel strike scales by about 0.29.
    if (glyph->color && strikePpem > 0 && !glyph->empty()) ScaleColorGlyph(*glyph, size / strikePpem);
    return glyph;
}

}  // namespace Engine
