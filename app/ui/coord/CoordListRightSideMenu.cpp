/*
 * Shows or hides paired buttons and recolours others, keeping no flags of its own: the show,
 * history and light states arrive as arguments. Awake ties the buttons' codes to uiEventSubject
 * and puts history and switches in their starting state; OnDestroy drops those subscriptions
 * before completing the subject. Unset references are passed over by the helpers.
 */
#include "app/ui/coord/CoordListRightSideMenu.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/figma/FillColorSetter.h"

namespace Tamsine::UI {

namespace {

void SetPalette(Engine::GameObject* target, const PaletteColorProperty& palette) {
    if (!target) return;
    if (auto* setter = target->GetComponent<Brivel::Figma::FillColorSetter>()) setter->SetPaletteId(palette.id);
}

void Show(const Engine::ObjectRef<ExButton>& button, bool show) {
    if (button) button->gameObject()->SetActive(show);
}

// Null for an unset button or one without a parent. The groups rest on this: an on button and its
// off button must share a parent, or hiding the group leaves one of them showing.
Engine::GameObject* ParentOf(const Engine::ObjectRef<ExButton>& button) {
    if (!button || !button->transform()->parent()) return nullptr;
    return button->transform()->parent()->gameObject();
}

}  // namespace

CoordListRightSideMenu::CoordListRightSideMenu() = default;
CoordListRightSideMenu::~CoordListRightSideMenu() = default;

void CoordListRightSideMenu::Awake() {
    disposables.Add(CoordUIEvent::Collect(gameObject(), uiEventSubject, true, true));
    SetHistoryButton(false, false);
    ChangeShowRoomIcon(false);
    ChangeShowAvatarIcon(false);
}

void CoordListRightSideMenu::OnDestroy() {
    disposables.Dispose();
    uiEventSubject.OnCompleted();
}

void CoordListRightSideMenu::ChangeShowRoomIcon(bool isOn) {
    // The on button is the one that turns the room on, so it shows while the room is off: isOn
    // true leaves just showRoomOffBtn visible.
    Show(showRoomOnBtn, !isOn);
    Show(showRoomOffBtn, isOn);
}

void CoordListRightSideMenu::ChangeShowAvatarIcon(bool isOn) {
    Show(showAvatarOnBtn, !isOn);
    Show(showAvatarOffBtn, isOn);
}

void CoordListRightSideMenu::SetHistoryButton(bool prev, bool next) {
    const auto apply = [this](const Engine::ObjectRef<ExButton>& button, bool enabled) {
        if (!button) return;
        button->SetInteractable(enabled);
        SetPalette(button->gameObject(), enabled ? sideMenuEnablePalette : sideMenuDisablePalette);
    };
    apply(prevBtn, prev);
    apply(nextBtn, next);
}

void CoordListRightSideMenu::SetBgLight(bool isLight) {
    SetPalette(changeBgLightBtnBg.Get(), isLight ? lightBtnBgAtLightPalette : lightBtnBgAtDarkPalette);
    SetPalette(changeBgLightBtnIcon.Get(), isLight ? lightBtnIconAtLightPalette : lightBtnIconAtDarkPalette);
}

// The two conditions exclude each other, and an item type outside the three named here hides both
// groups.
void CoordListRightSideMenu::SetButtonEffect(pb::ItemType targetType) {
    if (Engine::GameObject* room = ShowRoomGroup()) room->SetActive(targetType == pb::FACE || targetType == pb::AVATAR);
    if (Engine::GameObject* avatar = ShowAvatarGroup()) avatar->SetActive(targetType == pb::SCENE);
}

Engine::GameObject* CoordListRightSideMenu::ShowRoomGroup() const { return ParentOf(showRoomOnBtn); }
Engine::GameObject* CoordListRightSideMenu::ShowAvatarGroup() const { return ParentOf(showAvatarOnBtn); }

}  // namespace Tamsine::UI
