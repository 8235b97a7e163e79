// The templates of the own link list with its row, the dialog for one link and the picture crop
// frame, on the 750 x 1334 reference screen.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/profile/ProfileEditLinkTopView.h"
#include "app/ui/profile/ProfileEditLinkView.h"
#include "app/ui/profile/ProfileLinkEditItem.h"
#include "app/ui/profile/ProfileTemplateParts.h"
#include "app/ui/profile/ProfileThumbEditView.h"
#include "engine/scene/Template.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Profile {

namespace {

using namespace ProfileTemplateParts;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;

// The link list starts right under the header, and the add button's position is worked out from
// this height too.
constexpr float HeaderHeightOfLinkTemplates = 100;
constexpr float LinkRowHeightOfLinkTemplates = 130;
// Both the registration of the row's builder and the list screen's load use this one constant, so
// the two paths cannot drift apart.
constexpr const char* LinkEditItemPathOfLinkTemplates = "UI/Profile/EditView/Link/ProfileLinkEditItem";
constexpr Engine::Color ShadeOfLinkTemplates{0, 0, 0, 0.6f};

// A screen sliding in from the right over the whole screen, with its title in the header.
template <class Layer>
Layer* StartPageOfLinkTemplates(const char* name, Engine::Transform* parent, const std::string& title,
                                ExTmpText** titleText = nullptr) {
    Engine::GameObject* root = Stretched(name, parent);
    auto* layer = root->AddComponent<Layer>();
    layer->inTransitionType = TransitionType::Right;
    layer->outTransitionType = TransitionType::Right;
    Panel(Stretched("Sheet", root->transform()), Paper, true);
    // The title box leaves 150 units free on each side: it runs from 150 to 600 on the 750 wide
    // screen, which is exactly where the link dialog's done button begins.
    ExTmpText* text = OwnText(PlaceTopLeft("headerText", root->transform(), 150, 0, ScreenWidth - 300, HeaderHeightOfLinkTemplates),
                              30, Ink,
                              Engine::TextAnchor::MiddleCenter, title);
    // Covers 98 to 100, the last two units of the header, so content placed at the header height
    // does not touch it.
    Panel(PlaceTopLeft("headerLine", root->transform(), 0, HeaderHeightOfLinkTemplates - 2, ScreenWidth, 2), Line, false);
    // Only a page whose title changes later asks for the text; the link list leaves the argument
    // out and keeps its title.
    if (titleText) *titleText = text;
    return layer;
}

// A done button whose face turns the disabled colour while it cannot be pressed.
DoneButton* DoneOfLinkTemplates(Engine::Transform* parent, float x, float y, float width, float height, const std::string& label) {
    Engine::GameObject* go = PlaceTopLeft("doneButton", parent, x, y, width, height);
    auto* button = go->AddComponent<ExButton>();
    // The disabled look comes from the face colour that DoneButton switches, so the button's own
    // disable panel stays off.
    button->useAnimation = false;
    button->useDisablePanel = false;
    ExImage* face = Panel(go, Accent, true);
    button->SetTargetGraphic(face);
    // Dark on either face, so the label reads on the light disabled one too.
    TemplatePlacement::FillText(go, 26, Ink, Engine::TextAnchor::MiddleCenter, label)->SetSupportRichText(false);
    auto* done = go->AddComponent<DoneButton>();
    done->button = button;
    done->buttonImage = face;
    done->defaultColor.id = "Button/Positive";
    done->disableColor.id = "Button/Negative";
    // Starts closed, because an empty dialog has nothing to save; ProfileEditLinkView opens it
    // once ValidateLink passes. The call comes last so that the button, the face and both colours
    // are already in place.
    done->SetInteractable(false);
    return done;
}

// Makes a one-line field of a fixed height of 80, the same as the clear buttons beside it, and
// returns it active with its settings in.
Brivel::Input::NativeEditText* InputFieldOfLinkTemplates(const char* name, Engine::Transform* parent, float x, float y, float width,
                                          const std::string& placeHolder, int characterLimit) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, 80);
    // Settings are read when the field starts, so it starts after they are in.
    go->SetActive(false);
    auto* field = go->AddComponent<Brivel::Input::NativeEditText>();
    field->settings().editMode = Brivel::Input::NativeEditText::Mode::SingleLine;
    field->settings().lineLimit = 1;
    field->settings().fontSize = 26;
    field->settings().characterLimit = characterLimit;
    field->settings().backGroundColor = Field;
    field->settings().verticalAlign = Brivel::Input::NativeEditText::VAlign::Middle;
    field->settings().placeHolder = placeHolder;
    go->SetActive(true);
    return field;
}

Engine::GameObject* BuildLinkEditItemOfLinkTemplates(Engine::Transform* parent) {
    // The height set here is the one the row keeps in the list, because the list's layout group
    // controls only the width.
    Engine::GameObject* root = PlaceTopLeft("ProfileLinkEditItem", parent, 0, 0, ScreenWidth, LinkRowHeightOfLinkTemplates);
    Panel(root, Paper, false);
    auto* item = root->AddComponent<ProfileLinkEditItem>();
    Engine::Transform* at = root->transform();
    Panel(PlaceTopLeft("line", at, 30, LinkRowHeightOfLinkTemplates - 2, 690, 2), Line, false);
    // Both texts end at 570, 30 units short of the edit button at 600. They are filled per link by
    // the row's Setup.
    item->titleText = UserText(PlaceTopLeft("titleText", at, 30, 14, 540, 50), 28, Ink, Engine::TextAnchor::MiddleLeft);
    item->urlText = UserText(PlaceTopLeft("urlText", at, 30, 66, 540, 44), 22, SubInk, Engine::TextAnchor::MiddleLeft);
    // Centred in the row: (130 - 60) / 2 = 35.
    item->editButton = FaceButton("editButton", at, 600, 35, 120, 60, Field, "編集", Ink, 24);
    return root;
}

Engine::GameObject* BuildLinkTopViewOfLinkTemplates(Engine::Transform* parent) {
    auto* view = StartPageOfLinkTemplates<ProfileEditLinkTopView>("ProfileEditLinkTopView", parent, "リンク");
    Engine::Transform* at = view->transform();
    // CheckAddButtonActive picks one of these two colours for the plus square and the label, so
    // both need an id before the view opens.
    view->addEnableColor.id = "Text/Accent";
    view->addDisableColor.id = "Button/Negative";

    // Room for five rows, 650 units, in line with the view's default maxLinkCount of 5. Raising
    // that limit means enlarging this area as well, or the extra rows run into the add button
    // below.
    Engine::GameObject* items =
        PlaceTopLeft("linkItemParent", at, 0, HeaderHeightOfLinkTemplates, ScreenWidth, LinkRowHeightOfLinkTemplates * 5);
    auto* layout = items->AddComponent<Engine::VerticalLayoutGroup>();
    // Rows are stretched to the list's width but keep their own height, so they stack at 130 units
    // each from the top.
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(false);
    view->linkItemParent = items->transform();
    view->linkItemSource = Engine::Template<ProfileLinkEditItem>::Load(LinkEditItemPathOfLinkTemplates);
    // The sample hangs under the page and not under linkItemParent, so the layout group reserves
    // no space for it. OnOpen hides it.
    view->linkItemPrefab = view->linkItemSource.Instantiate(at);

    // 100 + 5 * 130 + 30 = 780, so the button stays at the same place however many rows are shown.
    const float addY = HeaderHeightOfLinkTemplates + LinkRowHeightOfLinkTemplates * 5 + 30;
    Engine::GameObject* add = PlaceTopLeft("linkAddButton", at, 30, addY, 690, 90);
    auto* button = add->AddComponent<ExButton>();
    // A full list does not block this button: the view still takes the tap and reports it on a
    // separate stream. The full state shows only in the colours of the plus square and the label.
    button->useAnimation = false;
    button->useDisablePanel = false;
    button->SetTargetGraphic(Panel(add, Clear, true));
    view->linkAddButton = button;
    // Centred in the 90 high button: (90 - 44) / 2 = 23. It ends at 244, and the label follows at
    // 260.
    Engine::GameObject* plus = PlaceTopLeft("linkAddButtonImage", add->transform(), 200, 23, 44, 44);
    view->linkAddButtonImage = Panel(plus, Accent, false);
    OwnText(Stretched("plus", plus->transform()), 30, Paper, Engine::TextAnchor::MiddleCenter, "+");
    view->linkAddButtonText = OwnText(PlaceTopLeft("linkAddButtonText", add->transform(), 260, 0, 300, 90), 28, Accent,
                                      Engine::TextAnchor::MiddleLeft, "リンクを追加");
    return view->gameObject();
}

Engine::GameObject* BuildLinkEditViewOfLinkTemplates(Engine::Transform* parent) {
    ExTmpText* header = nullptr;
    // A new link keeps this header; an edited one gets its own from the dialog.
    auto* view = StartPageOfLinkTemplates<ProfileEditLinkView>("ProfileEditLinkView", parent, ProfileEditLinkView::AddHeader, &header);
    Engine::Transform* at = view->transform();
    // Kept by the view because SetDefaultValue switches the header between the add and edit
    // wording.
    view->headerText = header;
    view->doneButton = DoneOfLinkTemplates(at, 600, 20, 130, 60, "完了");

    OwnText(PlaceTopLeft("urlLabel", at, 30, 130, 690, 44), 24, SubInk, Engine::TextAnchor::MiddleLeft, "URL");
    // The field ends at 630 and its clear button fills 640 to 720. The title block below repeats
    // this arrangement 160 units lower, with a limit of 40 characters instead of 1000.
    view->urlInput = InputFieldOfLinkTemplates("urlInput", at, 30, 180, 600, "https://", 1000);
    view->urlClearButton = FaceButton("urlClearButton", at, 640, 180, 80, 80, Field, "×", SubInk, 30);
    OwnText(PlaceTopLeft("titleLabel", at, 30, 290, 690, 44), 24, SubInk, Engine::TextAnchor::MiddleLeft, "タイトル");
    view->titleInput = InputFieldOfLinkTemplates("titleInput", at, 30, 340, 600, "タイトル", 40);
    view->titleClearButton = FaceButton("titleClearButton", at, 640, 340, 80, 80, Field, "×", SubInk, 30);
    // SetDeleteButtonActive shows or hides this button, which sits last so that nothing below it
    // has to move.
    view->deleteButton = FaceButton("deleteButton", at, 30, 490, 690, 90, Field, "このリンクを削除", Accent, 28);
    return view->gameObject();
}

// The picture, the shades, the hint and the button all take their places from the view's
// thumbRectSize, so a change of that size moves them together.
Engine::GameObject* BuildThumbEditViewOfLinkTemplates(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("ProfileThumbEditView", parent);
    auto* view = root->AddComponent<ProfileThumbEditView>();
    view->inTransitionType = TransitionType::Bottom;
    view->outTransitionType = TransitionType::Bottom;
    Engine::Transform* at = root->transform();
    Panel(Stretched("background", at), Engine::Color(0, 0, 0, 1), true);

    // The frame is centred on the screen; the picture's anchor is the frame's centre.
    Engine::GameObject* picture = TemplatePlacement::Centered("thumbImageRect", at, {view->thumbRectSize, view->thumbRectSize});
    auto* raw = picture->AddComponent<Engine::RawImage>();
    // The picture takes no touches itself; they go on to what lies behind it.
    raw->SetRaycastTarget(false);
    view->thumbImage = raw;
    view->thumbImageRect = RectOf(picture);

    // The picture outside the frame stays visible, shaded.
    const float side = view->thumbRectSize;
    // With a side of 600, for example, left is (750 - 600) / 2 = 75 and top is (1334 - 600) / 2 =
    // 367. A side wider than the screen would make left negative.
    const float left = (ScreenWidth - side) / 2;
    const float top = (ScreenHeight - side) / 2;
    // The four shades meet at the frame's edges without overlapping: top and bottom take the full
    // width, left and right only the frame's height. An overlap would show as a darker patch,
    // since the shade is translucent.
    Panel(PlaceTopLeft("shadeTop", at, 0, 0, ScreenWidth, top), ShadeOfLinkTemplates, false);
    Panel(PlaceTopLeft("shadeBottom", at, 0, top + side, ScreenWidth, ScreenHeight - top - side), ShadeOfLinkTemplates, false);
    Panel(PlaceTopLeft("shadeLeft", at, 0, top, left, side), ShadeOfLinkTemplates, false);
    Panel(PlaceTopLeft("shadeRight", at, left + side, top, left, side), ShadeOfLinkTemplates, false);
    OwnText(PlaceTopLeft("title", at, 0, 40, ScreenWidth, 80), 32, Paper, Engine::TextAnchor::MiddleCenter, "画像の切り抜き");
    // Ends 30 units above the frame, so it lies over the top shade and not over the part of the
    // picture being kept.
    OwnText(PlaceTopLeft("hint", at, 0, top - 90, ScreenWidth, 60), 24, Paper, Engine::TextAnchor::MiddleCenter,
            "ドラッグで移動、ピンチで拡大");
    view->editEndButton = FaceButton("editEndButton", at, 175, top + side + 90, 400, 90, Accent, "決定", Paper, 30);
    return root;
}

// The path is derived from the layer type, so a builder is stored under the very path that
// ToResourcePath gives for that type.
void RegisterLayerOfLinkTemplates(SubLayerType kind, Engine::GameObject* (*builder)(Engine::Transform*)) {
    RegisterOnce(SubLayerTypeExtension::ToResourcePath(kind), builder);
}

}  // namespace

void ProfileEditLinkTopView::RegisterTemplate() {
    // The list screen's builder loads the row by its path, so the row is registered first.
    RegisterOnce(LinkEditItemPathOfLinkTemplates, &BuildLinkEditItemOfLinkTemplates);
    RegisterLayerOfLinkTemplates(SubLayerType::ProfileLinkView, &BuildLinkTopViewOfLinkTemplates);
}

void ProfileEditLinkView::RegisterTemplate() {
    RegisterLayerOfLinkTemplates(SubLayerType::ProfileLinkEditView, &BuildLinkEditViewOfLinkTemplates);
}

void ProfileThumbEditView::RegisterTemplate() {
    RegisterLayerOfLinkTemplates(SubLayerType::ProfileIconEditView, &BuildThumbEditViewOfLinkTemplates);
}

}  // namespace Tamsine::UI::Profile
