#pragma once

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Prompt {

// Asks for a store review; it only shows and emits its buttons' clicks, the caller decides.
class ReviewDialog final : public AbstractSubLayer {
public:
    static constexpr const char* TitleText = "アプリの評価";
    static constexpr const char* BodyText = "いつもご利用ありがとうございます\nよろしければレビューをお願いします";
    static constexpr const char* ReviewButtonText = "レビューする";
    static constexpr const char* LaterButtonText = "あとで";
    static constexpr const char* NoShowButtonText = "今後表示しない";

    // Set by the template.
    Engine::ObjectRef<ExButton> reviewButton;
    Engine::ObjectRef<ExButton> laterButton;
    Engine::ObjectRef<ExButton> noShowButton;

    // The do-not-show-again button is offered only once the first prompt has been shown.
    void Setup(bool alreadyFirstShow);
    // Whether the do-not-show-again button is shown.
    bool NoShowButtonShown() const;

    Engine::Rx::Observable<Engine::Rx::Unit> ReviewBtnObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> LaterBtnObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> NoShowBtnObs() const;

    static void RegisterTemplate();
};

}  // namespace Tamsine::UI::Prompt
