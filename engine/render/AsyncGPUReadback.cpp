/*
 * Copies a render texture's pixels when asked and hands them to the caller's buffer on a later
 * frame. A request posts Complete to the main thread; if that runs in the asking frame, the
 * read-back is parked and completed from the Input phase of a later frame, or at shutdown. One
 * process-wide state holds the parked list, the pending count and the scripted failures, with no
 * lock, so the calls belong on the main thread.
 */
#include "engine/render/AsyncGPUReadback.h"

#include <cstring>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Color32.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"

namespace Engine {
namespace {

struct PendingReadback;
void Complete(const std::shared_ptr<PendingReadback>& readback);

struct ReadbackState {
    ReadbackState()
        : shutdown(Application::OnShutdown([this] {
              failNext = 0;
              CompleteParked();
          }, 60)),
          nextFrame(PlayerLoop::Register(FramePhase::Input, [this] { CompleteParked(); }, 0, PlayerLoopLifetime::Process)) {}

    void CompleteParked() {
        // The list is emptied before the loop because Complete may park a read-back again, and
        // growing the vector being walked would invalidate the loop's iterators.
        auto due = std::move(parked);
        parked.clear();
        for (auto& readback : due) Complete(readback);
    }

    int failNext = 0;
    int pending = 0;
    // Reached by a pump inside the frame that asked: completed when the next frame begins, so that
    // a pump waiting for posted work does not spin on them.
    std::vector<std::shared_ptr<PendingReadback>> parked;
    // The registrations come after the fields their lambdas use, so those fields are initialised
    // first and destroyed last.
    PlayerLoopRegistration shutdown;
    PlayerLoopRegistration nextFrame;
};

ReadbackState& Readbacks() {
    static ReadbackState state;
    return state;
}

// What one request copied when it was asked, waiting for a later frame to be handed over.
struct PendingReadback {
    std::shared_ptr<AsyncGPUReadbackRequest> request;
    std::vector<std::uint8_t> pixels;
    std::span<std::uint8_t> buffer;
    AsyncGPUReadback::Callback callback;
    int requestedFrame = 0;
};

std::vector<std::uint8_t> CopyAsBgra(const RenderTexture& source) {
    const auto rgba = source.pixelBuffer();
    std::vector<std::uint8_t> bgra(rgba.size() * 4);
    std::uint8_t* out = bgra.data();
    for (const Color32 pixel : rgba) {
        out[0] = pixel.b;
        out[1] = pixel.g;
        out[2] = pixel.r;
        out[3] = pixel.a;
        out += 4;
    }
    return bgra;
}

void Complete(const std::shared_ptr<PendingReadback>& readback) {
    // Posted work drained in the frame that asked (a pump inside the frame) waits for the next one;
    // at shutdown nothing comes next, so it completes now.
    if (Time::frameCount() == readback->requestedFrame && !Application::isShuttingDown()) {
        Readbacks().parked.push_back(readback);
        return;
    }
    auto& request = *readback->request;
    if (!request.hasError) std::memcpy(readback->buffer.data(), readback->pixels.data(), readback->pixels.size());
    request.done = true;
    // The copy is dropped and the count lowered before the callback runs, so the callback sees
    // done set and Pending no longer counting this request.
    readback->pixels = {};
    --Readbacks().pending;
    auto callback = std::move(readback->callback);
    if (callback) callback(request);
}

}  // namespace

std::shared_ptr<const AsyncGPUReadbackRequest> AsyncGPUReadback::RequestIntoNativeArray(std::span<std::uint8_t> buffer,
                                                                                        RenderTexture* source,
                                                                                        Callback callback) {
    ENGINE_ASSERT_MAIN_THREAD("AsyncGPUReadback::RequestIntoNativeArray");
    auto& state = Readbacks();
    auto readback = std::make_shared<PendingReadback>();
    readback->request = std::make_shared<AsyncGPUReadbackRequest>();
    readback->buffer = buffer;
    readback->callback = std::move(callback);
    readback->requestedFrame = Time::frameCount();
    auto& request = *readback->request;
    const bool usable = source && !source->IsDestroyed();
    if (usable) {
        request.width = source->width();
        request.height = source->height();
    }
    // Widened before multiplying so that large sizes do not overflow int: 1920 x 1080 needs
    // 8294400 bytes. An unusable source leaves this 0, so it needs its own test below.
    const std::size_t needed = static_cast<std::size_t>(request.width) * static_cast<std::size_t>(request.height) * 4;
    // A scripted failure is used up first, even by a request that would have failed anyway.
    if (state.failNext > 0) {
        --state.failNext;
        request.hasError = true;
    } else if (!usable || buffer.size() < needed) {
        request.hasError = true;
    } else {
        readback->pixels = CopyAsBgra(*source);
    }
    ++state.pending;
    // Failures take the same route as successes, so a caller can handle both in the callback.
    MainThread::Post([readback] { Complete(readback); });
    return readback->request;
}

void AsyncGPUReadback::FailNext(int count) {
    ENGINE_ASSERT_MAIN_THREAD("AsyncGPUReadback::FailNext");
    // Replaces the earlier count rather than adding to it; a negative one counts as 0.
    Readbacks().failNext = std::max(count, 0);
}

int AsyncGPUReadback::Pending() { return Readbacks().pending; }

}  // namespace Engine
