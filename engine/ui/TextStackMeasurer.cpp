#include "engine/ui/TextStackMeasurer.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
namespace {

// A text that cannot be laid out (no font installed, a box too large to draw) shows nothing
// rather than stopping the frame; the reason is logged.
template <class F>
auto Guarded(F&& f, decltype(f()) fallback) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return fallback;
    }
}

bool SameSettings(const TextGenerationSettings& a, const TextGenerationSettings& b) {
    return a.font == b.font && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a && a.textAnchor == b.textAnchor &&
           a.lineSpacing == b.lineSpacing && a.richText == b.richText && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.resizeTextForBestFit == b.resizeTextForBestFit &&
           a.resizeTextMinSize == b.resizeTextMinSize && a.resizeTextMaxSize == b.resizeTextMaxSize &&
           a.generationExtents.x == b.generationExtents.x && a.generationExtents.y == b.generationExtents.y;
}

// The last texts drawn, with their textures. A text whose object is switched off and on again (a
// list cell taken back from its pool) is drawn afresh on each return; the same text in the same
// box gives the same pixels, so the texture is shared instead. The settings hold the font, which
// keeps a font's address from being reused while it is remembered.
class DrawnTexts {
public:
    struct Drawn {
        std::string text;
        TextGenerationSettings settings;
        std::shared_ptr<Texture2D> texture;  // null: nothing visible
        Vector2 box;
    };

    const Drawn* Find(std::string_view text, const TextGenerationSettings& settings) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].text != text || !SameSettings(entries_[i].settings, settings)) continue;
            // Most recent first.
            std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i),
                        entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return &entries_.front();
        }
        return nullptr;
    }

    const Drawn& Add(Drawn drawn) {
        if (entries_.size() == Capacity) entries_.pop_back();
        entries_.insert(entries_.begin(), std::move(drawn));
        return entries_.front();
    }

private:
    // About the texts of a screenful of list rows.
    static constexpr std::size_t Capacity = 48;
    std::vector<Drawn> entries_;
};

constexpr std::size_t LongestKeptText = 512;
constexpr std::int64_t LargestKeptTexture = 256 * 1024;  // pixels

bool Keeps(std::string_view text, const DrawnTexts::Drawn& drawn) {
    return text.size() <= LongestKeptText &&
           (!drawn.texture || std::int64_t{drawn.texture->width()} * drawn.texture->height() <= LargestKeptTexture);
}

DrawnTexts& Drawn() {
    thread_local DrawnTexts drawn;
    return drawn;
}

DrawnTexts::Drawn Draw(std::string_view text, const TextGenerationSettings& settings) {
    const TextLayout layout = TextGenerator::Generate(text, settings);
    const auto& glyphs = layout.glyphs();
    DrawnTexts::Drawn drawn{std::string(text), settings, nullptr, layout.size()};
    // Nothing visible: no quad to draw.
    if (!layout.marks().empty() ||
        std::any_of(glyphs.begin(), glyphs.end(), [](const TextGlyph& g) { return g.bitmap && !g.bitmap->empty(); }))
        drawn.texture = TextRenderer::RenderToTexture(layout);
    return drawn;
}

}  // namespace

float TextStackMeasurer::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    return Guarded([&] { return TextGenerator::GetPreferredWidth(text, settings); }, 0.0f);
}

float TextStackMeasurer::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    return Guarded([&] { return TextGenerator::GetPreferredHeight(text, settings); }, 0.0f);
}

std::shared_ptr<Texture> TextStackMeasurer::PopulateMesh(std::string_view text, const TextGenerationSettings& settings,
                                                         VertexHelper& vh) {
    return Guarded(
        [&]() -> std::shared_ptr<Texture> {
            DrawnTexts::Drawn fresh;
            const DrawnTexts::Drawn* drawn = Drawn().Find(text, settings);
            if (!drawn) {
                fresh = Draw(text, settings);
                drawn = Keeps(text, fresh) ? &Drawn().Add(std::move(fresh)) : &fresh;
            }
            const std::shared_ptr<Texture2D> texture = drawn->texture;
            if (!texture) return nullptr;
            const Vector2 box = drawn->box;
            const float left = -settings.pivot.x * box.x;
            const float bottom = -settings.pivot.y * box.y;
            // The texture is the box rounded up to whole pixels, its top row the box's top.
            const float u = box.x / static_cast<float>(texture->width());
            const float vBottom = 1.0f - box.y / static_cast<float>(texture->height());
            const Color32 white(255, 255, 255, 255);
            const int start = vh.currentVertCount();
            vh.AddVert(Vector3(left, bottom, 0), white, Vector4(0, vBottom, 0, 0));
            vh.AddVert(Vector3(left, bottom + box.y, 0), white, Vector4(0, 1, 0, 0));
            vh.AddVert(Vector3(left + box.x, bottom + box.y, 0), white, Vector4(u, 1, 0, 0));
            vh.AddVert(Vector3(left + box.x, bottom, 0), white, Vector4(u, vBottom, 0, 0));
            vh.AddTriangle(start, start + 1, start + 2);
            vh.AddTriangle(start + 2, start + 3, start);
            return texture;
        },
        nullptr);
}

TextGeometry TextStackMeasurer::Generate(std::string_view text, const TextGenerationSettings& settings) {
    return Guarded([&] { return TextGeometry::FromLayout(TextGenerator::Measure(text, settings), settings.lineSpacing); },
                   TextGeometry{});
}

bool TextStackMeasurer::HasCharacter(const std::shared_ptr<Font>& font, char32_t character) {
    return Guarded(
        [&] {
            const std::shared_ptr<Font> used = font ? font : Font::Default();
            return FontHasCharacter(*used, character);
        },
        false);
}

}  // namespace Engine
