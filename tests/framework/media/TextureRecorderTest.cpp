/*
 * Checks how TextureRecorder moves a drawn texture through an asynchronous GPU read-back into an
 * encoder, and when it lets go of both. A capture is requested at once but arrives on a later
 * frame, so the tests advance the clock between asking and checking. Most hand in an encoder that
 * keeps the frames in memory; the later ones let the recorder make its own and look at the file on
 * disk. The recurring order is Start, CaptureAsync, SafeEnd, Dispose, with failures, cancellation
 * and shutdown placed between those steps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/TestClock.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderTexture.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/media/TextureRecorder.h"
#include "tests/framework/media/MediaTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Brivel::Media;
using Engine::LogType;
using Engine::TaskStatus;

namespace {

// The clock is a fixture member, so it outlives the recorders and tasks that are locals of a test
// body.
class TextureRecorderTest : public ::testing::Test {
protected:
    // The default size keeps frames small enough to check by hand: 4 * 2 pixels of 4 bytes are 32
    // bytes.
    std::shared_ptr<MediaTest::RecordingEncoder> MakeEncoder(int width = 4, int height = 2) {
        return std::make_shared<MediaTest::RecordingEncoder>(MediaTest::VideoConfig(width, height, "unused.mp4"));
    }

    Engine::TestClock clock;
};

}  // namespace

TEST_F(TextureRecorderTest, CapturesInFlightAreCountedAndEachReachesTheEncoderWithItsStep) {
    auto encoder = MakeEncoder();
    TextureRecorder recorder(encoder);
    ASSERT_NE(recorder.RenderTexture(), nullptr);
    EXPECT_EQ(recorder.RenderTexture()->width(), 4);
    recorder.Start({});
    EXPECT_TRUE(recorder.Capturing());

    // Three frames asked in one frame, the texture drawn anew before each.
    std::vector<Engine::Task<void>> captures;
    // Three different steps, so a swapped or merged frame would show in the recorded deltas.
    const float steps[] = {0.041f, 0.05f, 0.1f};
    for (int i = 0; i < 3; ++i) {
        // Red becomes 10, 20 and 30, which ties a frame in the encoder to the request it came
        // from.
        recorder.RenderTexture()->Clear({static_cast<std::uint8_t>(10 * (i + 1)), 2, 3, 255});
        captures.push_back(recorder.CaptureAsync(steps[i]));
    }
    // CaptureIndex is the number of captures in flight, not a running total: 3 here and back to 0
    // once they have arrived.
    EXPECT_EQ(recorder.CaptureIndex(), 3);
    EXPECT_TRUE(encoder->frames.empty());

    // SafeEnd stops capturing at once, but its task completes only after the outstanding
    // read-backs have reached the encoder.
    auto end = recorder.SafeEnd();
    EXPECT_FALSE(recorder.Capturing());
    EXPECT_FALSE(end.IsCompleted()) << "the read-backs are still in flight";
    clock.AdvanceFrames(2);
    EXPECT_EQ(recorder.CaptureIndex(), 0);
    for (auto& capture : captures) EXPECT_EQ(capture.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(end.Status(), TaskStatus::Succeeded);
    ASSERT_EQ(encoder->frames.size(), 3u);
    EXPECT_EQ(encoder->deltas, (std::vector<float>{0.041f, 0.05f, 0.1f}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(encoder->frames[i].size(), 4u * 2u * 4u);
        // BGRA: what was drawn before each request, not what came later.
        EXPECT_EQ(encoder->frames[i][0], 3);
        // Byte 0 is blue (3 in all three frames), byte 2 is red, byte 3 is alpha.
        EXPECT_EQ(encoder->frames[i][2], 10 * (i + 1));
        EXPECT_EQ(encoder->frames[i][3], 255);
    }
    // The caller owns a handed-in encoder.
    EXPECT_EQ(encoder->releases, 0);
    EXPECT_EQ(encoder->disposes, 0);
}

TEST_F(TextureRecorderTest, AFailedReadBackDropsThatFrameOnly) {
    auto encoder = MakeEncoder();
    TextureRecorder recorder(encoder);
    recorder.Start({});
    Engine::Testing::LogCapture logs;
    // Applies to the next request alone, so the first capture fails and the second goes through.
    Engine::AsyncGPUReadback::FailNext(1);
    auto failed = recorder.CaptureAsync(0.041f);
    auto kept = recorder.CaptureAsync(0.042f);
    clock.AdvanceFrames(2);
    // The lost frame is reported in the log; the task itself succeeds, so a caller awaiting it
    // sees no exception.
    EXPECT_EQ(failed.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(logs.Contains(LogType::Error, "AsyncGPU Readback error."));
    EXPECT_EQ(encoder->deltas, (std::vector<float>{0.042f}));
    // The failed read-back has to leave the count as well, or a later SafeEnd would go on waiting
    // for it.
    EXPECT_EQ(recorder.CaptureIndex(), 0);
}

TEST_F(TextureRecorderTest, AFailingEncoderStillCountsTheReadBackAsArrived) {
    auto encoder = MakeEncoder();
    encoder->failFrames = true;
    TextureRecorder recorder(encoder);
    recorder.Start({});
    Engine::Testing::LogCapture logs;
    auto capture = recorder.CaptureAsync(0.041f);
    clock.AdvanceFrames(2);
    // The count falls although the encoder threw. That is why SafeEnd below can complete without
    // another frame.
    EXPECT_EQ(recorder.CaptureIndex(), 0);
    auto end = recorder.SafeEnd();
    EXPECT_EQ(end.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(logs.Contains("encoder refused the frame"));
}

TEST_F(TextureRecorderTest, CancellationEndsTheWaitQuietlyAndStopsFurtherCaptures) {
    auto encoder = MakeEncoder();
    TextureRecorder recorder(encoder);
    Engine::CancellationTokenSource caller;
    recorder.Start(caller.Token());
    Engine::Testing::LogCapture logs;
    auto waiting = recorder.CaptureAsync(0.041f);
    caller.Cancel();
    // A single frame, so the wait ends through the token while the read-back itself is still on
    // its way.
    clock.Advance();
    EXPECT_EQ(waiting.Status(), TaskStatus::Succeeded) << "a cancellation ends the capture without an error";
    EXPECT_EQ(logs.Count(LogType::Warning), 1u);

    // Compared before and after instead of with a fixed number, since the first read-back is still
    // pending.
    const int pendingBefore = Engine::AsyncGPUReadback::Pending();
    auto after = recorder.CaptureAsync(0.041f);
    EXPECT_EQ(after.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(Engine::AsyncGPUReadback::Pending(), pendingBefore) << "no read-back after cancellation";

    // The read-back asked before the cancellation still arrives, and SafeEnd waits for it.
    auto end = recorder.SafeEnd();
    clock.AdvanceFrames(2);
    EXPECT_EQ(end.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(encoder->frames.size(), 1u);
}

TEST_F(TextureRecorderTest, CaptureAndSafeEndOutsideCapturingDoNothing) {
    auto encoder = MakeEncoder();
    TextureRecorder recorder(encoder);
    // Start was never called: the capture completes at once, is not counted and requests nothing.
    auto early = recorder.CaptureAsync(0.041f);
    EXPECT_EQ(early.Status(), TaskStatus::Succeeded);
    auto end = recorder.SafeEnd();
    EXPECT_EQ(end.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(recorder.CaptureIndex(), 0);
    clock.AdvanceFrames(2);
    EXPECT_TRUE(encoder->frames.empty());
    EXPECT_EQ(encoder->releases, 0);
}

TEST_F(TextureRecorderTest, AReadBackArrivingAfterDisposeTouchesNothing) {
    auto encoder = MakeEncoder();
    auto recorder = std::make_unique<TextureRecorder>(encoder);
    recorder->Start({});
    auto capture = recorder->CaptureAsync(0.041f);
    // Capturing ends here first, so the Dispose below frees the texture immediately, unlike a
    // Dispose made while still capturing.
    auto end = recorder->SafeEnd();
    // Disposed and gone while its read-back is still in flight.
    recorder->Dispose();
    EXPECT_EQ(recorder->RenderTexture(), nullptr);
    recorder.reset();
    clock.AdvanceFrames(3);
    EXPECT_TRUE(encoder->frames.empty());
    // The read-back did run out, with the recorder already destroyed, and its frame was dropped
    // instead of being given to the encoder.
    EXPECT_EQ(Engine::AsyncGPUReadback::Pending(), 0);
}

TEST_F(TextureRecorderTest, DisposeWhileCapturingEndsFirst) {
    auto encoder = MakeEncoder();
    TextureRecorder recorder(encoder);
    recorder.Start({});
    auto capture = recorder.CaptureAsync(0.041f);
    // No SafeEnd came before, so Dispose ends the capture itself and postpones the freeing until
    // the pending frame is in the encoder.
    recorder.Dispose();
    EXPECT_NE(recorder.RenderTexture(), nullptr) << "freed only once the frame in flight arrived";
    clock.AdvanceFrames(3);
    EXPECT_EQ(encoder->frames.size(), 1u);
    EXPECT_EQ(recorder.RenderTexture(), nullptr);
}

TEST_F(TextureRecorderTest, AnOwnEncoderWritesTheFileAndIsReleasedBySafeEnd) {
    MediaTest::ScratchFolder folder;
    // The "cache" folder does not exist yet and the name ends in ".MOV"; the recorder creates the
    // folder and writes "movie.mp4".
    TextureRecorder recorder(24, 32, 18, folder.File("cache"), "movie.MOV");
    const auto path = folder.path() / "cache" / "movie.mp4";
    recorder.Start({});
    for (int i = 0; i < 5; ++i) {
        recorder.RenderTexture()->Clear({200, 40, 40, 255});
        auto capture = recorder.CaptureAsync(0.041666668f);
        clock.Advance();
    }
    EXPECT_TRUE(MediaTest::IsOpenInThisProcess(path));
    auto end = recorder.SafeEnd();
    clock.AdvanceFrames(2);
    ASSERT_EQ(end.Status(), TaskStatus::Succeeded);
    // Closed before Dispose is called: SafeEnd releases an encoder the recorder made itself, while
    // a handed-in one is left alone.
    EXPECT_FALSE(MediaTest::IsOpenInThisProcess(path));
    const auto file = MediaTest::ReadMp4(path.string());
    ASSERT_TRUE(file && file->video);
    // 0.041666668 s is 41.67 ms, which reads back as 41 for all five frames.
    EXPECT_EQ(file->video->packetDurationsMs, std::vector<std::int64_t>(5, 41));
    EXPECT_EQ(file->video->height, 18);
    recorder.Dispose();
}

TEST_F(TextureRecorderTest, AnOwnEncoderNeverStartedIsReleasedByDispose) {
    MediaTest::ScratchFolder folder;
    const auto path = folder.path() / "unused.mp4";
    {
        TextureRecorder recorder(24, 32, 18, folder.path().string(), "unused.mp4");
        // The file is opened by the constructor, before Start, so Dispose has something to close
        // even when nothing was captured.
        EXPECT_TRUE(MediaTest::IsOpenInThisProcess(path));
        recorder.Dispose();
        EXPECT_FALSE(MediaTest::IsOpenInThisProcess(path));
        EXPECT_EQ(recorder.RenderTexture(), nullptr);
    }
    // Nothing was recorded: no half-written file is left behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(TextureRecorderTest, AnEncoderThatCannotBeMadeLeavesNothingOpen) {
    MediaTest::ScratchFolder folder;
    // A width of 0 is refused by the constructor. No object exists afterwards that could clean up,
    // so nothing may be left on disk.
    EXPECT_THROW(TextureRecorder(24, 0, 18, folder.path().string(), "bad.mp4"), Engine::ArgumentOutOfRangeException);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "bad.mp4"));
}

// A plain TEST, because the clock has to end inside the body so that the file can be checked again
// after it is gone.
TEST(TextureRecorderShutdownTest, ShutdownWithAReadBackPendingStillClosesTheFile) {
    MediaTest::ScratchFolder folder;
    const auto path = folder.path() / "late.mp4";
    {
        Engine::TestClock clock;
        TextureRecorder recorder(24, 16, 16, folder.path().string(), "late.mp4");
        recorder.Start({});
        auto capture = recorder.CaptureAsync(0.041f);
        recorder.Dispose();
        // No frame has passed since the capture, so the read-back is still pending here and the
        // file still waits for it.
        Engine::Application::Shutdown();
        EXPECT_FALSE(MediaTest::IsOpenInThisProcess(path));
    }
    EXPECT_FALSE(MediaTest::IsOpenInThisProcess(path));
    const auto file = MediaTest::ReadMp4(path.string());
    ASSERT_TRUE(file && file->video);
    // The pending frame was written during the shutdown, not thrown away: one capture, one packet.
    EXPECT_EQ(file->video->packets, 1);
}
