#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"

namespace Engine {

class Font;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
ENGINE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)

// Where a text sits in its box: the row gives the vertical placement, the column the horizontal.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight)

// Wrap: lines break to stay inside the box's width. Overflow: only line breaks in the text start new lines.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
ENGINE_ENUM(HorizontalWrapMode, Wrap, Overflow)

// Truncate: lines that do not fit wholly in the box's height are not shown. Overflow: every line is shown.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
ENGINE_ENUM(VerticalWrapMode, Truncate, Overflow)

// How a text is laid out. Sizes are in pixels (one layout unit is one pixel of a rendered image);
// the font size is the em size.
//
// An extent that is 0, negative or infinite leaves that side unbounded: no wrapping, no
// truncation, and the box takes the text's own size on that side.
struct TextGenerationSettings {
    TextGenerationSettings() = default;

    // Null means Font::Default().
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::black();
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    // Multiplies the distance from one line's top to the next line's top.
    float lineSpacing = 1.0f;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // The largest whole size from resizeTextMinSize to resizeTextMaxSize at which the text fits
    // the bounded sides of the box; the minimum when none does. Absolute and relative size tags
    // scale with it.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Width and height of the box.
    Vector2 generationExtents;
    // Only for TextLayout::ToLocal: the point of the box that local (0, 0) is, (0, 0) the
    // lower left corner and (1, 1) the upper right.
    Vector2 pivot{0.5f, 0.5f};
};

}  // namespace Engine
