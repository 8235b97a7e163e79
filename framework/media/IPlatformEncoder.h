#pragma once

#include <cstdint>
#include <span>

#include "framework/media/EncoderConfig.h"

namespace Brivel::Media {

// A video encoder writing one MP4 file.
//  - AppendVideoFrame: Width x Height pixels of 4 bytes (blue, green, red, alpha), rows in the
//    order the engine's read-back gives them (bottom row first); the frame lasts deltaTime seconds,
//    truncated to whole milliseconds. The bytes are copied before the call returns.
//  - AppendAudioFrame: interleaved float samples of the configured channels starting at
//    presentationTimeUs on the audio clock; may come from the audio thread.
//  - Release: finishes and closes the file; once it returns the file is complete. A second call
//    does nothing.
//  - Dispose: releases when not released yet and frees the encoder.
class IPlatformEncoder {
public:
    virtual ~IPlatformEncoder() = default;

    virtual const EncoderConfig& Config() const = 0;
    virtual void AppendVideoFrame(std::span<const std::uint8_t> frame, float deltaTime) = 0;
    virtual void AppendAudioFrame(std::span<const float> audioData, std::int64_t presentationTimeUs) = 0;
    virtual void Release() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Brivel::Media
