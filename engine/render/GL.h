#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace Engine {

class Texture;

// Immediate-mode drawing into the active render texture (RenderTexture::active(), null: the
// screen) under a pixel matrix. Main thread only.
class GL {
public:
    // Saves and restores the drawing matrix; a pop without a push logs an error and does nothing.
    // With no matrix loaded, units are the target's pixels from its bottom-left corner.
    static void PushMatrix();
    static void PopMatrix();
    // Maps x from left to right and y from bottom to top onto the target's pixels; bottom > top
    // puts y 0 at the top of the target (bottom = height, top = 0).
    static void LoadPixelMatrix(float left, float right, float bottom, float top);
    // Fills the whole active target with the colour (depth is kept by nobody here).
    static void Clear(bool clearDepth, bool clearColor, Color backgroundColor);
    // Draws the whole texture stretched over rect (in the current matrix's units), blending off:
    // the texture's pixels replace the target's. Its top row lies at rect.yMin, so under a pixel
    // matrix with y 0 at the top it stands upright. Nearest sampling; a 1:1 draw copies the pixels
    // as they are. What falls outside the target is cut. ArgumentNullException for no texture.
    static void DrawTexture(const Rect& rect, const Texture* texture);
};

}  // namespace Engine
