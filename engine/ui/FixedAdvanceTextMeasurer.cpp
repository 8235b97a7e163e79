#include "engine/ui/FixedAdvanceTextMeasurer.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
namespace {

bool Bounded(float extent) { return extent > 0 && std::isfinite(extent); }

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 0x2) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Length of a style tag starting at `at` ('<'), or 0 when it is not one.
std::size_t StyleTagLength(const std::u32string& s, std::size_t at) {
    const std::size_t close = s.find(U'>', at);
    if (close == std::u32string::npos) return 0;
    std::u32string body = s.substr(at + 1, close - at - 1);
    bool closing = !body.empty() && body[0] == U'/';
    if (closing) body.erase(0, 1);
    std::u32string name = body.substr(0, body.find(U'='));
    const bool hasValue = name.size() != body.size();
    const bool plain = name == U"b" || name == U"i";
    const bool valued = name == U"color" || name == U"size" || name == U"material";
    if (!plain && !valued) return 0;
    if (closing) return hasValue ? 0 : close - at + 1;
    if (plain ? hasValue : body.size() <= name.size() + 1) return 0;
    return close - at + 1;
}

std::u32string StripTags(const std::u32string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == U'<')
            if (std::size_t length = StyleTagLength(s, i)) {
                i += length;
                continue;
            }
        out.push_back(s[i++]);
    }
    return out;
}

float VisibleWidth(const std::u32string& line, float advance) {
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == U' ') --end;
    return static_cast<float>(end) * advance;
}

}  // namespace

FixedAdvanceTextMeasurer::FixedAdvanceTextMeasurer(float advance, float lineHeight)
    : advance_(advance), lineHeight_(lineHeight) {}

float FixedAdvanceTextMeasurer::LineStep(int fontSize, float lineSpacing) const {
    return static_cast<float>(fontSize) * lineHeight_ * lineSpacing;
}

std::vector<FixedAdvanceTextMeasurer::Line> FixedAdvanceTextMeasurer::Layout(std::string_view text, bool richText,
                                                                             int fontSize, float maxWidth) const {
    std::vector<Line> lines;
    if (text.empty()) return lines;
    std::u32string chars = Decode(text);
    if (richText) chars = StripTags(chars);
    const float advance = advance_ * static_cast<float>(Mathf::Max(fontSize, 1));
    const bool wrap = Bounded(maxWidth);
    // Whole characters per line when wrapping (at least one, so a narrow box still progresses).
    const std::size_t perLine =
        wrap ? static_cast<std::size_t>(Mathf::Max(1, Mathf::FloorToInt((maxWidth + 0.001f) / advance))) : 0;

    Line current;
    auto finish = [&] {
        current.width = VisibleWidth(current.characters, advance);
        lines.push_back(std::move(current));
        current = Line();
    };
    std::size_t i = 0;
    while (i < chars.size()) {
        const char32_t c = chars[i];
        if (c == U'\n') {
            finish();
            ++i;
            continue;
        }
        if (c == U' ') {
            current.characters.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < chars.size() && chars[end] != U' ' && chars[end] != U'\n') ++end;
        std::u32string word = chars.substr(i, end - i);
        i = end;
        if (!wrap) {
            current.characters += word;
            continue;
        }
        std::size_t used = current.characters.size();
        bool lineHasWord = VisibleWidth(current.characters, advance) > 0;
        if (lineHasWord && used + word.size() > perLine) {
            // Spaces at the break belong to neither line.
            while (!current.characters.empty() && current.characters.back() == U' ') current.characters.pop_back();
            finish();
            used = 0;
        } else if (!lineHasWord && used + word.size() > perLine) {
            current.characters.clear();
            used = 0;
        }
        // A word longer than a line breaks between characters.
        std::size_t at = 0;
        while (word.size() - at > perLine - used) {
            current.characters += word.substr(at, perLine - used);
            at += perLine - used;
            finish();
            used = 0;
        }
        current.characters += word.substr(at);
    }
    finish();
    return lines;
}

float FixedAdvanceTextMeasurer::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    float width = 0;
    for (const Line& line : Layout(text, settings.richText, settings.fontSize, 0)) width = Mathf::Max(width, line.width);
    return width;
}

float FixedAdvanceTextMeasurer::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    const float wrapWidth =
        settings.horizontalOverflow == HorizontalWrapMode::Wrap ? settings.generationExtents.x : 0.0f;
    const auto lines = Layout(text, settings.richText, settings.fontSize, wrapWidth);
    return static_cast<float>(lines.size()) * LineStep(settings.fontSize, settings.lineSpacing);
}

bool FixedAdvanceTextMeasurer::Fits(std::string_view text, const TextGenerationSettings& settings, int fontSize) const {
    const Vector2 box = settings.generationExtents;
    const bool boundedWidth = settings.horizontalOverflow == HorizontalWrapMode::Wrap && Bounded(box.x);
    const bool boundedHeight = settings.verticalOverflow == VerticalWrapMode::Truncate && Bounded(box.y);
    const auto lines = Layout(text, settings.richText, fontSize, boundedWidth ? box.x : 0.0f);
    if (boundedWidth)
        for (const Line& line : lines)
            if (line.width > box.x + 0.001f) return false;
    if (boundedHeight && static_cast<float>(lines.size()) * LineStep(fontSize, settings.lineSpacing) > box.y + 0.001f)
        return false;
    return true;
}

int FixedAdvanceTextMeasurer::FontSizeFor(std::string_view text, const TextGenerationSettings& settings) const {
    if (!settings.resizeTextForBestFit) return settings.fontSize;
    const int smallest = Mathf::Max(1, settings.resizeTextMinSize);
    const int largest = Mathf::Max(smallest, settings.resizeTextMaxSize);
    for (int size = largest; size > smallest; --size)
        if (Fits(text, settings, size)) return size;
    return smallest;
}

std::shared_ptr<Texture> FixedAdvanceTextMeasurer::PopulateMesh(std::string_view text,
                                                                const TextGenerationSettings& settings,
                                                                VertexHelper& vh) {
    const int fontSize = FontSizeFor(text, settings);
    const Vector2 extents = settings.generationExtents;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && Bounded(extents.x);
    const auto lines = Layout(text, settings.richText, fontSize, wrap ? extents.x : 0.0f);
    if (lines.empty()) return nullptr;

    const float advance = advance_ * static_cast<float>(fontSize);
    const float step = LineStep(fontSize, settings.lineSpacing);
    const float glyphHeight = static_cast<float>(fontSize) * lineHeight_;
    float widest = 0;
    for (const Line& line : lines) widest = Mathf::Max(widest, line.width);
    const float boxWidth = Bounded(extents.x) ? extents.x : widest;
    const float boxHeight = Bounded(extents.y) ? extents.y : static_cast<float>(lines.size()) * step;
    std::size_t shown = lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && Bounded(extents.y))
        shown = std::min(shown, static_cast<std::size_t>(Mathf::Max(0, Mathf::FloorToInt((boxHeight + 0.001f) / step))));

    const int anchor = static_cast<int>(settings.textAnchor);
    const int column = anchor % 3;
    const int row = anchor / 3;
    const float blockHeight = static_cast<float>(shown) * step;
    // Layout space: from the box's top-left corner, y down.
    const float top = row == 0 ? 0 : row == 1 ? (boxHeight - blockHeight) * 0.5f : boxHeight - blockHeight;
    const Color32 color = settings.color;
    auto toLocal = [&](float x, float y) {
        return Vector3(x - settings.pivot.x * boxWidth, (boxHeight - y) - settings.pivot.y * boxHeight, 0);
    };
    for (std::size_t i = 0; i < shown; ++i) {
        const Line& line = lines[i];
        const float lineTop = top + static_cast<float>(i) * step;
        const float x = column == 0 ? 0 : column == 1 ? (boxWidth - line.width) * 0.5f : boxWidth - line.width;
        for (std::size_t k = 0; k < line.characters.size(); ++k) {
            const char32_t c = line.characters[k];
            if (c == U' ' || c == U'\t') continue;
            const float left = x + static_cast<float>(k) * advance;
            const int start = vh.currentVertCount();
            vh.AddVert(toLocal(left, lineTop + glyphHeight), color, Vector4(0, 0));
            vh.AddVert(toLocal(left, lineTop), color, Vector4(0, 1));
            vh.AddVert(toLocal(left + advance, lineTop), color, Vector4(1, 1));
            vh.AddVert(toLocal(left + advance, lineTop + glyphHeight), color, Vector4(1, 0));
            vh.AddTriangle(start, start + 1, start + 2);
            vh.AddTriangle(start + 2, start + 3, start);
        }
    }
    return nullptr;
}

}  // namespace Engine
