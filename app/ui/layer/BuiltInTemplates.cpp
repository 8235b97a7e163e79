/*
 * Builds plain versions of the app's layers in code and registers them under the resource paths of
 * their kinds. Register hands each builder to RegisterBuiltIn, which stores it unless the path is
 * already taken; nothing is built until a template is instantiated. A builder creates its objects
 * under the given parent, adds the layer component to the root, and sets the references and
 * options that the component needs. The small helpers at the top keep sizes, colours and touch
 * handling alike across the builders. Kinds whose classes bring their own template are registered
 * by calling those classes.
 */
#include "app/ui/layer/BuiltInTemplates.h"

#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/AssetDownload.h"
#include "app/ui/layer/BottomDialogLayer.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/ConnectingLayer.h"
#include "app/ui/popup/CoordView.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/develop/EditAvatarLayer.h"
#include "app/ui/layer/EmptyLayer.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/popup/PopUpWebView.h"
#include "app/ui/popup/RewardEarnAnimationLayer.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/popup/SortSelectView.h"
#include "app/ui/report/ContentReportView.h"
#include "app/ui/block/UserBlockDialog.h"
#include "app/ui/fan/FanJoinDialog.h"
#include "app/ui/fan/FanOptionDialog.h"
#include "app/ui/filter/FilterTemplates.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/layer/FadeLayer.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/popup/ItemGetAnimationLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/develop/ThumbnailEditor.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/utility/graphics/LoadingIndicator.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

constexpr Engine::Color PanelColorOfTemplates{1, 1, 1, 1};
// Dark enough for the white a label takes when its palette entry is missing.
constexpr Engine::Color ButtonColorOfTemplates{0.52f, 0.38f, 0.72f, 1};
constexpr Engine::Color TextColorOfTemplates{0.2f, 0.2f, 0.25f, 1};
// The toasts: light text on a dark strip.
constexpr Engine::Color ToastColorOfTemplates{0.2f, 0.2f, 0.25f, 0.92f};
// Also used for the labels on the confirm buttons of the top toast and the follow dialog, which
// sit on the button colour.
constexpr Engine::Color ToastTextColorOfTemplates{1, 1, 1, 1};
constexpr Engine::Color MenuRowColorOfTemplates{0.96f, 0.95f, 0.97f, 1};
// For a layer that draws its own dimming on its root instead of setting useCurtain.
constexpr Engine::Color DimColorOfTemplates{0, 0, 0, 0.5f};

// The cast is unchecked, so it may only be given objects that have a RectTransform, such as those
// made by CreateUI.
Engine::RectTransform* RectOfTemplate(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

Engine::GameObject* FullScreenOfTemplate(const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfTemplate(go));
    return go;
}

// Adds the background image, which also decides about touches: with blocksTouches set, even a
// fully transparent colour stops them from reaching what lies behind.
Engine::Image* PanelOfTemplate(Engine::GameObject* go, Engine::Color color, bool blocksTouches) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(blocksTouches);
    return image;
}

// Makes a native text in the dark text colour. It sets no size or anchors, so each caller has to
// place it. It takes no touches, which leaves them to the panel behind the words.
Brivel::UI::NativeText* LabelOfTemplate(const char* name, Engine::Transform* parent, int fontSize) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(TextColorOfTemplates);
    text->SetRaycastTarget(false);
    return text;
}

// Unlike the native label, this one is stretched over its parent at once; a caller that wants
// margins only sets the offsets afterwards.
ExTmpText* RichLabelOfTemplate(const char* name, Engine::Transform* parent, int fontSize, Engine::Color color) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfTemplate(go));
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    return text;
}

// A button of `size` with a native label filling it.
template <class B>
B* LabelledButtonOfTemplate(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Color color,
                            const char* label) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectOfTemplate(go)->SetSizeDelta(size);
    // The image takes touches because the label above it does not; without it the button would
    // have no surface to press.
    PanelOfTemplate(go, color, true);
    auto* button = go->AddComponent<B>();
    Brivel::UI::NativeText* text = LabelOfTemplate("label", go->transform(), 28);
    RectTransformExtension::Stretch(RectOfTemplate(text->gameObject()));
    text->SetText(label);
    return button;
}

// A row of a menu list: its height is what the list lays out.
ExButton* MenuRowOfTemplate(const char* name, Engine::Transform* list, const char* label) {
    // The width of 0 is only a placeholder, since the list controls its children's width. The
    // height is given twice: once as the rect's size and once as the preferred height that the
    // list reads.
    auto* button = LabelledButtonOfTemplate<ExButton>(name, list, {0, 96}, MenuRowColorOfTemplates, label);
    button->gameObject()->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(96);
    return button;
}

// Sets both directions together, for layers that fade in place; the toasts set sliding transitions
// themselves.
void FadesOfTemplate(AbstractSubLayer* screen) {
    screen->inTransitionType = TransitionType::Fade;
    screen->outTransitionType = TransitionType::Fade;
}

// Makes one button for the dialog's button row. The label is left without text here, and the 240
// by 88 size gives way to the row's, because the row controls its children's width and height.
ExButton* BuildDialogButton(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("button", parent);
    RectOfTemplate(go)->SetSizeDelta({240, 88});
    PanelOfTemplate(go, ButtonColorOfTemplates, true);
    auto* button = go->AddComponent<ExButton>();
    RectTransformExtension::Stretch(RectOfTemplate(LabelOfTemplate("label", go->transform(), 28)->gameObject()));
    return button;
}

// Builds a centred panel with a title on top, a message in the middle and an empty row for buttons
// at the bottom. The buttons themselves are not created here: the dialog gets a template for them
// instead.
DialogLayer* BuildDialog(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("Dialog", parent);
    auto* dialog = root->AddComponent<DialogLayer>();
    dialog->useCurtain = true;
    dialog->isParts = true;
    FadesOfTemplate(dialog);

    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    RectOfTemplate(panel)->SetSizeDelta({620, 420});
    PanelOfTemplate(panel, PanelColorOfTemplates, true);
    Brivel::UI::NativeText* title = LabelOfTemplate("title", panel->transform(), 32);
    RectTransformExtension::TopStretch(RectOfTemplate(title->gameObject()), 90);
    Brivel::UI::NativeText* body = LabelOfTemplate("message", panel->transform(), 26);
    RectTransformExtension::Stretch(RectOfTemplate(body->gameObject()));
    // Leaves 90 at the top for the title and 130 at the bottom for the 110 high button row plus a
    // gap of 20. In the 620 by 420 panel the message gets 560 by 200.
    RectOfTemplate(body->gameObject())->SetOffsetMin({30, 130});
    RectOfTemplate(body->gameObject())->SetOffsetMax({-30, -90});

    Engine::GameObject* content = Engine::GameObject::CreateUI("contentRoot", panel->transform());
    RectTransformExtension::BottomStretch(RectOfTemplate(content), 110);
    auto* row = content->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(20);
    // Expanding and controlling both directions makes the buttons share the row evenly: two of
    // them in 620 with the spacing of 20 get 300 each, and one alone gets the full width.
    row->SetChildForceExpandWidth(true);
    row->SetChildForceExpandHeight(true);
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);

    dialog->title = title;
    dialog->message = body;
    dialog->contentRoot = RectOfTemplate(content);
    // Passes the builder itself, so a button comes into being only when the template is
    // instantiated, under the parent given then.
    dialog->buttonTemplate = Engine::Template<ExButton>(&BuildDialogButton);
    return dialog;
}

// Builds a strip along the top edge that slides in and out from there. The root spans the whole
// width, and the visible panel is inset within it.
TopToastLayer* BuildTopToast(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("TopToast", parent);
    RectTransformExtension::TopStretch(RectOfTemplate(root), 140);
    auto* toast = root->AddComponent<TopToastLayer>();
    toast->isParts = true;
    toast->inTransitionType = TransitionType::Top;
    toast->outTransitionType = TransitionType::Top;
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    RectTransformExtension::Stretch(RectOfTemplate(panel));
    // Offsets count inward from the anchors, so the maximum ones are negative: 24 at each side and
    // 16 above and below leave a panel 108 high in the 140 high root.
    RectOfTemplate(panel)->SetOffsetMin({24, 16});
    RectOfTemplate(panel)->SetOffsetMax({-24, -16});
    PanelOfTemplate(panel, PanelColorOfTemplates, true);
    Brivel::UI::NativeText* message = LabelOfTemplate("message", panel->transform(), 26);
    RectTransformExtension::Stretch(RectOfTemplate(message->gameObject()));
    RectOfTemplate(message->gameObject())->SetOffsetMin({24, 0});
    RectOfTemplate(message->gameObject())->SetOffsetMax({-24, 0});

    // The button, when a caller gives one, sits at the right end and leaves the text the rest.
    Engine::GameObject* button = Engine::GameObject::CreateUI("confirmButton", panel->transform());
    RectTransformExtension::RightStretch(RectOfTemplate(button), 160);
    // Setting both offsets replaces the rect given by RightStretch but keeps its width: from -176
    // to -16 is 160, ending 16 short of the right edge. With 14 above and below, the button is 80
    // high in the 108 high panel.
    RectOfTemplate(button)->SetOffsetMin({-176, 14});
    RectOfTemplate(button)->SetOffsetMax({-16, -14});
    PanelOfTemplate(button, ButtonColorOfTemplates, true);
    toast->panelRect = RectOfTemplate(panel);
    toast->messageText = message;
    toast->confirmButton = button->AddComponent<ExButton>();
    toast->confirmButtonText = RichLabelOfTemplate("label", button->transform(), 24, ToastTextColorOfTemplates);
    return toast;
}

// Mirrors the top toast at the bottom edge, without a button. The panel is inset by 30 above and
// below, so 90 of the 150 height is visible.
BottomToastLayer* BuildBottomToast(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("BottomToast", parent);
    RectTransformExtension::BottomStretch(RectOfTemplate(root), 150);
    auto* toast = root->AddComponent<BottomToastLayer>();
    toast->isParts = true;
    toast->inTransitionType = TransitionType::Bottom;
    toast->outTransitionType = TransitionType::Bottom;
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    RectTransformExtension::Stretch(RectOfTemplate(panel));
    RectOfTemplate(panel)->SetOffsetMin({48, 30});
    RectOfTemplate(panel)->SetOffsetMax({-48, -30});
    // A message only: taps go through to the screen below.
    PanelOfTemplate(panel, ToastColorOfTemplates, false);
    toast->messageText = RichLabelOfTemplate("message", panel->transform(), 26, ToastTextColorOfTemplates);
    return toast;
}

// Builds a sheet 460 high along the bottom edge, with title, message and one full-width confirm
// button. The root still covers the screen, so the curtain lies behind the whole of it.
BottomDialogLayer* BuildFollowDialog(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("FollowDialog", parent);
    auto* sheet = root->AddComponent<BottomDialogLayer>();
    sheet->useCurtain = true;
    sheet->isParts = true;
    FadesOfTemplate(sheet);
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    RectTransformExtension::BottomStretch(RectOfTemplate(panel), 460);
    PanelOfTemplate(panel, PanelColorOfTemplates, true);
    Brivel::UI::NativeText* title = LabelOfTemplate("title", panel->transform(), 32);
    RectTransformExtension::TopStretch(RectOfTemplate(title->gameObject()), 100);
    ExTmpText* message = RichLabelOfTemplate("message", panel->transform(), 26, TextColorOfTemplates);
    // The message fills what the title and the button leave: 460 less 150 below and 100 above is
    // 210 high. Its lower edge stays 14 clear of the button, which ends at 136.
    RectOfTemplate(message->gameObject())->SetOffsetMin({40, 150});
    RectOfTemplate(message->gameObject())->SetOffsetMax({-40, -100});
    Engine::GameObject* button = Engine::GameObject::CreateUI("confirmButton", panel->transform());
    RectTransformExtension::BottomStretch(RectOfTemplate(button), 96);
    // Both offsets count from the bottom edge here, as the button is anchored there: from 40 to
    // 136 keeps the height of 96. The 60 at each side only narrows it.
    RectOfTemplate(button)->SetOffsetMin({60, 40});
    RectOfTemplate(button)->SetOffsetMax({-60, 136});
    PanelOfTemplate(button, ButtonColorOfTemplates, true);
    sheet->titleText = title;
    sheet->messageText = message;
    sheet->confirmButton = button->AddComponent<ExButton>();
    sheet->confirmButtonText = RichLabelOfTemplate("label", button->transform(), 28, ToastTextColorOfTemplates);
    return sheet;
}

// Creates a row for each option in advance and stores it with its type, so the view can tell which
// row stands for which action. The rows appear in the order of the table below.
Comment::OptionDialogView* BuildOptionDialog(Engine::Transform* parent) {
    using OptionType = Comment::OptionDialogView::OptionType;
    Engine::GameObject* root = FullScreenOfTemplate("OptionDialog", parent);
    auto* menu = root->AddComponent<Comment::OptionDialogView>();
    menu->useCurtain = true;
    menu->isParts = true;
    // A list at the bottom that grows with the buttons shown.
    Engine::GameObject* list = Engine::GameObject::CreateUI("buttons", root->transform());
    Engine::RectTransform* listRect = RectOfTemplate(list);
    // A height of 0 is enough, because the size fitter below sets the real one from the rows.
    RectTransformExtension::BottomStretch(listRect, 0);
    PanelOfTemplate(list, PanelColorOfTemplates, true);
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetPadding({24, 24, 24, 40});
    column->SetSpacing(12);
    column->SetChildControlWidth(true);
    // The column takes each row's preferred height of 96 and does not stretch it, as expanding is
    // off. Five rows with their gaps need 5 * 96 + 4 * 12 = 528, plus the padding.
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    // Without the fitter the list would keep its height of 0 whatever rows it holds.
    list->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    const std::pair<OptionType, const char*> rows[] = {
        {OptionType::Delete, "削除する"},     {OptionType::Report, "通報する"},
        {OptionType::Block, "ブロックする"},  {OptionType::AddPin, "ピン留めする"},
        {OptionType::RemovePin, "ピン留めを外す"},
    };
    for (const auto& [type, label] : rows)
        menu->buttons.push_back({type, MenuRowOfTemplate("option", list->transform(), label)});
    return menu;
}

// Offers one button per relation to a user or fan club, each stored with its type, its object and
// the button itself.
OverlayMenu* BuildOverlayMenu(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("OverlayMenu", parent);
    auto* menu = root->AddComponent<OverlayMenu>();
    menu->useCurtain = true;
    menu->isParts = true;
    const std::pair<OverlayMenuType, const char*> cases[] = {
        {OverlayMenuType::UnFollow, "フォローを解除"},
        {OverlayMenuType::JoiningFanClub, "ファンクラブを退会"},
        {OverlayMenuType::Pending, "申請を取り消す"},
    };
    // No position or layout group is set, so the buttons all lie at the same place; the stored
    // type is what tells them apart.
    for (const auto& [type, label] : cases) {
        auto* button = LabelledButtonOfTemplate<ExButton>("view", root->transform(), {300, 88}, PanelColorOfTemplates, label);
        menu->views.push_back({type, button->gameObject(), button});
    }
    return menu;
}

ConnectingLayer* BuildConnecting(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("Connecting", parent);
    // Transparent, but it takes every touch while something loads.
    PanelOfTemplate(root, Engine::Color::clear(), true);
    auto* connecting = root->AddComponent<ConnectingLayer>();
    connecting->isParts = true;
    // It covers nothing: the texts of the screen below stay in view while something loads.
    connecting->notHideNativeText = true;
    // The indicator's template must be registered before Load looks it up, and this builder may
    // run without anyone having done so.
    LoadingIndicator::RegisterTemplate();
    Engine::Template<Engine::GameObject> spinner = Engine::Template<Engine::GameObject>::Load(LoadingIndicator::TemplatePath);
    // If the path still yields no template, an empty object stands in for the spinner, so the
    // layer has a panel to work with in either case.
    Engine::GameObject* panel = spinner.IsEmpty() ? Engine::GameObject::CreateUI("panel", root->transform())
                                                  : spinner.Instantiate(root->transform());
    connecting->panel = panel;
    return connecting;
}

// Builds a cover over the whole screen that starts out fully transparent. The layer is given the
// panel's image rather than its object, as the image is what carries the colour.
FadeLayer* BuildFader(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("Fader", parent);
    auto* fader = root->AddComponent<FadeLayer>();
    fader->isParts = true;
    Engine::GameObject* panel = FullScreenOfTemplate("panel", root->transform());
    // Touches are blocked from the start, even while the panel cannot be seen.
    fader->panel = PanelOfTemplate(panel, Engine::Color::clear(), true);
    return fader;
}

// Builds a choice of three buttons on a generic EmptyLayer. The buttons are handed over in the
// order of the labels, so a position in that list is the meaning of a choice: 0 is the simple
// reset, 1 the detailed one and 2 cancel.
EmptyLayer* BuildCoordResetDialog(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("CoordResetDialog", parent);
    PanelOfTemplate(root, DimColorOfTemplates, true);
    auto* choice = root->AddComponent<EmptyLayer>();
    // The editor closes it on every choice; the back key counts as the last one.
    choice->closeClicked = false;
    // Has to match the place of the cancel label below; a reordered or longer list needs a new
    // index here.
    choice->closeIndex = 2;
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    RectOfTemplate(panel)->SetSizeDelta({620, 560});
    PanelOfTemplate(panel, PanelColorOfTemplates, true);
    Brivel::UI::NativeText* title = LabelOfTemplate("title", panel->transform(), 32);
    RectTransformExtension::TopStretch(RectOfTemplate(title->gameObject()), 100);
    title->SetText("アイテムをリセット");
    Brivel::UI::NativeText* note = LabelOfTemplate("infoFrameScene", panel->transform(), 22);
    RectTransformExtension::TopStretch(RectOfTemplate(note->gameObject()), 60);
    // Moves the note down by the title's height of 100, so it starts right under the title.
    RectOfTemplate(note->gameObject())->SetAnchoredPosition({0, -100});
    note->SetText("ルームのアイテムもリセットされます");
    // Handed over as an object of its own, so the note can be shown or hidden apart from the
    // title.
    choice->infoFrameScene = note->gameObject();
    const char* const labels[] = {"かんたんリセット", "詳細リセット", "キャンセル"};
    for (int i = 0; i < 3; ++i) {
        auto* button = LabelledButtonOfTemplate<Engine::Button>(
            "button", panel->transform(), {520, 88}, i == 2 ? MenuRowColorOfTemplates : ButtonColorOfTemplates, labels[i]);
        // Each button sits 108 below the one before, which is its height of 88 plus a gap of 20:
        // the positions are 50, -58 and -166.
        RectOfTemplate(button->gameObject())->SetAnchoredPosition({0, 50.0f - 108.0f * static_cast<float>(i)});
        choice->buttons.emplace_back(button);
    }
    return choice;
}

// Builds an opaque dark screen with the avatar picture in the middle. The background takes the
// touches and the picture does not, so a touch on the picture is left to the root.
ThumbnailEditor* BuildThumbnailEditor(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("ThumbnailEditor", parent);
    PanelOfTemplate(root, {0.12f, 0.12f, 0.14f, 1}, true);
    auto* editor = root->AddComponent<ThumbnailEditor>();
    Engine::GameObject* render = Engine::GameObject::CreateUI("rawAvatarRender", root->transform());
    // The square takes its side from the editor's texture size, so a change to that constant
    // changes the view with it.
    RectOfTemplate(render)->SetSizeDelta({static_cast<float>(ThumbnailEditor::TextureSize),
                                          static_cast<float>(ThumbnailEditor::TextureSize)});
    editor->rawAvatarRender = render->AddComponent<ExRawImage>();
    editor->rawAvatarRender->SetRaycastTarget(false);
    return editor;
}

// Only a filled background in the lilac colour shared with FadeLayer; the layer has no parts to
// connect.
EmptyLayer* BuildSplash(Engine::Transform* parent) {
    Engine::GameObject* root = FullScreenOfTemplate("Splash", parent);
    PanelOfTemplate(root, FadeLayer::LilacFadeColor, true);
    return root->AddComponent<EmptyLayer>();
}

// Accepts builders that return different component types and wraps each in a function that returns
// its GameObject, which is the form Templates takes. The builder is captured by value, as the
// wrapper outlives this call.
template <class F>
void RegisterBuiltIn(SubLayerType kind, F builder) {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(kind);
    // An earlier registration wins, so a template meant to replace a built-in one has to be
    // registered before this runs. It also makes a repeated call harmless for these kinds.
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
            return builder(parent)->gameObject();
        });
}

}  // namespace

// Call it before any of these layers is loaded by path. It only fills the registry and creates no
// objects.
void BuiltInTemplates::Register() {
    CurrencyHeader::RegisterTemplate();
    FollowButton::RegisterTemplate();
    UserInfoItem::RegisterTemplate();
    RegisterBuiltIn(SubLayerType::Dialog, &BuildDialog);
    RegisterBuiltIn(SubLayerType::TopToast, &BuildTopToast);
    RegisterBuiltIn(SubLayerType::BottomToast, &BuildBottomToast);
    RegisterBuiltIn(SubLayerType::FollowDialog, &BuildFollowDialog);
    RegisterBuiltIn(SubLayerType::OptionDialog, &BuildOptionDialog);
    RegisterBuiltIn(SubLayerType::OverlayMenu, &BuildOverlayMenu);
    RegisterBuiltIn(SubLayerType::Connecting, &BuildConnecting);
    RegisterBuiltIn(SubLayerType::Fader, &BuildFader);
    RegisterBuiltIn(SubLayerType::CoordResetDialog, &BuildCoordResetDialog);
    RegisterBuiltIn(SubLayerType::ThumbnailEditor, &BuildThumbnailEditor);
    RegisterBuiltIn(SubLayerType::Splash, &BuildSplash);
    // From here on the classes and groups register templates of their own, so a new layer with its
    // own RegisterTemplate needs a line here, while one built in this file goes through
    // RegisterBuiltIn above.
    Asset::AssetDownload::RegisterTemplate();
    PopUpWebView::RegisterTemplate();
    EditAvatarLayer::RegisterTemplate();
    ItemDetailView::RegisterTemplate();
    CoordView::RegisterTemplate();
    RewardEarnAnimationLayer::RegisterTemplate();
    ItemGetAnimationLayer::RegisterTemplate();
    PartsTemplates::Register();
    Filter::FilterTemplates::Register();
    SortSelectView::RegisterTemplate();
    ContentReportView::RegisterTemplate();
    Block::UserBlockDialog::RegisterTemplate();
    FanJoinDialog::RegisterTemplate();
    FanOptionDialog::RegisterTemplate();
}

}  // namespace Tamsine::UI
