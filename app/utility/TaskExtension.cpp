/*
 * Awaits the task inside a coroutine, where two exception types end and all others reach the
 * awaiter.
 */
#include "app/utility/TaskExtension.h"

namespace Tamsine {

Engine::Task<void> TaskExtension::IgnoreOperationCanceledAsync(Engine::Task<void> task) {
    try {
        co_await task;
    } catch (const Engine::OperationCanceledException&) {
    } catch (const Engine::ObjectDisposedException&) {
    }
}

}  // namespace Tamsine
