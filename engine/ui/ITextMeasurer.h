#pragma once

#include <memory>
#include <string_view>

#include "engine/text/TextGenerationSettings.h"
#include "engine/text/TextGeometry.h"

namespace Engine {

class Font;
class Texture;
class VertexHelper;

// Measures and lays out texts for Text components, in pixels (the settings' font sizes and
// extents are already scaled to the canvas's pixels). The engine's text stack
// (TextStackMeasurer) is the default; tests may put a FixedAdvanceTextMeasurer in its place.
// Main thread.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;

    // The width of the text broken only at its line breaks (extents and best fit play no part).
    virtual float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) = 0;
    // The height of the text wrapped in the extents' width (the extents' height and best fit play
    // no part).
    virtual float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) = 0;
    // The text mesh: the text laid out in the settings' box (generationExtents, alignment,
    // overflow modes, best fit), as quads added to `vh` in the box's local space (y up, (0, 0) at
    // settings.pivot of the box), coloured with settings.color. Returns the texture the quads
    // sample, null for untextured quads.
    virtual std::shared_ptr<Texture> PopulateMesh(std::string_view text, const TextGenerationSettings& settings,
                                                  VertexHelper& vh) = 0;

    // The text laid out in the settings' box (as PopulateMesh places it) as lines and one entry per
    // 16-bit unit, for carets and selections. Measurers that place no characters give no lines.
    virtual TextGeometry Generate(std::string_view text, const TextGenerationSettings& settings);
    // Whether the font (null: the default font) draws the character; true unless a measurer knows
    // better.
    virtual bool HasCharacter(const std::shared_ptr<Font>& font, char32_t character);

    // The measurer texts use unless given their own. Setting null puts the text stack back; every
    // Text rebuilds on its next canvas update after a change.
    static std::shared_ptr<ITextMeasurer> Current();
    static void SetCurrent(std::shared_ptr<ITextMeasurer> measurer);
    // Grows with every SetCurrent, so texts can tell their measurements are stale.
    static unsigned version();
    // Current() without a reference count, for per-call use.
    static ITextMeasurer* CurrentRef();
};

}  // namespace Engine
