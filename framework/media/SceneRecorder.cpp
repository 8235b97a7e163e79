/*
 * Records a camera by rendering it into a TextureRecorder's texture each frame and capturing
 * whenever a frame interval of real time has passed, while an AudioCapture feeds the same encoder.
 * The tasks hold the shared State, not the recorder, so they can finish after the object is gone.
 * Dispose raises a flag that stops the frame loop, then ends audio, drains the read-backs and
 * closes the encoder last. The encoder pointer is never cleared, so a recorder that has started
 * cannot start again.
 */
#include "framework/media/SceneRecorder.h"

#include <algorithm>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/tasks/Tasks.h"
#include "framework/media/AudioCapture.h"
#include "framework/media/EncoderFactory.h"
#include "framework/media/IPlatformEncoder.h"
#include "framework/media/TextureRecorder.h"

namespace Brivel::Media {

struct SceneRecorder::State {
    EncoderConfig config;
    float captureInterval = 0;
    Engine::ObjectRef<Engine::Camera> target;
    // The target the camera had at construction, put back after each recording pass.
    std::shared_ptr<Engine::RenderTexture> targetTexture;
    std::shared_ptr<IPlatformEncoder> encoder;
    std::unique_ptr<TextureRecorder> textureRecorder;
    Engine::ObjectRef<AudioCapture> audioCapture;
    bool recording = false;
    float lastCaptureTime = 0;
    bool disposed = false;
};

SceneRecorder::SceneRecorder(Engine::Camera& target, int fps, int width, int height, const std::string& savePath,
                             const std::string& fileName)
    : state(std::make_shared<State>()) {
    state->config = EncoderFactory::CreateConfigWithAudio(fps, width, height, savePath, fileName);
    state->target = Engine::ObjectRef<Engine::Camera>(&target);
    state->targetTexture = target.targetTexture();
    // Seconds between captures: 25 fps gives 0.04.
    state->captureInterval = 1.0f / static_cast<float>(fps);
}

SceneRecorder::~SceneRecorder() {
    // Without an encoder nothing was started and there is no file to finish.
    if (state->encoder && !state->disposed) Dispose();
}

namespace {

// Runs a pass now and then once a frame until it answers false.
Engine::Task<void> RunFrameLoop(std::function<bool()> pass) {
    for (;;) {
        if (!pass()) co_return;
        auto next = Engine::Tasks::NextFrame();
        co_await next;
    }
}

}  // namespace

void SceneRecorder::Start() {
    auto s = state;
    // Also while the first interval runs: a second encoder would replace the first one's file.
    if (s->recording || s->encoder) {
        Engine::Debug::LogWarning("Already recording.");
        return;
    }
    // If this throws, the pointer stays null and Start can be called again.
    s->encoder = EncoderFactory::Create(s->config);
    s->textureRecorder = std::make_unique<TextureRecorder>(s->encoder);
    if (auto* camera = s->target.Get()) s->audioCapture = camera->gameObject()->AddComponent<AudioCapture>();
    s->textureRecorder->Start(Engine::CancellationToken::None());

    auto begin = Engine::Tasks::Create([s]() -> Engine::Task<void> {
        auto interval = Engine::Tasks::Delay(s->captureInterval);
        co_await interval;
        // Dispose may have run during the delay.
        if (s->disposed || !s->textureRecorder) co_return;
        // The frame loop: each pass renders the camera into the recorder and captures once the
        // interval has passed in real time.
        if (s->textureRecorder->Capturing()) {
            // Set one interval back, so the first pass measures about a full interval instead of
            // nearly zero.
            s->lastCaptureTime = Engine::Time::realtimeSinceStartup() - s->captureInterval;
            auto loop = RunFrameLoop([s] {
                auto* recorder = s->textureRecorder.get();
                // Checked on each pass, because the recording can end between two frames.
                if (s->disposed || !recorder || !recorder->Capturing() || recorder->IsCancellationRequested())
                    return false;
                if (auto* camera = s->target.Get()) {
                    camera->SetTargetTexture(recorder->SharedRenderTexture());
                    camera->Render();
                    camera->SetTargetTexture(s->targetTexture);
                }
                const float now = Engine::Time::realtimeSinceStartup();
                const float elapsed = now - s->lastCaptureTime;
                if (elapsed >= s->captureInterval) {
                    // The frame gets the time that really passed: with an interval of 0.04 and a
                    // pass every 0.03 seconds, captures come about 0.06 apart and last that long.
                    auto capture = recorder->CaptureAsync(std::max(elapsed, 0.0f));
                    capture.Forget();
                    s->lastCaptureTime = now;
                }
                return true;
            });
            loop.Forget();
        }
        if (auto* capture = s->audioCapture.Get()) capture->StartRecording(s->encoder);
        s->recording = true;
    });
    begin.Forget();
}

void SceneRecorder::End() {
    if (!state->recording) {
        Engine::Debug::LogWarning("Not recording.");
        return;
    }
    Dispose();
    // The rest of the ending runs in a task; clearing the flag here makes Recording answer false
    // at once.
    state->recording = false;
}

void SceneRecorder::Dispose() {
    auto s = state;
    if (s->disposed) return;
    // Set before the task exists, so a second call does nothing and the frame loop stops at its
    // next pass.
    s->disposed = true;
    auto end = Engine::Tasks::Create([s]() -> Engine::Task<void> {
        if (auto* capture = s->audioCapture.Get()) capture->StopRecording();
        if (s->textureRecorder) {
            // Read-backs in flight still append frames, and the encoder throws on a frame after
            // its release, so the drain has to come first.
            auto safeEnd = s->textureRecorder->SafeEnd();
            co_await safeEnd;
            s->textureRecorder->Dispose();
        }
        // Looked up again, since the component may have gone during the wait.
        if (auto* capture = s->audioCapture.Get()) Engine::Object::Destroy(capture);
        // The texture recorder was handed this encoder from outside and does not release it.
        if (s->encoder) {
            s->encoder->Release();
            s->encoder->Dispose();
        }
        s->recording = false;
    });
    end.Forget();
}

const EncoderConfig& SceneRecorder::Config() const { return state->config; }
bool SceneRecorder::Recording() const { return state->recording; }

}  // namespace Brivel::Media
