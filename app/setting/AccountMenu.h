#pragma once

#include <memory>

#include "app/define/WebUrlPage.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/ui/CanvasGroup.h"

namespace Tamsine::UI::Account {

// The title's account menu on a device without an account: the title group (sign in with an
// existing account, create a new one) and the sign-up group (start, back, terms of service,
// privacy policy). It opens on the title group; one group takes touches at a time.
class AccountMenu : public AbstractSubLayer {
public:
    static constexpr float FadeSeconds = 0.3f;

    // Set by the template.
    Engine::ObjectRef<Engine::CanvasGroup> titleGroup;
    Engine::ObjectRef<ExButton> createButton;
    Engine::ObjectRef<ExButton> loginButton;
    Engine::ObjectRef<Engine::CanvasGroup> signupGroup;
    Engine::ObjectRef<ExButton> startButton;
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<ExButton> termsOfServiceButton;
    Engine::ObjectRef<ExButton> privacyPolicyButton;

    Engine::Rx::Observable<Engine::Rx::Unit> LoginObs() const { return loginSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> StartObs() const { return startSubject; }
    Engine::Rx::Observable<WebUrlPage> WebViewObs() const { return webViewSubject; }
    // True when the title group becomes the active one, false for the sign-up group.
    Engine::Rx::Observable<bool> ChangeUiObs() const { return changeUiSubject; }

    // Makes one group the active one, at once or with a fade of FadeSeconds.
    void ChangeUI(bool isTitle, bool instant = false);
    bool IsTitleGroupActive() const { return isTitle_; }

    Engine::Color CurtainColor() const override { return Engine::Color(0, 0, 0, 0); }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    // On the sign-up group the back key returns to the title group and the menu stays.
    void OnBack(BackReason reason) override;

private:
    void StopFade();
    static Engine::Task<void> Fade(Engine::ObjectRef<AccountMenu> self, float titleTarget, Engine::CancellationToken token);

    Engine::Rx::Subject<Engine::Rx::Unit> loginSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> startSubject;
    Engine::Rx::Subject<WebUrlPage> webViewSubject;
    Engine::Rx::Subject<bool> changeUiSubject;
    std::unique_ptr<Engine::CancellationTokenSource> sequence;
    bool isTitle_ = true;
};

// The choice of identity provider.
class AccountLoginDialog : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> googleButton;
    Engine::ObjectRef<ExButton> appleButton;
    Engine::ObjectRef<ExButton> backButton;

    Engine::Rx::Observable<Engine::Rx::Unit> GoogleObs() const { return googleSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> AppleObs() const { return appleSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> BackObs() const { return backSubject; }

    // SignInStatus flags: a provider already signed in takes no taps.
    void UpdateStatus(int loginStatus);

protected:
    Engine::Task<void> OnOpen() override;

private:
    Engine::Rx::Subject<Engine::Rx::Unit> googleSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> appleSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
};

// The plain templates "UI/Account/AccountMenu", "UI/Account/AccountLoginDialog" and
// "UI/Account/AccountDelete" (flat panels, native texts, engine buttons).
class AccountTemplates {
public:
    // Registers each unless something registered one at its path before.
    static void Register();
};

}  // namespace Tamsine::UI::Account
