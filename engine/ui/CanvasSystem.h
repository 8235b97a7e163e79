#pragma once

// Internal to engine/ui: the enabled canvases and scalers, and each drawing canvas's batch (its
// graphics in draw order with their alpha, clip and stencil state).

#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {

class Canvas;
class CanvasScaler;
class Graphic;
class Transform;

namespace Detail {

struct BatchEntry {
    Graphic* graphic = nullptr;
    float alpha = 1;
    // Index into CanvasBatch::clips, -1 when unclipped.
    int clip = -1;
    std::uint8_t stencilRef = 0;
    UIStencilOp stencilOp = UIStencilOp::Keep;
    bool colorWrite = true;
};

struct BatchClip {
    Rect rect;
    Vector2 softness;
};

class CanvasBatch {
public:
    std::vector<BatchEntry> entries;
    std::vector<BatchClip> clips;
};

class CanvasSystem {
public:
    static void AddCanvas(Canvas* canvas);
    static void RemoveCanvas(Canvas* canvas);
    static void AddScaler(CanvasScaler* scaler);
    static void RemoveScaler(CanvasScaler* scaler);

    // Something that changes what is drawn, or in which order, happened.
    static void MarkBatchesDirty();
    // Scalers set their canvases' scale factors; screen-space roots follow their display.
    static void UpdateScalersAndRects();
    // Recomputes the draw order, depths, clipping, culling and stencil levels of every canvas.
    static void UpdateBatches();
    // UpdateBatches when something changed since, or it last ran in an earlier frame.
    static void EnsureBatches();
    // Canvases with a draw list of their own, in draw order (as of the last UpdateBatches).
    static const std::vector<Canvas*>& DrawOrder();
    // The enabled canvases.
    static const std::vector<Canvas*>& Canvases();

private:
    struct State;
    static State& Instance();
};

}  // namespace Detail
}  // namespace Engine
