#pragma once

#include "framework/media/IPlatformEncoder.h"

namespace Brivel::Media {

// An encoder that writes nothing, for platforms without one.
class EncoderForEmpty final : public IPlatformEncoder {
public:
    explicit EncoderForEmpty(EncoderConfig config);

    const EncoderConfig& Config() const override;
    void AppendVideoFrame(std::span<const std::uint8_t> frame, float deltaTime) override;
    void AppendAudioFrame(std::span<const float> audioData, std::int64_t presentationTimeUs) override;
    void Release() override;
    void Dispose() override;
    bool IsEncoding() const;

private:
    // Held by value: the reference that Config returns is valid as long as this encoder lives.
    EncoderConfig config_;
};

}  // namespace Brivel::Media
