#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/GifDecoder.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine {

// A decoded GIF: its frame textures (at most about MaxFrameCount, sides rounded up to multiples
// of 4) with how long each shows, and how many widgets show it. The textures belong to it and to
// the loader that caches it. Main thread; keep it alive (a shared_ptr) while SetGifData runs.
class GifData {
public:
    static constexpr int MaxFrameCount = 100;

    std::vector<std::shared_ptr<Engine::Texture2D>> Frames;
    // Seconds each frame shows, one per frame.
    std::vector<float> Delays;

    // The GIF file as it was read, before frames were dropped.
    struct SourceInfo {
        std::size_t bytes = 0;
        int width = 0;
        int height = 0;
        int largestSide = 0;  // of the screen and every image read
        int images = 0;
        bool complete = false;  // read to its end without a defect, refusal or cancellation
    };
    SourceInfo Source;

    // Whether the GIF as read, and its frame textures, lie within the limits' bytes, sides, screen
    // pixels and image count.
    bool IsWithin(const Engine::GifDecoder::Limits& limits) const;

    int UseCount() const { return *useCount_; }
    bool IsUsed() const { return *useCount_ > 0; }
    // One more user until the returned disposable is disposed (once).
    Engine::Disposable Scope();

    // Decodes the GIF into Frames and Delays within the decoder's limits: images are read on the
    // worker pool, textures made here. It never fails: a bad file, a file over the limits, a
    // cancellation or any other error is logged and ends the decoding, with what was made so far
    // kept and Source.complete false.
    Engine::Task<void> SetGifData(std::vector<std::uint8_t> bytes, Engine::CancellationToken token = {},
                                  Engine::GifDecoder::Limits limits = {});

    // Destroys the frame textures and empties the lists.
    void DestroyFrames();

    // The shown time of a stored delay in hundredths of a second: delay / 100, and 0.1 for 0 or 1.
    static float DelaySeconds(int centiseconds);
    // Which of the decoded frames (given their delays) are kept, with the time each then shows:
    // past MaxFrameCount frames are dropped evenly, each kept one taking over the time of those
    // dropped just before it.
    static std::vector<std::pair<int, float>> SelectFrames(const std::vector<float>& delays);

private:
    Engine::Task<void> Fill(std::vector<std::uint8_t> bytes, Engine::CancellationToken token,
                            Engine::GifDecoder::Limits limits);

    std::shared_ptr<int> useCount_ = std::make_shared<int>(0);
};

}  // namespace Tamsine
