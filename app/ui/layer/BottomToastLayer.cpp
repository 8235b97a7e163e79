/*
 * Runs a toast's message, its closing timer and its link to the request that asked for it.
 * SetCloseTime starts CloseAfter under a fresh token, and BindRequest swaps in the latest request;
 * OnDestroy ends both.
 */
#include "app/ui/layer/BottomToastLayer.h"

#include "engine/tasks/Tasks.h"

namespace Tamsine::UI {

BottomToastLayer::BottomToastLayer() = default;
BottomToastLayer::~BottomToastLayer() = default;

BottomToastLayer& BottomToastLayer::SetCloseTime(float durationSec) {
    // The earlier wait is cancelled first, so a reused toast has one timer running. The new source
    // is linked to the destroy token, which ends the wait with the toast.
    if (closeTimerDisposable) closeTimerDisposable->Cancel();
    closeSeconds = durationSec;
    closeTimerDisposable = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
    // A time that is not a number closes it at once rather than never.
    CloseAfter(durationSec == durationSec ? durationSec : 0, closeTimerDisposable->Token()).Forget();
    return *this;
}

BottomToastLayer& BottomToastLayer::SetMessage(const std::string& message) {
    if (ExTmpText* text = messageText.Get()) text->SetText(message);
    return *this;
}

Engine::Task<void> BottomToastLayer::CloseAfter(float durationSec, Engine::CancellationToken token) {
    Engine::ObjectRef<BottomToastLayer> self(this);
    Engine::Task<void> waiting = Engine::Tasks::Delay(durationSec, token);
    co_await waiting;
    // Checked after the wait, because the toast may have been closed or destroyed meanwhile.
    if (self && !self->Closed()) self->Close(false);
}

void BottomToastLayer::BindRequest(std::shared_ptr<Engine::CancellationTokenSource> source,
                                   Engine::CancellationTokenRegistration registration) {
    // The old registration goes before the new one is stored, so only the latest request stays
    // bound.
    requestRegistration.Dispose();
    requestRegistration = std::move(registration);
    requestSource = std::move(source);
}

void BottomToastLayer::OnDestroy() {
    requestRegistration.Dispose();
    if (closeTimerDisposable) closeTimerDisposable->Cancel();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
