#pragma once

#include <algorithm>
#include <string>

#include "engine/core/Utf16.h"
#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextImage.h"

namespace Engine::TextTesting {

// U+1F600, two 16-bit units.
inline const std::string Emoji = "\U0001F600";
// e with a combining acute accent: one text element of two units.
inline const std::string AccentedE = "e\u0301";

inline TextGenerationSettings Settings(int fontSize = 20, float width = 0, float height = 0) {
    TextGenerationSettings settings;
    settings.font = Font::Default();
    settings.fontSize = fontSize;
    settings.generationExtents = Vector2(width, height);
    return settings;
}

// The costliest message another user can send: the largest size a tag may ask for around 300
// distinct kanji, 918 bytes, none of which a cold glyph cache holds.
inline std::string WorstMessage() {
    std::string message = "<size=1000>";
    for (char32_t kanji = U'\u4E00'; kanji < U'\u4E00' + 300; ++kanji) {
        message += static_cast<char>(0xE0 | (kanji >> 12));
        message += static_cast<char>(0x80 | ((kanji >> 6) & 0x3F));
        message += static_cast<char>(0x80 | (kanji & 0x3F));
    }
    return message + "</size>";
}

inline float WidthOf(const std::string& text, int fontSize = 20) {
    return TextGenerator::GetPreferredWidth(text, Settings(fontSize));
}

// The bounding box of the pixels with at least this alpha; empty (width 0) when there are none.
struct InkBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    int pixels = 0;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool empty() const { return pixels == 0; }
};

inline InkBox Ink(const TextImage& image, int x0, int y0, int x1, int y1, int minAlpha = 64) {
    InkBox box;
    box.left = x1;
    box.top = y1;
    for (int y = std::max(0, y0); y < std::min(y1, image.height()); ++y) {
        for (int x = std::max(0, x0); x < std::min(x1, image.width()); ++x) {
            if (image.GetPixel(x, y).a < minAlpha) continue;
            ++box.pixels;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    if (box.pixels == 0) box = InkBox();
    return box;
}

inline InkBox Ink(const TextImage& image, int minAlpha = 64) {
    return Ink(image, 0, 0, image.width(), image.height(), minAlpha);
}

}  // namespace Engine::TextTesting
