#include "app/asset/AssetAudioDecoder.h"

#include "app/audio/AudioClipWavDecoder.h"
#include "framework/asset/AssetDecoder.h"

namespace Tamsine {

void AssetAudioDecoder::Install() {
    Brivel::Asset::AssetDecoder::SetAudioDecoder(
        [](std::span<const std::uint8_t> bytes, const std::string& name) { return Audio::AudioClipWavDecoder::ToAudioClip(bytes, name); });
}

}  // namespace Tamsine
