#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class RenderTexture;
}

namespace Brivel::Media {

class IPlatformEncoder;

// Turns frames drawn into its render texture into a video: each capture reads the texture back
// asynchronously and hands the pixels, with the frame's time step, to the encoder. Read-backs in
// flight are counted so that the file is closed only after the last one arrived. Main thread.
class TextureRecorder {
public:
    // The caller owns the encoder (it is neither released nor disposed here).
    explicit TextureRecorder(std::shared_ptr<IPlatformEncoder> encoder);
    // A video without sound at folder/fileName (extension forced to ".mp4", folder created, an
    // existing file replaced); the recorder owns the encoder. Throws when the encoder cannot be
    // made (a bad size, a file that cannot be opened).
    TextureRecorder(int fps, int width, int height, const std::string& folder, const std::string& fileName);
    ~TextureRecorder();

    TextureRecorder(const TextureRecorder&) = delete;
    TextureRecorder& operator=(const TextureRecorder&) = delete;

    // Links the recorder's cancellation to token and starts capturing.
    void Start(Engine::CancellationToken token);
    // Completes once the read-back of what the texture shows now has reached the encoder (or was
    // dropped); at once without an encoder or after cancellation.
    Engine::Task<void> CaptureAsync(float deltaTime);
    // Stops capturing, waits for every read-back in flight, then finishes an own encoder's file.
    Engine::Task<void> SafeEnd();
    // Ends as SafeEnd does when still capturing; frees the texture and the buffer. An own encoder
    // that was never started is released too.
    void Dispose();

    Engine::RenderTexture* RenderTexture() const;
    bool Capturing() const;
    // Read-backs in flight.
    std::int32_t CaptureIndex() const;

private:
    friend class SceneRecorder;

    struct State;
    // What a camera renders into, and whether the recorder's cancellation was requested.
    std::shared_ptr<Engine::RenderTexture> SharedRenderTexture() const;
    bool IsCancellationRequested() const;
    void Init(std::shared_ptr<IPlatformEncoder> encoder, bool externalEncoder);
    // Finishes an own encoder's file, once (it is disposed even when that fails).
    static void ReleaseOwnEncoder(const std::shared_ptr<State>& state);
    static void Free(const std::shared_ptr<State>& state);
    static Engine::Task<void> EndThenFree(std::shared_ptr<State> state, Engine::Task<void> end);

    std::shared_ptr<State> state;
};

}  // namespace Brivel::Media
