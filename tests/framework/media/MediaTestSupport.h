#pragma once

// What the media tests share: a scratch folder, an encoder that records its calls, and an MP4
// reader on libavformat / libavcodec that checks what the encoder wrote independently of it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/media/IPlatformEncoder.h"

namespace MediaTest {

// A fresh folder under the system's temporary one, removed with the fixture.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

class RecordingEncoder : public Brivel::Media::IPlatformEncoder {
public:
    explicit RecordingEncoder(Brivel::Media::EncoderConfig config) : config(std::move(config)) {}

    const Brivel::Media::EncoderConfig& Config() const override { return config; }
    void AppendVideoFrame(std::span<const std::uint8_t> frame, float deltaTime) override;
    void AppendAudioFrame(std::span<const float> audioData, std::int64_t presentationTimeUs) override;
    void Release() override { ++releases; }
    void Dispose() override { ++disposes; }

    struct AudioBlock {
        std::size_t samples;
        std::int64_t presentationTimeUs;
    };

    Brivel::Media::EncoderConfig config;
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<float> deltas;
    std::vector<AudioBlock> audio;
    int releases = 0;
    int disposes = 0;
    bool failFrames = false;
};

// Configuration of a video without sound.
Brivel::Media::EncoderConfig VideoConfig(int width, int height, const std::string& path, int fps = 24);

struct Mp4Track {
    std::string codec;
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
    // Per packet, in milliseconds of the track's time base (video), in order of decoding.
    std::vector<std::int64_t> packetDurationsMs;
    std::int64_t durationMs = 0;
    int timeBaseDen = 0;
    int packets = 0;
    bool firstIsKey = false;
    int keyFrames = 0;
};

struct Mp4File {
    std::optional<Mp4Track> video;
    std::optional<Mp4Track> audio;
};

// Nothing when libavformat cannot open the file.
std::optional<Mp4File> ReadMp4(const std::string& path);

// The first video frame decoded to RGBA, top row first (as files show pictures).
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Average red, green and blue of a block (x, y from the top-left).
    std::array<double, 3> Average(int x, int y, int blockWidth, int blockHeight) const;
};
std::optional<DecodedPicture> DecodeFirstFrame(const std::string& path);

// Whether this process holds an open descriptor on the file.
bool IsOpenInThisProcess(const std::filesystem::path& file);

}  // namespace MediaTest
