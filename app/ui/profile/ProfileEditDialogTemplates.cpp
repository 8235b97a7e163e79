// The profile's text dialogs on the 750 x 1334 reference screen: a panel above the middle, so the
// on-screen keyboard leaves field and done button in view, over a curtain.

#include "app/ui/profile/ProfileEditDialogTemplates.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/profile/ProfileCommentEditView.h"
#include "app/ui/profile/ProfileEditIdView.h"
#include "app/ui/profile/ProfileIdConfirmView.h"
#include "app/ui/profile/ProfileNameEditView.h"
#include "app/ui/profile/ProfileTemplateParts.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Profile {

namespace {

using namespace ProfileTemplateParts;
using Brivel::Input::NativeEditText;
using TemplatePlacement::Centered;
using TemplatePlacement::Panel;
using TemplatePlacement::PlainTextOn;
using TemplatePlacement::Stretched;

// Half-transparent black, laid over the whole screen behind the panel.
constexpr Engine::Color Dim{0, 0, 0, 0.5f};
constexpr Engine::Color CautionInk{0.78f, 0.1f, 0.16f, 1};
constexpr const char* DoneColorId = "Button/Positive";
constexpr const char* DoneDisableColorId = "Button/Negative";
// Leaves 35 on either side of the 750 wide screen. Offsets inside a panel count from its middle,
// so content has to stay within 340 to the left and right.
constexpr float PanelWidth = 680;

// Builds what the dialogs share: a stretched root with the dimmed background, the layer component
// with curtain and fades, and the sheet 200 above the middle. The tallest sheet, 720, reaches 560
// above the middle, inside the screen's 667. The layer is returned and the sheet comes back
// through `panel`, because a builder needs both: one to fill in references, the other as the
// parent of its parts.
template <class Layer>
Layer* StartDialog(const char* name, Engine::Transform* parent, float panelHeight, Engine::GameObject** panel) {
    Engine::GameObject* root = Stretched(name, parent);
    Panel(root, Dim, true);
    auto* layer = root->AddComponent<Layer>();
    layer->useCurtain = true;
    layer->inTransitionType = TransitionType::Fade;
    layer->outTransitionType = TransitionType::Fade;
    Engine::GameObject* sheet = Centered("panel", root->transform(), {PanelWidth, panelHeight}, {0, 200});
    Panel(sheet, Paper, true);
    *panel = sheet;
    return layer;
}

// A centred line of text. `value` stays empty where the view writes the text itself, as for the
// new id and the counter of characters left.
ExTmpText* Label(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset, int fontSize,
                 Engine::Color ink, const std::string& value = std::string()) {
    return PlainTextOn(Centered(name, parent, size, offset), fontSize, ink, Engine::TextAnchor::MiddleCenter, value);
}

// A button whose face is also its target graphic. Animation and disable panel are switched off,
// and rich text too, so the caption appears exactly as written.
ExButton* LabelledButton(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset, Engine::Color face,
                 const std::string& text, Engine::Color ink) {
    Engine::GameObject* go = Centered(name, parent, size, offset);
    auto* button = go->AddComponent<ExButton>();
    button->useAnimation = false;
    button->useDisablePanel = false;
    button->SetTargetGraphic(Panel(go, face, true));
    TemplatePlacement::FillText(go, 28, ink, Engine::TextAnchor::MiddleCenter, text)->SetSupportRichText(false);
    return button;
}

// Shut until the dialog's rule opens it.
DoneButton* Done(Engine::Transform* parent, Engine::Vector2 offset) {
    ExButton* button = LabelledButton("doneButton", parent, {300, 84}, offset, Paper, "決定", Ink);
    auto* done = button->gameObject()->AddComponent<DoneButton>();
    done->button = button;
    // The face that LabelledButton put on the same object, so DoneButton recolours the button
    // itself rather than a second image.
    done->buttonImage = button->gameObject()->GetComponent<ExImage>();
    done->defaultColor.id = DoneColorId;
    done->disableColor.id = DoneDisableColorId;
    // Comes last, when button, image and both colour ids are in place for the shut look.
    done->SetInteractable(false);
    return done;
}

// Builds a frame and, at the same size and offset, the input field over it. The object is inactive
// while the component is added and set up, and is switched on at the end.
NativeEditText* TextField(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                      NativeEditText::Mode mode, int characterLimit, const char* placeHolder) {
    // The platform draws the field itself; its frame shows where it lies while it is hidden.
    Panel(Centered("fieldFrame", parent, size, offset), ProfileTemplateParts::Field, false);
    Engine::GameObject* go = Centered(name, parent, size, offset);
    // The settings are read when the field starts.
    go->SetActive(false);
    auto* field = go->AddComponent<NativeEditText>();
    // Taken by reference, so the assignments below reach the component; a copy would leave it with
    // its defaults.
    auto& settings = field->settings();
    settings.editMode = mode;
    // One line for names and ids, up to 100 for the self-introduction.
    settings.lineLimit = mode == NativeEditText::Mode::SingleLine ? 1 : 100;
    settings.fontSize = 28;
    settings.fontColor = Ink;
    settings.backGroundColor = ProfileTemplateParts::Field;
    settings.characterLimit = characterLimit;
    // A single line sits in the middle of its field; longer text starts at the top of the tall
    // one.
    settings.verticalAlign = mode == NativeEditText::Mode::SingleLine ? NativeEditText::VAlign::Middle : NativeEditText::VAlign::Top;
    settings.placeHolder = placeHolder;
    go->SetActive(true);
    return field;
}

// The caption is a multiplication sign used as a cross. The button only gets its look here; the
// view that receives it attaches the action.
ExButton* ClearButton(Engine::Transform* parent, Engine::Vector2 offset) {
    return LabelledButton("clearButton", parent, {72, 72}, offset, ProfileTemplateParts::Field, "×", SubInk);
}

// The field ends 210 right of the middle (500 wide, moved 40 left) and the clear button starts at
// 234 (72 wide around 270), which leaves a gap of 24. Keep this sum in mind when resizing either
// one.
Engine::GameObject* BuildNameEditView(Engine::Transform* parent) {
    Engine::GameObject* panel = nullptr;
    auto* view = StartDialog<ProfileNameEditView>("ProfileNameEditView", parent, 420, &panel);
    Engine::Transform* at = panel->transform();
    Label("title", at, {600, 60}, {0, 150}, 32, Ink, "名前を変更");
    view->nameInput = TextField("nameInput", at, {500, 84}, {-40, 40}, NativeEditText::Mode::SingleLine,
                            Tamsine::Profile::Define::UserNameMax, "名前");
    view->clearButton = ClearButton(at, {270, 40});
    // The 30 is written out here while the field takes its limit from UserNameMax, so a new limit
    // needs this text edited as well.
    Label("hint", at, {600, 40}, {0, -40}, 22, SubInk, "30文字以内で入力してください");
    view->doneButton = Done(at, {0, -140});
    return view->gameObject();
}

Engine::GameObject* BuildIdEditView(Engine::Transform* parent) {
    Engine::GameObject* panel = nullptr;
    auto* view = StartDialog<ProfileEditIdView>("ProfileIdEditView", parent, 620, &panel);
    Engine::Transform* at = panel->transform();
    Label("title", at, {600, 60}, {0, 250}, 32, Ink, "ユーザーIDを変更");
    // The field gets only the upper limit of idRange; ids that are too short are left to the
    // view's ValidateId.
    view->idInput = TextField("idInput", at, {500, 84}, {-40, 150}, NativeEditText::Mode::SingleLine, view->idRange.max, "ユーザーID");
    view->clearButton = ClearButton(at, {270, 150});

    // Holds three rows of 44 at 50, 0 and -50, leaving 6 between them. Each caution has its own
    // row because the view can show more than one at once.
    Engine::GameObject* cautions = Centered("cautionRoot", at, {640, 150}, {0, 10});
    view->cautionRoot = cautions;
    view->cantUseIdCautionObject =
        Label("cantUseIdCautionObject", cautions->transform(), {640, 44}, {0, 50}, 24, CautionInk, "このIDは使用できません")->gameObject();
    // Repeats the 3 and 30 that IdRange has by default, and the text below describes the
    // characters of idRegex; change rule and wording together.
    view->idLengthCautionObject = Label("idLengthCautionObject", cautions->transform(), {640, 44}, {0, 0}, 24, CautionInk,
                                        "IDは3文字以上30文字以内で入力してください")
                                      ->gameObject();
    view->idFormatCautionObject = Label("idFormatCautionObject", cautions->transform(), {640, 44}, {0, -50}, 24, CautionInk,
                                        "使用できるのは半角英小文字、数字、「.」「_」です")
                                      ->gameObject();
    // Hides the single cautions but leaves their root active, so the view can show one just by
    // switching on its row.
    view->SetAllCautionObjectActive(false);

    // Lies at the same place and size as cautionRoot. The view shows one or the other, so the
    // dialog doesn't jump while an id is being checked.
    Engine::GameObject* loading = Centered("loadingRoot", at, {640, 150}, {0, 10});
    Label("label", loading->transform(), {640, 50}, {0, 0}, 28, Ink, "確認中...");
    loading->SetActive(false);
    view->loadingRoot = loading;

    view->doneButton = Done(at, {0, -230});
    return view->gameObject();
}

// Has no text field and no DoneButton: the id is already chosen, so the confirm button is an
// ordinary one that isn't shut at the start.
Engine::GameObject* BuildIdConfirmView(Engine::Transform* parent) {
    Engine::GameObject* panel = nullptr;
    auto* view = StartDialog<ProfileIdConfirmView>("ProfileIdDialog", parent, 460, &panel);
    Engine::Transform* at = panel->transform();
    Label("title", at, {600, 60}, {0, 160}, 30, Ink, "このIDに変更しますか？");
    // Left empty here, as the id to confirm is known only once the dialog is opened.
    view->newIdText = Label("newIdText", at, {600, 70}, {0, 70}, 36, Ink);
    Label("note", at, {600, 40}, {0, -10}, 22, SubInk, "変更後60日間は再度変更できません");
    view->confirmButton = LabelledButton("confirmButton", at, {300, 84}, {0, -130}, Accent, "変更する", Paper);
    return view->gameObject();
}

Engine::GameObject* BuildCommentEditView(Engine::Transform* parent) {
    Engine::GameObject* panel = nullptr;
    auto* view = StartDialog<ProfileCommentEditView>("ProfileCommentEditView", parent, 720, &panel);
    Engine::Transform* at = panel->transform();
    Label("title", at, {600, 60}, {0, 300}, 32, Ink, "自己紹介を編集");
    // The limit comes from the view's own maxCommentCount, 320 unless changed, so field and view
    // work with the same number.
    view->commentInput =
        TextField("commentInput", at, {620, 400}, {0, 50}, NativeEditText::Mode::MultiLine, view->maxCommentCount, "自己紹介");
    // Ends 310 right of the middle (200 wide around 210), exactly where the 620 wide field ends.
    // With the right alignment below, the number stays flush with the field's edge however many
    // digits it has.
    ExTmpText* counter = Label("remainCommentCountText", at, {200, 40}, {210, -180}, 24, SubInk);
    counter->SetAlignment(Engine::TextAnchor::MiddleRight);
    view->remainCommentCountText = counter;
    view->doneButton = Done(at, {0, -280});
    return view->gameObject();
}

// Looks up the path by the sub-layer's type, so the template is registered under the same path
// that the type stands for.
void RegisterDialog(SubLayerType kind, Engine::GameObject* (*builder)(Engine::Transform*)) {
    RegisterOnce(SubLayerTypeExtension::ToResourcePath(kind), builder);
}

}  // namespace

// A new text dialog needs its builder above and a line here with its sub-layer type.
void ProfileEditDialogTemplates::Register() {
    RegisterDialog(SubLayerType::ProfileNameEditView, &BuildNameEditView);
    RegisterDialog(SubLayerType::ProfileIdEditView, &BuildIdEditView);
    RegisterDialog(SubLayerType::ProfileIdDialog, &BuildIdConfirmView);
    RegisterDialog(SubLayerType::ProfileCommentEditView, &BuildCommentEditView);
}

}  // namespace Tamsine::UI::Profile
