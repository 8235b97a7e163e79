#pragma once

#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

class TaskExtension {
public:
    // Awaits `task` and lets a cancelled or abandoned load end quietly: an OperationCanceledException
    // or an ObjectDisposedException (or any specialisation of either) completes the returned task
    // normally, the typed form with T's default value. Every other error, other invalid-operation
    // errors included, ends it with that same error: turning those into a default would report a
    // failure as success.
    static Engine::Task<void> IgnoreOperationCanceledAsync(Engine::Task<void> task);

    template <class T>
        requires std::is_default_constructible_v<T>
    static Engine::Task<T> IgnoreOperationCanceledAsync(Engine::Task<T> task) {
        try {
            co_return co_await task;
        } catch (const Engine::OperationCanceledException&) {
        } catch (const Engine::ObjectDisposedException&) {
        }
        co_return T{};
    }
};

}  // namespace Tamsine
