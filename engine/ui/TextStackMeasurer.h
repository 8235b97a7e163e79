#pragma once

#include "engine/ui/ITextMeasurer.h"

namespace Engine {

// Texts measured and drawn by the engine's text stack (fonts, shaping, Japanese line breaking,
// rich text). A text's mesh is one quad over its box, textured with the text drawn in its own
// colours, so rich-text colours survive and the vertex colour stays white for canvas-group alpha.
// This is the measurer texts use by default.
class TextStackMeasurer final : public ITextMeasurer {
public:
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) override;
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) override;
    std::shared_ptr<Texture> PopulateMesh(std::string_view text, const TextGenerationSettings& settings,
                                          VertexHelper& vh) override;
    // TextGenerator::Measure's lines and carets.
    TextGeometry Generate(std::string_view text, const TextGenerationSettings& settings) override;
    // A face of the font's chain has a glyph for it.
    bool HasCharacter(const std::shared_ptr<Font>& font, char32_t character) override;
};

}  // namespace Engine
