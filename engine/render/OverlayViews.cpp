/*
 * Keeps the registered overlay views in one list and paints them over the screen in order. Handles
 * hold only an id and look their entry up on each use, so an entry cleared at shutdown is simply
 * not found. Draw works out a scissor for each view in bottom-up pixels, and OverlayPainter flips
 * the views' top-down rectangles to match.
 */
#include "engine/render/OverlayViews.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

struct Entry {
    std::uint64_t id;
    OverlayView view;
};

struct OverlayRegistry {
    std::vector<Entry> entries;
    // Starts at 1 because 0 marks an empty handle. Ids are not reused, even after shutdown clears
    // the list, so a stale handle cannot reach a later view.
    std::uint64_t nextId = 1;
    PlayerLoopRegistration shutdown = Application::OnShutdown([this] { entries.clear(); }, 75);

    // The pointer goes into the vector, so adding or removing an entry can invalidate it.
    Entry* Find(std::uint64_t id) {
        for (auto& entry : entries)
            if (entry.id == id) return &entry;
        return nullptr;
    }
};

// Leaked on purpose: handles may outlive statics.
OverlayRegistry& Overlays() {
    static auto* registry = new OverlayRegistry;
    return *registry;
}

// A top-down screen rectangle as bottom-up pixel bounds, whole pixels whose centres it covers.
RectInt ToPixels(const Rect& rect, int screenHeight) {
    // The top-down yMax is the lower edge, so it becomes the smaller value: on a screen 100 high,
    // y 10 to 30 turns into 70 to 90.
    const float yBottom = static_cast<float>(screenHeight) - rect.yMax();
    const float yTop = static_cast<float>(screenHeight) - rect.yMin();
    // Pixel i has its centre at i + 0.5, so an edge at 10.5 starts at pixel 10 and one at 10.6 at
    // pixel 11. End bounds follow the same rule and are exclusive, so adjoining rectangles neither
    // overlap nor leave a gap.
    const int x0 = static_cast<int>(std::ceil(rect.xMin() - 0.5f));
    const int x1 = static_cast<int>(std::ceil(rect.xMax() - 0.5f));
    const int y0 = static_cast<int>(std::ceil(yBottom - 0.5f));
    const int y1 = static_cast<int>(std::ceil(yTop - 0.5f));
    return RectInt(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Rectangles that don't meet give a size of 0 rather than a negative one.
RectInt Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return RectInt(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// The same flip as in ToPixels but without rounding, so fractional edges reach the rasterizer.
Rect Flip(const Rect& rect, int screenHeight) {
    return Rect::MinMaxRect(rect.xMin(), static_cast<float>(screenHeight) - rect.yMax(), rect.xMax(),
                            static_cast<float>(screenHeight) - rect.yMin());
}

}  // namespace

void OverlayPainter::DrawImage(const Texture& image, const Rect& rect, Color tint) {
    RasterState state;
    state.texture = &image;
    rasterizer_.DrawRect(Flip(rect, screenHeight_), state, tint);
}

void OverlayPainter::FillRect(const Rect& rect, Color color) {
    RasterState state;
    rasterizer_.DrawRect(Flip(rect, screenHeight_), state, color);
}

OverlayViewHandle& OverlayViewHandle::operator=(OverlayViewHandle&& other) noexcept {
    if (this != &other) {
        // The view held so far must go first, or it would stay registered with no handle left to
        // remove it.
        Dispose();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

bool OverlayViewHandle::IsRegistered() const { return id_ != 0 && Overlays().Find(id_) != nullptr; }

// The reference points into the registry's vector: use it at once and don't keep it across
// Register or Dispose.
OverlayView& OverlayViewHandle::view() const {
    Entry* entry = id_ ? Overlays().Find(id_) : nullptr;
    if (!entry) throw InvalidOperationException("The overlay view is no longer registered.");
    return entry->view;
}

void OverlayViewHandle::Dispose() {
    if (id_ == 0) return;
    std::erase_if(Overlays().entries, [id = id_](const Entry& entry) { return entry.id == id; });
    id_ = 0;
}

OverlayViewHandle OverlayViews::Register(OverlayView view) {
    ENGINE_ASSERT_MAIN_THREAD("OverlayViews::Register");
    OverlayRegistry& state = Overlays();
    std::uint64_t id = state.nextId++;
    state.entries.push_back(Entry{id, std::move(view)});
    return OverlayViewHandle(id);
}

std::size_t OverlayViews::count() { return Overlays().entries.size(); }

// Callbacks that change the registry affect the next Draw, not this one, which still paints a view
// removed meanwhile.
void OverlayViews::Draw(RenderTexture& screen) {
    OverlayRegistry& state = Overlays();
    // With nothing registered the screen's update count stays as it was.
    if (state.entries.empty()) return;
    // A snapshot in draw order: a draw callback may register or remove views.
    std::vector<Entry> views = state.entries;
    std::stable_sort(views.begin(), views.end(),
                     [](const Entry& a, const Entry& b) { return a.view.order < b.view.order; });
    const int height = screen.height();
    for (const Entry& entry : views) {
        const OverlayView& view = entry.view;
        if (!view.visible) continue;
        RectInt scissor = Intersect(ToPixels(view.rect, height), RectInt(0, 0, screen.width(), height));
        for (const Rect& clip : view.clipRects) scissor = Intersect(scissor, ToPixels(clip, height));
        // A view clipped away entirely doesn't get its callback called either.
        if (scissor.width() <= 0 || scissor.height() <= 0) continue;
        RenderTarget target = RenderTarget::Of(screen, true);
        target.scissor = scissor;
        Rasterizer rasterizer(target);
        OverlayPainter painter(rasterizer, height, view.rect);
        // Caught per view, so one that throws a std::exception is logged and the views after it
        // still draw.
        try {
            if (view.image && view.image->IsAlive()) painter.DrawImage(*view.image, view.rect, view.tint);
            if (view.draw) view.draw(painter);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    screen.IncrementUpdateCount();
}

}  // namespace Engine

