#include "engine/render/GL.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Color32.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"

namespace Engine {
namespace {

// The units of a drawing: left..right across the target, bottom..top from its bottom row up.
// None: the target's own pixels.
struct PixelMatrix {
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
};

// Back to the target's pixels at engine shutdown.
struct MatrixStack {
    MatrixStack()
        : shutdown(Application::OnShutdown(
              [this] {
                  current.reset();
                  saved.clear();
              },
              60)) {}

    std::optional<PixelMatrix> current;
    std::vector<std::optional<PixelMatrix>> saved;
    PlayerLoopRegistration shutdown;
};

MatrixStack& Matrices() {
    static MatrixStack stack;
    return stack;
}

Texture& Target() {
    if (RenderTexture* active = RenderTexture::active()) return *active;
    return ScreenBuffer::texture();
}

// One axis of the matrix onto target pixels: where a value lands, counted in pixels from the
// target's first column or bottom row.
double ToPixels(double value, double from, double to, int size) {
    if (to == from) return 0;
    return (value - from) / (to - from) * size;
}

// Target pixels whose centres lie in [low, high), cut to 0..size.
std::pair<int, int> CoveredPixels(double low, double high, int size) {
    if (!(low < high)) return {0, 0};
    const double first = std::ceil(std::clamp(low, -1.0, size + 1.0) - 0.5);
    const double end = std::ceil(std::clamp(high, -1.0, size + 1.0) - 0.5);
    return {static_cast<int>(std::max(first, 0.0)), static_cast<int>(std::min(end, static_cast<double>(size)))};
}

// The source index a target pixel samples: nearest, between the edge drawn at `start` and the one at
// `end` (end < start mirrors).
int SourceIndex(int pixel, double start, double end, int sourceSize) {
    const double t = (pixel + 0.5 - start) / (end - start);
    const int index = static_cast<int>(std::floor(t * sourceSize));
    return std::clamp(index, 0, sourceSize - 1);
}

}  // namespace

void GL::PushMatrix() {
    ENGINE_ASSERT_MAIN_THREAD("GL::PushMatrix");
    auto& stack = Matrices();
    stack.saved.push_back(stack.current);
}

void GL::PopMatrix() {
    ENGINE_ASSERT_MAIN_THREAD("GL::PopMatrix");
    auto& stack = Matrices();
    if (stack.saved.empty()) {
        Debug::LogError("GL::PopMatrix without a matching PushMatrix.");
        return;
    }
    stack.current = stack.saved.back();
    stack.saved.pop_back();
}

void GL::LoadPixelMatrix(float left, float right, float bottom, float top) {
    ENGINE_ASSERT_MAIN_THREAD("GL::LoadPixelMatrix");
    Matrices().current = PixelMatrix{left, right, bottom, top};
}

void GL::Clear(bool clearDepth, bool clearColor, Color backgroundColor) {
    ENGINE_ASSERT_MAIN_THREAD("GL::Clear");
    if (!clearColor) return;
    if (RenderTexture* active = RenderTexture::active()) {
        active->Clear(Color32(backgroundColor));
        active->IncrementUpdateCount();
    } else {
        ScreenBuffer::Clear(Color32(backgroundColor));
    }
}

void GL::DrawTexture(const Rect& rect, const Texture* texture) {
    ENGINE_ASSERT_MAIN_THREAD("GL::DrawTexture");
    if (!texture) throw ArgumentNullException("texture");
    Texture& target = Target();
    const int targetWidth = target.width();
    const int targetHeight = target.height();
    const PixelMatrix matrix = Matrices().current.value_or(
        PixelMatrix{0, static_cast<double>(targetWidth), 0, static_cast<double>(targetHeight)});

    // The texture's left column at the rect's xMin, its top row at the rect's yMin: under a matrix
    // with y 0 at the top the picture stands upright.
    const double leftEdge = ToPixels(rect.xMin(), matrix.left, matrix.right, targetWidth);
    const double rightEdge = ToPixels(rect.xMax(), matrix.left, matrix.right, targetWidth);
    const double topEdge = ToPixels(rect.yMin(), matrix.bottom, matrix.top, targetHeight);
    const double bottomEdge = ToPixels(rect.yMax(), matrix.bottom, matrix.top, targetHeight);
    if (!std::isfinite(leftEdge) || !std::isfinite(rightEdge) || !std::isfinite(topEdge) ||
        !std::isfinite(bottomEdge))
        return;
    const auto [x0, x1] = CoveredPixels(std::min(leftEdge, rightEdge), std::max(leftEdge, rightEdge), targetWidth);
    const auto [y0, y1] = CoveredPixels(std::min(topEdge, bottomEdge), std::max(topEdge, bottomEdge), targetHeight);
    if (x0 >= x1 || y0 >= y1) return;

    const int sourceWidth = texture->width();
    const int sourceHeight = texture->height();
    const auto source = texture->pixelBuffer();
    const auto pixels = target.pixelBuffer();

    // Column i of the target row reads source column columns[i]; a 1:1 run is copied whole.
    std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) columns[static_cast<std::size_t>(x - x0)] = SourceIndex(x, leftEdge, rightEdge, sourceWidth);
    bool straight = true;
    for (std::size_t i = 1; i < columns.size() && straight; ++i) straight = columns[i] == columns[0] + static_cast<int>(i);

    for (int y = y0; y < y1; ++y) {
        // Rows count from the bottom; the texture's top row is sampled at the top edge.
        const int fromTop = SourceIndex(y, topEdge, bottomEdge, sourceHeight);
        const int sourceRow = sourceHeight - 1 - fromTop;
        const Color32* from = source.data() + static_cast<std::size_t>(sourceRow) * sourceWidth;
        Color32* to = pixels.data() + static_cast<std::size_t>(y) * targetWidth + x0;
        if (straight) {
            std::memmove(to, from + columns[0], columns.size() * sizeof(Color32));
        } else {
            for (std::size_t i = 0; i < columns.size(); ++i) to[i] = from[columns[i]];
        }
    }
    target.IncrementUpdateCount();
}

}  // namespace Engine
