#pragma once

#include <string_view>

#include "engine/text/TextGenerationSettings.h"
#include "engine/text/TextLayout.h"

namespace Engine {

// Lays out texts: rich-text tags, shaping, line breaking, alignment, line spacing, overflow
// and best fit. Texts are UTF-8.
//
// Thread-safe: fonts, their glyph caches and the ICU iterators (one set per thread) may be used
// from any thread, so texts can be measured and rendered off the main thread too.
//
// Font sizes below 1 count as 1, and sizes are capped at RichText::HardMaxSize. The settings' font
// is Font::Default() when null, so the first layout may throw IOException when no font is
// installed.
class TextGenerator {
public:
    // The text in the settings' box, with the glyphs of the shown lines rasterised.
    static TextLayout Generate(std::string_view text, const TextGenerationSettings& settings);
    // The same without glyphs: lines, carets and sizes.
    static TextLayout Measure(std::string_view text, const TextGenerationSettings& settings);

    // The width of the text broken only at its line breaks (extents and best fit play no part).
    static float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    // The height of the text wrapped in the extents' width (the extents' height and best fit
    // play no part).
    static float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

private:
    static TextLayout Build(std::string_view text, const TextGenerationSettings& settings, bool withGlyphs);
};

}  // namespace Engine
