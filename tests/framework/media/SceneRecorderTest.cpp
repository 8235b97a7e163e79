/*
 * Drives a SceneRecorder on a test clock and then reads the finished MP4 back with an independent
 * reader. The clock supplies both the frames and the real time, so the packet durations can be
 * predicted. In both tests the recorder gets frames, is ended, and gets a few more frames before
 * the file is opened, because closing it takes frames too.
 */
#include <gtest/gtest.h>

#include "engine/core/TestClock.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "framework/media/AudioCapture.h"
#include "framework/media/SceneRecorder.h"
#include "tests/framework/media/MediaTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Brivel::Media;
using Engine::LogType;

TEST(SceneRecorderTest, RecordsTheCameraWithTheMixAndGivesItsTargetBack) {
    Engine::TestClock clock;
    MediaTest::ScratchFolder folder;
    auto* object = Engine::GameObject::Create("Recorded");
    auto* camera = object->AddComponent<Engine::Camera>();
    auto own = Engine::RenderTexture::Create(8, 8);
    camera->SetTargetTexture(own);

    Engine::Testing::LogCapture logs;
    // Odd sizes go down to the next even number: 33 by 25 becomes 32 by 24.
    SceneRecorder recorder(*camera, 24, 33, 25, folder.path().string(), "scene");
    EXPECT_EQ(recorder.Config().Width, 32);
    EXPECT_EQ(recorder.Config().Height, 24);
    EXPECT_TRUE(recorder.Config().HasAudio());
    recorder.End();
    EXPECT_TRUE(logs.Contains(LogType::Warning, "Not recording."));

    recorder.Start();
    EXPECT_FALSE(recorder.Recording()) << "recording begins after one frame interval";
    logs.Clear();
    recorder.Start();
    EXPECT_TRUE(logs.Contains(LogType::Warning, "Already recording.")) << "a second start before then";
    clock.AdvanceSeconds(0.1, 0.05);
    EXPECT_TRUE(recorder.Recording());
    EXPECT_NE(object->GetComponent<AudioCapture>(), nullptr);
    logs.Clear();
    recorder.Start();
    EXPECT_TRUE(logs.Contains(LogType::Warning, "Already recording."));

    // A second of frames a little slower than the video's rate: each frame is captured, lasting
    // the real time since the one before. Real time moves with the test clock.
    clock.AdvanceSeconds(1.0, 0.05);
    // Checked before End: between frames the camera already has its own texture back, not just
    // after the recording.
    EXPECT_EQ(camera->targetTexture(), own);
    recorder.End();
    EXPECT_FALSE(recorder.Recording());
    // Ending finishes over later frames; without these the audio component and the open file could
    // still be there.
    clock.AdvanceFrames(5, 1.0 / 24.0);
    EXPECT_EQ(object->GetComponent<AudioCapture>(), nullptr);

    // The recorder was named "scene", so the extension was added for it.
    const auto path = folder.path() / "scene.mp4";
    EXPECT_FALSE(MediaTest::IsOpenInThisProcess(path));
    const auto file = MediaTest::ReadMp4(path.string());
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->video);
    ASSERT_TRUE(file->audio);
    EXPECT_EQ(file->video->width, 32);
    EXPECT_EQ(file->video->height, 24);
    // One second in steps of 0.05 s gives about 20 frames.
    EXPECT_GE(file->video->packets, 19);
    // The first pass captures at once with one interval; then each frame lasts the real time
    // since the one before (49 or 50 ms, the clock's frames in float seconds).
    const auto& durations = file->video->packetDurationsMs;
    // 1000 / 24 is 41.67 ms, cut to 41.
    EXPECT_EQ(durations.front(), 41);
    for (std::size_t i = 1; i < durations.size(); ++i)
        EXPECT_NEAR(static_cast<double>(durations[i]), 49.5, 1.0) << ::testing::PrintToString(durations);
    EXPECT_EQ(file->audio->codec, "aac");
    EXPECT_EQ(file->audio->sampleRate, 44100);
    EXPECT_GT(file->audio->durationMs, 800);
}

TEST(SceneRecorderTest, ACameraDestroyedMidwayStillLeavesAFinishedFile) {
    Engine::TestClock clock;
    MediaTest::ScratchFolder folder;
    auto* object = Engine::GameObject::Create("Recorded");
    auto* camera = object->AddComponent<Engine::Camera>();
    SceneRecorder recorder(*camera, 24, 16, 16, folder.path().string(), "gone.mp4");
    recorder.Start();
    clock.AdvanceSeconds(0.3, 0.05);
    Engine::Object::Destroy(object);
    clock.AdvanceSeconds(0.3, 0.05);
    recorder.End();
    clock.AdvanceFrames(5, 0.05);
    const auto path = folder.path() / "gone.mp4";
    EXPECT_FALSE(MediaTest::IsOpenInThisProcess(path));
    const auto file = MediaTest::ReadMp4(path.string());
    ASSERT_TRUE(file && file->video);
    // About six steps ran before the destruction and six after it, so ten packets need captures
    // from both halves.
    EXPECT_GE(file->video->packets, 10);
}
