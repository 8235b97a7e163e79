#pragma once

#include <memory>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/ui/Image.h"

namespace Tamsine::UI {

// The full-screen colour panel of scene changes. Its fades change only the panel's alpha; a new
// fade ends the one before it, and closing the panel ends any fade at its next frame, in both cases
// without the ended fade setting its end colour.
class FadeLayer : public AbstractSubLayer {
public:
    static constexpr Engine::Color LilacFadeColor{219 / 255.0f, 191 / 255.0f, 243 / 255.0f, 1};

    Engine::Color defaultFadeColor = LilacFadeColor;
    Engine::ObjectRef<Engine::Image> panel;

    void SetColor(Engine::Color color);
    Engine::Task<void> FadeIn(float time);
    Engine::Task<void> FadeIn(Engine::Color color, float duration = 0.25f);
    Engine::Task<void> FadeOut(float time);
    // Closes the panel once the fade ended.
    Engine::Task<void> FadeOut(Engine::Color color, float duration = 0.25f);
    Engine::Task<void> Fade(float duration, float from, float to, Engine::Color color);

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;

private:
    std::shared_ptr<Engine::CancellationTokenSource> cancellationToken;
};

}  // namespace Tamsine::UI
