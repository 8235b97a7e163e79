#pragma once

#include <vector>

#include "engine/render/CameraRenderer.h"

namespace Engine {

// Hands the UI's canvases to the camera renderer: each frame (and each Camera::Render) the canvas
// update runs, then every canvas that draws on its own gives its draw list. Main thread only.
class CanvasDrawSource {
public:
    // Installs Collect as CameraRenderer's canvas source.
    static void Install();
    // The canvases in draw order, their lists owned here until the next call.
    static void Collect(std::vector<CanvasDraw>& canvases);
};

}  // namespace Engine
