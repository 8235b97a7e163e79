/*
 * Answers range-checked queries on a finished layout (a line's text, the caret at a unit) and
 * converts layout points to the box's local space.
 */
#include "engine/text/TextLayout.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"

namespace Engine {

std::string TextLayout::LineText(int line) const {
    if (line < 0 || line >= lineCount()) throw ArgumentOutOfRangeException("line");
    const TextLine& info = lines_[static_cast<std::size_t>(line)];
    return Substring16(text_, info.startIndex, info.length);
}

const TextCaret& TextLayout::CaretAt(int index16) const {
    if (index16 < 0 || index16 >= static_cast<int>(carets_.size())) throw ArgumentOutOfRangeException("index16");
    return carets_[static_cast<std::size_t>(index16)];
}

// With a 200 x 100 box and pivot (0.5, 0.5), the layout's top-left corner (0, 0) becomes (-100,
// 50).
Vector2 TextLayout::ToLocal(Vector2 layoutPoint) const {
    return {layoutPoint.x - pivot_.x * size_.x, (1.0f - pivot_.y) * size_.y - layoutPoint.y};
}

}  // namespace Engine
