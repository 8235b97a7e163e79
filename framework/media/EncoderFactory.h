#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSettings.h"
#include "framework/media/EncoderConfig.h"

namespace Brivel::Media {

class IPlatformEncoder;

// Prepares where a video goes and makes the platform's encoder for it.
class EncoderFactory {
public:
    // The encoder for config (the MP4 encoder on FFmpeg), after the save path was checked again.
    // Throws when it cannot be opened (see EncoderForFfmpeg).
    static std::shared_ptr<IPlatformEncoder> Create(const EncoderConfig& config);
    // With the engine's audio output; odd sizes are lowered to even ones, each with a warning.
    static EncoderConfig CreateConfigWithAudio(std::int32_t fps, std::int32_t width, std::int32_t height,
                                               const std::string& savePath, const std::string& fileName);
    // Without sound; the sizes as given.
    static EncoderConfig CreateConfigWithoutAudio(std::int32_t fps, std::int32_t width, std::int32_t height,
                                                  const std::string& savePath, const std::string& fileName);
    // Channels of a speaker layout; 2 for one it does not know.
    static std::int32_t GetChannelCount(Engine::AudioSpeakerMode speakerMode);
    // folder/fileName with the extension ".mp4" (another one is replaced, with a warning), the folder
    // created, and a file already there deleted (with a warning).
    static std::string CheckSavePath(const std::string& savePath, const std::string& fileName);
};

}  // namespace Brivel::Media
