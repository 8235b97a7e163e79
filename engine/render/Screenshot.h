#pragma once

#include <memory>
#include <string>

namespace Engine {

class Texture2D;

// Saves what the screen shows (ScreenBuffer). Main thread only.
class Screenshot {
public:
    // A copy of the screen as an RGB24 texture.
    static std::shared_ptr<Texture2D> CaptureAsTexture();
    // Writes the screen as a PNG file (top row first), replacing the file through a temporary one
    // beside it. False, with an error logged, when it cannot be written.
    static bool WritePng(const std::string& path);
};

}  // namespace Engine
