#pragma once

#include <memory>
#include <string>

#include "framework/media/EncoderConfig.h"

namespace Engine {
class Camera;
}

namespace Brivel::Media {

// Records what a camera sees, with the app's audio output: the camera is rendered into a texture
// recorder every frame and a frame is captured each time the frame interval has passed in real
// time, so a slow frame gives a longer frame in the video, not a dropped one. Main thread.
class SceneRecorder {
public:
    // Odd sizes are lowered to even ones; the audio is the engine's output format.
    SceneRecorder(Engine::Camera& target, int fps, int width, int height, const std::string& savePath,
                  const std::string& fileName);
    ~SceneRecorder();

    SceneRecorder(const SceneRecorder&) = delete;
    SceneRecorder& operator=(const SceneRecorder&) = delete;

    // Makes the encoder (throws when it cannot be opened) and begins recording after one frame
    // interval.
    void Start();
    // Finishes the file and frees everything (not awaited).
    void End();
    void Dispose();

    const EncoderConfig& Config() const;
    bool Recording() const;

private:
    struct State;
    std::shared_ptr<State> state;
};

}  // namespace Brivel::Media
