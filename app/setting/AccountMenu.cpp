/*
 * Drives the title's account menu and the provider dialog, and builds plain object trees for both.
 * OnOpen turns button presses into events on subjects, which outside subscribers act on; only the
 * switch between the two groups is handled here. ChangeUI makes that switch: it moves the touch
 * flags at once, then sets the alphas directly or starts Fade, which moves them frame by frame.
 * StopFade cancels a running fade through sequence before another switch or a close.
 */
#include "app/setting/AccountMenu.h"

#include <algorithm>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/define/UserEvent.h"
#include "app/setting/AccountDelete.h"
#include "app/tracking/UserEventTracker.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::Account {

namespace {

using Brivel::RectTransformExtension;

// An unset button is skipped. The listener's id is dropped, so nothing here removes it again; the
// actions below therefore hold an ObjectRef and test it on each press.
void ConnectOfAccountMenu(const Engine::ObjectRef<ExButton>& button, std::function<void()> action) {
    if (ExButton* b = button.Get()) b->onClick().AddListener(std::move(action));
}

void SetGroupOfAccountMenu(const Engine::ObjectRef<Engine::CanvasGroup>& group, bool active) {
    if (Engine::CanvasGroup* g = group.Get()) {
        g->SetInteractable(active);
        g->SetBlocksRaycasts(active);
    }
}

// A group faded out entirely is also switched off: its labels are native views, which no fade of
// the canvas reaches, and would otherwise stay over the other group.
void SetAlphaOfAccountMenu(const Engine::ObjectRef<Engine::CanvasGroup>& group, float alpha) {
    if (Engine::CanvasGroup* g = group.Get()) {
        g->SetAlpha(alpha);
        // Any alpha above 0 keeps the group on, so in mid-fade both are active, at 0.3 and 0.7 for
        // instance.
        g->gameObject()->SetActive(alpha > 0);
    }
}

}  // namespace

Engine::Task<void> AccountMenu::OnOpen() {
    Engine::ObjectRef<AccountMenu> self(this);
    ConnectOfAccountMenu(createButton, [self] {
        UserEventTracker::TrackEvent(UserEvent::NewBtnStart, "");
        if (AccountMenu* menu = self.Get()) menu->ChangeUI(false);
    });
    ConnectOfAccountMenu(backButton, [self] {
        if (AccountMenu* menu = self.Get()) menu->ChangeUI(true);
    });
    ConnectOfAccountMenu(termsOfServiceButton, [self] {
        UserEventTracker::TrackEvent(UserEvent::NewBtnKiyaku, "");
        if (AccountMenu* menu = self.Get()) menu->webViewSubject.OnNext(WebUrlPage::TermsOfService);
    });
    ConnectOfAccountMenu(privacyPolicyButton, [self] {
        UserEventTracker::TrackEvent(UserEvent::NewBtnPolicy, "");
        if (AccountMenu* menu = self.Get()) menu->webViewSubject.OnNext(WebUrlPage::PrivacyPolicy);
    });
    ConnectOfAccountMenu(loginButton, [self] {
        if (AccountMenu* menu = self.Get()) menu->loginSubject.OnNext(Engine::Rx::Unit{});
    });
    ConnectOfAccountMenu(startButton, [self] {
        if (AccountMenu* menu = self.Get()) menu->startSubject.OnNext(Engine::Rx::Unit{});
    });
    ChangeUI(true, true);
    return AbstractSubLayer::OnOpen();
}

void AccountMenu::ChangeUI(bool isTitle, bool instant) {
    // The old fade has to stop first: left running, it would go on writing alphas toward the
    // previous target.
    StopFade();
    isTitle_ = isTitle;
    SetGroupOfAccountMenu(titleGroup, isTitle);
    SetGroupOfAccountMenu(signupGroup, !isTitle);
    // isTitle_ and the touch flags are already new here, so a subscriber that asks
    // IsTitleGroupActive gets the same answer. The event is sent even when the active group did
    // not change.
    changeUiSubject.OnNext(isTitle);
    // A subscriber may have closed the menu.
    if (Closed()) return;
    const float titleTarget = isTitle ? 1.0f : 0.0f;
    if (instant) {
        SetAlphaOfAccountMenu(titleGroup, titleTarget);
        SetAlphaOfAccountMenu(signupGroup, 1.0f - titleTarget);
        return;
    }
    sequence = std::make_unique<Engine::CancellationTokenSource>();
    // Fade gets a reference instead of this, because it goes on after ChangeUI has returned and
    // the menu may go between two frames.
    Fade(Engine::ObjectRef<AccountMenu>(this), titleTarget, sequence->Token()).Forget();
}

Engine::Task<void> AccountMenu::Fade(Engine::ObjectRef<AccountMenu> self, float titleTarget,
                                     Engine::CancellationToken token) {
    AccountMenu* menu = self.Get();
    if (!menu) co_return;
    // Starts from the alpha now on screen, so turning back in mid-fade makes no jump. Stopped at
    // 0.4 and sent toward 1, the title is at 0.4 + 0.6 * 0.5 = 0.7 after half of FadeSeconds, and
    // the sign-up group at 0.3.
    const float titleStart = menu->titleGroup.Get() ? menu->titleGroup->alpha() : 1.0f - titleTarget;
    float elapsed = 0;
    while (elapsed < FadeSeconds) {
        Engine::Task<void> frame = Engine::Tasks::NextFrame();
        co_await frame;
        // Looked up afresh after the wait, since the earlier pointer may be stale. A cancelled
        // fade leaves without touching the alphas.
        menu = self.Get();
        if (!menu || token.IsCancellationRequested()) co_return;
        elapsed += Engine::Time::deltaTime();
        // The last frame may overshoot: 0.29 s elapsed plus a 0.03 s frame gives about 1.07, and
        // the clamp ends the fade exactly on its target.
        const float t = std::clamp(elapsed / FadeSeconds, 0.0f, 1.0f);
        const float title = titleStart + (titleTarget - titleStart) * t;
        SetAlphaOfAccountMenu(menu->titleGroup, title);
        SetAlphaOfAccountMenu(menu->signupGroup, 1.0f - title);
    }
}

void AccountMenu::StopFade() {
    // Cancelling comes before dropping the source, as Fade watches only its own token and sees it
    // after its next frame. Without a fade this does nothing.
    if (sequence) sequence->Cancel();
    sequence.reset();
}

void AccountMenu::OnBack(BackReason reason) {
    // With the sign-up group active the base is not called, so nothing closes; a second press
    // finds isTitle_ true and goes on to the base.
    if (!isTitle_) {
        ChangeUI(true);
        return;
    }
    AbstractSubLayer::OnBack(reason);
}

Engine::Task<void> AccountMenu::OnClose(bool force) {
    // A fade that went on into the closing would still set alphas and switch the groups on or off.
    StopFade();
    return AbstractSubLayer::OnClose(force);
}

Engine::Task<void> AccountLoginDialog::OnOpen() {
    Engine::ObjectRef<AccountLoginDialog> self(this);
    ConnectOfAccountMenu(googleButton, [self] {
        if (AccountLoginDialog* dialog = self.Get()) dialog->googleSubject.OnNext(Engine::Rx::Unit{});
    });
    ConnectOfAccountMenu(appleButton, [self] {
        if (AccountLoginDialog* dialog = self.Get()) dialog->appleSubject.OnNext(Engine::Rx::Unit{});
    });
    ConnectOfAccountMenu(backButton, [self] {
        if (AccountLoginDialog* dialog = self.Get()) dialog->backSubject.OnNext(Engine::Rx::Unit{});
    });
    return AbstractSubLayer::OnOpen();
}

void AccountLoginDialog::UpdateStatus(int loginStatus) {
    // Each provider has one bit: 0 leaves both buttons on, 4 turns off Google alone, 12 turns off
    // both. A later call with the bit cleared turns the button on again.
    if (ExButton* google = googleButton.Get()) google->SetInteractable((loginStatus & 4) == 0);
    if (ExButton* apple = appleButton.Get()) apple->SetInteractable((loginStatus & 8) == 0);
}

// ---- templates

namespace {

constexpr Engine::Color PanelColorOfAccountTemplates{1, 1, 1, 1};
constexpr Engine::Color ButtonColorOfAccountTemplates{0.52f, 0.38f, 0.72f, 1};
constexpr Engine::Color TextColorOfAccountTemplates{0.2f, 0.2f, 0.25f, 1};

// The cast is unchecked: go has to carry a RectTransform, as the objects made by CreateUI here do.
Engine::RectTransform* RectOfAccountTemplates(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

Engine::GameObject* FullScreenOfAccountTemplates(const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfAccountTemplates(go));
    return go;
}

ExButton* ButtonOfAccountTemplates(const char* name, const char* label, Engine::Transform* parent,
                                   Engine::Vector2 position, Engine::Vector2 size = {480, 96}, int fontSize = 30) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectOfAccountTemplates(go)->SetSizeDelta(size);
    RectOfAccountTemplates(go)->SetAnchoredPosition(position);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(ButtonColorOfAccountTemplates);
    image->SetRaycastTarget(true);
    auto* button = go->AddComponent<ExButton>();
    // The label is a stretched child, so it follows a later change of the button's size. It takes
    // no raycasts, which leaves the touch to the image below it.
    Engine::GameObject* text = Engine::GameObject::CreateUI("label", go->transform());
    RectTransformExtension::Stretch(RectOfAccountTemplates(text));
    auto* native = text->AddComponent<Brivel::UI::NativeText>();
    native->SetFontSize(fontSize);
    native->SetAlignment(Engine::TextAnchor::MiddleCenter);
    native->SetColor(Engine::Color(1, 1, 1, 1));
    native->SetRaycastTarget(false);
    native->SetText(label);
    return button;
}

// The buttons are placed under this object, so one CanvasGroup fades and blocks them together.
Engine::CanvasGroup* GroupOfAccountTemplates(const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = FullScreenOfAccountTemplates(name, parent);
    return go->AddComponent<Engine::CanvasGroup>();
}

AccountMenu* BuildAccountMenu(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfAccountTemplates("AccountMenu", parent);
    // The title's backdrop again: the title's own start button does not show through the menu.
    auto* backdrop = root->AddComponent<Engine::Image>();
    backdrop->SetColor({0.78f, 0.7f, 0.9f, 1});
    backdrop->SetRaycastTarget(false);
    auto* menu = root->AddComponent<AccountMenu>();
    menu->useCurtain = true;
    Engine::CanvasGroup* title = GroupOfAccountTemplates("titleGroup", root->transform());
    menu->createButton = ButtonOfAccountTemplates("createButton", "新しくはじめる", title->transform(), {0, -200});
    menu->loginButton = ButtonOfAccountTemplates("loginButton", "ログイン", title->transform(), {0, -320});
    menu->titleGroup = title;
    Engine::CanvasGroup* signup = GroupOfAccountTemplates("signupGroup", root->transform());
    menu->startButton = ButtonOfAccountTemplates("startButton", "スタート", signup->transform(), {0, -200});
    menu->backButton = ButtonOfAccountTemplates("backButton", "もどる", signup->transform(), {0, -320});
    // The two page links side by side below the title's start button.
    menu->termsOfServiceButton = ButtonOfAccountTemplates("termsOfServiceButton", "利用規約", signup->transform(),
                                                          {-160, -570}, {300, 80}, 24);
    menu->privacyPolicyButton = ButtonOfAccountTemplates("privacyPolicyButton", "プライバシーポリシー",
                                                         signup->transform(), {160, -570}, {300, 80}, 24);
    // Replaces the 300 by 80 passed above. The centres are 320 apart, so at 240 wide a gap of 80
    // stays between the two links.
    for (auto* button : {menu->termsOfServiceButton.Get(), menu->privacyPolicyButton.Get()})
        RectOfAccountTemplates(button->gameObject())->SetSizeDelta({240, 72});
    menu->signupGroup = signup;
    return menu;
}

AccountLoginDialog* BuildAccountLoginDialog(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfAccountTemplates("AccountLoginDialog", parent);
    auto* dialog = root->AddComponent<AccountLoginDialog>();
    dialog->useCurtain = true;
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    RectOfAccountTemplates(panel)->SetSizeDelta({620, 480});
    auto* image = panel->AddComponent<Engine::Image>();
    image->SetColor(PanelColorOfAccountTemplates);
    image->SetRaycastTarget(true);
    Engine::GameObject* heading = Engine::GameObject::CreateUI("title", panel->transform());
    RectTransformExtension::TopStretch(RectOfAccountTemplates(heading), 90);
    auto* text = heading->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(30);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(TextColorOfAccountTemplates);
    text->SetText("ログイン");
    dialog->googleButton = ButtonOfAccountTemplates("googleButton", "Googleでログイン", panel->transform(), {0, 60});
    dialog->appleButton = ButtonOfAccountTemplates("appleButton", "Appleでログイン", panel->transform(), {0, -50});
    dialog->backButton = ButtonOfAccountTemplates("backButton", "もどる", panel->transform(), {0, -160});
    return dialog;
}

// The builders return their component while the registry takes a GameObject, so the lambda
// converts. Repeated registration, as by each new presenter, changes nothing.
template <class F>
void RegisterOfAccountTemplates(SubLayerType kind, F builder) {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(kind);
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
            return builder(parent)->gameObject();
        });
}

}  // namespace

void AccountTemplates::Register() {
    RegisterOfAccountTemplates(SubLayerType::AccountMenu, &BuildAccountMenu);
    RegisterOfAccountTemplates(SubLayerType::AccountLoginDialog, &BuildAccountLoginDialog);
    const std::string& deletion = SubLayerTypeExtension::ToResourcePath(SubLayerType::AccountDelete);
    // BuildTemplate goes in as it is, without the converting lambda, but an earlier registration
    // still stays.
    if (!Engine::Templates::IsRegistered(deletion)) Engine::Templates::Register(deletion, &AccountDelete::BuildTemplate);
}

}  // namespace Tamsine::UI::Account
