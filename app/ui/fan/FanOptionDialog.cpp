/*
 * Builds the two-button menu in code and registers that builder under the resource path of its
 * sub-layer type. Both buttons cover the same area of the panel, so Setup has to run on a new
 * dialog to leave only one of them active. ButtonObs then reports a click without saying which
 * button it came from; the caller tells by the flag it gave Setup.
 */
#include "app/ui/fan/FanOptionDialog.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/fan/FanDialogParts.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace Tamsine::UI {

namespace {

namespace Parts = FanDialogParts;

ExButton* OptionButtonOf(const char* name, Engine::Transform* panel, const char* label) {
    ExButton* button = Parts::Button(name, panel, Parts::QuietColor);
    // Both buttons get the same insets and so lie on top of each other; only their active flags
    // tell them apart.
    Parts::Inset(button->gameObject(), {30, 30}, {-30, -30});
    UserListRowParts::Label(UserListRowParts::Band("label", button->transform(), 0, 0), 28, Parts::InkColor,
                            Engine::TextAnchor::MiddleCenter)
        ->SetText(label);
    return button;
}

// One button at a time in the same place; the back key or the curtain closes it.
Engine::GameObject* BuildFanOptionDialog(Engine::Transform* parent) {
    Engine::GameObject* screen = Parts::Screen("FanOptionDialog", parent);
    auto* dialog = screen->AddComponent<FanOptionDialog>();
    dialog->useCurtain = true;
    dialog->isParts = true;
    Engine::GameObject* panel = Parts::Panel(screen->transform(), {640, 160});
    dialog->deleteBtn = OptionButtonOf("deleteBtn", panel->transform(), FanOptionDialog::DeleteLabel);
    dialog->withdrawBtn = OptionButtonOf("withdrawBtn", panel->transform(), FanOptionDialog::WithdrawLabel);
    return screen;
}

}  // namespace

// Defined here, where ExButton is a complete type; the header only forward-declares it.
FanOptionDialog::FanOptionDialog() = default;

FanOptionDialog::~FanOptionDialog() = default;

// The two flags are opposites, so a repeated call with the other value swaps the buttons. An unset
// reference is skipped.
void FanOptionDialog::Setup(bool isMyFanClub) {
    if (ExButton* button = deleteBtn.Get()) button->gameObject()->SetActive(isMyFanClub);
    if (ExButton* button = withdrawBtn.Get()) button->gameObject()->SetActive(!isMyFanClub);
}

Engine::Rx::Observable<Engine::Rx::Unit> FanOptionDialog::ButtonObs() const {
    return Engine::Rx::Merge(OnClickAsObservable(deleteBtn.Get()), OnClickAsObservable(withdrawBtn.Get()));
}

void FanOptionDialog::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::FanOptionDialog);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildFanOptionDialog);
}

}  // namespace Tamsine::UI
