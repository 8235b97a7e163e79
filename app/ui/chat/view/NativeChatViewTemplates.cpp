// The chat room's templates: the message layer (list, bar, menu layer), the header band and the
// request dialog.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/chat/NativeChatCells.h"
#include "app/ui/chat/NativeChatUserIcon.h"
#include "app/ui/chat/view/FrontMenuLayer.h"
#include "app/ui/chat/view/MessageMenuItem.h"
#include "app/ui/chat/view/NativeChatHeader.h"
#include "app/ui/chat/view/NativeChatRequestDialog.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/input/ChatInputField.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::Chat {

namespace {

using TemplatePlacement::Centered;
using TemplatePlacement::FillText;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;

// Canvas units of the 750-wide screen.
constexpr float ScreenWidthOfChat = 750;
// The header band, the list's top inset and the request notice's offset all use this height, so
// the three move together when it changes.
constexpr float HeaderHeightOfChat = 120;
// Sets the input bar's height and the list's bottom inset, and the voice hint's rectangle starts
// 10 units above it.
constexpr float BarHeightOfChat = 110;
constexpr float BackWidthOfHeader = 80;
// The row starts where the 80-wide back button ends and reaches x = 550, which leaves 10 units
// before the profile button at 560.
constexpr float RowWidthOfHeader = 470;
constexpr float MenuWidthOfChat = 260;
// Height of one menu button. It is also the second button's y and half of the menu's starting
// height.
constexpr float MenuRowOfChat = 96;

constexpr Engine::Color PaperOfChat{0.96f, 0.95f, 0.98f, 1};
constexpr Engine::Color BandOfChat{1, 1, 1, 1};
constexpr Engine::Color InkOfChat{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color AccentOfChat{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color QuietOfChat{0.9f, 0.9f, 0.92f, 1};
constexpr Engine::Color FrameOfChat{0.7f, 0.68f, 0.76f, 1};
constexpr Engine::Color WhiteOfChat{1, 1, 1, 1};
constexpr Engine::Color NoticeOfChat{1, 0.97f, 0.85f, 1};
// Zero alpha, for areas that lie over or around other content without covering it visibly: the
// list window and the close button.
constexpr Engine::Color ClearOfChat{0, 0, 0, 0};

const char* const RequestNoticeOfChat = "メッセージリクエストが届いています";

// Puts the image, the button and the label on one object and makes the image the button's target
// graphic. An empty label adds no text, so the close button can pass a font size of 0 and its ink
// colour goes unused.
ExButton* ButtonOfChat(Engine::GameObject* go, Engine::Color color, Engine::Color ink, int fontSize,
                       const std::string& label) {
    ExImage* image = Panel(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    if (!label.empty()) FillText(go, fontSize, ink, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

// Builds the list window with its viewport, scroller and list component on the same object and the
// content as its child. The scroller and tap detector are stored in the view here, while the list
// is returned for the caller to store.
Brivel::AsyncScrollListView::AsyncScrollListView* ListOfChat(NativeChatView& view, Engine::Transform* parent) {
    Engine::GameObject* window = Engine::GameObject::CreateUI("ScrollListView", parent);
    auto* windowRect = RectOf(window);
    Brivel::RectTransformExtension::Stretch(windowRect);
    // These insets come after Stretch because they are measured from the anchors it sets at the
    // parent's edges. With a parent 1334 high, the window is 1334 - 110 - 120 = 1104 high and lies
    // between the bar and the header.
    windowRect->SetOffsetMin({0, BarHeightOfChat});
    windowRect->SetOffsetMax({0, -HeaderHeightOfChat});
    Panel(window, ClearOfChat, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("Content", window->transform());
    // The scroller hangs its content from the top centre, so the content carries the width.
    auto* contentRect = RectOf(content);
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    // Both anchors are the same point, so the size delta is the size itself: 750 wide, with a
    // height of 0 until rows are laid out.
    contentRect->SetSizeDelta({ScreenWidthOfChat, 0});
    auto* scroller = window->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(windowRect);
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = window->AddComponent<Brivel::AsyncScrollListView::AsyncScrollListView>();
    // The list works through this scroller, and the scroller needs its view and content, so the
    // three are linked from the inside out.
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    list->cellSpace = 12;
    view.verticalScroller = scroller;
    // A tap on the list, not on a cell's own button, closes the keyboard.
    view.tapDetector = window->AddComponent<TapDetector>();
    return list;
}

// Builds the copy and report menu with its canvas group, rectangle and buttons already stored in
// the component. It is returned inactive, and the front layer receives it as a pointer.
MessageMenuItem* MenuOfChat(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("MessageMenuItem", parent);
    auto* rect = RectOf(go);
    // Anchored at the layer's centre, where its local origin is.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    // Two rows of 96 give a starting height of 192. The fitter below then replaces it: two buttons
    // need 3 + 96 + 2 + 96 + 3 = 200, one needs 3 + 96 + 3 = 102.
    rect->SetSizeDelta({MenuWidthOfChat, 2 * MenuRowOfChat});
    // A frame around the buttons, so the menu stands out from the white rows under it.
    Panel(go, FrameOfChat, true);
    auto* group = go->AddComponent<Engine::VerticalLayoutGroup>();
    group->SetPadding({3, 3, 3, 3});
    group->SetSpacing(2);
    // The group sets the buttons' widths but not their heights, so each button keeps the 96 units
    // it is created with and the fitter can add them up.
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    // One option gives a one-row menu.
    go->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* menu = go->AddComponent<MessageMenuItem>();
    // A canvas group already on the object is reused, and one is added only if there is none, so
    // the object does not end up with two.
    menu->canvasGroup = go->GetComponent<Engine::CanvasGroup>() ? go->GetComponent<Engine::CanvasGroup>()
                                                                 : go->AddComponent<Engine::CanvasGroup>();
    menu->rectTransform = rect;
    // The group arranges its children by sibling order, so copy comes above report because it is
    // created first. The x and y given to both buttons are only starting values, but their height
    // of 96 counts.
    Engine::GameObject* copy = PlaceTopLeft("CopyButton", go->transform(), 0, 0, MenuWidthOfChat, MenuRowOfChat);
    menu->copyButton = ButtonOfChat(copy, BandOfChat, InkOfChat, 30, "コピー");
    Engine::GameObject* report =
        PlaceTopLeft("ReportButton", go->transform(), 0, MenuRowOfChat, MenuWidthOfChat, MenuRowOfChat);
    menu->reportButton = ButtonOfChat(report, BandOfChat, InkOfChat, 30, "通報");
    go->SetActive(false);
    return menu;
}

// Sibling order matters here: the close button is created first, the notice next and the menu
// last. Later siblings are drawn over earlier ones and get taps first, so a press on a menu button
// does not land on the full-screen close button.
FrontMenuLayer* FrontOfChat(Engine::Transform* parent) {
    Engine::GameObject* go = Stretched("FrontMenuLayer", parent);
    RectOf(go)->SetPivot({0.5f, 0.5f});
    // Over the whole screen while the menu shows: a tap beside it closes it.
    Engine::GameObject* close = Stretched("CloseButton", go->transform());
    auto* closeButton = ButtonOfChat(close, ClearOfChat, InkOfChat, 0, "");

    Engine::GameObject* notice = Engine::GameObject::CreateUI("ChatRequestDescription", go->transform());
    auto* noticeRect = RectOf(notice);
    // The notice is 90 high and moved down by the header's 120, so it covers the strip from 120 to
    // 210 units below the top of the screen.
    Brivel::RectTransformExtension::TopStretch(noticeRect, 90);
    noticeRect->SetAnchoredPosition({0, -HeaderHeightOfChat});
    Panel(notice, NoticeOfChat, false);
    FillText(notice, 26, InkOfChat, Engine::TextAnchor::MiddleCenter, RequestNoticeOfChat);

    MessageMenuItem* menu = MenuOfChat(go->transform());
    // Wired before the layer wakes, which closes it.
    go->SetActive(false);
    // On an active object the component would wake as soon as it is added, with its three pointers
    // still unset. The object is therefore inactive here and switched on only after they are
    // assigned.
    auto* layer = go->AddComponent<FrontMenuLayer>();
    layer->messageMenuItem = menu;
    layer->chatRequestDescription = notice;
    layer->closeButton = closeButton;
    go->SetActive(true);
    return layer;
}

// Assembles the message layer from back to front: list, input bar, voice hint rectangle, front
// menu layer. The front layer has to stay last among them, or the list and bar would be drawn over
// an open menu and take its taps.
NativeChatView* BuildChatView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NativeChatView", parent);
    Brivel::RectTransformExtension::Stretch(RectOf(root));
    auto* view = root->AddComponent<NativeChatView>();
    view->rectTransform = RectOf(root);
    Panel(root, PaperOfChat, true);

    view->scrollView = ListOfChat(*view, root->transform());

    Engine::GameObject* bar = Engine::GameObject::CreateUI("InputField", root->transform());
    Brivel::RectTransformExtension::BottomStretch(RectOf(bar), BarHeightOfChat);
    view->inputField = bar->AddComponent<Brivel::Input::ChatInputField>();

    // Over the bar's voice button, its pivot on the button's middle: the voice hint's bubble,
    // shifted left from there, then ends inside the screen's right edge.
    Engine::GameObject* tip = Engine::GameObject::CreateUI("VoiceMessageTutorialRect", root->transform());
    auto* tipRect = RectOf(tip);
    tipRect->SetAnchorMin({1, 0});
    tipRect->SetAnchorMax({1, 0});
    tipRect->SetPivot({0.5f, 0});
    tipRect->SetSizeDelta({80, 90});
    // The rectangle's middle is 55 units in from the right edge. Being 80 wide, it spans 15 to 95
    // units from that edge, and it stands 120 to 210 units above the bottom.
    tipRect->SetAnchoredPosition({-55, BarHeightOfChat + 10});
    view->voiceMessageTutorialRect = tipRect;

    view->frontLayer = FrontOfChat(root->transform());

    auto* source = root->AddComponent<Engine::AudioSource>();
    // The source stays silent until some code plays it, so opening the chat makes no sound.
    source->SetPlayOnAwake(false);
    view->audioSource = source;
    return view;
}

// Lays the band out from left to right in fixed units: back button 0 to 80, partner row 80 to 550,
// profile button 560 to 730. A change to one width has to be checked against its neighbours.
NativeChatHeader* BuildHeader(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NativeChatHeader", parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(root), HeaderHeightOfChat);
    auto* header = root->AddComponent<NativeChatHeader>();
    // A band over the message layer, which stays drawn.
    header->isParts = true;
    Panel(root, BandOfChat, true);
    header->backButton = ButtonOfChat(PlaceTopLeft("BackButton", root->transform(), 0, 0, BackWidthOfHeader, HeaderHeightOfChat),
                                      BandOfChat, AccentOfChat, 44, "<");
    Engine::GameObject* row = UserInfoItem::BuildTemplate(root->transform());
    auto* rowRect = RectOf(row);
    // Anchors and pivot all sit at the left middle, so the position below places the row's left
    // edge at x = 80 and centres it vertically in the band.
    rowRect->SetAnchorMin({0, 0.5f});
    rowRect->SetAnchorMax({0, 0.5f});
    rowRect->SetPivot({0, 0.5f});
    rowRect->SetSizeDelta({RowWidthOfHeader, HeaderHeightOfChat});
    rowRect->SetAnchoredPosition({BackWidthOfHeader, 0});
    // Relies on BuildTemplate returning an object that carries a UserInfoItem; its optional parts
    // are checked one by one below.
    auto* info = row->GetComponent<UserInfoItem>();
    // The row's parts sit where a 600-wide row has them: the name is cut short of the fan mark,
    // which moves in beside the profile button.
    info->SetNameMaxWidth(RowWidthOfHeader - 180);
    // For the 470-wide row the name may take 470 - 180 = 290 units and the fan mark goes to x =
    // 470 - 40 = 430.
    if (info->fanIcon) RectOf(info->fanIcon)->SetAnchoredPosition({RowWidthOfHeader - 40, -16});
    // One line of the code text is taller than its rectangle.
    if (info->midText) info->midText->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    // The partner's own words: shown as typed.
    for (Brivel::UI::NativeText* text : {info->userNameText, info->avatarNameText})
        if (text) text->SetSupportRichText(false);
    header->userInfoItem = info;
    // A top of 25 and a height of 70 leave 25 below in the 120-high band, so the button is
    // vertically centred.
    header->openProfileButton =
        ButtonOfChat(PlaceTopLeft("OpenProfileButton", root->transform(), 560, 25, 170, 70), AccentOfChat, WhiteOfChat,
                     24, "プロフィール");
    return header;
}

// Builds the approve or delete dialog over the full parent and stores the icon, title and both
// buttons in the component. The title gets no text here, since the name in it differs per partner.
NativeChatRequestDialog* BuildRequestDialog(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NativeChatRequestDialog", parent);
    Brivel::RectTransformExtension::Stretch(RectOf(root));
    auto* dialog = root->AddComponent<NativeChatRequestDialog>();
    dialog->useCurtain = true;
    dialog->inTransitionType = TransitionType::Fade;
    dialog->outTransitionType = TransitionType::Fade;
    Engine::GameObject* panel = Centered("Panel", root->transform(), {620, 560}, {0, 0});
    Panel(panel, BandOfChat, true);

    Engine::GameObject* iconObject = NativeChatUserIcon::BuildTemplate(panel->transform(), 160);
    RectOf(iconObject)->SetAnchoredPosition({0, 150});
    dialog->userIcon = iconObject->GetComponent<NativeChatUserIcon>();

    // The title covers 50 units above and below the panel's centre, which keeps it clear of the
    // buttons, whose tops are at -130.
    Engine::GameObject* titleObject = Centered("TitleText", panel->transform(), {560, 100}, {0, 0});
    auto* title = titleObject->AddComponent<Brivel::UI::NativeText>();
    // The partner's own name: never rich text.
    title->SetSupportRichText(false);
    title->SetIsRealTime(false);
    title->SetFontSize(30);
    title->SetColor(InkOfChat);
    title->SetAlignment(Engine::TextAnchor::MiddleCenter);
    dialog->titleText = title;

    // The button centres lie 140 to each side and each button is 250 wide, so they span -265 to
    // -15 and 15 to 265. That leaves a 30-unit gap between them and 45 units to the panel's edges.
    dialog->deleteButton = ButtonOfChat(Centered("DeleteButton", panel->transform(), {250, 100}, {-140, -180}),
                                        QuietOfChat, InkOfChat, 30, "削除");
    dialog->approveButton = ButtonOfChat(Centered("ApproveButton", panel->transform(), {250, 100}, {140, -180}),
                                         AccentOfChat, WhiteOfChat, 30, "承認");
    return dialog;
}

// Registers a builder under the resource path of its layer type. The builders return their own
// component type, while the registry wants a game object, so the lambda converts. It captures the
// builder by value because it runs long after this call has returned.
template <class Build>
void RegisterOnce(SubLayerType type, Build build) {
    const std::string path = SubLayerTypeExtension::ToResourcePath(type);
    // The first registration for a path stays, and repeated RegisterTemplate calls leave it alone.
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [build](Engine::Transform* parent) -> Engine::GameObject* {
        return build(parent)->gameObject();
    });
}

}  // namespace

void NativeChatView::RegisterTemplate() {
    // The cell templates are registered along with the view, so a caller that registers the chat
    // view need not know about its cells.
    RegisterChatCellTemplates();
    RegisterOnce(SubLayerType::NativeChatView, &BuildChatView);
}
void NativeChatHeader::RegisterTemplate() {
    // Registers the row's own template as well; BuildHeader itself makes its row directly through
    // BuildTemplate.
    UserInfoItem::RegisterTemplate();
    RegisterOnce(SubLayerType::NativeChatHeader, &BuildHeader);
}
void NativeChatRequestDialog::RegisterTemplate() {
    RegisterOnce(SubLayerType::NativeChatRequestDialog, &BuildRequestDialog);
}

}  // namespace Tamsine::UI::Chat
