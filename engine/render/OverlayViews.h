#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace Engine {

class Rasterizer;
class RenderTexture;
class Texture;

// Draws an overlay view into the screen, clipped to the view's rectangles. Coordinates are screen
// pixels from the top-left corner, y down.
class OverlayPainter {
public:
    OverlayPainter(Rasterizer& rasterizer, int screenHeight, const Rect& viewRect)
        : rasterizer_(rasterizer), screenHeight_(screenHeight), viewRect_(viewRect) {}

    const Rect& viewRect() const { return viewRect_; }
    // The picture stretched over `rect` (bilinear by its filter mode), tinted.
    void DrawImage(const Texture& image, const Rect& rect, Color tint = Color::white());
    void FillRect(const Rect& rect, Color color);

private:
    Rasterizer& rasterizer_;
    int screenHeight_;
    Rect viewRect_;
};

// A native view laid over the frame (a live text field, a web view): a picture or a drawing
// callback in a rectangle of the screen. Screen pixels from the top-left corner, y down, as
// native views are placed.
struct OverlayView {
    OverlayView() = default;

    Rect rect;
    // The view shows only where it is inside every one of these; none: the whole screen.
    std::vector<Rect> clipRects;
    // Straight-alpha picture stretched over `rect`.
    std::shared_ptr<Texture> image;
    Color tint = Color::white();
    // Called after the picture, with a painter clipped as the view is.
    std::function<void(OverlayPainter& painter)> draw;
    bool visible = true;
    // Lower orders draw first; equal orders in registration order.
    int order = 0;
};

// Keeps a view registered; destroying or disposing it removes the view.
class [[nodiscard]] OverlayViewHandle {
public:
    OverlayViewHandle() = default;
    OverlayViewHandle(OverlayViewHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    OverlayViewHandle& operator=(OverlayViewHandle&& other) noexcept;
    OverlayViewHandle(const OverlayViewHandle&) = delete;
    OverlayViewHandle& operator=(const OverlayViewHandle&) = delete;
    ~OverlayViewHandle() { Dispose(); }

    bool IsRegistered() const;
    // The registered view, to change in place (throws InvalidOperationException once disposed).
    OverlayView& view() const;
    void Update(OverlayView view) const { this->view() = std::move(view); }
    void Dispose();

private:
    friend class OverlayViews;
    explicit OverlayViewHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

// The last pass of every frame: registered native views over the screen, after the cameras and
// the overlay canvases. engine/platform registers its live views here. Every engine shutdown
// forgets them. Main thread only.
class OverlayViews {
public:
    static OverlayViewHandle Register(OverlayView view);
    static std::size_t count();
    // Draws the visible views into the screen texture.
    static void Draw(RenderTexture& screen);
};

}  // namespace Engine
