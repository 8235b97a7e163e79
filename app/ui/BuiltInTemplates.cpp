/*
 * Builds plain object trees in code and registers a builder for each at its kind's resource path.
 * Most builders follow one pattern: create a root, add the screen component, build the parts under
 * it and hand the component references to those it drives. Register only stores the builders; a
 * tree is made when a template is instantiated. The helpers at the top keep stretching, colours
 * and touch blocking alike across the screens.
 */
#include "app/ui/BuiltInTemplates.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/AssetDownload.h"
#include "app/ui/ConnectingLayer.h"
#include "app/ui/DialogLayer.h"
#include "app/ui/EmptyLayer.h"
#include "app/ui/PartsTemplates.h"
#include "app/ui/PopUpWebView.h"
#include "app/ui/ExButton.h"
#include "app/ui/FadeLayer.h"
#include "app/ui/TopToastLayer.h"
#include "app/utility/LoadingIndicator.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

constexpr Engine::Color PanelColorOfTemplates{1, 1, 1, 1};
// Dark enough for the white a label takes when its palette entry is missing.
constexpr Engine::Color ButtonColorOfTemplates{0.52f, 0.38f, 0.72f, 1};
constexpr Engine::Color TextColorOfTemplates{0.2f, 0.2f, 0.25f, 1};

Engine::RectTransform* RectOfTemplate(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

Engine::GameObject* FullScreenOfTemplate(const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfTemplate(go));
    return go;
}

// The image is both the background and the touch area: with `blocksTouches` set, it stops touches
// from reaching what lies behind it.
Engine::Image* PanelOfTemplate(Engine::GameObject* go, Engine::Color color, bool blocksTouches) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(blocksTouches);
    return image;
}

// The label gets no size or anchors here, so the caller must place it. It takes no touches itself,
// so a tap on a button's text lands on the button's image behind it.
Brivel::UI::NativeText* LabelOfTemplate(const char* name, Engine::Transform* parent, int fontSize) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(TextColorOfTemplates);
    text->SetRaycastTarget(false);
    return text;
}

// The touch area is the image on the button's own object, since the stretched label ignores
// touches. The returned button is what the dialog's template hands out.
ExButton* BuildDialogButton(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("button", parent);
    RectOfTemplate(go)->SetSizeDelta({240, 88});
    PanelOfTemplate(go, ButtonColorOfTemplates, true);
    auto* button = go->AddComponent<ExButton>();
    RectTransformExtension::Stretch(RectOfTemplate(LabelOfTemplate("label", go->transform(), 28)->gameObject()));
    return button;
}

// The 620 x 420 panel is split by height: 90 at the top for the title, 110 at the bottom for the
// buttons, and the message in between.
DialogLayer* BuildDialog(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("Dialog", parent);
    auto* dialog = root->AddComponent<DialogLayer>();
    dialog->useCurtain = true;
    dialog->isParts = true;

    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    RectOfTemplate(panel)->SetSizeDelta({620, 420});
    PanelOfTemplate(panel, PanelColorOfTemplates, true);
    Brivel::UI::NativeText* title = LabelOfTemplate("title", panel->transform(), 32);
    RectTransformExtension::TopStretch(RectOfTemplate(title->gameObject()), 90);
    Brivel::UI::NativeText* body = LabelOfTemplate("message", panel->transform(), 26);
    RectTransformExtension::Stretch(RectOfTemplate(body->gameObject()));
    // These insets must follow Stretch, as they pull in the edges it set. The message gets 620 -
    // 30 - 30 = 560 by 420 - 130 - 90 = 200, which leaves a gap of 20 above the 110 high button
    // row. A change to either strip's height needs a matching change here.
    RectOfTemplate(body->gameObject())->SetOffsetMin({30, 130});
    RectOfTemplate(body->gameObject())->SetOffsetMax({-30, -90});

    Engine::GameObject* content = Engine::GameObject::CreateUI("contentRoot", panel->transform());
    RectTransformExtension::BottomStretch(RectOfTemplate(content), 110);
    // The row sizes its children itself and spreads them over its whole width. Two equal buttons
    // get (620 - 20) / 2 = 300 each, whatever size they were built with.
    auto* row = content->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(20);
    row->SetChildForceExpandWidth(true);
    row->SetChildForceExpandHeight(true);
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);

    dialog->title = title;
    dialog->message = body;
    dialog->contentRoot = RectOfTemplate(content);
    // The template wraps the builder function, so no sample button has to sit hidden in the tree.
    dialog->buttonTemplate = Engine::Template<ExButton>(&BuildDialogButton);
    return dialog;
}

TopToastLayer* BuildTopToast(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("TopToast", parent);
    // The strip is 140 high. The panel inside it is inset by 16 above and below and 24 at the
    // sides, so it is 140 - 32 = 108 high.
    RectTransformExtension::TopStretch(RectOfTemplate(root), 140);
    auto* toast = root->AddComponent<TopToastLayer>();
    toast->isParts = true;
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    RectTransformExtension::Stretch(RectOfTemplate(panel));
    RectOfTemplate(panel)->SetOffsetMin({24, 16});
    RectOfTemplate(panel)->SetOffsetMax({-24, -16});
    PanelOfTemplate(panel, PanelColorOfTemplates, true);
    Brivel::UI::NativeText* message = LabelOfTemplate("message", panel->transform(), 26);
    RectTransformExtension::Stretch(RectOfTemplate(message->gameObject()));
    // The toast is given the inset panel's rect, not the root's, so the root keeps its place as
    // the strip along the top edge.
    toast->panelRect = RectOfTemplate(panel);
    toast->messageText = message;
    return toast;
}

ConnectingLayer* BuildConnecting(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("Connecting", parent);
    // Transparent, but it takes every touch while something loads.
    PanelOfTemplate(root, Engine::Color::clear(), true);
    auto* connecting = root->AddComponent<ConnectingLayer>();
    connecting->isParts = true;
    // Registering comes before the load below, so the built-in spinner can be found even if
    // nothing has registered it yet.
    LoadingIndicator::RegisterTemplate();
    Engine::Template<Engine::GameObject> spinner = Engine::Template<Engine::GameObject>::Load(LoadingIndicator::TemplatePath);
    // Without a spinner template an empty object takes its place, so `panel` is set either way.
    Engine::GameObject* panel = spinner.IsEmpty() ? Engine::GameObject::CreateUI("panel", root->transform())
                                                  : spinner.Instantiate(root->transform());
    connecting->panel = panel;
    return connecting;
}

FadeLayer* BuildFader(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("Fader", parent);
    auto* fader = root->AddComponent<FadeLayer>();
    fader->isParts = true;
    // The image goes on a child rather than on the root, and the fader gets the image itself. It
    // starts clear but takes touches from the start, so being see-through does not let touches
    // pass.
    Engine::GameObject* panel = FullScreenOfTemplate("panel", root->transform());
    fader->panel = PanelOfTemplate(panel, Engine::Color::clear(), true);
    return fader;
}

EmptyLayer* BuildSplash(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("Splash", parent);
    // The splash shares its colour with the fader's lilac constant, so a change to that constant
    // recolours both.
    PanelOfTemplate(root, FadeLayer::LilacFadeColor, true);
    return root->AddComponent<EmptyLayer>();
}

// The builders return different component types, so `F` is deduced for each one, and the lambda
// turns its result into the game object that the registry expects. It reads `gameObject()`
// unconditionally, so a builder must not return null.
template <class F>
void RegisterBuiltIn(SubLayerType kind, F builder) {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(kind);
    // The first registration at a path wins, so running this again for the same kind changes
    // nothing.
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
            return builder(parent)->gameObject();
        });
}

}  // namespace

void BuiltInTemplates::Register() {
    RegisterBuiltIn(SubLayerType::Dialog, &BuildDialog);
    RegisterBuiltIn(SubLayerType::TopToast, &BuildTopToast);
    RegisterBuiltIn(SubLayerType::Connecting, &BuildConnecting);
    RegisterBuiltIn(SubLayerType::Fader, &BuildFader);
    RegisterBuiltIn(SubLayerType::Splash, &BuildSplash);
    // The last three calls go to classes that keep their own registration code, so their builders
    // are changed there and not here.
    Asset::AssetDownload::RegisterTemplate();
    PopUpWebView::RegisterTemplate();
    PartsTemplates::Register();
}

}  // namespace Tamsine::UI
