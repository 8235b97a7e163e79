/*
 * Builds the avatar editing screen in code and registers the builder under the layer's resource
 * path. Small helpers stack on one another: a box is a placed object, an image or label is a box
 * with a component, and a button is an image with a label inside. The builder hands the main parts
 * to the EditAvatarLayer fields but attaches no handlers itself. Registration builds nothing; the
 * registered function does so when it is run with a parent.
 */
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/develop/EditAvatarLayer.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

constexpr Engine::Color ButtonColorOfEditAvatar{0.52f, 0.38f, 0.72f, 1};
constexpr Engine::Color FieldColorOfEditAvatar{0.96f, 0.95f, 0.97f, 1};
constexpr Engine::Color TextColorOfEditAvatar{0.2f, 0.2f, 0.25f, 1};

// The cast is unchecked, so it holds only for objects made with CreateUI, whose transform is a
// RectTransform.
Engine::RectTransform* RectOfEditAvatar(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// Anchors and pivot stay at their defaults, so the offset runs from the parent's centre with y
// upward: {0, 200} lifts the stage, and negative y values put the controls under it.
Engine::GameObject* BoxOfEditAvatar(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectOfEditAvatar(go)->SetSizeDelta(size);
    RectOfEditAvatar(go)->SetAnchoredPosition(offset);
    return go;
}

// Touches are off unless asked for, so that the stage images do not catch presses.
Engine::Image* ImageOfEditAvatar(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                                 Engine::Color color, bool touches = false) {
    auto* image = BoxOfEditAvatar(name, parent, size, offset)->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(touches);
    return image;
}

// A template because the screen mixes two text classes, Engine::Text and ExTmpText; T must offer
// the setters used here. Labels take no touches, so a press on a caption reaches the image behind
// it.
template <class T>
T* LabelOfEditAvatar(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                     const std::string& value) {
    auto* text = BoxOfEditAvatar(name, parent, size, offset)->AddComponent<T>();
    text->SetFontSize(22);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(TextColorOfEditAvatar);
    text->SetRaycastTarget(false);
    text->SetText(value);
    return text;
}

// The image catches the press for the ExButton on the same object. `labelOut` may be null; the
// hair button passes it because its caption is kept in hairBtnLabel.
ExButton* ButtonOfEditAvatar(const char* name, Engine::Transform* parent, Engine::Vector2 offset, const char* label,
                             Engine::Text** labelOut = nullptr) {
    Engine::Image* image = ImageOfEditAvatar(name, parent, {160, 64}, offset, ButtonColorOfEditAvatar, true);
    auto* button = image->gameObject()->AddComponent<ExButton>();
    auto* text = LabelOfEditAvatar<Engine::Text>("label", image->transform(), {160, 64}, {}, label);
    text->SetColor(Engine::Color::white());
    if (labelOut) *labelOut = text;
    return button;
}

EditAvatarLayer* BuildEditAvatar(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("EditAvatar", parent);
    Brivel::RectTransformExtension::Stretch(RectOfEditAvatar(root));
    ImageOfEditAvatar("panel", root->transform(), {750, 1334}, {}, {0.12f, 0.12f, 0.14f, 1}, true);
    auto* layer = root->AddComponent<EditAvatarLayer>();
    // The stage: background, bottom and top layers around the camera's picture.
    const Engine::Vector2 stage{600, 800};
    const Engine::Vector2 stageAt{0, 200};
    layer->background = ImageOfEditAvatar("background", root->transform(), stage, stageAt, EditAvatarLayer::WhiteBackground);
    layer->bottomBack = ImageOfEditAvatar("bottomBack", root->transform(), stage, stageAt, Engine::Color::white());
    layer->topBack = ImageOfEditAvatar("topBack", root->transform(), stage, stageAt, Engine::Color::white());
    // Created between the back and front images so that the avatar is drawn over bottomBack and
    // topBack and under bottomFront and topFront; moving these lines changes the stacking. Setup
    // sizes the render target from this image, so the stage size also sets the picture's
    // resolution.
    auto* render = BoxOfEditAvatar("rawAvatarRender", root->transform(), stage, stageAt)->AddComponent<ExRawImage>();
    render->SetRaycastTarget(false);
    layer->rawAvatarRender = render;
    layer->bottomFront = ImageOfEditAvatar("bottomFront", root->transform(), stage, stageAt, Engine::Color::white());
    layer->topFront = ImageOfEditAvatar("topFront", root->transform(), stage, stageAt, Engine::Color::white());

    Engine::Transform* at = root->transform();
    // Rows lie 80 apart and neighbouring buttons 180 apart; at 160 by 64 each that leaves gaps of
    // 16 and 20. The row of four uses -270, -90, 90 and 270 to stay centred.
    layer->whiteBtn = ButtonOfEditAvatar("whiteBtn", at, {-180, -250}, "白");
    layer->grayBtn = ButtonOfEditAvatar("grayBtn", at, {0, -250}, "灰");
    layer->blackBtn = ButtonOfEditAvatar("blackBtn", at, {180, -250}, "黒");
    Engine::Image* field = ImageOfEditAvatar("itemId", at, {400, 64}, {-90, -330}, FieldColorOfEditAvatar, true);
    auto* input = field->gameObject()->AddComponent<Engine::InputField>();
    input->SetTextComponent(LabelOfEditAvatar<Engine::Text>("text", field->transform(), {390, 60}, {}, ""));
    layer->itemId = input;
    layer->itemSetBtn = ButtonOfEditAvatar("itemSetBtn", at, {210, -330}, "セット");
    Engine::Text* hairLabel = nullptr;
    layer->hairBtn = ButtonOfEditAvatar("hairBtn", at, {-270, -410}, "髪", &hairLabel);
    layer->hairBtnLabel = hairLabel;
    layer->eyebrowBtn = ButtonOfEditAvatar("eyebrowBtn", at, {-90, -410}, "眉");
    layer->reverseBtn = ButtonOfEditAvatar("reverseBtn", at, {90, -410}, "反転");
    layer->eyebrowOnHairBtn = ButtonOfEditAvatar("eyebrowOnHairBtn", at, {270, -410}, "眉を前");
    Engine::Image* track = ImageOfEditAvatar("headRotateSlider", at, {460, 24}, {-60, -490}, FieldColorOfEditAvatar, true);
    auto* slider = track->gameObject()->AddComponent<Engine::Slider>();
    Engine::Image* handle = ImageOfEditAvatar("handle", track->transform(), {32, 40}, {}, ButtonColorOfEditAvatar, true);
    slider->SetHandleRect(RectOfEditAvatar(handle->gameObject()));
    // Whole numbers from -30 to 30 give 61 positions. The label starts at 0° and is not tied to
    // the slider here.
    slider->SetMinValue(-30);
    slider->SetMaxValue(30);
    slider->SetWholeNumbers(true);
    layer->headRotateSlider = slider;
    layer->headRotateLabel = LabelOfEditAvatar<ExTmpText>("headRotateLabel", at, {120, 40}, {250, -490}, "0°");
    layer->nakedBtn = ButtonOfEditAvatar("nakedBtn", at, {-180, -570}, "はだか");
    layer->initializeBtn = ButtonOfEditAvatar("initializeBtn", at, {0, -570}, "初期化");
    layer->closeBtn = ButtonOfEditAvatar("closeBtn", at, {180, -570}, "閉じる");
    return layer;
}

}  // namespace

void EditAvatarLayer::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::EditAvatar);
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
            // The builder returns the layer, while a template has to yield the game object that
            // carries it.
            return BuildEditAvatar(parent)->gameObject();
        });
}

}  // namespace Tamsine::UI
