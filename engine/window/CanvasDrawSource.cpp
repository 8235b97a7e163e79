/*
 * Gathers the live canvases, in draw order, into draw records for the camera renderer. Install
 * registers Collect as the renderer's canvas source; each Collect updates the canvases, refills
 * one reusable draw list per canvas and emits a record pointing to it.
 */
#include "engine/window/CanvasDrawSource.h"

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {
namespace {

// Entry i of `lists` serves canvas i of `order`. The lists sit behind unique_ptr, so growing the
// vector does not move them, and spare ones are kept for reuse.
struct Lists {
    std::vector<Canvas*> order;
    std::vector<std::unique_ptr<UIDrawList>> lists;
};

// Leaked on purpose: drawing may happen during static destruction of other systems.
Lists& Instance() {
    static auto* lists = new Lists;
    return *lists;
}

CanvasDraw::Space SpaceOf(RenderMode mode) {
    switch (mode) {
        case RenderMode::ScreenSpaceCamera: return CanvasDraw::Space::Camera;
        case RenderMode::WorldSpace: return CanvasDraw::Space::World;
        case RenderMode::ScreenSpaceOverlay:
        default: return CanvasDraw::Space::Overlay;
    }
}

}  // namespace

void CanvasDrawSource::Install() { CameraRenderer::SetCanvasSource([](std::vector<CanvasDraw>& c) { Collect(c); }); }

void CanvasDrawSource::Collect(std::vector<CanvasDraw>& canvases) {
    canvases.clear();
    Canvas::ForceUpdateCanvases();
    Lists& state = Instance();
    Canvas::GetCanvasesInDrawOrder(state.order);
    while (state.lists.size() < state.order.size()) state.lists.push_back(std::make_unique<UIDrawList>());
    for (std::size_t i = 0; i < state.order.size(); ++i) {
        Canvas* canvas = state.order[i];
        if (!canvas || !canvas->IsAlive()) continue;
        UIDrawList& list = *state.lists[i];
        canvas->CollectGraphics(list);
        CanvasDraw draw;
        // Read from the list, so CollectGraphics has to run first.
        draw.space = SpaceOf(list.renderMode);
        draw.camera = list.camera;
        draw.sortingOrder = list.sortingOrder;
        draw.layer = canvas->gameObject() ? canvas->gameObject()->layer() : 0;
        draw.transform = canvas->transform();
        draw.planeDistance = canvas->planeDistance();
        // Borrowed, not owned: the next Collect refills the same list.
        draw.list = &list;
        canvases.push_back(draw);
    }
}

}  // namespace Engine
