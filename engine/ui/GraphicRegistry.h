#pragma once

#include <vector>

namespace Engine {

class Canvas;
class Graphic;

// The enabled graphics of each canvas (the nearest enabled canvas above each graphic), for
// raycasters. Graphics register themselves while enabled.
class GraphicRegistry {
public:
    // In no particular order; empty for an unknown canvas. Valid until graphics are enabled or
    // disabled.
    static const std::vector<Graphic*>& GetGraphicsForCanvas(const Canvas* canvas);

    static void RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    static void UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    // Drops a canvas's list (its graphics look for their canvas again).
    static void RemoveCanvas(const Canvas* canvas);
};

}  // namespace Engine
