#pragma once

#include <memory>

#include "engine/core/Color32.h"

namespace Engine {

class RenderTexture;
class Texture2D;

// The screen's picture: what cameras without a target texture, overlay canvases and overlay
// views draw into, and what the window shows and screenshots save. It has the screen's size
// (Screen::width() x Screen::height()), row 0 at the bottom, and is always opaque. A new screen
// size gives a new, black buffer. Main thread only.
class ScreenBuffer {
public:
    static RenderTexture& texture();
    static int width();
    static int height();
    // Fills the whole screen (alpha is ignored: the screen is opaque).
    static void Clear(Color32 color);
    // A copy of the current picture as an RGB24 texture.
    static std::shared_ptr<Texture2D> Capture();
    // Frames drawn into the buffer since start-up (RenderFrame counts one each).
    static int presentedFrames();
    static void MarkFramePresented();
};

}  // namespace Engine
