#pragma once

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Prompt {

// Suggests linking the account to an external sign-in; it only shows and emits its buttons'
// clicks, the caller decides.
class LinkageDialog final : public AbstractSubLayer {
public:
    static constexpr const char* TitleText = "アカウント連携";
    static constexpr const char* BodyText = "アカウントを連携すると\n機種変更してもデータを引き継げます";
    static constexpr const char* SettingButtonText = "設定する";
    static constexpr const char* LaterButtonText = "あとで";

    // Set by the template.
    Engine::ObjectRef<ExButton> settingButton;
    Engine::ObjectRef<ExButton> laterButton;

    Engine::Rx::Observable<Engine::Rx::Unit> SettingBtnObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> LaterBtnObs() const;

    static void RegisterTemplate();
};

}  // namespace Tamsine::UI::Prompt
