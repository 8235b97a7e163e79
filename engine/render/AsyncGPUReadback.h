#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace Engine {

class RenderTexture;

// One asynchronous read-back. Valid inside its callback.
struct AsyncGPUReadbackRequest {
    bool hasError = false;
    bool done = false;
    int width = 0;
    int height = 0;
};

// The render texture's pixels read back as BGRA (blue, green, red, alpha), rows bottom first as
// the texture holds them. The pixels are copied when asked; the buffer is filled and the callback
// runs on the main thread on a later frame (through MainThread::Post); several may be in flight.
// A buffer smaller than width x height x 4, a destroyed texture or a scripted failure completes
// with hasError (the buffer untouched). Main thread only.
class AsyncGPUReadback {
public:
    using Callback = std::function<void(const AsyncGPUReadbackRequest&)>;

    // The buffer must outlive the callback.
    static std::shared_ptr<const AsyncGPUReadbackRequest> RequestIntoNativeArray(std::span<std::uint8_t> buffer,
                                                                                 RenderTexture* source,
                                                                                 Callback callback);
    // Tests: the next `count` requests complete with an error.
    static void FailNext(int count);
    // Requests asked and not completed yet.
    static int Pending();
};

}  // namespace Engine
