#pragma once

// The engine's per-frame waiting list: conditions checked once per frame in the Coroutines phase.
// Internal to the task library; app code uses the awaitables of Tasks.h.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

#include "engine/tasks/CancellationToken.h"

namespace Engine::Detail {

struct FrameWait {
    std::function<bool()> ready;                  // checked each frame; may throw
    std::function<void()> fire;                   // ready held
    std::function<void(std::exception_ptr)> fail; // ready threw
    std::function<void()> abandon;                // the engine shuts down first
    CancellationTokenRegistration registration;   // dropped with the wait
    bool alive = true;
};

// Adds a wait; it is first checked at the next Coroutines phase that starts after this call.
std::shared_ptr<FrameWait> AddFrameWait(std::function<bool()> ready, std::function<void()> fire,
                                        std::function<void()> abandon = {},
                                        std::function<void(std::exception_ptr)> fail = {});
std::size_t PendingFrameWaitCount();

}  // namespace Engine::Detail
