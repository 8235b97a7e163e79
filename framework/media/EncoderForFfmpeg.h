#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/media/IPlatformEncoder.h"

namespace Brivel::Media {

// Writes an MP4 file with FFmpeg: H.264 video (baseline, no B-frames, a key frame every 24 frames)
// and, when the configuration has audio, AAC sound. The track's time scale is 1000: each frame lasts
// its delta in whole milliseconds. 4:2:0 needs even sizes, so an odd width or height is padded by
// one transparent-black column or row. Video comes from the main thread, audio from the audio
// thread: every call takes the encoder's lock.
class EncoderForFfmpeg final : public IPlatformEncoder {
public:
    static constexpr std::int32_t MaxSize = 4096;
    static constexpr std::int32_t KeyFrameInterval = 24;

    // Opens the codecs and the file. ArgumentOutOfRangeException for a size outside 1..MaxSize or a
    // frame rate outside 1..240 (or audio outside 1..8 channels, 8,000..192,000 Hz);
    // InvalidOperationException when no codec can be opened; IOException when the file cannot be
    // written.
    explicit EncoderForFfmpeg(EncoderConfig config);
    ~EncoderForFfmpeg() override;

    EncoderForFfmpeg(const EncoderForFfmpeg&) = delete;
    EncoderForFfmpeg& operator=(const EncoderForFfmpeg&) = delete;

    const EncoderConfig& Config() const override;
    // ArgumentException for a frame that is not Width x Height x 4 bytes; InvalidOperationException
    // once released.
    void AppendVideoFrame(std::span<const std::uint8_t> frame, float deltaTime) override;
    // Ignored once released.
    void AppendAudioFrame(std::span<const float> audioData, std::int64_t presentationTimeUs) override;
    // Flushes the codecs, writes the trailer and closes the file, once. A file that got no video
    // frame is removed. IOException when the file could not be finished (it is closed all the same).
    void Release() override;
    void Dispose() override;

    bool IsReleased() const;
    // The picture size in the file: the configured size, each side made even.
    std::int32_t EncodedWidth() const;
    std::int32_t EncodedHeight() const;

private:
    struct Codecs;

    EncoderConfig config_;
    mutable std::mutex mutex_;
    std::unique_ptr<Codecs> codecs_;
};

}  // namespace Brivel::Media
