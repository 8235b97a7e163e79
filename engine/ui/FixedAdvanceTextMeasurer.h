#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ITextMeasurer.h"

namespace Engine {

// A stand-in for real fonts: every character (code point) is `advance` em wide and every line
// `lineHeight` em high times the line spacing. Lines break at line feeds and, when wrapping, at
// spaces (a word wider than the line breaks between characters); trailing spaces take no width.
// With rich text the style tags (b, i, color, size, material) are left out. Its mesh is one
// untextured quad per visible character, its cell, and Generate reports the same cells (a tag's
// units and the spaces dropped at a wrap take no width). Every character has a glyph.
class FixedAdvanceTextMeasurer final : public ITextMeasurer {
public:
    explicit FixedAdvanceTextMeasurer(float advance = 0.5f, float lineHeight = 1.0f);

    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) override;
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) override;
    std::shared_ptr<Texture> PopulateMesh(std::string_view text, const TextGenerationSettings& settings,
                                          VertexHelper& vh) override;
    TextGeometry Generate(std::string_view text, const TextGenerationSettings& settings) override;
    bool HasCharacter(const std::shared_ptr<Font>& font, char32_t character) override;

    // One laid-out line: its characters' code points and the width they take.
    struct Line {
        std::u32string characters;
        float width = 0;
    };
    // The lines of `text` at `fontSize`, wrapped at `maxWidth` (<= 0: no wrapping).
    std::vector<Line> Layout(std::string_view text, bool richText, int fontSize, float maxWidth) const;
    // The font size used for the settings' box (best fit when asked).
    int FontSizeFor(std::string_view text, const TextGenerationSettings& settings) const;

private:
    // A line with the 16-bit offset of each of its characters and of its start.
    struct PlacedLine {
        std::u32string characters;
        std::vector<int> units;
        int startIndex = 0;
        float width = 0;
    };
    std::vector<PlacedLine> PlaceLines(std::string_view text, bool richText, int fontSize, float maxWidth) const;
    // Where a block of laid-out lines sits in the settings' box: the cell sizes, the box, the lines
    // shown, and the block's top in layout space (from the box's top-left corner, y down).
    struct Block {
        float advance = 0;
        float step = 0;
        float glyphHeight = 0;
        float boxWidth = 0;
        float boxHeight = 0;
        float top = 0;
        std::size_t shown = 0;
        int column = 0;
        // The left end of a line `width` wide under the anchor's column.
        float LineX(float width) const;
    };
    Block PlaceBlock(float widest, std::size_t lineCount, int fontSize, const TextGenerationSettings& settings) const;
    // The lines of `text` in the settings' box, at the size it is drawn at, and their block (when
    // there are lines).
    struct Placement {
        std::vector<PlacedLine> lines;
        Block block;
    };
    Placement Place(std::string_view text, const TextGenerationSettings& settings) const;
    float LineStep(int fontSize, float lineSpacing) const;
    bool Fits(std::string_view text, const TextGenerationSettings& settings, int fontSize) const;

    float advance_;
    float lineHeight_;
};

}  // namespace Engine
