#pragma once

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Notification {

// Asks the user to allow push notifications ("UI/Notification/PushDialog"). It only shows and
// emits its buttons' clicks; the presenter decides what follows.
class PushDialog final : public AbstractSubLayer {
public:
    static constexpr const char* TitleText = "プッシュ通知";
    static constexpr const char* BodyText = "通知をオンにすると\nいいねやコメント、お知らせを\nすぐに受け取れます";
    static constexpr const char* SettingButtonText = "設定する";
    static constexpr const char* LaterButtonText = "あとで";

    // Set by the template.
    Engine::ObjectRef<ExButton> settingButton;
    Engine::ObjectRef<ExButton> laterButton;

    PushDialog();
    ~PushDialog() override;

    // Registers the dialog's template at its kind's path unless one is registered there.
    static void RegisterTemplate();

    Engine::Rx::Observable<Engine::Rx::Unit> SettingBtnObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> LaterBtnObs() const;
};

}  // namespace Tamsine::UI::Notification
