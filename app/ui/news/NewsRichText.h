#pragma once

#include <string>

namespace Tamsine::UI::News {

// The operator's rich text of a news item, with only the engine's colour, size and bold tags left:
// the italic and marker tags are taken out, and anything else stays as the engine reads it
// (an unknown tag is drawn as text).
class NewsRichText {
public:
    static std::string KeepAllowedTags(std::string text);
};

}  // namespace Tamsine::UI::News
