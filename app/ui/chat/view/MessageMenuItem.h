#pragma once

#include "app/ui/control/ExButton.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Tween.h"

namespace Tamsine::UI::Chat {

// The long-press menu of a message: copy and report, fading in and out. What the menu's owner ties
// to one showing goes into Disposable, which ends when the menu is deactivated.
class MessageMenuItem final : public Engine::MonoBehaviour {
public:
    enum class Option : std::int32_t { None = 0, Copy = 1, Report = 2 };

    static constexpr float FadeSeconds = 0.25f;

    // Set by the template.
    Engine::ObjectRef<ExButton> copyButton;
    Engine::ObjectRef<ExButton> reportButton;
    Engine::ObjectRef<Engine::CanvasGroup> canvasGroup;
    Engine::ObjectRef<Engine::RectTransform> rectTransform;

    Engine::Rx::Observable<Engine::Rx::Unit> CopyObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> ReportObservable() const;
    // Shows the copy button for Copy and the report button for Report.
    void SetOptions(Option options);
    void FadeIn();
    // Not interactable at once; deactivated once faded out.
    void FadeOut();

    Engine::RectTransform* Rect() const { return rectTransform.Get(); }
    ExButton* CopyButton() const { return copyButton.Get(); }
    ExButton* ReportButton() const { return reportButton.Get(); }
    Engine::CanvasGroup* Group() const { return canvasGroup.Get(); }
    Engine::CompositeDisposable& Disposable() { return disposable; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopFade();

    Engine::CompositeDisposable disposable;
    Engine::Tween fadeTweener;
};

constexpr MessageMenuItem::Option operator|(MessageMenuItem::Option a, MessageMenuItem::Option b) {
    return static_cast<MessageMenuItem::Option>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasOption(MessageMenuItem::Option options, MessageMenuItem::Option bit) {
    return (static_cast<std::int32_t>(options) & static_cast<std::int32_t>(bit)) != 0;
}

}  // namespace Tamsine::UI::Chat
