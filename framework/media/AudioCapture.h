#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "engine/scene/MonoBehaviour.h"

namespace Brivel::Media {

class IPlatformEncoder;

// Passes the app's audio output to an encoder, block by block, with the time of each block's
// first sample on its own clock. Blocks arrive on the thread that renders the mix; the encoder is
// set and cleared on the main thread.
class AudioCapture : public Engine::MonoBehaviour {
public:
    AudioCapture();
    ~AudioCapture() override;

    void StartRecording(std::shared_ptr<IPlatformEncoder> encoder);
    // No block reaches the encoder after this returns.
    void StopRecording();
    // One block of interleaved samples for `channels` channels.
    void OnAudioFilterRead(std::span<const float> data, int channels);

    std::int64_t PresentationTimeUs() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<IPlatformEncoder> platformEncoder_;
    std::int64_t presentationTimeUs_ = 0;
    int tapId_ = 0;
};

}  // namespace Brivel::Media
