/*
 * Checks the WAV encoder and decoder against known bytes, then against each other. Encoder tests
 * turn interleaved floats into a clip, encode it and read the header and 16-bit samples back at
 * fixed offsets. Decoder tests lay out a file by hand, bend a field where needed, and compare the
 * decoded floats or the error message. The fixtures keep a test clock alive throughout, and the
 * silence scan is pumped through it before its result is read. The shutdown test has no fixture
 * because it must end one clock and start another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "app/audio/AudioClipWavDecoder.h"
#include "app/audio/AudioClipWavEncoder.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"

using namespace Tamsine::Audio;
using Engine::AudioClip;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Above 0, yet expected to count as silent, while its exact double counts as sound: the two values
// pin the silence threshold from both sides.
constexpr float tiny = std::numeric_limits<float>::denorm_min();

// Samples are interleaved, so six of them on two channels make 3 frames. The sample count should
// divide evenly, as the integer division drops a remainder, and channels must not be 0.
std::shared_ptr<AudioClip> ClipOf(const std::vector<float>& samples, int channels, int rate = 44100) {
    auto clip = AudioClip::Create("clip", static_cast<int>(samples.size()) / channels, channels, rate);
    clip->SetData(samples, 0);
    return clip;
}

Bytes Encode(const std::shared_ptr<AudioClip>& clip, bool trim) {
    auto task = AudioClipWavEncoder::ToWav(clip, trim);
    EXPECT_TRUE(task.IsCompletedSuccessfully());  // encoding happens in the call
    return task.Result();
}

// Little-endian and unchecked: at + 3 must lie inside b. The top byte is cast first because
// uint8_t promotes to int, where a shift by 24 could reach the sign bit.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
// Samples start at 44, after 12 bytes of RIFF and WAVE, 24 of fmt chunk and 8 of data id and size.
// An odd last byte is dropped.
std::vector<std::int16_t> Pcm(const Bytes& wav) {
    std::vector<std::int16_t> samples;
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2) samples.push_back(static_cast<std::int16_t>(U16(wav, at)));
    return samples;
}

// A WAV file put together field by field, so each test can bend one of them.
struct WavFile {
    // Not derived from fmtExtra: a test that adds two extra bytes must also set 18 here.
    std::uint32_t fmtSize = 16;
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::int32_t rate = 8000;
    std::uint16_t bits = 16;
    Bytes fmtExtra;
    Bytes between;  // chunks between "fmt " and "data"
    // Unset means data.size(). A set value is written as given, so a file can claim more bytes
    // than it holds, or a negative count.
    std::optional<std::int32_t> dataSize;
    Bytes data;

    // With fmtExtra and between empty, the ids land at 0, 8, 12 and 36 and the data bytes at 44.
    // The refusal cases patch and cut at these offsets, so order and widths must stay.
    Bytes Build() const {
        Bytes out;
        auto id = [&](const char* text) { out.insert(out.end(), text, text + 4); };
        auto u32 = [&](std::uint32_t v) {
            for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(v >> s));
        };
        auto u16 = [&](std::uint16_t v) {
            out.push_back(static_cast<std::uint8_t>(v));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        id("RIFF");
        u32(0);  // the reader ignores it
        id("WAVE");
        id("fmt ");
        u32(fmtSize);
        u16(format);
        u16(channels);
        u32(static_cast<std::uint32_t>(rate));
        // Bytes per second, 8000 * 1 * 16 / 8 = 16000 for the defaults. The cast keeps the product
        // unsigned, so a negative rate wraps.
        u32(static_cast<std::uint32_t>(rate) * channels * bits / 8);
        u16(static_cast<std::uint16_t>(channels * bits / 8));
        u16(bits);
        out.insert(out.end(), fmtExtra.begin(), fmtExtra.end());
        out.insert(out.end(), between.begin(), between.end());
        id("data");
        u32(static_cast<std::uint32_t>(dataSize.value_or(static_cast<std::int32_t>(data.size()))));
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// The size covers the body alone, and no pad byte follows an odd one.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    const auto size = static_cast<std::uint32_t>(body.size());
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(size >> s));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<float> Decode(const WavFile& file, int* channels = nullptr, int* rate = nullptr) {
    auto clip = AudioClipWavDecoder::ToAudioClip(file.Build(), "VoiceMessage");
    EXPECT_EQ(clip->name(), "VoiceMessage");
    if (channels) *channels = clip->channels();
    if (rate) *rate = clip->frequency();
    return clip->GetData();
}

// Catches ArgumentException alone: another exception type escapes and fails the test, and a normal
// return is reported as a failure.
void ExpectDecoderError(const Bytes& bytes, const std::string& message) {
    try {
        AudioClipWavDecoder::ToAudioClip(bytes, "VoiceMessage");
        ADD_FAILURE() << "decoded";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

const std::string notWav = "fileBytes is not the correct Wav file format.";

class WavEncoderTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
};

// 44100 samples of 2 bytes plus 44 of header make 88244. The RIFF size leaves out the first 8
// bytes, hence 88236, and 0.25 * 32767 = 8191.75 is cut to 8191.
TEST_F(WavEncoderTest, ASecondOfMonoAt44100IsAFileOf88244Bytes) {
    const Bytes wav = Encode(ClipOf(std::vector<float>(44100, 0.25f), 1), false);
    ASSERT_EQ(wav.size(), 88244u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(U32(wav, 4), 88236u);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1);
    EXPECT_EQ(U16(wav, 22), 1);
    EXPECT_EQ(U32(wav, 24), 44100u);
    EXPECT_EQ(U32(wav, 28), 88200u);
    EXPECT_EQ(U16(wav, 32), 2);
    EXPECT_EQ(U16(wav, 34), 16);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(U32(wav, 40), 88200u);
    EXPECT_EQ(Pcm(wav).front(), 8191);

    // Two channels of 2 bytes make 4 bytes a frame, so 22050 Hz gives the same 88200 bytes per
    // second as the mono file.
    const Bytes stereo = Encode(ClipOf({0.1f, 0.2f}, 2, 22050), false);
    EXPECT_EQ(U16(stereo, 22), 2);
    EXPECT_EQ(U32(stereo, 28), 88200u);
    EXPECT_EQ(U16(stereo, 32), 4);
}

TEST_F(WavEncoderTest, SamplesAreScaledTruncatedAndClamped) {
    // The scale is 32767 on both sides, so -1 and -7 give -32767, not -32768. 0.99999 * 32767 is
    // about 32766.67 and is cut to 32766, where rounding would give 32767. NaN becomes 0.
    const std::vector<float> samples = {1, -1, 0.5f, -0.5f, 0, 0.99999f, 1.5f, -7, tiny, std::nanf("")};
    EXPECT_EQ(Pcm(Encode(ClipOf(samples, 1), false)),
              (std::vector<std::int16_t>{32767, -32767, 16383, -16383, 0, 32766, 32767, -32767, 0, 0}));
}

TEST_F(WavEncoderTest, TrimmingCutsTheSilentFramesAtTheEnd) {
    struct Case {
        const char* what;
        std::vector<float> samples;
        int channels;
        std::size_t kept;
    };
    // kept counts samples, not frames. The mixed stereo case has the frames (0.1, 0.1), (0, 0.2),
    // (0, 0) and (-1, 0): the last two hold nothing above the threshold and go, while the 0.2
    // stops the cut, leaving 2 frames or 4 samples.
    const Case cases[] = {
        {"zeros after sound", {0.5f, 0.2f, 0, 0, 0}, 1, 2},
        {"a last frame with sound", {0, 0, 0.3f}, 1, 3},
        {"negative samples count as silent", {0.5f, -0.9f, -1, 0}, 1, 1},
        {"all silent keeps one frame", {0, -0.5f, 0, -1}, 1, 1},
        {"the smallest float is still silent", {0.1f, tiny}, 1, 1},
        {"twice the smallest float is sound", {0.1f, 2 * tiny}, 1, 2},
        {"a stereo frame is silent only when both are", {0.1f, 0.1f, 0, 0.2f, 0, 0, -1, 0}, 2, 4},
        {"all silent stereo keeps one frame", {0, 0, -0.1f, 0}, 2, 2},
        {"no samples at all", {}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::Create("clip", static_cast<int>(c.samples.size()) / c.channels, c.channels, 44100);
        clip->SetData(c.samples, 0);
        const Bytes wav = Encode(clip, true);
        EXPECT_EQ(wav.size(), 44 + 2 * c.kept);
        EXPECT_EQ(U32(wav, 40), 2 * c.kept);
        EXPECT_EQ(U32(wav, 4), 36 + 2 * c.kept);
        // The same clip still encodes at full length, so trimming must not alter the clip itself.
        EXPECT_EQ(Encode(clip, false).size(), 44 + 2 * c.samples.size());
    }
}

TEST_F(WavEncoderTest, SilenceIsScannedOnAWorkerAndCanBeCancelled) {
    struct Case {
        std::vector<float> samples;
        int channels;
        bool silent;
    };
    // Longer clips are copied and tested a block at a time: a loud sample in any block counts.
    const std::size_t across = 2 * (3 * 65536 + 7);
    const auto with = [across](std::size_t at, float value) {
        std::vector<float> samples(across, 0.0f);
        samples[at] = value;
        return samples;
    };
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    const Case cases[] = {
        {{0, 0, 0}, 1, true},
        {{-0.5f, 0, -1}, 1, true},
        {{0, 0, 0, 0.001f}, 2, false},
        {{}, 1, true},
        {{std::numeric_limits<float>::quiet_NaN(), tiny, -std::numeric_limits<float>::infinity()}, 1, true},
        {{0, 2 * tiny}, 1, false},
        {with(0, 0.25f), 2, false},
        {with(across - 1, 0.25f), 2, false},
        {with(2 * 65536 + 1, 0.25f), 2, false},
        {with(across / 2, -0.25f), 2, true},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::Create("clip", static_cast<int>(c.samples.size()) / c.channels, c.channels, 44100);
        clip->SetData(c.samples, 0);
        auto task = AudioClipWavEncoder::IsAllSilent(clip, {});
        // The samples were copied: the clip may go while the scan runs.
        Engine::Object::DestroyImmediate(clip.get());
        ASSERT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }));
        EXPECT_EQ(task.Result(), c.silent);
    }

    Engine::CancellationTokenSource cancel;
    // Nothing pumps the clock between the call and the check, so Cancel must mark the task at
    // once, not on a later frame.
    auto pending = AudioClipWavEncoder::IsAllSilent(ClipOf(std::vector<float>(1 << 20, 0.0f), 1), cancel.Token());
    cancel.Cancel();
    EXPECT_TRUE(pending.IsCanceled());
    Engine::CancellationTokenSource early;
    early.Cancel();
    EXPECT_TRUE(AudioClipWavEncoder::IsAllSilent(ClipOf({0.5f}, 1), early.Token()).IsCanceled());
}

// The first clock ends at the closing brace with the scan of 4194304 samples still out. Neither
// frames of the next clock nor the late cancel may turn the old task into a success. The token
// source sits outside the block so that it can still be cancelled afterwards.
TEST(WavSilenceShutdownTest, AScanPendingAtShutdownIsLeftBehind) {
    Engine::Task<bool> scan;
    Engine::CancellationTokenSource cancel;
    {
        Engine::TestClock clock;
        scan = AudioClipWavEncoder::IsAllSilent(ClipOf(std::vector<float>(1 << 22, 0.0f), 1), cancel.Token());
    }
    Engine::TestClock clock;
    clock.AdvanceFrames(3);
    cancel.Cancel();
    EXPECT_FALSE(scan.IsCompletedSuccessfully());
}

// After DestroyImmediate the shared pointer is still non-null, so this covers a destroyed clip as
// well as a null one. The failure must come back in the task, not be thrown by the call.
TEST_F(WavEncoderTest, AClipThatCannotBeReadFailsTheTask) {
    auto clip = ClipOf({0.5f}, 1);
    Engine::Object::DestroyImmediate(clip.get());
    EXPECT_TRUE(AudioClipWavEncoder::ToWav(clip, false).IsFaulted());
    EXPECT_TRUE(AudioClipWavEncoder::IsAllSilent(clip, {}).IsFaulted());
    EXPECT_TRUE(AudioClipWavEncoder::ToWav(nullptr, false).IsFaulted());
}

TEST_F(WavEncoderTest, ExportWritesTheSameBytes) {
    auto clip = ClipOf({0.5f, 0.25f, 0, 0}, 1);
    const auto path = Engine::Paths::temporaryCachePath() / "export.wav";
    std::filesystem::create_directories(path.parent_path());
    { std::ofstream(path) << "an older, longer file that must not survive"; }
    AudioClipWavEncoder::ExportWav(clip, path, true);
    // Binary mode keeps line-end translation away from the sample bytes. The extra parentheses
    // below stop the declaration from being parsed as a function.
    std::ifstream in(path, std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, Encode(clip, true));
    // A missing folder is an error; ExportWav is not expected to create it.
    EXPECT_THROW(AudioClipWavEncoder::ExportWav(clip, path.parent_path() / "no" / "such" / "x.wav", false),
                 Engine::IOException);
}

// The round trip keeps the PCM, not the floats: 0.5 is stored as 16383 and returns as 16383 /
// 32767. samples() counts frames, so six floats on two channels give 3.
TEST_F(WavEncoderTest, OurFilesDecodeBackToTheSamePcm) {
    auto clip = ClipOf({0.5f, -0.5f, 1, -1, 0.25f, 0}, 2, 16000);
    auto back = AudioClipWavDecoder::ToAudioClip(Encode(clip, false), "VoiceMessage");
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 16000);
    EXPECT_EQ(back->samples(), 3);
    EXPECT_EQ(back->GetData(), (std::vector<float>{16383 / 32767.f, -16383 / 32767.f, 1, -1, 8191 / 32767.f, 0}));
}

class WavDecoderTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
};

TEST_F(WavDecoderTest, EachDepthHasItsScale) {
    WavFile eight;
    eight.bits = 8;
    // 8-bit samples are unsigned around 128: (64 - 128) / 128 = -0.5, and 255 gives 127 / 128, so
    // +1 cannot be reached.
    eight.data = {0, 128, 255, 64};
    EXPECT_EQ(Decode(eight), (std::vector<float>{-1, 0, 127 / 128.f, -0.5f}));

    WavFile sixteen;
    sixteen.data = {0xff, 0x7f, 0x01, 0x80, 0x00, 0x00};  // 32767, -32767, 0
    EXPECT_EQ(Decode(sixteen), (std::vector<float>{1, -1, 0}));

    WavFile thirtyTwo;
    thirtyTwo.bits = 32;
    thirtyTwo.format = 3;  // a float tag is still read as integers
    thirtyTwo.data = {0, 0, 0, 0x40, 0, 0, 0, 0x80};  // 2^30, -2^31
    EXPECT_EQ(Decode(thirtyTwo), (std::vector<float>{0.5f, -1}));
}

TEST_F(WavDecoderTest, ChannelsRateAndWholeFramesComeFromTheFile) {
    WavFile file;
    file.channels = 2;
    file.rate = 22050;
    file.data = {1, 0, 2, 0, 3, 0, 4};  // two frames and a byte: a partial sample, then a partial frame
    int channels = 0, rate = 0;
    auto samples = Decode(file, &channels, &rate);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 22050);
    // At 4 bytes a frame, the 7 bytes hold one whole frame, the samples 1 and 2. The 3 bytes after
    // it are left out.
    EXPECT_EQ(samples, (std::vector<float>{1 / 32767.f, 2 / 32767.f}));
}

TEST_F(WavDecoderTest, ExtraFormatBytesAndOneFactChunkAreSkipped) {
    WavFile file;
    // The 16 usual bytes plus the two in fmtExtra. The decoder has to go by this size to find the
    // next chunk.
    file.fmtSize = 18;
    file.fmtExtra = {0xAA, 0xBB};
    file.between = Chunk("fact", {1, 0, 0, 0});
    file.data = {0xff, 0x7f};
    EXPECT_EQ(Decode(file), (std::vector<float>{1}));
}

TEST_F(WavDecoderTest, DataTheFileDoesNotHoldIsSilence) {
    WavFile file;
    file.data = {0xff, 0x7f, 0x34};
    file.dataSize = 10;  // five samples claimed, one and a half there
    // The length follows the claimed 10 bytes, not the 3 present. 0x34 lacks its high byte, which
    // reads as zero, giving 52 / 32767.
    EXPECT_EQ(Decode(file), (std::vector<float>{1, 0x34 / 32767.f, 0, 0, 0}));
    WavFile empty;
    EXPECT_TRUE(Decode(empty).empty());
}

TEST_F(WavDecoderTest, WhatIsNotAWavFileIsRefused) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::string message;
    };
    auto with = [](const auto& change) {
        WavFile file;
        file.data = {1, 0, 2, 0};
        change(file);
        return file.Build();
    };
    const Bytes good = with([](WavFile&) {});
    Bytes twoFacts = Chunk("fact", {});
    const Bytes second = Chunk("fact", {});
    twoFacts.insert(twoFacts.end(), second.begin(), second.end());
    auto replaced = [&](std::size_t at, const char* id) {
        Bytes bytes = good;
        std::memcpy(bytes.data() + at, id, 4);
        return bytes;
    };
    // The sizes -2 and 64 MiB + 2 are even, so they are whole 16-bit samples and wrong in range
    // alone. The cut at 42 leaves two of the four size bytes, which start at 40. The overlong fact
    // chunk claims 65535 bytes.
    const Case cases[] = {
        {"not RIFF", replaced(0, "RIFX"), notWav},
        {"not WAVE", replaced(8, "AVI "), notWav},
        {"no fmt", replaced(12, "junk"), notWav},
        {"no data", replaced(36, "date"), notWav},
        {"a LIST chunk before the data", with([](WavFile& f) { f.between = Chunk("LIST", {0, 0}); }), notWav},
        {"two fact chunks", with([&](WavFile& f) { f.between = twoFacts; }), notWav},
        {"a header cut short", Bytes(good.begin(), good.begin() + 30), notWav},
        {"cut inside the data size", Bytes(good.begin(), good.begin() + 42), notWav},
        {"nothing at all", Bytes{}, notWav},
        {"a fact chunk longer than the file", with([](WavFile& f) { f.between = {'f', 'a', 'c', 't', 0xff, 0xff, 0, 0}; }), notWav},
        {"a negative data size", with([](WavFile& f) { f.dataSize = -2; }), notWav},
        {"a data size over 64 MiB", with([](WavFile& f) { f.dataSize = (64 << 20) + 2; }), notWav},
        {"no channel", with([](WavFile& f) { f.channels = 0; }), notWav},
        {"a sample rate of 0", with([](WavFile& f) { f.rate = 0; }), notWav},
        {"a negative sample rate", with([](WavFile& f) { f.rate = -8000; }), notWav},
        {"24 bits", with([](WavFile& f) { f.bits = 24; }), "bitPerSample is not supported : bitPerSample = 24"},
        {"0 bits", with([](WavFile& f) { f.bits = 0; }), "bitPerSample is not supported : bitPerSample = 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectDecoderError(c.bytes, c.message);
    }
}

TEST_F(WavDecoderTest, DataUpToTheCapIsRead) {
    WavFile file;
    file.bits = 32;
    // At 4 bytes a sample this is 16 << 20 samples. The cap itself is allowed; two bytes more are
    // refused above.
    file.dataSize = 64 << 20;  // claimed in full; the file holds one sample of it
    file.data = {0, 0, 0, 0x40};
    auto clip = AudioClipWavDecoder::ToAudioClip(file.Build(), "VoiceMessage");
    EXPECT_EQ(clip->samples(), 16 << 20);
    std::vector<float> first(2);
    clip->GetData(first, 0);
    EXPECT_EQ(first, (std::vector<float>{0.5f, 0}));

    // At 8 bits a missing sample is silence too, not the -1 of a zero byte.
    WavFile eight;
    eight.bits = 8;
    eight.dataSize = 3;
    eight.data = {255};
    EXPECT_EQ(Decode(eight), (std::vector<float>{127 / 128.f, 0, 0}));
}

}  // namespace
