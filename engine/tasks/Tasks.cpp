/*
 * Builds tasks that end from the frame loop and tasks that end from other tasks. The waits go
 * through WaitFor, which hands a condition to AddFrameWait and ties the resulting task to the
 * token. The joins take the state of each member: StartJoin counts members down until MemberDone
 * settles the result, while StartAny lets the first member to finish settle it. Trivial cases,
 * such as a token already cancelled, return a finished task without registering a wait.
 */
#include "engine/tasks/Tasks.h"

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/tasks/FrameWaits.h"

namespace Engine::Tasks {
namespace {

using VoidState = Engine::Detail::TaskState<void>;

// A task completed by a frame wait, or cancelled by the token (inside its Cancel call).
Task<void> WaitFor(std::function<bool()> ready, const CancellationToken& token) {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Tasks wait");
    if (token.IsCancellationRequested()) return FromCanceled<void>();
    auto state = std::make_shared<VoidState>();
    // Abandoned with the completion sources, before any waiting frame is destroyed.
    Engine::Detail::AbandonAtShutdown(state);
    auto wait = Engine::Detail::AddFrameWait(
        std::move(ready), [state] { state->TrySucceed(); }, [state] { state->Abandon(); },
        [state](std::exception_ptr error) { state->TryFault(error); });
    if (token.CanBeCanceled()) {
        std::weak_ptr<Engine::Detail::FrameWait> weakWait = wait;
        // The callback holds the wait weakly because the wait itself stores the registration. The
        // flag is cleared before TryCancel, so the wait is already marked dead when code reacting
        // to the cancellation runs.
        wait->registration = token.Register([weakWait, state] {
            if (auto w = weakWait.lock()) w->alive = false;
            state->TryCancel(std::make_exception_ptr(OperationCanceledException()));
        });
    }
    return Task<void>(state);
}

}  // namespace

Task<void> Delay(double seconds, Clock clock, CancellationToken token) {
    // Fixed at the call, so the time counts from here and not from the await.
    const auto deadline = Deadline::After(seconds, clock);
    return WaitFor([deadline] { return deadline.Reached(); }, token);
}

Task<void> Delay(double seconds, CancellationToken token) { return Delay(seconds, Clock::Game, std::move(token)); }

Task<void> DelayFrame(int frames, CancellationToken token) {
    // Tested before the frame count, so a cancelled token gives Canceled even for 0 frames.
    if (token.IsCancellationRequested()) return FromCanceled<void>();
    if (frames <= 0) return CompletedTask();
    // Called in frame 100 with `frames` 3, the task completes at frame 103.
    const int target = Time::frameCount() + frames;
    return WaitFor([target] { return Time::frameCount() >= target; }, token);
}

Task<void> NextFrame(CancellationToken token) { return DelayFrame(1, std::move(token)); }

Task<void> Yield(CancellationToken token) {
    return WaitFor([] { return true; }, token);
}

Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    if (token.IsCancellationRequested()) return FromCanceled<void>();
    try {
        // A throw here becomes a Faulted task instead of reaching the caller, matching what
        // WaitFor's error callback does for later checks.
        if (predicate()) return CompletedTask();
    } catch (...) {
        return FromException<void>(std::current_exception());
    }
    return WaitFor(std::move(predicate), token);
}

Task<void> WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    return WaitUntil([predicate = std::move(predicate)] { return !predicate(); }, std::move(token));
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    auto state = std::make_shared<VoidState>();
    std::vector<std::shared_ptr<Engine::Detail::TaskStateBase>> members;
    for (auto& t : tasks) members.push_back(Detail::StateOf(t));
    Detail::StartJoin(state, std::move(members), nullptr);
    return Task<void>(std::move(state));
}

namespace Detail {

// Runs once per member and once for StartJoin's own count; only the call that brings `left` to 0
// goes on.
void WhenAllJoin::MemberDone() {
    if (--left > 0) return;
    std::exception_ptr fault;
    std::exception_ptr cancel;
    // The loop doesn't stop at the first fault, since each member must be marked observed. A fault
    // beats a cancellation whatever their order: {Canceled, Faulted} ends Faulted.
    for (auto& m : members) {
        m->MarkObserved();
        if (m->status() == TaskStatus::Faulted && !fault) fault = m->exception();
        if (m->status() == TaskStatus::Canceled && !cancel) cancel = m->exception();
    }
    if (fault)
        state->TryFault(fault);
    else if (cancel)
        state->TryCancel(cancel);
    else if (onSuccess)
        onSuccess();
    else
        state->TrySucceed();
}

std::shared_ptr<WhenAllJoin> StartJoin(std::shared_ptr<Engine::Detail::TaskStateBase> state,
                                       std::vector<std::shared_ptr<Engine::Detail::TaskStateBase>> members,
                                       std::function<void()> onSuccess) {
    auto join = std::make_shared<WhenAllJoin>();
    join->state = std::move(state);
    join->members = std::move(members);
    join->onSuccess = std::move(onSuccess);
    // With two members `left` starts at 3, so even if both report during AddCallback it stays at 1
    // until the MemberDone call below. An empty list starts at 1 and succeeds at once through that
    // same call.
    join->left = join->members.size() + 1;  // +1 holds completion until every callback is in place
    for (auto& m : join->members)
        m->AddCallback([join] { join->MemberDone(); }, [join] { join->state->Abandon(); });
    join->MemberDone();
    return join;
}

// The first TrySucceedWith decides the index. Once the state is completed, the remaining members
// get no callback.
void StartAny(std::shared_ptr<Engine::Detail::TaskState<std::size_t>> state,
              std::vector<std::shared_ptr<Engine::Detail::TaskStateBase>> members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (state->IsCompleted()) break;
        members[i]->AddCallback([state, i] { state->TrySucceedWith(i); }, [state] { state->Abandon(); });
    }
}

}  // namespace Detail
}  // namespace Engine::Tasks
