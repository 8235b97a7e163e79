#pragma once

#include <memory>
#include <string>

#include "app/ui/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

// A short message at the top of the Front layer that closes itself after a time.
class TopToastLayer : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> panelRect;
    Engine::ObjectRef<Brivel::UI::NativeText> messageText;

    TopToastLayer();
    ~TopToastLayer() override;

    // Closes the toast `durationSec` seconds of game time from now (not forced); a later call
    // restarts the time.
    TopToastLayer& SetCloseTime(float durationSec);
    // The text element shows only for a non-empty message.
    TopToastLayer& SetMessage(const std::string& message);
    // The time last given to SetCloseTime; 0 before.
    float CloseSeconds() const { return closeSeconds; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Task<void> CloseAfter(float durationSec, Engine::CancellationToken token);

    std::unique_ptr<Engine::CancellationTokenSource> closeTimerDisposable;
    float closeSeconds = 0;
};

}  // namespace Tamsine::UI
