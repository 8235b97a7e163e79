// The caption editor's template: the header on top with the done button at its right, the field
// under it where the keyboard leaves room, and the counter under the field's right corner.

#include <string>

#include "app/coord/model/Model.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordCaptionBodyEditView.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI {

namespace {

constexpr float HeaderHeightOfCaptionEditor = 100;
constexpr float FieldHeightOfCaptionEditor = 520;
constexpr int DoneFontSizeOfCaptionEditor = 26;
constexpr Engine::Color PageColorOfCaptionEditor{1, 1, 1, 1};
constexpr Engine::Color FieldColorOfCaptionEditor{0.96f, 0.95f, 0.97f, 1};
constexpr Engine::Color InkOfCaptionEditor{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color DoneColorOfCaptionEditor{0.8f, 0.16f, 0.38f, 1};

// Pinned to the parent's top edge: `top` down from it, centred across.
Engine::GameObject* TopOfCaptionEditor(const char* name, Engine::Transform* parent, Engine::Vector2 size, float top,
                                       float x = 0) {
    Engine::GameObject* go = CoordTemplateParts::Box(name, parent, size);
    auto* rect = CoordTemplateParts::Rect(go);
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({x, -top});
    return go;
}

CommonHeader* HeaderOfCaptionEditor(Engine::Transform* parent) {
    PartsTemplates::Register();
    return Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(parent);
}

CoordCaptionBodyEditView* BuildCaptionEditor(Engine::Transform* parent) {
    Engine::GameObject* root = CoordTemplateParts::Stretched("CoordPostCaptionBodyEditView", parent);
    // The page takes every touch: nothing under it reacts while the caption is typed.
    CoordTemplateParts::Fill(root, PageColorOfCaptionEditor, true);
    auto* view = root->AddComponent<CoordCaptionBodyEditView>();
    Engine::Transform* top = root->transform();

    CommonHeader* bar = HeaderOfCaptionEditor(top);
    view->header = Engine::ObjectRef<CommonHeader>(bar);
    Engine::GameObject* doneObject = CoordTemplateParts::Box("doneButton", bar->transform(), {160, 72});
    auto* doneRect = CoordTemplateParts::Rect(doneObject);
    doneRect->SetAnchorMin({1, 0.5f});
    doneRect->SetAnchorMax({1, 0.5f});
    doneRect->SetAnchoredPosition({-100, 0});
    Engine::Image* plate = CoordTemplateParts::Fill(doneObject, PageColorOfCaptionEditor, true);
    auto* done = doneObject->AddComponent<ExButton>();
    done->SetTargetGraphic(plate);
    // The size of the header's own button labels. From 28 px up the white gap under the crown of 完
    // opens wide enough that the label reads as two rows of marks, not as the word.
    CoordTemplateParts::Label("label", doneObject->transform(), {160, 72}, {}, DoneFontSizeOfCaptionEditor,
                              CoordCaptionBodyEditView::DoneLabel, DoneColorOfCaptionEditor);
    view->doneButton = Engine::ObjectRef<ExButton>(done);

    Engine::GameObject* area =
        TopOfCaptionEditor("commentArea", top, {710, FieldHeightOfCaptionEditor}, HeaderHeightOfCaptionEditor + 20);
    CoordTemplateParts::Fill(area, FieldColorOfCaptionEditor, false);
    Engine::GameObject* fieldObject = CoordTemplateParts::Stretched("commentInput", area->transform());
    auto* fieldRect = CoordTemplateParts::Rect(fieldObject);
    fieldRect->SetOffsetMin({16, 16});
    fieldRect->SetOffsetMax({-16, -16});
    auto* field = fieldObject->AddComponent<Brivel::Input::NativeEditText>();
    Brivel::Input::NativeEditText::Settings& settings = field->settings();
    settings.editMode = Brivel::Input::NativeEditText::Mode::MultiLine;
    // The field takes what the server takes; the counter only advises its own, shorter length.
    settings.characterLimit = static_cast<std::int32_t>(Coord::Model::MaxCaptionBodyLength);
    settings.lineLimit = 100;
    settings.fontSize = 30;
    settings.fontColor = InkOfCaptionEditor;
    settings.horizontalAlign = Brivel::Input::NativeEditText::HAlign::Left;
    settings.verticalAlign = Brivel::Input::NativeEditText::VAlign::Top;
    settings.placeHolder = "キャプションを入力";
    view->commentInput = Engine::ObjectRef<Brivel::Input::NativeEditText>(field);

    Engine::GameObject* counterObject = TopOfCaptionEditor(
        "remainCommentCountText", top, {200, 56}, HeaderHeightOfCaptionEditor + 28 + FieldHeightOfCaptionEditor, 235);
    ExTmpText* counter = CoordTemplateParts::Label("count", counterObject->transform(), {200, 56}, {}, 36,
                                                   std::to_string(view->maxCommentCount), InkOfCaptionEditor);
    counter->SetAlignment(Engine::TextAnchor::MiddleRight);
    view->remainCommentCountText = Engine::ObjectRef<ExTmpText>(counter);
    view->defaultCountTextColor.id = "Text/Secondary";
    view->limitCountTextColor.id = "Text/Accent";
    return view;
}

}  // namespace

void CoordCaptionBodyEditView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordPostCaptionBodyEditView);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildCaptionEditor(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI
