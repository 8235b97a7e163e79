#include "engine/ui/TextStackMeasurer.h"

#include <algorithm>
#include <exception>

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
            const TextLayout layout = TextGenerator::Generate(text, settings);
            const auto& glyphs = layout.glyphs();
            if (layout.marks().empty() &&
                std::none_of(glyphs.begin(), glyphs.end(), [](const TextGlyph& g) { return g.bitmap && !g.bitmap->empty(); }))
                return nullptr;  // nothing visible: no quad to draw
            std::shared_ptr<Texture2D> texture = TextRenderer::RenderToTexture(layout);
            const Vector2 box = layout.size();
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
