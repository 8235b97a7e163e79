// The two prompts' templates: a centred card over a dimmed screen, a title, a short message and
// the buttons stacked under it.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/prompt/LinkageDialog.h"
#include "app/ui/prompt/ReviewDialog.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI::Prompt {

namespace {

using namespace TemplatePlacement;

constexpr float CardWidthOfPrompt = 620;
// The message ends at 130 + 160 = 290, so the first button starts 40 below it.
constexpr float ButtonTopOfPrompt = 330;
// A button is 84 high, which leaves a gap of 20 between two rows.
constexpr float ButtonStepOfPrompt = 104;
constexpr Engine::Color DimOfPrompt{0, 0, 0, 0.5f};
constexpr Engine::Color CardOfPrompt{1, 1, 1, 1};
constexpr Engine::Color InkOfPrompt{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color ActionOfPrompt{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color QuietOfPrompt{0.9f, 0.9f, 0.92f, 1};
constexpr Engine::Color WhiteOfPrompt{1, 1, 1, 1};

// The card of `buttons` rows over the dimmed screen, with its title and message.
Engine::Transform* CardOfPromptIn(AbstractSubLayer& screen, Engine::GameObject* root, int buttons, const char* title,
                                  const char* body) {
    // The feed under the dim stays drawn.
    screen.isParts = true;
    // Both ways fade, so the dim and the card appear and go together in place.
    screen.inTransitionType = TransitionType::Fade;
    screen.outTransitionType = TransitionType::Fade;
    // The dim covers the whole root and takes touches, so what lies under the prompt cannot be
    // tapped while it is open.
    Panel(root, DimOfPrompt, true);
    // Two buttons give 330 + 208 + 30 = 568, three give 672. The last row's own gap of 20 adds to
    // the 30, so 50 stay free under the last button.
    const float height = ButtonTopOfPrompt + buttons * ButtonStepOfPrompt + 30;
    Engine::GameObject* card = Centered("Card", root->transform(), {CardWidthOfPrompt, height});
    Panel(card, CardOfPrompt, true);
    FillText(PlaceTopLeft("Title", card->transform(), 0, 40, CardWidthOfPrompt, 60), 36, InkOfPrompt,
             Engine::TextAnchor::MiddleCenter, title);
    FillText(PlaceTopLeft("Message", card->transform(), 40, 130, CardWidthOfPrompt - 80, 160), 26, InkOfPrompt,
             Engine::TextAnchor::MiddleCenter, body);
    // Callers place their buttons in the card's own coordinates, so they get the card and not the
    // root.
    return card->transform();
}

// Rows count from 0 and start at 330, 434 and 538. The row must be lower than the button count
// given to CardOfPromptIn, or the button hangs out of the card.
ExButton* ButtonOfPrompt(const char* name, Engine::Transform* card, int row, Engine::Color color, Engine::Color ink,
                         const char* label) {
    Engine::GameObject* go =
        PlaceTopLeft(name, card, 60, ButtonTopOfPrompt + row * ButtonStepOfPrompt, CardWidthOfPrompt - 120, 84);
    Panel(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    FillText(go, 30, ink, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

Engine::GameObject* BuildLinkage(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("LinkageDialog", parent);
    auto* dialog = root->AddComponent<LinkageDialog>();
    // The 2 sizes the card and has to match the rows 0 and 1 filled below.
    Engine::Transform* card = CardOfPromptIn(*dialog, root, 2, LinkageDialog::TitleText, LinkageDialog::BodyText);
    dialog->settingButton = Engine::ObjectRef<ExButton>(
        ButtonOfPrompt("SettingButton", card, 0, ActionOfPrompt, WhiteOfPrompt, LinkageDialog::SettingButtonText));
    dialog->laterButton = Engine::ObjectRef<ExButton>(
        ButtonOfPrompt("LaterButton", card, 1, QuietOfPrompt, InkOfPrompt, LinkageDialog::LaterButtonText));
    return root;
}

Engine::GameObject* BuildReview(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("ReviewDialog", parent);
    auto* dialog = root->AddComponent<ReviewDialog>();
    // The card is sized for three rows although the third starts hidden, so showing that button
    // later needs no new layout.
    Engine::Transform* card = CardOfPromptIn(*dialog, root, 3, ReviewDialog::TitleText, ReviewDialog::BodyText);
    dialog->reviewButton = Engine::ObjectRef<ExButton>(
        ButtonOfPrompt("ReviewButton", card, 0, ActionOfPrompt, WhiteOfPrompt, ReviewDialog::ReviewButtonText));
    dialog->laterButton = Engine::ObjectRef<ExButton>(
        ButtonOfPrompt("LaterButton", card, 1, QuietOfPrompt, InkOfPrompt, ReviewDialog::LaterButtonText));
    ExButton* noShow =
        ButtonOfPrompt("NoShowButton", card, 2, QuietOfPrompt, InkOfPrompt, ReviewDialog::NoShowButtonText);
    // Hidden until Setup says the first prompt was shown.
    noShow->gameObject()->SetActive(false);
    // The reference is stored although the button is inactive; through it the dialog can switch
    // the button on later.
    dialog->noShowButton = Engine::ObjectRef<ExButton>(noShow);
    return root;
}

// A path that is already registered is left alone, so repeated calls are harmless and the first
// builder stays in place.
void RegisterPromptTemplate(SubLayerType kind, Engine::GameObject* (*build)(Engine::Transform*)) {
    const std::string path = SubLayerTypeExtension::ToResourcePath(kind);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, build);
}

}  // namespace

// BuildLinkage and BuildReview are local to this source file, so both dialogs' RegisterTemplate
// are defined here. Each has to run before its dialog is loaded by path.
void LinkageDialog::RegisterTemplate() { RegisterPromptTemplate(SubLayerType::LinkageDialog, &BuildLinkage); }

void ReviewDialog::RegisterTemplate() { RegisterPromptTemplate(SubLayerType::ReviewDialog, &BuildReview); }

}  // namespace Tamsine::UI::Prompt
