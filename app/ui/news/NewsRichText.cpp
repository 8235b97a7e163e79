#include "app/ui/news/NewsRichText.h"

#include <string_view>
#include <utility>

namespace Tamsine::UI::News {

namespace {

// The engine reads no longer tag.
constexpr std::size_t MaxTagLengthOfNewsText = 32;

char LowerOfNewsText(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A tag the engine would draw with that is neither colour, size nor bold: italics and the marker band.
bool IsDroppedNewsTag(std::string_view body) {
    if (!body.empty() && body.front() == '/') body.remove_prefix(1);
    std::string name;
    for (const char c : body.substr(0, body.find('='))) name += LowerOfNewsText(c);
    return name == "i" || name == "mark";
}

// One pass: the text without the dropped tags; false when there was none.
bool DropNewsTagsOnce(std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool dropped = false;
    std::size_t from = 0;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::size_t close = text.find_first_of("<>", at + 1);
        if (close == std::string::npos) break;
        if (text[close] == '<' || close - at - 1 > MaxTagLengthOfNewsText) continue;
        if (!IsDroppedNewsTag(std::string_view(text).substr(at + 1, close - at - 1))) continue;
        out.append(text, from, at - from);
        from = close + 1;
        at = close;
        dropped = true;
    }
    if (!dropped) return false;
    out.append(text, from, std::string::npos);
    text = std::move(out);
    return true;
}

}  // namespace

// Taking a tag out may join its neighbours into a new one ("<<i>i>"), so passes repeat until
// nothing is taken; each pass takes at least one tag, so they end.
std::string NewsRichText::KeepAllowedTags(std::string text) {
    while (DropNewsTagsOnce(text)) {
    }
    return text;
}

}  // namespace Tamsine::UI::News
