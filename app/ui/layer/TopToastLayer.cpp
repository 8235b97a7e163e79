/*
 * Fills, times and closes a toast. Opening hides the text and the button, and the chained setters
 * show them again once they have content. The timer, an upward swipe and a click on the button can
 * each end in Close(false), and each tests Closed() first so a toast already closed is left alone.
 * Their callbacks reach the toast through an ObjectRef, and OnDestroy cancels the timer and drops
 * the subscriptions.
 */
#include "app/ui/layer/TopToastLayer.h"

#include "app/utility/graphics/RectTransformUtil.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::UI {

TopToastLayer::TopToastLayer() = default;
TopToastLayer::~TopToastLayer() = default;

Engine::Task<void> TopToastLayer::OnOpen() {
    if (auto* text = messageText.Get()) text->gameObject()->SetActive(false);
    if (ExButton* button = confirmButton.Get()) button->gameObject()->SetActive(false);
    Engine::ObjectRef<TopToastLayer> self(this);
    swipeDisposable = Input::ScreenInput::Swipe().Observable().Subscribe([self](const Input::SwipeEventData& e) {
        if (TopToastLayer* toast = self.Get()) toast->OnSwipe(e);
    });
    return AbstractSubLayer::OnOpen();
}

TopToastLayer& TopToastLayer::SetCloseTime(float durationSec) {
    closeSeconds = durationSec;
    if (closeTimerDisposable) closeTimerDisposable->Cancel();
    // Linked to the toast's destruction, so either a later call or the end of the toast cancels
    // this token.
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

TopToastLayer& TopToastLayer::SetConfirmButton(const std::string& buttonName, std::function<void()> clickAction,
                                               bool isCloseOnClick) {
    // The old listener goes first, even if no button is found below; otherwise one click would run
    // both actions.
    confirmButtonDisposable.Dispose();
    if (ExTmpText* label = confirmButtonText.Get()) label->SetText(buttonName);
    ExButton* button = confirmButton.Get();
    if (!button) return *this;
    button->gameObject()->SetActive(static_cast<bool>(clickAction));
    Engine::ObjectRef<TopToastLayer> self(this);
    const auto id = button->onClick().AddListener([self, action = std::move(clickAction), isCloseOnClick] {
        if (action) action();
        // The action may itself close or destroy the toast, so the toast is looked up only after
        // it has run.
        if (TopToastLayer* toast = self.Get(); toast && isCloseOnClick && !toast->Closed()) toast->Close(false);
    });
    Engine::ObjectRef<ExButton> source(button);
    confirmButtonDisposable = Engine::Disposable::Create([source, id] {
        if (ExButton* still = source.Get()) still->onClick().RemoveListener(id);
    });
    return *this;
}

void TopToastLayer::OnSwipe(const Input::SwipeEventData& e) {
    if (e.status != Input::SwipeStatus::End || Closed()) return;
    const Engine::RectTransform* panel = panelRect.Get();
    if (!panel) return;
    const Engine::Rect rect = RectTransformUtil::GetScreenRect(*panel);
    // Swipe positions count from the bottom and the panel's rect from the top, so the start is
    // turned over. On a screen 2000 high, with a panel at y 40 and height 100, the limit is 240: a
    // start at 1800 lies 200 from the top and counts, one at 1700 lies 300 down and does not.
    const float fromTop = static_cast<float>(Engine::Screen::height()) - e.startPosition.y;
    if (rect.y() + 2 * rect.height() < fromTop) return;
    // Only the sign of the vertical movement matters, so a mostly sideways swipe that rises a
    // little closes the toast too.
    if (e.delta.magnitude() > 0.00001f && e.delta.y > 0) Close(false);
}

Engine::Task<void> TopToastLayer::CloseAfter(float durationSec, Engine::CancellationToken token) {
    // The toast may be destroyed during the wait, so it is reached through this reference
    // afterwards and not through `this`.
    Engine::ObjectRef<TopToastLayer> self(this);
    Engine::Task<void> waiting = Engine::Tasks::Delay(durationSec, token);
    co_await waiting;
    if (self && !self->Closed()) self->Close(false);
}

void TopToastLayer::OnDestroy() {
    if (closeTimerDisposable) closeTimerDisposable->Cancel();
    swipeDisposable.Dispose();
    confirmButtonDisposable.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
