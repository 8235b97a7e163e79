/*
 * Builds encoder configurations, with or without the engine's audio format, and opens the FFmpeg
 * encoder from one. Both configuration methods and Create go through CheckSavePath, which changes
 * the disk as well as the name: making a configuration already deletes an earlier video at that
 * path. Create repeats the check because time may pass between the two steps.
 */
#include "framework/media/EncoderFactory.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
#include "framework/media/EncoderForFfmpeg.h"

namespace Brivel::Media {
namespace {

std::int32_t RoundedDownToEven(std::int32_t size, const char* what) {
    if (size % 2 == 0) return size;
    // 1081 becomes 1080.
    const std::int32_t rounded = size - 1;
    const std::string name = what;
    Engine::Debug::LogWarning(name == "width"
                                  ? "Width must be even number.\nround to even number.\noriginal width = " +
                                        std::to_string(size) + ", rounded width = " + std::to_string(rounded)
                                  : "Height must be even number.\nround to even number.\noriginal height = " +
                                        std::to_string(size) + ", rounded height = " + std::to_string(rounded));
    return rounded;
}

}  // namespace

std::shared_ptr<IPlatformEncoder> EncoderFactory::Create(const EncoderConfig& config) {
    // The folder may have gone, or a file appeared, since the configuration was made.
    const std::filesystem::path path(config.SavePath);
    // Called for its effect on the disk; the returned path is dropped and the encoder receives
    // config as it stands.
    CheckSavePath(path.parent_path().string(), path.filename().string());
    return std::make_shared<EncoderForFfmpeg>(config);
}

EncoderConfig EncoderFactory::CreateConfigWithAudio(std::int32_t fps, std::int32_t width, std::int32_t height,
                                                    const std::string& savePath, const std::string& fileName) {
    EncoderConfig config;
    config.Fps = fps;
    config.Width = RoundedDownToEven(width, "width");
    config.Height = RoundedDownToEven(height, "height");
    config.AudioSampleRate = Engine::AudioSettings::outputSampleRate();
    config.AudioChannels = GetChannelCount(Engine::AudioSettings::speakerMode());
    config.SavePath = CheckSavePath(savePath, fileName);
    return config;
}

EncoderConfig EncoderFactory::CreateConfigWithoutAudio(std::int32_t fps, std::int32_t width, std::int32_t height,
                                                       const std::string& savePath, const std::string& fileName) {
    EncoderConfig config;
    config.Fps = fps;
    config.Width = width;
    config.Height = height;
    // With -1 in both audio fields, HasAudio answers false.
    config.AudioSampleRate = -1;
    config.AudioChannels = -1;
    config.SavePath = CheckSavePath(savePath, fileName);
    return config;
}

std::int32_t EncoderFactory::GetChannelCount(Engine::AudioSpeakerMode speakerMode) {
    // The layout's number is not its channel count: from 3 upwards they differ, so 3 gives 4
    // channels and 6 gives 8.
    switch (static_cast<int>(speakerMode)) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        case 4: return 5;
        case 5: return 6;
        case 6: return 8;
        default: return 2;
    }
}

std::string EncoderFactory::CheckSavePath(const std::string& savePath, const std::string& fileName) {
    std::filesystem::path name(fileName);
    const std::string extension = name.extension().string();
    // The comparison is case-sensitive, so "clip.MP4" also takes the replacing branch and becomes
    // "clip.mp4".
    if (extension.empty()) {
        name += ".mp4";
    } else if (extension != ".mp4") {
        Engine::Debug::LogWarning("拡張子がmp4ではありません。mp4に変換します。");
        // stem drops only the last extension: "a.b.mov" becomes "a.b.mp4". A dot inside a plain
        // name counts too, so "take.1" becomes "take.mp4".
        name = name.stem();
        name += ".mp4";
    }
    const std::filesystem::path folder(savePath);
    std::error_code error;
    // An empty folder means a path relative to the working directory, with nothing to create. The
    // error_code overloads keep file system failures from throwing, so the path is returned even
    // when the folder could not be made or the old file not deleted.
    if (!folder.empty() && !std::filesystem::exists(folder, error)) std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / name;
    if (std::filesystem::exists(path, error)) {
        Engine::Debug::LogWarning("すでにファイルが存在します。上書きします。\n" + path.string());
        std::filesystem::remove(path, error);
    }
    return path.string();
}

}  // namespace Brivel::Media
