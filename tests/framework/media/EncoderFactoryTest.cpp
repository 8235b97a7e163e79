/*
 * Checks how EncoderFactory prepares a save path and a configuration, and which encoder it creates
 * from them. The path check names the file .mp4, makes the folder and deletes an old file; the
 * configuration adds sizes and audio settings; Create then opens the real encoder on the result.
 * Warnings are part of the expected behaviour, so a LogCapture stands around the calls whose
 * messages matter. The encoder that does nothing is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/TestClock.h"
#include "framework/media/EncoderFactory.h"
#include "framework/media/EncoderForEmpty.h"
#include "framework/media/EncoderForFfmpeg.h"
#include "tests/framework/media/MediaTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Brivel::Media;
using Engine::LogType;

namespace {

// The stream is a temporary, so the file is written and closed by the end of the statement.
void WriteSomething(const std::filesystem::path& path) {
    std::ofstream(path) << "old";
}

}  // namespace

TEST(EncoderFactoryTest, CheckSavePathForcesMp4CreatesTheFolderAndReplacesAnOldFile) {
    MediaTest::ScratchFolder folder;
    struct PathCase {
        const char* fileName;
        const char* expected;
        bool extensionWarning;
    };
    // A missing extension is added silently, while any other one is replaced with a warning,
    // upper-case ".MP4" included. Only the last extension goes: "take.two.h264" becomes
    // "take.two.mp4".
    const PathCase cases[] = {
        {"clip.mp4", "clip.mp4", false},
        {"clip", "clip.mp4", false},
        {"clip.MOV", "clip.mp4", true},
        {"clip.MP4", "clip.mp4", true},
        {"take.two.h264", "take.two.mp4", true},
    };
    for (const auto& c : cases) {
        Engine::Testing::LogCapture logs;
        const auto path = EncoderFactory::CheckSavePath(folder.File("videos/new"), c.fileName);
        EXPECT_EQ(path, (folder.path() / "videos/new" / c.expected).string()) << c.fileName;
        EXPECT_EQ(logs.Contains(LogType::Warning, "拡張子がmp4ではありません。mp4に変換します。"), c.extensionWarning)
            << c.fileName;
        // The first four cases all end at clip.mp4, so silence here also shows that the path check
        // creates the folder but no file.
        EXPECT_FALSE(logs.Contains("すでにファイルが存在します")) << c.fileName;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "videos/new"));

    const auto existing = folder.path() / "videos/new/clip.mp4";
    WriteSomething(existing);
    Engine::Testing::LogCapture logs;
    EXPECT_EQ(EncoderFactory::CheckSavePath(folder.File("videos/new"), "clip.mp4"), existing.string());
    EXPECT_TRUE(logs.Contains(LogType::Warning, "すでにファイルが存在します。上書きします。\n" + existing.string()));
    // The old file is deleted during the check itself, before any encoder opens the path.
    EXPECT_FALSE(std::filesystem::exists(existing));
}

TEST(EncoderFactoryTest, ConfigWithAudioRoundsOddSizesDownWithAWarningEach) {
    Engine::TestClock clock;
    MediaTest::ScratchFolder folder;
    Engine::Testing::LogCapture logs;
    const auto config = EncoderFactory::CreateConfigWithAudio(24, 721, 1085, folder.File("out"), "a");
    EXPECT_EQ(config.Fps, 24);
    EXPECT_EQ(config.Width, 720);
    EXPECT_EQ(config.Height, 1084);
    // The rate is the engine's current output rate, so the expected value is read from the same
    // setting and not written as a number.
    EXPECT_EQ(config.AudioSampleRate, Engine::AudioSettings::outputSampleRate());
    EXPECT_EQ(config.AudioChannels, 2);
    EXPECT_EQ(config.SavePath, (folder.path() / "out" / "a.mp4").string());
    const auto entries = logs.Entries();
    // Must hold before entries[0] and entries[1] are read.
    ASSERT_EQ(logs.Count(LogType::Warning), 2u);
    EXPECT_EQ(entries[0].message,
              "Width must be even number.\nround to even number.\noriginal width = 721, rounded width = 720");
    EXPECT_EQ(entries[1].message,
              "Height must be even number.\nround to even number.\noriginal height = 1085, rounded height = 1084");

    logs.Clear();
    const auto even = EncoderFactory::CreateConfigWithAudio(24, 720, 1084, folder.File("out"), "b.mp4");
    EXPECT_EQ(even.Width, 720);
    EXPECT_EQ(logs.Count(LogType::Warning), 0u);
}

TEST(EncoderFactoryTest, ConfigWithoutAudioKeepsTheSizes) {
    MediaTest::ScratchFolder folder;
    Engine::Testing::LogCapture logs;
    // Without audio the odd sizes 751 and 1195 pass unchanged and unwarned, unlike in the
    // configuration with audio.
    const auto config = EncoderFactory::CreateConfigWithoutAudio(24, 751, 1195, folder.path().string(), "c.mp4");
    EXPECT_EQ(config.Width, 751);
    EXPECT_EQ(config.Height, 1195);
    // Rate and channel count are both -1 in a configuration without sound, and HasAudio() is then
    // false.
    EXPECT_EQ(config.AudioSampleRate, -1);
    EXPECT_EQ(config.AudioChannels, -1);
    EXPECT_FALSE(config.HasAudio());
    EXPECT_EQ(logs.Count(LogType::Warning), 0u);
}

TEST(EncoderFactoryTest, ChannelCountOfEachSpeakerMode) {
    using Engine::AudioSpeakerMode;
    // Modes 1 to 6 each have their count. The others tried here, 7, 0, -1 and 99, fall back to 2.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 8}, {7, 2}, {0, 2}, {-1, 2}, {99, 2}};
    for (const auto& [mode, channels] : cases)
        EXPECT_EQ(EncoderFactory::GetChannelCount(static_cast<AudioSpeakerMode>(mode)), channels) << mode;
}

TEST(EncoderFactoryTest, CreateMakesTheFfmpegEncoderOverAFreshFile) {
    MediaTest::ScratchFolder folder;
    const auto config = MediaTest::VideoConfig(16, 16, folder.File("gone/again.mp4"));
    for (int round = 0; round < 2; ++round) {
        // First the folder is missing; then the first round's file stands at the path.
        Engine::Testing::LogCapture logs;
        auto encoder = EncoderFactory::Create(config);
        ASSERT_TRUE(std::dynamic_pointer_cast<EncoderForFfmpeg>(encoder));
        EXPECT_EQ(logs.Contains(LogType::Warning, "すでにファイルが存在します"), round == 1);
        EXPECT_EQ(encoder->Config(), config);
        // The frame has exactly width x height x 4 = 1024 bytes; the real encoder refuses other
        // lengths.
        encoder->AppendVideoFrame(std::vector<std::uint8_t>(16u * 16u * 4u, 128), 0.041f);
        // Finishes the file; only then can it be read back as an MP4.
        encoder->Dispose();
        const auto file = MediaTest::ReadMp4(config.SavePath);
        ASSERT_TRUE(file && file->video);
        // One packet in the second round too: the earlier file was replaced and not extended.
        EXPECT_EQ(file->video->packets, 1);
    }
}

TEST(EncoderFactoryTest, TheEmptyEncoderKeepsItsConfigurationAndDoesNothing) {
    const auto config = MediaTest::VideoConfig(8, 8, "/nonexistent/never.mp4");
    EncoderForEmpty encoder(config);
    EXPECT_EQ(encoder.Config(), config);
    // Three bytes are no 8 x 8 frame, which would take 256, and the audio below is no better
    // formed. This encoder must accept both without throwing.
    encoder.AppendVideoFrame(std::vector<std::uint8_t>(3), 0.1f);
    encoder.AppendAudioFrame(std::vector<float>(3), 0);
    encoder.Release();
    encoder.Dispose();
    EXPECT_FALSE(encoder.IsEncoding());
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/never.mp4"));
}
