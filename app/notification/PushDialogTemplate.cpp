// The push dialog's template: a centred card over a dimmed screen with its title, a short message
// and the setting and later buttons stacked under it.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/notification/PushDialog.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace Tamsine::UI::Notification {

namespace {

constexpr float CardWidthOfPushDialog = 620;
// Top of the first button within the card. The message above it ends at 130 + 190 = 320, which
// leaves a gap of 40.
constexpr float ButtonTopOfPushDialog = 360;
// Distance from one button's top to the next; as a button is 84 high, 20 stays free between two of
// them.
constexpr float ButtonStepOfPushDialog = 104;
constexpr Engine::Color DimOfPushDialog{0, 0, 0, 0.5f};
constexpr Engine::Color CardOfPushDialog{1, 1, 1, 1};
constexpr Engine::Color InkOfPushDialog{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color ActionOfPushDialog{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color QuietOfPushDialog{0.9f, 0.9f, 0.92f, 1};
constexpr Engine::Color WhiteOfPushDialog{1, 1, 1, 1};

using TemplatePlacement::Centered;
using TemplatePlacement::FillText;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::Stretched;

// Builds one button of the stack on the card. Rows count from 0 at the top, so row 0 starts at 360
// and row 1 at 360 + 104 = 464.
ExButton* ButtonOfPushDialog(const char* name, Engine::Transform* card, int row, Engine::Color color,
                             Engine::Color ink, const char* label) {
    // The inset of 60 and the 120 taken off the width belong together: 620 - 120 = 500 wide, with
    // 60 left on either side.
    Engine::GameObject* go = PlaceTopLeft(name, card, 60, ButtonTopOfPushDialog + row * ButtonStepOfPushDialog,
                                          CardWidthOfPushDialog - 120, 84);
    Panel(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    FillText(go, 30, ink, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

// Builds the dialog's object tree under the parent and returns the component on its root. Both
// button references are filled before it returns, because the click streams read them.
PushDialog* BuildPushDialog(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("PushDialog", parent);
    auto* dialog = root->AddComponent<PushDialog>();
    // The notification screen under the dim stays drawn.
    dialog->isParts = true;
    dialog->inTransitionType = TransitionType::Fade;
    dialog->outTransitionType = TransitionType::Fade;
    Panel(root, DimOfPushDialog, true);

    // Room for two button rows plus 30: 360 + 208 + 30 = 598. The lower button ends at 464 + 84 =
    // 548, so 50 remains beneath it. Another row needs the factor 2 raised.
    const float height = ButtonTopOfPushDialog + 2 * ButtonStepOfPushDialog + 30;
    Engine::GameObject* card = Centered("Card", root->transform(), {CardWidthOfPushDialog, height});
    Panel(card, CardOfPushDialog, true);
    Engine::Transform* at = card->transform();
    FillText(PlaceTopLeft("Title", at, 0, 40, CardWidthOfPushDialog, 60), 36, InkOfPushDialog,
             Engine::TextAnchor::MiddleCenter, PushDialog::TitleText);
    FillText(PlaceTopLeft("Message", at, 40, 130, CardWidthOfPushDialog - 80, 190), 26, InkOfPushDialog,
             Engine::TextAnchor::MiddleCenter, PushDialog::BodyText);
    dialog->settingButton = Engine::ObjectRef<ExButton>(ButtonOfPushDialog(
        "SettingButton", at, 0, ActionOfPushDialog, WhiteOfPushDialog, PushDialog::SettingButtonText));
    dialog->laterButton = Engine::ObjectRef<ExButton>(
        ButtonOfPushDialog("LaterButton", at, 1, QuietOfPushDialog, InkOfPushDialog, PushDialog::LaterButtonText));
    return dialog;
}

}  // namespace

void PushDialog::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::PushDialog);
    // A template already registered at the path stays in place, so repeated calls change nothing.
    if (Engine::Templates::IsRegistered(path)) return;
    // The builder captures nothing, so it can run long after this function has returned.
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildPushDialog(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI::Notification
