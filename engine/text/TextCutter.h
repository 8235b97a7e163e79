#pragma once

#include <string>
#include <string_view>

#include "engine/text/TextGenerationSettings.h"

namespace Engine {

// Shortens texts to fit: a text that fits stays as it is; otherwise the result is its longest
// prefix of whole text elements (a base character with its combining marks, a surrogate pair,
// an emoji sequence) that fits together with the suffix, down to the suffix alone. With rich
// text a cut never falls inside a tag, and the tags still open at the cut are closed after the
// suffix, so the suffix takes the style at the cut.
class TextCutter {
public:
    static constexpr std::string_view Ellipsis = "...";

    // Fits the preferred width (TextGenerator::GetPreferredWidth).
    static std::string CutToWidth(std::string_view text, const TextGenerationSettings& settings, float maxWidth,
                                  std::string_view suffix = Ellipsis);
    // Fits the preferred height in the extents' width (TextGenerator::GetPreferredHeight).
    static std::string CutToHeight(std::string_view text, const TextGenerationSettings& settings, float maxHeight,
                                   std::string_view suffix = Ellipsis);
};

}  // namespace Engine
