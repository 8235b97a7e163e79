/*
 * Checks Microphone recordings against scripted devices and, at the end, against SDL's dummy
 * capture device. The scripted ones are chosen by MicDevices and MicSource in a settings file that
 * Configure writes and reloads, which may also happen during a recording. Scripted sound depends
 * only on the clock: a test starts a recording, advances time and compares the clip's samples and
 * GetPosition with the frames that time should have produced. The SDL test has to wait for real
 * data instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Microphone.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

// The name serves both as the entry in the device list and as the argument of each call, and the
// two have to match.
constexpr const char* mic = "Desk Mic";

// Scripted microphones: the settings live in the test's own data folder.
class MicrophoneTest : public testing::Test {
protected:
    void SetUp() override { Configure({{"MicDevices", mic}, {"MicSource", "silence"}}); }
    void TearDown() override { Settings::Reload(); }

    void Configure(const nlohmann::json& values) {
        // Merges into what was set before, so a test can change MicSource alone and keep the
        // device list.
        settings.update(values);
        fs::create_directories(paths.persistentDataPath());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Reload reads it.
        std::ofstream(paths.persistentDataPath() / "settings.json") << settings.dump();
        Settings::Reload();
    }

    static float Sample(const AudioClip& clip, int frame) {
        float value = 0;
        // Wraps the single float in a span, so exactly one frame of a mono clip is read.
        clip.GetData(std::span(&value, 1), frame);
        return value;
    }

    static float Peak(const AudioClip& clip, int from, int to) {
        // The range is half open, from up to but not including to. It must not run backwards, as a
        // negative difference would turn into a huge size.
        std::vector<float> data(static_cast<std::size_t>(to - from));
        clip.GetData(data, from);
        float peak = 0;
        for (float value : data) peak = std::max(peak, std::abs(value));
        return peak;
    }

    // Declared before the clock and so destroyed after it: the test's folders outlast the engine
    // run.
    ScopedPaths paths;
    TestClock clock;
    nlohmann::json settings = nlohmann::json::object();
};

TEST_F(MicrophoneTest, AToneIsCapturedSampleForSampleAt44100Hz) {
    // The source string reads tone, frequency in Hz, amplitude; the sine in the loop below uses
    // the same 440 and 0.5.
    Configure({{"MicSource", "tone:440:0.5"}});
    const auto clip = Microphone::Start(mic, false, 180, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 180 * 44100);

    clock.AdvanceFrames(60);
    // Sixty default frames are one second. An ASSERT, because the comparison that follows relies
    // on all 44100 frames being there.
    ASSERT_EQ(Microphone::GetPosition(mic), 44100);
    std::vector<float> recorded(44100);
    clip->GetData(recorded, 0);
    for (int n = 0; n < 44100; ++n)
        ASSERT_NEAR(recorded[static_cast<std::size_t>(n)], 0.5 * std::sin(2 * std::numbers::pi * 440 * n / 44100.0), 1e-4)
            << "frame " << n;
    // Nothing beyond what time has reached.
    EXPECT_EQ(Peak(*clip, 44100, 44100 * 2), 0.0f);
}

TEST_F(MicrophoneTest, ThePositionFollowsGameTimeExactly) {
    // Moves time before Start; a position counted from the clock's zero would already be at 11025.
    clock.Advance(0.25);  // the recording counts from its own start
    Microphone::Start(mic, false, 60, 44100);
    EXPECT_EQ(Microphone::GetPosition(mic), 0);
    clock.Advance(0.1);
    EXPECT_EQ(Microphone::GetPosition(mic), 4410);
    clock.AdvanceFrames(3, 0.013);
    // 0.1 + 3 * 0.013 = 0.139 s, which is 6129.9 frames and is rounded to 6130.
    EXPECT_EQ(Microphone::GetPosition(mic), 6130);
    // Frames of a 60th add no drift: the position is counted from the start, not summed per frame.
    clock.AdvanceFrames(600);
    // Another 10 s makes 10.139 s, or 447129.9 frames; rounding at each step would have drifted
    // away from this.
    EXPECT_EQ(Microphone::GetPosition(mic), 447130);
}

TEST_F(MicrophoneTest, ALoopingRecordingWrapsAndAFullOneEnds) {
    const auto looping = Microphone::Start(mic, true, 1, 1000);
    clock.Advance(1.5);
    EXPECT_TRUE(Microphone::IsRecording(mic));
    // 1.5 s at 1000 Hz are 1500 frames in a clip of 1000, so the position wraps to 500.
    EXPECT_EQ(Microphone::GetPosition(mic), 500);
    Microphone::End(mic);

    const auto once = Microphone::Start(mic, false, 2, 1000);
    // One millisecond, here one frame, short of the 2000 that fill the clip.
    clock.Advance(1.999);
    EXPECT_TRUE(Microphone::IsRecording(mic));
    clock.Advance(0.001);
    EXPECT_FALSE(Microphone::IsRecording(mic));
    // A recording that has ended reports 0, not the clip's length.
    EXPECT_EQ(Microphone::GetPosition(mic), 0);
}

TEST_F(MicrophoneTest, EndStopsTheRecordingAndKeepsWhatWasRecorded) {
    Configure({{"MicSource", "tone:440:0.5"}});
    const auto clip = Microphone::Start(mic, false, 180, 44100);
    clock.Advance(0.5);
    Microphone::End(mic);
    EXPECT_FALSE(Microphone::IsRecording(mic));
    EXPECT_EQ(Microphone::GetPosition(mic), 0);
    clock.Advance(1.0);
    // Half a second is 22050 frames. The peak is only just below 0.5, so what was recorded is
    // still there.
    EXPECT_GT(Peak(*clip, 0, 22050), 0.49f);
    // The clock ran on for a second after End, yet nothing more was written.
    EXPECT_EQ(Peak(*clip, 22050, 44100 * 2), 0.0f);
    Microphone::End(mic);  // not recording: nothing to end
}

// A plain test without the fixture, because the clock has to end halfway through and the fixture's
// clock would live until the end.
TEST(MicrophoneShutdownTest, ShutdownEndsARecording) {
    ScopedPaths paths;
    fs::create_directories(paths.persistentDataPath());
    std::ofstream(paths.persistentDataPath() / "settings.json") << R"({"MicDevices":"Desk Mic"})";
    Settings::Reload();
    {
        TestClock clock;
        Microphone::Start(mic, false, 5, 44100);
        clock.Advance();
        EXPECT_TRUE(Microphone::IsRecording(mic));
    }
    TestClock after;
    // The settings still list the device, so the recording is gone because the first engine run
    // ended.
    EXPECT_FALSE(Microphone::IsRecording(mic));
    Settings::Reload();
}

TEST_F(MicrophoneTest, TheClipIsCappedAt180SecondsOf44100Frames) {
    struct Case {
        int seconds;
        int frequency;
        int frames;
    };
    // The cap is 180 * 44100 = 7938000 frames and counts frames, not seconds: at 96000 Hz the same
    // number lasts less time. The row with the largest ints has a product that does not fit in an
    // int, and 10 s at 8000 Hz stays below the cap.
    const Case cases[] = {
        {180, 44100, 7938000},
        {3600, 44100, 7938000},
        {180, 96000, 7938000},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 7938000},
        {10, 8000, 80000},
    };
    for (const Case& c : cases) {
        const auto clip = Microphone::Start(mic, false, c.seconds, c.frequency);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples(), c.frames) << c.seconds << " s at " << c.frequency << " Hz";
        Microphone::End(mic);
    }
    // Asked for an hour, it still ends when the capped clip is full.
    Microphone::Start(mic, false, 3600, 44100);
    // One-second steps to 179 s leave one second of the capped clip free; the next step fills it.
    clock.AdvanceFrames(179, 1.0);
    EXPECT_TRUE(Microphone::IsRecording(mic));
    clock.Advance(1.0);
    EXPECT_FALSE(Microphone::IsRecording(mic));
}

TEST_F(MicrophoneTest, TheSourceMayChangeWhileRecording) {
    Configure({{"MicSource", "tone:440:0.5"}});
    const auto clip = Microphone::Start(mic, false, 10, 44100);
    clock.Advance(0.5);
    Configure({{"MicSource", "silence"}});
    clock.Advance(0.5);
    Configure({{"MicSource", "tone:1000:0.25"}});
    clock.Advance(0.5);
    // Each source was active for half a second, so the clip holds three runs of 22050 frames:
    // loud, silent, then half as loud.
    EXPECT_NEAR(Peak(*clip, 0, 22050), 0.5f, 1e-3);
    EXPECT_EQ(Peak(*clip, 22050, 44100), 0.0f);
    EXPECT_NEAR(Peak(*clip, 44100, 66150), 0.25f, 1e-3);
    // The new tone starts at its own phase: the first sample of each run is sin(0).
    EXPECT_EQ(Sample(*clip, 44100), 0.0f);
    // One frame into the 1000 Hz tone: 0.25 * sin(0.1425) is about 0.0355.
    EXPECT_NEAR(Sample(*clip, 44101), 0.25 * std::sin(2 * std::numbers::pi * 1000 / 44100.0), 1e-6);
}

TEST_F(MicrophoneTest, DevicesComeFromTheCommaList) {
    Configure({{"MicDevices", " , Front "}});
    EXPECT_EQ(Microphone::devices(), (std::vector<std::string>{"", "Front"}));
    Configure({{"MicDevices", " Front , Back"}});
    // Spaces around a name are trimmed and the order of the list is kept, which matters because
    // the first entry is the default device.
    EXPECT_EQ(Microphone::devices(), (std::vector<std::string>{"Front", "Back"}));
    // An empty name records on the first device.
    ASSERT_NE(Microphone::Start("", false, 1, 44100), nullptr);
    EXPECT_TRUE(Microphone::IsRecording("Front"));
    EXPECT_TRUE(Microphone::IsRecording(""));
    EXPECT_FALSE(Microphone::IsRecording("Back"));
}

TEST_F(MicrophoneTest, WithoutADeviceNothingRecords) {
    Testing::LogCapture log;
    Configure({{"MicDevices", ""}});
    EXPECT_TRUE(Microphone::devices().empty());
    // Start reports the lack of a device by a null clip and a warning, not by an exception.
    EXPECT_EQ(Microphone::Start("", false, 180, 44100), nullptr);
    EXPECT_EQ(Microphone::Start(mic, false, 180, 44100), nullptr);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_EQ(Microphone::GetPosition(""), 0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no microphone"));
    // A name that is not listed is no device either.
    Configure({{"MicDevices", "Other"}});
    // The list has a device here, but a wrong name does not fall back to it.
    EXPECT_EQ(Microphone::Start(mic, false, 180, 44100), nullptr);
}

TEST_F(MicrophoneTest, ADeviceThatLeavesEndsItsRecording) {
    Configure({{"MicDevices", std::string(mic) + ",Spare"}, {"MicSource", "tone:440:0.5"}});
    const auto clip = Microphone::Start(mic, false, 10, 44100);
    clock.Advance(0.5);
    // Takes the device out of the list in mid-recording. The recording ends instead of moving to
    // the one that is left, and the first half second stays in the clip.
    Configure({{"MicDevices", "Spare"}});
    clock.Advance(0.5);
    EXPECT_FALSE(Microphone::IsRecording(mic));
    EXPECT_GT(Peak(*clip, 0, 22050), 0.49f);
    EXPECT_EQ(Peak(*clip, 22050, 44100), 0.0f);
}

TEST_F(MicrophoneTest, ALengthOrFrequencyBelowOneIsRefused) {
    // Bad numbers throw, unlike a missing device, which only gives null.
    EXPECT_THROW(Microphone::Start(mic, false, 0, 44100), ArgumentException);
    EXPECT_THROW(Microphone::Start(mic, false, 180, 0), ArgumentException);
    EXPECT_THROW(Microphone::Start(mic, false, -1, 44100), ArgumentException);
}

// A RIFF/WAVE file of 16-bit PCM.
void WriteWav(const fs::path& file, int channels, int frequency, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    // Writes a number low byte first, as RIFF requires, whatever the byte order of the machine:
    // put(16, 4) gives 10 00 00 00 in hex.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out << "RIFF";
    // The RIFF size leaves out its own 8 bytes: a 44-byte header less 8 is 36, plus the data. Six
    // samples take 12 bytes, so 48 is written.
    put(36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(16, 4);
    // Format 1 is plain PCM; the fields after it are channels, rate, bytes per second, bytes per
    // frame and bits per sample, in that order.
    put(1, 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(frequency), 4);
    put(static_cast<std::uint32_t>(frequency * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    out << "data";
    put(dataBytes, 4);
    // Goes through the unsigned 16-bit type, so -16384 becomes C000 in hex and is stored as 00 C0.
    for (std::int16_t sample : samples) put(static_cast<std::uint16_t>(sample), 2);
}

TEST_F(MicrophoneTest, AWavFileIsRecordedInMonoAtTheClipsRateAndThenSilence) {
    // Stereo at half the rate: each frame mixes to (left + right) / 2, and every second recorded
    // sample lies halfway between two of the file's.
    const fs::path file = paths.root() / "voice.wav";
    // Three stereo frames: (16384, 0) mixes to 0.25, (0, -16384) to -0.25 and (8192, 8192) to 0.25
    // of full scale.
    WriteWav(file, 2, 22050, {16384, 0, 0, -16384, 8192, 8192});
    const auto clip = Microphone::Start(mic, false, 1, 44100);
    // Set after Start but before time moves, so the file's first frame lands on frame 0 of the
    // clip.
    Configure({{"MicSource", "wav:" + file.string()}});
    clock.Advance(0.001);  // 44 frames, the file lasts 6
    std::vector<float> recorded(8);
    clip->GetData(recorded, 0);
    // Even frames are the file's own values and odd ones the midpoints: between 0.25 and -0.25
    // lies 0. The sixth repeats the last value, as nothing follows it, and after that comes
    // silence.
    const std::vector<float> expected{0.25f, 0.0f, -0.25f, 0.0f, 0.25f, 0.25f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(recorded[i], expected[i], 1e-4) << "frame " << i;
    EXPECT_EQ(Peak(*clip, 8, 44), 0.0f);
}

TEST_F(MicrophoneTest, AnUnusableSourceIsReportedOnceAndRecordsSilence) {
    const fs::path notWav = paths.root() / "notes.txt";
    std::ofstream(notWav) << "not a sound";
    const fs::path huge = paths.root() / "huge.wav";
    std::ofstream(huge).close();
    // One byte over 64 MiB, to land just past a size limit; resizing avoids writing the content.
    fs::resize_file(huge, (std::uintmax_t{64} << 20) + 1);
    const fs::path cut = paths.root() / "cut.wav";
    WriteWav(cut, 1, 44100, {1000, 2000});
    // Thirty bytes end inside the format block, before the data is reached.
    fs::resize_file(cut, 30);

    // The tones fail by zero frequency, amplitude above 1, missing amplitude and a frequency that
    // is no number; then come an unknown kind, a missing file and the three files made above.
    const std::string sources[] = {"tone:0:0.5",  "tone:440:1.5",          "tone:440",
                                   "tone:x:0.5",  "noise",                 "wav:" + (paths.root() / "missing.wav").string(),
                                   "wav:" + notWav.string(), "wav:" + huge.string(), "wav:" + cut.string()};
    for (const std::string& source : sources) {
        // A fresh capture for each source, so the count below belongs to that source alone.
        Testing::LogCapture log;
        Configure({{"MicSource", source}});
        const auto clip = Microphone::Start(mic, false, 1, 44100);
        // Three frames ask the source for sound three times, yet only one warning may appear.
        clock.AdvanceFrames(3);
        EXPECT_TRUE(Microphone::IsRecording(mic)) << source;
        EXPECT_EQ(Peak(*clip, 0, Microphone::GetPosition(mic)), 0.0f) << source;
        EXPECT_EQ(log.Count(LogType::Warning), 1u) << source;
        EXPECT_TRUE(log.Contains(LogType::Warning, "MicSource")) << source;
        Microphone::End(mic);
    }
}

// SDL's dummy driver has a capture device that delivers silence on SDL's own thread.
class SdlCaptureTest : public testing::Test {
protected:
    SdlCaptureTest() {
        // Copied into a string, because the pointer from getenv may not survive the setenv that
        // follows.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~SdlCaptureTest() override {
        if (previous.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }

    std::string previous;
    ScopedPaths paths;
};

TEST_F(SdlCaptureTest, ACaptureDeviceFillsTheClipAndShutdownWhileCapturingIsClean) {
    // A local and not a fixture member, so the engine shuts down at the end of the test body,
    // before the fixture puts the driver setting back.
    TestClock clock;
    const auto names = Microphone::devices();
    if (names.empty()) GTEST_SKIP() << "SDL has no dummy capture device here";
    const auto clip = Microphone::Start(names.front(), false, 180, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_LE(static_cast<std::int64_t>(clip->samples()), Microphone::MaxClipFrames);
    // Samples arrive from SDL's own thread in real time, so the test waits for a first position
    // above 0 instead of computing one.
    EXPECT_TRUE(clock.PumpUntil([&] { return Microphone::GetPosition(names.front()) > 0; }));
    Microphone::End(names.front());
    EXPECT_FALSE(Microphone::IsRecording(names.front()));
    // Left running into the engine's shutdown: the device closes before its buffer goes.
    Microphone::Start(names.front(), true, 1, 44100);
}

}  // namespace
