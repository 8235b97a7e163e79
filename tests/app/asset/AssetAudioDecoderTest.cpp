/*
 * Builds a content package in memory with one valid and one broken WAV entry, and loads both
 * through the installed audio decoder. The decoder is shared state of AssetDecoder, so the test
 * sets it explicitly before each stage and clears it at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/asset/AssetAudioDecoder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TestClock.h"
#include "framework/asset/AssetDecoder.h"
#include "framework/asset/ContentPackage.h"
#include "framework/asset/PackageWriter.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

// 16-bit mono PCM at 8000 Hz.
std::vector<std::uint8_t> Wav(const std::vector<std::int16_t>& samples) {
    // Writes the lowest byte first, as WAV requires: 8000 is 0x1F40, so four bytes come out as 40
    // 1F 00 00.
    auto put = [](std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    // The size counts what follows this field: 36 header bytes plus 2 per sample. Four samples
    // give 44, in a file of 52 bytes.
    put(file, 36 + static_cast<std::uint32_t>(samples.size() * 2), 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(file, 16, 4);
    put(file, 1, 2);
    put(file, 1, 2);
    put(file, 8000, 4);
    // Bytes per second: 8000 samples of 2 bytes each.
    put(file, 16000, 4);
    put(file, 2, 2);
    put(file, 16, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put(file, static_cast<std::uint32_t>(samples.size() * 2), 4);
    for (std::int16_t s : samples) put(file, static_cast<std::uint16_t>(s), 2);
    return file;
}

TEST(AssetAudioDecoderTest, AudioEntriesBecomeClipsThroughTheWavDecoder) {
    Engine::TestClock clock;
    Brivel::Asset::PackageWriter writer;
    writer.Add("title", Brivel::Asset::PackageEntryKind::Audio, Wav({0, 16384, -16384, 32767}));
    writer.Add("broken", Brivel::Asset::PackageEntryKind::Audio, {'R', 'I', 'F', 'F', 0});
    auto opening = Brivel::Asset::ContentPackage::LoadFromMemoryAsync(writer.Write());
    ASSERT_TRUE(clock.PumpUntil([&] { return opening.isDone(); }));
    auto package = opening.result();
    ASSERT_TRUE(package);

    auto load = [&](const char* name) {
        auto request = package->LoadAssetAsync<Engine::AudioClip>(name);
        EXPECT_TRUE(clock.PumpUntil([&] { return request.isDone(); }));
        return request.result();
    };
    // With no decoder set, an audio entry loads as null, even a valid one.
    Brivel::Asset::AssetDecoder::SetAudioDecoder({});
    EXPECT_EQ(load("title"), nullptr);

    AssetAudioDecoder::Install();
    auto clip = load("title");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "title");
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->frequency(), 8000);
    // Samples are scaled to the range around 1: 16384 / 32768 is 0.5.
    EXPECT_NEAR(clip->GetData()[1], 0.5f, 1e-3);

    Engine::Testing::LogCapture log;
    EXPECT_EQ(load("broken"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "fileBytes is not the correct Wav file format."));
    // Cleared again so that later tests in the same process do not inherit the decoder.
    Brivel::Asset::AssetDecoder::SetAudioDecoder({});
}

}  // namespace
}  // namespace Tamsine
