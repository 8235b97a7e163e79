/*
 * Turns a string and its style into a textured mesh and into preferred sizes for layout, leaving
 * the measuring to an ITextMeasurer. Setters end in TextChanged, which drops the cached sizes and
 * requests a new mesh and layout. The measurer works in pixels, so GetGenerationSettings
 * multiplies by the canvas scale and each result is divided by it again.
 */
#include "engine/ui/Text.h"

#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
Text::Text() { color_ = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }
Text::~Text() = default;

void Text::TextChanged() {
    // The caches are dropped before layout is marked dirty, so whatever reads the sizes next
    // measures the new text.
    preferredWidthCache_.valid = false;
    preferredHeightCache_.valid = false;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string value) {
    if (text_ == value) return;
    text_ = std::move(value);
    TextChanged();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font_ == font) return;
    font_ = std::move(font);
    TextChanged();
}

// Clamped before the comparison in SetStyle, so asking for 2000 when the size is already 1000
// rebuilds nothing.
void Text::SetFontSize(int value) { SetStyle(fontSize_, Mathf::Clamp(value, 0, 1000)); }
void Text::SetFontStyle(FontStyle value) { SetStyle(fontStyle_, value); }
void Text::SetLineSpacing(float value) { SetStyle(lineSpacing_, value); }
void Text::SetSupportRichText(bool value) { SetStyle(supportRichText_, value); }
void Text::SetAlignment(TextAnchor value) { SetStyle(alignment_, value); }
void Text::SetHorizontalOverflow(HorizontalWrapMode value) { SetStyle(horizontalOverflow_, value); }
void Text::SetVerticalOverflow(VerticalWrapMode value) { SetStyle(verticalOverflow_, value); }
void Text::SetResizeTextForBestFit(bool value) { SetStyle(resizeTextForBestFit_, value); }
void Text::SetResizeTextMinSize(int value) { SetStyle(resizeTextMinSize_, Mathf::Clamp(value, 0, 1000)); }
void Text::SetResizeTextMaxSize(int value) { SetStyle(resizeTextMaxSize_, Mathf::Clamp(value, 0, 1000)); }

void Text::SetMeasurer(std::shared_ptr<ITextMeasurer> measurer) {
    if (measurer_ == measurer) return;
    measurer_ = std::move(measurer);
    TextChanged();
}

ITextMeasurer& Text::measurer() const {
    if (measurer_) return *measurer_;
    // Looked up on each call and not stored, so a replaced shared measurer is picked up at the
    // next use.
    return *ITextMeasurer::CurrentRef();
}

float Text::pixelsPerUnit() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    const float ppu = pixelsPerUnit();
    TextGenerationSettings settings;
    settings.font = font_;
    // At a scale of 1.5, size 14 becomes 21 and a box of 100 by 40 units becomes 150 by 60 pixels.
    // Font sizes are rounded to whole pixels; the extents are not.
    settings.fontSize = Mathf::RoundToInt(static_cast<float>(fontSize_) * ppu);
    settings.fontStyle = fontStyle_;
    settings.color = color_;
    settings.textAnchor = alignment_;
    settings.lineSpacing = lineSpacing_;
    settings.richText = supportRichText_;
    settings.horizontalOverflow = horizontalOverflow_;
    settings.verticalOverflow = verticalOverflow_;
    settings.resizeTextForBestFit = resizeTextForBestFit_;
    settings.resizeTextMinSize = Mathf::RoundToInt(static_cast<float>(resizeTextMinSize_) * ppu);
    settings.resizeTextMaxSize = Mathf::RoundToInt(static_cast<float>(resizeTextMaxSize_) * ppu);
    settings.generationExtents = extents * ppu;
    if (RectTransform* rect = rectTransform()) settings.pivot = rect->pivot();
    return settings;
}

float Text::preferredWidth() const {
    const float ppu = pixelsPerUnit();
    // The version tells when the shared measurer's results are out of date. A text with its own
    // measurer uses 0, as SetMeasurer already invalidates the caches.
    const unsigned version = measurer_ ? 0 : ITextMeasurer::version();
    SizeCache& cache = preferredWidthCache_;
    // The scale is compared here because a change of the canvas does not go through TextChanged.
    if (!cache.valid || cache.pixelsPerUnit != ppu || cache.measurerVersion != version) {
        TextGenerationSettings settings = GetGenerationSettings(Vector2::zero());
        // Preferred sizes describe the text at its set font size, not one fitted to a box.
        settings.resizeTextForBestFit = false;
        // A measured 300 pixels at a scale of 1.5 is kept as 200 units. The wrapping width plays
        // no part here and stays 0.
        cache = {true, version, ppu, 0, measurer().GetPreferredWidth(text_, settings) / ppu};
    }
    return cache.value;
}

float Text::preferredHeight() const {
    const float ppu = pixelsPerUnit();
    const unsigned version = measurer_ ? 0 : ITextMeasurer::version();
    const float width = GetPixelAdjustedRect().width();
    SizeCache& cache = preferredHeightCache_;
    // Height depends on where lines wrap, so a new width forces a new measurement: the rect's
    // width should be settled before this is read.
    if (!cache.valid || cache.pixelsPerUnit != ppu || cache.measurerVersion != version || cache.width != width) {
        TextGenerationSettings settings = GetGenerationSettings({width, 0});
        settings.resizeTextForBestFit = false;
        cache = {true, version, ppu, width, measurer().GetPreferredHeight(text_, settings) / ppu};
    }
    return cache.value;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    // Dropped together with the old vertices, so an empty text ends with no mesh and a null
    // mainTexture().
    meshTexture_.reset();
    if (text_.empty()) return;
    const Rect rect = GetPixelAdjustedRect();
    const float ppu = pixelsPerUnit();
    meshTexture_ = measurer().PopulateMesh(text_, GetGenerationSettings(rect.size()), vh);
    // Pixels back to canvas units.
    if (ppu != 1.0f) {
        UIVertex v;
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            vh.PopulateUIVertex(v, i);
            // Only the position is scaled, so at 1.5 an x of 150 becomes 100; the rest of the
            // vertex is written back as it was read.
            v.position = v.position / ppu;
            vh.SetUIVertex(v, i);
        }
    }
}

}  // namespace Engine
