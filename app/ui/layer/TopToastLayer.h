#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/rx/Disposable.h"
#include "engine/core/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

// A short message at the top of the Front layer that closes itself after a time or when swiped
// upward from the panel, and may carry a button.
class TopToastLayer : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> panelRect;
    Engine::ObjectRef<Brivel::UI::NativeText> messageText;
    Engine::ObjectRef<ExButton> confirmButton;
    Engine::ObjectRef<ExTmpText> confirmButtonText;

    TopToastLayer();
    ~TopToastLayer() override;

    // Closes the toast `durationSec` seconds of game time from now (not forced); a later call
    // restarts the time.
    TopToastLayer& SetCloseTime(float durationSec);
    // The text element shows only for a non-empty message.
    TopToastLayer& SetMessage(const std::string& message);
    // Labels the button and shows it only with an action; each click runs the action and then, with
    // `isCloseOnClick`, closes the toast. Replaces the action set before.
    TopToastLayer& SetConfirmButton(const std::string& buttonName, std::function<void()> clickAction,
                                    bool isCloseOnClick = true);
    // A swipe that ends moving upward and started on the panel or within one more panel height
    // below it closes the toast.
    void OnSwipe(const Input::SwipeEventData& e);
    // The time last given to SetCloseTime; 0 before.
    float CloseSeconds() const { return closeSeconds; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Task<void> CloseAfter(float durationSec, Engine::CancellationToken token);

    std::unique_ptr<Engine::CancellationTokenSource> closeTimerDisposable;
    float closeSeconds = 0;
    Engine::Disposable confirmButtonDisposable;
    Engine::Disposable swipeDisposable;
};

}  // namespace Tamsine::UI
