/*
 * Renders characters of one face on demand into a single-channel atlas, and looks through fallback
 * assets for characters the face lacks. TryAddCharacter renders a glyph, packs it into rows called
 * shelves and records its metrics; FindGlyph and AtlasPixels read the result. The glyph table, the
 * atlas and the shelf position are guarded by atlasMutex_, while FreeType calls here take the
 * library's mutex, locked second when both are needed. For text layout, font() flattens the asset
 * and its fallbacks into one Font, which is cached until this asset's fallback list changes.
 */
#include "engine/text/FontAsset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <hb.h>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Font.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLocator.h"
#include "engine/text/FreeTypeLibrary.h"

namespace Engine {
namespace fontasset_detail {

// A FreeType face of the asset's own, for rendering into the atlas in the asset's mode; the
// shaping face keeps its own size and load flags untouched.
struct AtlasFace {
    FT_Face face = nullptr;
    ~AtlasFace() {
        if (!face) return;
        // Closing a face changes the shared FT_Library, so it is serialised with opening and
        // rendering.
        std::lock_guard lock(FreeTypeLibrary::Mutex());
        FT_Done_Face(face);
    }
};

// One rendered glyph as bytes, rows top-down.
struct RenderedGlyph {
    int width = 0;
    int height = 0;
    // Offset from the pen position to the bitmap's left edge; `top` is the height of its first row
    // above the baseline.
    int left = 0;
    int top = 0;
    float advance = 0;
    std::vector<std::uint8_t> pixels;
};

// Turns each pixel format into one byte per pixel with tightly packed rows. An empty bitmap leaves
// `pixels` empty and its buffer unread.
void CopyBitmapFontAsset(const FT_Bitmap& bitmap, RenderedGlyph& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.pixels.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    const int pitch = std::abs(bitmap.pitch);
    for (int row = 0; row < glyph.height; ++row) {
        // A negative pitch means the rows are stored bottom-up: in a bitmap of 3 rows, target row
        // 0 reads stored row 2. The pitch can exceed the width, so rows are stepped by it and not
        // by the width.
        const int sourceRow = bitmap.pitch >= 0 ? row : glyph.height - 1 - row;
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(sourceRow) * pitch;
        std::uint8_t* target = glyph.pixels.data() + static_cast<std::size_t>(row) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            // Mono packs eight pixels to a byte, highest bit first: x = 10 reads byte 1 with mask
            // 0x20. Of BGRA only the alpha, the fourth byte, is kept.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA)
                target[x] = source[x * 4 + 3];
            else
                target[x] = source[x];
        }
    }
}

}  // namespace fontasset_detail

using fontasset_detail::RenderedGlyph;

namespace {

bool RenderWithFreeTypeFontAsset(FT_Face face, std::uint32_t glyphIndex, int pixelSize, GlyphRenderMode mode,
                                 RenderedGlyph& out) {
    // Held until the bitmap has been copied out, because the glyph slot belongs to the face and
    // the next load overwrites it.
    std::lock_guard lock(FreeTypeLibrary::Mutex());
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) return false;
    // Embedded bitmaps are skipped so that the glyph comes from its outline at the requested size.
    FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
    if (mode == GlyphRenderMode::Raster) flags |= FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, glyphIndex, flags)) return false;
    FT_GlyphSlot slot = face->glyph;
    FT_Error error = 0;
    switch (mode) {
        case GlyphRenderMode::Smooth: error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL); break;
        case GlyphRenderMode::Raster: error = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO); break;
        case GlyphRenderMode::SDF: error = FT_Render_Glyph(slot, FT_RENDER_MODE_SDF); break;
        case GlyphRenderMode::SDFAA:
            // The coverage bitmap first; rendering a bitmap again in SDF mode measures distances on it.
            error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
            // A blank glyph, such as a space, has nothing to measure; it skips the second pass and
            // still succeeds with its advance.
            if (!error && slot->bitmap.width > 0 && slot->bitmap.rows > 0)
                error = FT_Render_Glyph(slot, FT_RENDER_MODE_SDF);
            break;
    }
    if (error) return false;
    fontasset_detail::CopyBitmapFontAsset(slot->bitmap, out);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // FreeType gives the advance in 26.6 fixed point: 640 means 10 pixels.
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    return true;
}

}  // namespace

FontAsset::FontAsset(std::string name, std::shared_ptr<FontFace> face, int samplingPointSize, int atlasPadding,
                     GlyphRenderMode renderMode, int atlasWidth, int atlasHeight)
    : name_(std::move(name)),
      face_(std::move(face)),
      samplingPointSize_(samplingPointSize),
      atlasPadding_(atlasPadding),
      renderMode_(renderMode),
      atlasWidth_(atlasWidth),
      atlasHeight_(atlasHeight) {}

FontAsset::~FontAsset() = default;

std::shared_ptr<FontAsset> FontAsset::CreateFontAsset(const std::string& path, int faceIndex, int samplingPointSize,
                                                      int atlasPadding, GlyphRenderMode renderMode, int atlasWidth,
                                                      int atlasHeight) {
    // Bad arguments and unreadable files both end in a warning and a null result, not an
    // exception.
    if (samplingPointSize <= 0 || atlasPadding < 0 || atlasWidth <= 0 || atlasHeight <= 0 || faceIndex < 0) {
        Debug::LogWarning("[FontAsset] Invalid sizes for a font asset of \"" + path + "\".");
        return nullptr;
    }
    // A 64 Ki x 64 Ki atlas already holds 4 GiB.
    constexpr int kMaxAtlasSide = 16384;
    // At one byte per pixel, the largest atlas allowed takes 16384 * 16384 bytes, or 256 MiB.
    if (atlasWidth > kMaxAtlasSide || atlasHeight > kMaxAtlasSide) {
        Debug::LogWarning("[FontAsset] The atlas of \"" + path + "\" is larger than " + std::to_string(kMaxAtlasSide) +
                          " pixels a side.");
        return nullptr;
    }
    try {
        auto face = std::make_shared<FontFace>(path, faceIndex);
        std::string name = face->familyName();
        return std::shared_ptr<FontAsset>(new FontAsset(std::move(name), std::move(face), samplingPointSize,
                                                        atlasPadding, renderMode, atlasWidth, atlasHeight));
    } catch (const IOException& e) {
        Debug::LogWarning("[FontAsset] " + e.Message());
        return nullptr;
    }
}

std::shared_ptr<FontAsset> FontAsset::LoadResource(std::string_view name) {
    auto location = FontLocator::FindResourceFont(name);
    if (!location) return nullptr;
    auto asset = CreateFontAsset(location->path, location->faceIndex, DefaultSamplingPointSize, DefaultAtlasPadding,
                                 GlyphRenderMode::SDFAA, DefaultAtlasSize, DefaultAtlasSize);
    // The asset goes by the name it was requested with, replacing the family name set by
    // CreateFontAsset.
    if (asset) asset->name_ = std::string(name);
    return asset;
}

// Only the font's primary face is taken. Its other chain entries don't become fallbacks of the
// asset.
std::shared_ptr<FontAsset> FontAsset::CreateFromFont(std::string name, std::shared_ptr<Font> font) {
    if (!font) return nullptr;
    // The face stays owned by its font; the alias keeps that font alive as long as the asset.
    std::shared_ptr<FontFace> face(font, &font->primaryFace());
    return std::shared_ptr<FontAsset>(new FontAsset(std::move(name), std::move(face), DefaultSamplingPointSize,
                                                    DefaultAtlasPadding, GlyphRenderMode::SDFAA, DefaultAtlasSize,
                                                    DefaultAtlasSize));
}

const std::string& FontAsset::sourcePath() const { return face_->path(); }
int FontAsset::faceIndex() const { return face_->faceIndex(); }

void FontAsset::AddFallback(std::shared_ptr<FontAsset> fallback) {
    if (!fallback) return;
    fallbacks_.push_back(std::move(fallback));
    // The cached font was built from the old list, so the next font() call must build a new one.
    // Holders of the old font keep it alive through their own pointers.
    font_.reset();
}

void FontAsset::ClearFallbacks() {
    fallbacks_.clear();
    font_.reset();
}

bool FontAsset::HasCharacter(char32_t character) const { return face_->HasGlyph(character); }

const FontAsset* FontAsset::FindAssetFor(char32_t character) const {
    std::vector<const FontAsset*> seen;
    return Find(character, seen);
}

// Searches depth first: this asset, then each fallback together with its own fallbacks. If A lists
// B and C, and B lists D, the order is A, B, D, C.
const FontAsset* FontAsset::Find(char32_t character, std::vector<const FontAsset*>& seen) const {
    // A fallback list may lead back to an asset already tried.
    if (std::find(seen.begin(), seen.end(), this) != seen.end()) return nullptr;
    // Recorded before going deeper, so a loop such as A to B to A ends at the second visit to A.
    seen.push_back(this);
    if (HasCharacter(character)) return this;
    for (const auto& fallback : fallbacks_)
        if (const FontAsset* found = fallback->Find(character, seen)) return found;
    return nullptr;
}

// Walks in the same order as Find, so the font's chain prefers the same faces. A face shared by
// several assets is listed once; the comparison is by object, not by file.
void FontAsset::CollectFaces(std::vector<std::shared_ptr<FontFace>>& faces,
                             std::vector<const FontAsset*>& seen) const {
    if (std::find(seen.begin(), seen.end(), this) != seen.end()) return;
    seen.push_back(this);
    if (std::find(faces.begin(), faces.end(), face_) == faces.end()) faces.push_back(face_);
    for (const auto& fallback : fallbacks_) fallback->CollectFaces(faces, seen);
}

std::shared_ptr<Font> FontAsset::font() {
    if (!font_) {
        std::vector<std::shared_ptr<FontFace>> faces;
        std::vector<const FontAsset*> seen;
        CollectFaces(faces, seen);
        // The list always holds at least this asset's own face, so CreateFromFaces does not get an
        // empty one.
        font_ = Font::CreateFromFaces(faces);
    }
    return font_;
}

// True when the character is in the atlas table afterwards, including when it was there before.
// False when this face lacks it, it cannot be rendered or the atlas has no room; fallbacks are not
// asked.
bool FontAsset::TryAddCharacter(char32_t character) {
    const std::uint32_t glyphIndex = face_->GlyphIndex(character);
    // Glyph 0 is the font's "missing glyph" shape, which must not be stored as if it were the
    // character.
    if (glyphIndex == 0) return false;
    std::lock_guard lock(atlasMutex_);
    if (glyphs_.count(character)) return true;

    RenderedGlyph rendered;
    bool ok = false;
    // A memory face has no file for FT_New_Face to open, so it goes straight to the second path.
    if (face_->path().rfind("memory:", 0) != 0) {
        if (!atlasFace_) {
            // Declared before the lock, so on an early exit the lock is released before ~AtlasFace
            // takes the same mutex. When opening fails, the holder is still stored with a null
            // face, so later characters don't try the file again.
            auto opened = std::make_unique<fontasset_detail::AtlasFace>();
            std::lock_guard ftLock(FreeTypeLibrary::Mutex());
            if (FT_New_Face(FreeTypeLibrary::Get(), face_->path().c_str(), face_->faceIndex(), &opened->face))
                opened->face = nullptr;
            atlasFace_ = std::move(opened);
        }
        if (atlasFace_->face)
            ok = RenderWithFreeTypeFontAsset(atlasFace_->face, glyphIndex, samplingPointSize_, renderMode_, rendered);
    }
    // Also reached when the atlas face could not be opened or failed to render the glyph.
    if (!ok) {
        // A face held in memory renders through the shaping face: coverage at the sampling size.
        auto bitmap = face_->Glyph(glyphIndex, static_cast<float>(samplingPointSize_), false, false);
        if (!bitmap) return false;
        rendered.width = bitmap->width;
        rendered.height = bitmap->height;
        rendered.left = bitmap->left;
        rendered.top = bitmap->top;
        rendered.pixels.resize(static_cast<std::size_t>(bitmap->width) * bitmap->height);
        const int channels = bitmap->color ? 4 : 1;
        // Takes the last channel of each pixel: the alpha at i * 4 + 3 for colour, the coverage at
        // i for grey.
        for (std::size_t i = 0; i < rendered.pixels.size(); ++i)
            rendered.pixels[i] = bitmap->pixels[i * channels + (channels - 1)];
        // Scales from font units to pixels: an advance of 600 at 1000 units per em and size 90
        // gives 54.
        rendered.advance = static_cast<float>(hb_font_get_glyph_h_advance(face_->shapingFont(), glyphIndex)) *
                           static_cast<float>(samplingPointSize_) / static_cast<float>(face_->unitsPerEm());
    }

    FontAssetGlyph glyph;
    glyph.glyphIndex = glyphIndex;
    glyph.width = rendered.width;
    glyph.height = rendered.height;
    glyph.bearingX = rendered.left;
    glyph.bearingY = rendered.top;
    glyph.advance = rendered.advance;
    // A blank glyph takes no atlas space, but is still recorded below for its advance.
    if (rendered.width > 0 && rendered.height > 0) {
        // Padding goes on both sides: a 30 x 40 glyph with padding 9 needs a 48 x 58 cell.
        const int cellWidth = rendered.width + 2 * atlasPadding_;
        const int cellHeight = rendered.height + 2 * atlasPadding_;
        // Checked before the shelf moves, so a glyph that could never fit leaves the packing
        // position alone.
        if (cellWidth > atlasWidth_ || cellHeight > atlasHeight_) return false;
        // In an atlas 512 wide with shelfX_ at 480, a cell of 48 would end at 528, so a new shelf
        // starts below the tallest cell of the current one.
        if (shelfX_ + cellWidth > atlasWidth_) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfY_ + cellHeight > atlasHeight_) return false;
        // The atlas is allocated only when the first visible glyph has found its place.
        if (atlas_.empty()) atlas_.assign(static_cast<std::size_t>(atlasWidth_) * atlasHeight_, 0);
        // The stored position is that of the glyph's pixels, inside the padding, not the corner of
        // the cell.
        glyph.x = shelfX_ + atlasPadding_;
        glyph.y = shelfY_ + atlasPadding_;
        for (int row = 0; row < rendered.height; ++row)
            std::copy_n(rendered.pixels.data() + static_cast<std::size_t>(row) * rendered.width, rendered.width,
                        atlas_.data() + static_cast<std::size_t>(glyph.y + row) * atlasWidth_ + glyph.x);
        shelfX_ += cellWidth;
        shelfHeight_ = std::max(shelfHeight_, cellHeight);
    }
    // Recorded only after every step has succeeded, so a failed character stays absent and
    // FindGlyph returns null for it.
    glyphs_.emplace(character, glyph);
    return true;
}

const FontAssetGlyph* FontAsset::FindGlyph(char32_t character) const {
    std::lock_guard lock(atlasMutex_);
    auto found = glyphs_.find(character);
    return found == glyphs_.end() ? nullptr : &found->second;
}

std::size_t FontAsset::glyphCount() const {
    std::lock_guard lock(atlasMutex_);
    return glyphs_.size();
}

std::vector<std::uint8_t> FontAsset::AtlasPixels() const {
    std::lock_guard lock(atlasMutex_);
    // Before any visible glyph is added the result is still a full-size image of zeros, so its
    // length is always width times height.
    if (atlas_.empty()) return std::vector<std::uint8_t>(static_cast<std::size_t>(atlasWidth_) * atlasHeight_, 0);
    return atlas_;
}

}  // namespace Engine
