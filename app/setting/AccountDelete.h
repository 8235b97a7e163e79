#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/setting/AccountDeleteReasonToggle.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEvent.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/NativeText.h"
#include "proto/user.pb.h"

namespace Tamsine::UI::Account {

// The account deletion screen, one page at a time: the reason list, the free-text reason (for
// OTHER) and the confirmation. It only shows and emits; the execute button hands out the chosen
// reason with the text typed, and the screen stays until its opener closes it.
class AccountDelete : public AbstractSubLayer {
public:
    using Reason = std::pair<pb::DeleteUserReasonCode::Enum, std::string>;

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> topContent;
    // The reason rows in display order; the first is the default choice.
    std::vector<Engine::ObjectRef<AccountDeleteReasonToggle>> toggles;
    Engine::ObjectRef<Engine::GameObject> reasonContent;
    Engine::ObjectRef<Brivel::UI::NativeText> remainReasonCountText;
    Engine::ObjectRef<Engine::GameObject> confirmContent;
    // Without a canvas of its own the screen takes the one it is shown on.
    Engine::ObjectRef<Engine::Canvas> selfCanvas;
    Engine::ObjectRef<Engine::RectTransform> rootRect;
    Engine::ObjectRef<Brivel::Input::NativeEditText> reasonInput;
    Engine::ObjectRef<TapDetector> keyboardUnFocusDetector;
    Engine::ObjectRef<ExButton> nextButton;
    Engine::ObjectRef<ExButton> cancelButton;
    Engine::ObjectRef<ExButton> executeButton;
    Engine::ObjectRef<ExButton> backButton;
    int maxReasonCount = 100;

    AccountDelete();
    ~AccountDelete() override;

    // The chosen row's reason and the text typed ("" when none) at each press of the execute button.
    Engine::Rx::Observable<Reason> ExecuteObs() const { return executeSubject; }

    void SetAllTogglesOff();
    // Checks this row alone; OTHER goes on to the free-text page at once.
    void OnToggle(AccountDeleteReasonToggle* toggle);
    void OnNext();
    void OnCancel();
    // Height in screen pixels: the page root rises by it in canvas units.
    void OnKeyboardHeightChanged(std::int32_t height);

    AccountDeleteReasonToggle* LastSelectToggle() const { return lastSelectToggle.Get(); }

    // The plain template "UI/Account/AccountDelete".
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    bool IsShown(const Engine::ObjectRef<Engine::GameObject>& page) const;
    bool ChosenIsOther() const;
    void UpdateCounter(const std::optional<std::string>& text);
    void Execute();
    void ShowInput(bool shown);
    void StopListening();

    Engine::Rx::Subject<Reason> executeSubject;
    // Empty before the first edit.
    Engine::Rx::ReactiveProperty<std::optional<std::string>> reasonInputRp;
    Engine::ObjectRef<AccountDeleteReasonToggle> lastSelectToggle;
    Engine::CompositeDisposable lifetime;
    Engine::ObjectRef<Brivel::Input::NativeEditText> listenedInput;
    Engine::UIEvent<std::int32_t>::ListenerId heightListener = 0;
    Engine::UIEvent<>::ListenerId createdListener = 0;
    Engine::UIEvent<const std::string&>::ListenerId textListener = 0;
};

}  // namespace Tamsine::UI::Account
