#pragma once

#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/tasks/CancellationToken.h"

namespace Tamsine::UI {

// A short message at the bottom of the screen that closes itself after a time.
class BottomToastLayer : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> messageText;

    BottomToastLayer();
    ~BottomToastLayer() override;

    // Closes the toast `durationSec` seconds of game time from now (not forced); a later call
    // restarts the time.
    BottomToastLayer& SetCloseTime(float durationSec);
    // The time the last SetCloseTime gave, in seconds.
    float CloseSeconds() const { return closeSeconds; }
    BottomToastLayer& SetMessage(const std::string& message);
    // The request now shown: its token closes the toast. A reused toast follows only its latest
    // request, so an earlier caller's cancellation no longer closes another's message.
    void BindRequest(std::shared_ptr<Engine::CancellationTokenSource> source,
                     Engine::CancellationTokenRegistration registration);

protected:
    void OnDestroy() override;

private:
    Engine::Task<void> CloseAfter(float durationSec, Engine::CancellationToken token);

    std::unique_ptr<Engine::CancellationTokenSource> closeTimerDisposable;
    float closeSeconds = 0;
    std::shared_ptr<Engine::CancellationTokenSource> requestSource;
    Engine::CancellationTokenRegistration requestRegistration;
};

}  // namespace Tamsine::UI
