/*
 * Reads a render texture back from the GPU and passes the bytes to an encoder. Start allows
 * captures, CaptureAsync requests a read-back into the state's buffer, and its completion appends
 * the frame. SafeEnd forbids new captures and waits until the count of read-backs in flight is
 * zero; Free then lets go of the texture and of an encoder the recorder made itself. Dispose
 * chains these two when a recording is still running.
 */
#include "framework/media/TextureRecorder.h"

#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderTexture.h"
#include "engine/tasks/Tasks.h"
#include "framework/media/EncoderFactory.h"
#include "framework/media/IPlatformEncoder.h"

namespace Brivel::Media {

// Shared with the read-backs in flight: a completion that arrives after Dispose finds the buffer
// and the counters still here.
struct TextureRecorder::State {
    // Read-backs requested and not yet arrived, not a running frame number.
    std::int32_t captureIndex = 0;
    std::shared_ptr<IPlatformEncoder> encoder;
    // True when the caller supplied the encoder, which this class then never releases.
    bool externalEncoder = true;
    std::vector<std::uint8_t> buffer;
    std::optional<Engine::CancellationTokenSource> cancellationTokenSource;
    std::shared_ptr<Engine::RenderTexture> renderTexture;
    bool capturing = false;
    // SafeEnd and Free both come to the release; this lets only the first one through.
    bool ownEncoderReleased = false;
    // Marks the first call of Dispose, while disposed is set only when Free runs, possibly frames
    // later.
    bool disposeStarted = false;
    bool disposed = false;
    // The engine going down ends the waits a Dispose may be in: the file is finished then, once
    // the read-backs in flight (drained at shutdown) have arrived.
    Engine::PlayerLoopRegistration shutdown;
};

TextureRecorder::TextureRecorder(std::shared_ptr<IPlatformEncoder> encoder) {
    if (!encoder) throw Engine::ArgumentNullException("encoder");
    Init(std::move(encoder), true);
}

TextureRecorder::TextureRecorder(int fps, int width, int height, const std::string& folder, const std::string& fileName) {
    auto config = EncoderFactory::CreateConfigWithoutAudio(fps, width, height, folder, fileName);
    auto encoder = EncoderFactory::Create(config);
    try {
        // Passed as a copy, not moved, so the handler below still has the encoder to dispose.
        Init(encoder, false);
    } catch (...) {
        // The encoder holds an open file; a recorder that could not be made leaves none.
        encoder->Dispose();
        throw;
    }
}

void TextureRecorder::Init(std::shared_ptr<IPlatformEncoder> encoder, bool externalEncoder) {
    state = std::make_shared<State>();
    const auto& config = encoder->Config();
    state->renderTexture = Engine::RenderTexture::Create(config.Width, config.Height, 0);
    state->renderTexture->SetName("TextureRecorder");
    // Four bytes a pixel, the exact length the encoder demands: 640 x 360 gives 921,600.
    state->buffer.resize(static_cast<std::size_t>(config.Width) * static_cast<std::size_t>(config.Height) * 4);
    state->encoder = std::move(encoder);
    state->externalEncoder = externalEncoder;
    // The registration lives inside the state, so a strong pointer here would be a cycle that
    // keeps the state alive.
    state->shutdown = Engine::Application::OnShutdown([weak = std::weak_ptr<State>(state)] {
        auto s = weak.lock();
        // Free makes later completions drop their frames, so it runs here only when none is in
        // flight.
        if (s && !s->disposed && s->captureIndex <= 0) Free(s);
    });
}

TextureRecorder::~TextureRecorder() {
    if (state) Dispose();
}

void TextureRecorder::Start(Engine::CancellationToken token) {
    // Cancelled by the caller's token or by Free.
    state->cancellationTokenSource = Engine::CancellationTokenSource::CreateLinkedTokenSource({token});
    state->capturing = true;
    state->captureIndex = 0;
}

Engine::Task<void> TextureRecorder::CaptureAsync(float deltaTime) {
    auto s = state;
    // Before Start, after SafeEnd (an own encoder is already released) or once cancelled: nothing.
    if (!s->encoder || s->disposed || !s->capturing || !s->cancellationTokenSource ||
        s->cancellationTokenSource->IsCancellationRequested())
        co_return;
    const Engine::CancellationToken token = s->cancellationTokenSource->Token();
    // Raised before the request, so that a completion cannot lower the count first.
    s->captureIndex += 1;
    auto request = Engine::AsyncGPUReadback::RequestIntoNativeArray(
        s->buffer, s->renderTexture.get(), [s, deltaTime](const Engine::AsyncGPUReadbackRequest& result) {
            // Free has already zeroed the count, so a late completion must leave before the guard
            // below exists.
            if (s->disposed) return;
            // Lowers the count on each way out, also after an error or an exception from the
            // encoder; otherwise SafeEnd would wait forever. It runs after the append, so zero
            // means that the frames were handed over.
            struct Arrived {
                State& state;
                ~Arrived() { state.captureIndex -= 1; }
            } arrived{*s};
            if (result.hasError) {
                Engine::Debug::LogError("AsyncGPU Readback error.");
                return;
            }
            s->encoder->AppendVideoFrame(s->buffer, deltaTime);
        });
    try {
        // The token ends only this wait. The read-back goes on, and its frame is still appended
        // unless the state is disposed.
        auto wait = Engine::Tasks::WaitUntil([request] { return request->done; }, token);
        co_await wait;
    } catch (const Engine::OperationCanceledException& e) {
        Engine::Debug::LogWarning(e.Message());
    }
}

Engine::Task<void> TextureRecorder::SafeEnd() {
    auto s = state;
    if (!s->capturing) co_return;
    // Comes before the wait, since new captures could keep the count above zero.
    s->capturing = false;
    auto drained = Engine::Tasks::WaitUntil([s] { return s->captureIndex <= 0; });
    co_await drained;
    if (!s->externalEncoder) ReleaseOwnEncoder(s);
}

void TextureRecorder::ReleaseOwnEncoder(const std::shared_ptr<State>& state) {
    if (state->ownEncoderReleased || !state->encoder) return;
    // Set before the call, so a failed Release is not repeated from Free.
    state->ownEncoderReleased = true;
    try {
        state->encoder->Release();
    } catch (...) {
        state->encoder->Dispose();
        throw;
    }
    state->encoder->Dispose();
}

void TextureRecorder::Free(const std::shared_ptr<State>& s) {
    if (s->cancellationTokenSource) {
        // Ends the waits of CaptureAsync calls still pending.
        if (!s->cancellationTokenSource->IsCancellationRequested()) s->cancellationTokenSource->Cancel();
        s->cancellationTokenSource.reset();
    }
    // Read-backs still in flight find the buffer in the state, which they keep alive.
    const bool inFlight = s->captureIndex > 0;
    // Also lets a SafeEnd that is still waiting come to its end.
    s->captureIndex = 0;
    s->capturing = false;
    s->disposed = true;
    if (s->renderTexture) {
        Engine::Object::DestroyImmediate(s->renderTexture.get());
        s->renderTexture.reset();
    }
    // Swapping gives the memory back, which clear would not. With a read-back in flight the buffer
    // stays, as it is still being written to.
    if (!inFlight) std::vector<std::uint8_t>().swap(s->buffer);
    // An own encoder that never recorded still holds its codec and its file.
    if (!s->externalEncoder) {
        try {
            // Does nothing when SafeEnd has released the encoder. Errors are logged, because Free
            // also runs under the destructor.
            ReleaseOwnEncoder(s);
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    }
}

// Both parameters are taken by value, so the coroutine owns them when the recorder is gone. Free
// runs even if the ending failed with a standard exception.
Engine::Task<void> TextureRecorder::EndThenFree(std::shared_ptr<State> s, Engine::Task<void> end) {
    try {
        co_await end;
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
    Free(s);
}

void TextureRecorder::Dispose() {
    if (state->disposeStarted) return;
    state->disposeStarted = true;
    if (state->capturing) {
        auto end = SafeEnd();
        // Not awaited: Dispose returns while read-backs may still be arriving, and the file is
        // finished later.
        EndThenFree(state, std::move(end)).Forget();
        return;
    }
    Free(state);
}

Engine::RenderTexture* TextureRecorder::RenderTexture() const { return state->renderTexture.get(); }
std::shared_ptr<Engine::RenderTexture> TextureRecorder::SharedRenderTexture() const { return state->renderTexture; }
bool TextureRecorder::Capturing() const { return state->capturing; }
std::int32_t TextureRecorder::CaptureIndex() const { return state->captureIndex; }

bool TextureRecorder::IsCancellationRequested() const {
    // Also false before Start and after Free, when there is no source.
    return state->cancellationTokenSource && state->cancellationTokenSource->IsCancellationRequested();
}

}  // namespace Brivel::Media
