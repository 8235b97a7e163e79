#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/ui/ICanvasElement.h"

namespace Engine {

class Object;

// The queues of layout and graphic rebuilds, run once per frame in the Layout phase:
//  1. canvas scalers and the rectangles of screen-space canvases follow the screen;
//  2. the layout queue, parents first: Prelayout, Layout, PostLayout for each element;
//  3. the graphic queue: PreRender, LatePreRender (meshes and materials are made here);
//  4. the canvases' draw order, clipping and culling are brought up to date.
// An element registered twice is queued once. Elements registered while the layout queue runs
// join the running pass (so a root already rebuilt in it is not rebuilt again); graphics may
// register from layout steps. An element must unregister before it goes away (in OnDisable);
// an element that is an engine Object is skipped once destroyed.
class CanvasUpdateRegistry {
public:
    // False when already queued.
    static bool TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static void RegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
        TryRegisterCanvasElementForLayoutRebuild(element);
    }
    static bool TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static void RegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
        TryRegisterCanvasElementForGraphicRebuild(element);
    }
    // Takes the element out of both queues.
    static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
    static void DisableCanvasElementForRebuild(ICanvasElement* element) { UnRegisterCanvasElementForRebuild(element); }

    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();

    // Runs the whole update now (Canvas::ForceUpdateCanvases).
    static void PerformUpdate();
    // Hooks the update into the frame loop; done on first use (canvases call it when enabled).
    static void Initialize();

    // Queued elements, for tests and diagnostics.
    static std::size_t LayoutQueueCount();
    static std::size_t GraphicQueueCount();

private:
    friend class LayoutRebuilder;
    // A forced layout rebuild counts as rebuilding layout while it runs.
    static void EnterForcedLayout();
    static void LeaveForcedLayout();

    struct State;
    static State& Instance();
};

}  // namespace Engine
