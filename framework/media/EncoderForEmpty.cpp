/*
 * Discards frames and keeps only its configuration, so that a caller such as AudioCapture can
 * still read the sample rate and run its clock.
 */
#include "framework/media/EncoderForEmpty.h"

#include <utility>

namespace Brivel::Media {

EncoderForEmpty::EncoderForEmpty(EncoderConfig config) : config_(std::move(config)) {}

const EncoderConfig& EncoderForEmpty::Config() const { return config_; }
void EncoderForEmpty::AppendVideoFrame(std::span<const std::uint8_t>, float) {}
void EncoderForEmpty::AppendAudioFrame(std::span<const float>, std::int64_t) {}
void EncoderForEmpty::Release() {}
void EncoderForEmpty::Dispose() {}
bool EncoderForEmpty::IsEncoding() const { return false; }

}  // namespace Brivel::Media
