/*
 * Runs a toast's text and its restartable close timer. Each SetCloseTime cancels the earlier timer
 * and starts a CloseAfter with a fresh token. OnOpen hides the text, so SetMessage must come after
 * it for the message to show.
 */
#include "app/ui/TopToastLayer.h"

#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::UI {

TopToastLayer::TopToastLayer() = default;
TopToastLayer::~TopToastLayer() = default;

Engine::Task<void> TopToastLayer::OnOpen() {
    if (auto* text = messageText.Get()) text->gameObject()->SetActive(false);
    return AbstractSubLayer::OnOpen();
}

TopToastLayer& TopToastLayer::SetCloseTime(float durationSec) {
    closeSeconds = durationSec;
    // Without this the earlier timer could still close the toast: with 3 s set and then 5 s set 2
    // s later, it should go at 7 s, not at 3 s.
    if (closeTimerDisposable) closeTimerDisposable->Cancel();
    closeTimerDisposable = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
    // A time that is not a number closes it at once rather than never.
    CloseAfter(durationSec == durationSec ? durationSec : 0, closeTimerDisposable->Token()).Forget();
    return *this;
}

TopToastLayer& TopToastLayer::SetMessage(const std::string& message) {
    if (auto* text = messageText.Get()) {
        text->SetText(message);
        text->gameObject()->SetActive(!message.empty());
    }
    return *this;
}

Engine::Task<void> TopToastLayer::CloseAfter(float durationSec, Engine::CancellationToken token) {
    // The toast may be destroyed or closed during the wait, so both are checked through this
    // reference before Close.
    Engine::ObjectRef<TopToastLayer> self(this);
    Engine::Task<void> waiting = Engine::Tasks::Delay(durationSec, token);
    co_await waiting;
    if (self && !self->Closed()) self->Close(false);
}

void TopToastLayer::OnDestroy() {
    if (closeTimerDisposable) closeTimerDisposable->Cancel();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
