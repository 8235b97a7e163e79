/*
 * Runs the real FFmpeg encoder and reads the finished files back through MediaTestSupport, which
 * parses and decodes them apart from the encoder. Each test that reads a file back puts the
 * encoder in an inner block, so that it is released and destroyed before the file is opened. The
 * tests cover frame durations, colours and orientation, padding of odd sizes, the audio track,
 * refused input, and the ways in which a file is finished or removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/media/EncoderForFfmpeg.h"
#include "tests/framework/media/MediaTestSupport.h"

using namespace Brivel::Media;

namespace {

// BGRA, bottom row first as the engine's read-back gives it: the lower half blue, the upper half red.
std::vector<std::uint8_t> RedOverBlue(int width, int height) {
    // The width is widened to size_t first, so the product is not computed in int.
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &frame[(static_cast<std::size_t>(y) * width + x) * 4];
            // Rows are counted from the bottom, so the larger y values are the upper half: with 48
            // rows, 24 to 47 are red.
            const bool upper = y >= height / 2;
            pixel[0] = upper ? 0 : 255;  // blue
            pixel[1] = 0;
            pixel[2] = upper ? 255 : 0;  // red
            pixel[3] = 255;
        }
    return frame;
}

// H.264 is lossy and stores colours in another form, so a channel may be up to 40 of 255 away from
// the expected value.
void ExpectColour(const std::array<double, 3>& average, std::array<double, 3> expected, const char* where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(average[c], expected[c], 40.0) << where << " channel " << c;
}

}  // namespace

TEST(EncoderForFfmpegTest, WritesH264FramesOfTheirMillisecondDurations) {
    MediaTest::ScratchFolder folder;
    const auto path = folder.File("clip.mp4");
    {
        EncoderForFfmpeg encoder(MediaTest::VideoConfig(64, 48, path));
        const auto frame = RedOverBlue(64, 48);
        for (int i = 0; i < 123; ++i) encoder.AppendVideoFrame(frame, 0.041666668f);
        encoder.Release();
        EXPECT_TRUE(encoder.IsReleased());
        encoder.Release();  // once only
    }
    const auto file = MediaTest::ReadMp4(path);
    ASSERT_TRUE(file && file->video);
    const auto& video = *file->video;
    EXPECT_EQ(video.codec, "h264");
    EXPECT_EQ(video.width, 64);
    EXPECT_EQ(video.height, 48);
    // A time base of 1/1000 makes every duration a whole number of milliseconds.
    EXPECT_EQ(video.timeBaseDen, 1000);
    EXPECT_EQ(video.packets, 123);
    // A delta of 0.041666668 s is 41.67 ms and is cut to 41. The remainder is not carried over, so
    // the clip lasts 123 x 41 = 5043 ms.
    EXPECT_EQ(video.packetDurationsMs, std::vector<std::int64_t>(123, 41));
    EXPECT_EQ(video.durationMs, 5043);
    EXPECT_TRUE(video.firstIsKey);
    // A key frame every 24 frames: frames 0, 24, ..., 120.
    EXPECT_EQ(video.keyFrames, 6);
    EXPECT_FALSE(file->audio);
}

TEST(EncoderForFfmpegTest, EachFrameKeepsItsOwnDuration) {
    MediaTest::ScratchFolder folder;
    const auto path = folder.File("steps.mp4");
    {
        EncoderForFfmpeg encoder(MediaTest::VideoConfig(32, 32, path));
        const auto frame = RedOverBlue(32, 32);
        // Truncated toward zero; a frame never lasts under one millisecond, so times keep rising.
        for (float delta : {0.1f, 0.0419f, 0.0f, 0.5f, -3.0f}) encoder.AppendVideoFrame(frame, delta);
        encoder.Release();
    }
    const auto file = MediaTest::ReadMp4(path);
    ASSERT_TRUE(file && file->video);
    // In order: 0.1 gives 100, 0.0419 gives 41, 0 is raised to 1, 0.5 gives 500 and -3 is raised
    // to 1. Together they make the 643 ms below.
    EXPECT_EQ(file->video->packetDurationsMs, (std::vector<std::int64_t>{100, 41, 1, 500, 1}));
    EXPECT_EQ(file->video->durationMs, 643);
}

TEST(EncoderForFfmpegTest, TheFirstFrameDecodesUprightInItsColours) {
    MediaTest::ScratchFolder folder;
    const auto path = folder.File("colour.mp4");
    {
        EncoderForFfmpeg encoder(MediaTest::VideoConfig(64, 64, path));
        encoder.AppendVideoFrame(RedOverBlue(64, 64), 0.041f);
        encoder.Release();
    }
    const auto picture = MediaTest::DecodeFirstFrame(path);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 64);
    // The frame came bottom row first: red must be at the top of the decoded picture.
    ExpectColour(picture->Average(8, 4, 48, 20), {255, 0, 0}, "top");
    // Rows 40 to 59 lie well inside the lower half, as rows 4 to 23 do in the upper one. The gap
    // around row 32, where the colours meet, keeps blurred pixels out of both averages.
    ExpectColour(picture->Average(8, 40, 48, 20), {0, 0, 255}, "bottom");
}

TEST(EncoderForFfmpegTest, OddSizesArePaddedByATransparentBlackColumnAndRow) {
    MediaTest::ScratchFolder folder;
    const auto path = folder.File("odd.mp4");
    {
        EncoderForFfmpeg encoder(MediaTest::VideoConfig(63, 47, path));
        // The encoder rounds odd sizes up, 63 to 64 and 47 to 48, so no pixel of the picture is
        // lost. EncoderFactory's configuration with audio rounds down instead.
        EXPECT_EQ(encoder.EncodedWidth(), 64);
        EXPECT_EQ(encoder.EncodedHeight(), 48);
        // The caller still passes a frame of the configured 63 x 47 pixels; the padding is the
        // encoder's work.
        std::vector<std::uint8_t> white(63u * 47u * 4u, 255);
        for (int i = 0; i < 3; ++i) encoder.AppendVideoFrame(white, 0.041f);
        encoder.Release();
    }
    const auto file = MediaTest::ReadMp4(path);
    ASSERT_TRUE(file && file->video);
    EXPECT_EQ(file->video->width, 64);
    EXPECT_EQ(file->video->height, 48);
    EXPECT_EQ(file->video->packets, 3);
    const auto picture = MediaTest::DecodeFirstFrame(path);
    ASSERT_TRUE(picture);
    // The block of 60 x 44 stays inside the real picture, clear of the padded edges.
    ExpectColour(picture->Average(0, 0, 60, 44), {255, 255, 255}, "picture");
    // The picture keeps its top-left corner; the padding lies along the right and bottom edges.
    ExpectColour(picture->Average(63, 0, 1, 40), {0, 0, 0}, "right column");
    ExpectColour(picture->Average(0, 47, 56, 1), {0, 0, 0}, "bottom row");
}

TEST(EncoderForFfmpegTest, AnAudioConfigurationAddsAnAacTrack) {
    MediaTest::ScratchFolder folder;
    const auto path = folder.File("sound.mp4");
    {
        auto config = MediaTest::VideoConfig(32, 32, path);
        config.AudioSampleRate = 48000;
        config.AudioChannels = 2;
        EncoderForFfmpeg encoder(config);
        const auto frame = RedOverBlue(32, 32);
        // One second of a 440 Hz tone in blocks of 1024 frames, between 24 video frames.
        std::vector<float> block(2048);
        // Both counters are in 64 bits, which the multiplication by 1000000 below needs: 48000 x
        // 1000000 is beyond a 32-bit int.
        std::int64_t time = 0;
        std::int64_t written = 0;
        for (int i = 0; i < 24; ++i) {
            encoder.AppendVideoFrame(frame, 1.0f / 24.0f);
            // One video frame lasts 48000 / 24 = 2000 audio frames. Sound is added until it
            // reaches the end of the current picture: the first round writes two blocks, 2048
            // frames.
            while (written < (i + 1) * 2000) {
                for (int s = 0; s < 1024; ++s) {
                    const float value = 0.3f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(written + s) / 48000.0f);
                    // Samples are interleaved, left then right, and both channels get the same
                    // tone.
                    block[2 * s] = block[2 * s + 1] = value;
                }
                encoder.AppendAudioFrame(block, time);
                written += 1024;
                // Computed from the total and not by adding block lengths, so rounding does not
                // pile up: after three blocks it is 3072 x 1000000 / 48000 = 64000.
                time = written * 1000000 / 48000;
            }
        }
        encoder.Release();
        encoder.AppendAudioFrame(block, time);  // after the release: ignored
    }
    const auto file = MediaTest::ReadMp4(path);
    ASSERT_TRUE(file && file->video && file->audio);
    EXPECT_EQ(file->audio->codec, "aac");
    EXPECT_EQ(file->audio->sampleRate, 48000);
    EXPECT_EQ(file->audio->channels, 2);
    // The loop stops after 47 blocks, 48128 frames or about 1003 ms. The tolerance takes in this
    // overshoot and what the codec adds at the ends.
    EXPECT_NEAR(static_cast<double>(file->audio->durationMs), 1000.0, 50.0);
    EXPECT_EQ(file->video->packets, 24);
}

TEST(EncoderForFfmpegTest, AFrameOfTheWrongSizeIsRefusedAndNothingIsWritten) {
    MediaTest::ScratchFolder folder;
    const auto path = folder.File("wrong.mp4");
    {
        EncoderForFfmpeg encoder(MediaTest::VideoConfig(32, 32, path));
        // Exactly one pixel, four bytes, too short.
        std::vector<std::uint8_t> tooShort(32u * 32u * 4u - 4u);
        EXPECT_THROW(encoder.AppendVideoFrame(tooShort, 0.041f), Engine::ArgumentException);
        // A refused frame must not spoil the encoder: the next correct one is still accepted.
        encoder.AppendVideoFrame(RedOverBlue(32, 32), 0.041f);
        encoder.Release();
        // A video frame after the release throws, whereas audio after the release is silently
        // ignored.
        EXPECT_THROW(encoder.AppendVideoFrame(RedOverBlue(32, 32), 0.041f), Engine::InvalidOperationException);
    }
    const auto file = MediaTest::ReadMp4(path);
    ASSERT_TRUE(file && file->video);
    EXPECT_EQ(file->video->packets, 1);
}

TEST(EncoderForFfmpegTest, ConfigurationsThatCannotWorkThrowAndLeaveNoFile) {
    MediaTest::ScratchFolder folder;
    struct Bad {
        const char* name;
        int width;
        int height;
        int fps;
        int rate;
        int channels;
    };
    // A rate and channel count of -1 mean no sound, so the first five cases fail on their video
    // values alone. In the "huge" case width x height x 4 would overflow an int, so the sizes have
    // to be refused before such a product is used.
    const Bad cases[] = {
        {"zero width", 0, 32, 24, -1, -1},          {"negative height", 32, -2, 24, -1, -1},
        {"too wide", 4097, 32, 24, -1, -1},          {"huge", 2147483647, 2147483647, 24, -1, -1},
        {"no frame rate", 32, 32, 0, -1, -1},        {"nine channels", 32, 32, 24, 48000, 9},
        {"absurd sample rate", 32, 32, 24, 2147483647, 2},
    };
    for (const auto& bad : cases) {
        auto config = MediaTest::VideoConfig(bad.width, bad.height, folder.File("bad.mp4"), bad.fps);
        config.AudioSampleRate = bad.rate;
        config.AudioChannels = bad.channels;
        // The braces matter: with parentheses the macro's statement would declare a new variable
        // named config instead of building an encoder from this one.
        EXPECT_THROW(EncoderForFfmpeg{config}, Engine::ArgumentOutOfRangeException) << bad.name;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "bad.mp4")) << bad.name;
    }
    // A folder that does not exist cannot take the file.
    EXPECT_THROW(EncoderForFfmpeg{MediaTest::VideoConfig(32, 32, folder.File("missing/clip.mp4"))}, Engine::IOException);
}

TEST(EncoderForFfmpegTest, AFileThatGotNoFrameIsRemoved) {
    MediaTest::ScratchFolder folder;
    const auto path = folder.File("empty.mp4");
    {
        auto config = MediaTest::VideoConfig(32, 32, path);
        config.AudioSampleRate = 48000;
        config.AudioChannels = 1;
        EncoderForFfmpeg encoder(config);
        // Sound alone does not count as content. The file exists from before the first picture,
        // and Release removes it again because none came.
        encoder.AppendAudioFrame(std::vector<float>(4096, 0.1f), 0);
        EXPECT_TRUE(std::filesystem::exists(path));
        encoder.Release();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(EncoderForFfmpegTest, DisposeAndTheDestructorFinishTheFileOnce) {
    MediaTest::ScratchFolder folder;
    const auto disposed = folder.File("disposed.mp4");
    const auto dropped = folder.File("dropped.mp4");
    {
        EncoderForFfmpeg encoder(MediaTest::VideoConfig(32, 32, disposed));
        encoder.AppendVideoFrame(RedOverBlue(32, 32), 0.041f);
        EXPECT_TRUE(MediaTest::IsOpenInThisProcess(disposed));
        encoder.Dispose();
        // Dispose has to close the file at once; the encoder object is still alive here, so its
        // destructor cannot have done it.
        EXPECT_FALSE(MediaTest::IsOpenInThisProcess(disposed));
        // A second Dispose and audio after it must both be harmless, and the file below still has
        // its one packet.
        encoder.Dispose();
        encoder.AppendAudioFrame(std::vector<float>(64), 0);
    }
    {
        EncoderForFfmpeg encoder(MediaTest::VideoConfig(32, 32, dropped));
        // Neither Release nor Dispose is called, so finishing the file is left to the destructor
        // at the end of this block.
        encoder.AppendVideoFrame(RedOverBlue(32, 32), 0.041f);
    }
    EXPECT_FALSE(MediaTest::IsOpenInThisProcess(dropped));
    for (const auto& path : {disposed, dropped}) {
        const auto file = MediaTest::ReadMp4(path);
        // Finding a video track shows that both files were completed and not merely closed.
        ASSERT_TRUE(file && file->video) << path;
        EXPECT_EQ(file->video->packets, 1) << path;
    }
}
