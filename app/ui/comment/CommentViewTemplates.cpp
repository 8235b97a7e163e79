/*
 * Builds the thread screen and the reply screen in code and registers both builders as templates.
 * BuildCommentScreen lays out what the two share and fills in the view's references; each builder
 * then adds its own controls, the sort tab or the back and close buttons. The small helpers above
 * them place one object each and take distances measured down from the parent's top. The view
 * component must exist before the shared build runs, since its fields are filled there.
 */
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/comment/CommentCellTemplates.h"
#include "app/ui/comment/CommentReplyView.h"
#include "app/ui/comment/CommentSortTab.h"
#include "app/ui/comment/CommentView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::Comment {

namespace {

using UI::ExButton;
using UI::ExImage;
using UI::ExTmpText;
using namespace UI::TemplatePlacement;

// The fixed x positions below are laid out for this width. The two toggles cover 150 to 350 and
// 400 to 600, which leaves 150 free on both sides.
constexpr float ScreenWidthOfCommentScreens = 750;
constexpr float HeaderOfCommentScreens = 110;
constexpr float SortTabOfCommentScreens = 80;
const Engine::Color SheetOfCommentScreens{1, 1, 1, 1};
const Engine::Color CurtainOfCommentScreens{0, 0, 0, 0.6f};
const Engine::Color InkOfCommentScreens{0.15f, 0.15f, 0.18f, 1};
const Engine::Color SubInkOfCommentScreens{0.45f, 0.45f, 0.5f, 1};
const Engine::Color LineOfCommentScreens{0.9f, 0.9f, 0.92f, 1};
const Engine::Color AccentOfCommentScreens{1, 0.4f, 0.55f, 1};

// takesTouches is true for surfaces that must catch taps or drags, and false for lines, bars and
// the curtain, which must let them through.
ExImage* PanelOfCommentScreens(Engine::GameObject* go, Engine::Color color, bool takesTouches) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

ExTmpText* LabelOfCommentScreens(Engine::GameObject* go, int size, Engine::Color color, const std::string& value) {
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // The text lies over its button's image, so it must not take the touch meant for the button.
    text->SetRaycastTarget(false);
    text->SetText(value);
    return text;
}

// A band hung from the parent's top, `y` down and `height` tall.
Engine::GameObject* BandOfCommentScreens(const char* name, Engine::Transform* parent, float y, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(go), height);
    // Callers count y downwards while anchored positions grow upwards, hence the sign: y 110
    // becomes -110.
    RectOf(go)->SetAnchoredPosition({0, -y});
    return go;
}

// The image is both the visible face and the touch area, and it is handed to the button as its
// target graphic. The label is a stretched child, so it follows the button's size.
ExButton* ButtonOfCommentScreens(const char* name, Engine::Transform* parent, float x, float y, float width,
                                 float height, const std::string& label) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, height);
    ExImage* image = PanelOfCommentScreens(go, Engine::Color(0.95f, 0.95f, 0.97f, 1), true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    LabelOfCommentScreens(Stretched("Text", go->transform()), 26, InkOfCommentScreens, label);
    return button;
}

// Builds one sort choice on a single object: the CommentSortToggle, the invisible touch area and
// the button sit together, with the label and the check bar as children. The toggle gets its
// button and bar set here, along with the sort type it stands for.
CommentSortToggle* ToggleOfCommentScreens(Engine::Transform* parent, const char* name, float x, pb::SORT_TYPE type,
                                          const std::string& label) {
    // 10 down and 60 tall in the 80 high tab band leaves 10 free below.
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, 10, 200, 60);
    auto* toggle = go->AddComponent<CommentSortToggle>();
    toggle->sortType = type;
    // Alpha 0 keeps the area unseen, yet the image still gives the button something to be tapped
    // on.
    ExImage* image = PanelOfCommentScreens(go, Engine::Color(1, 1, 1, 0), true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    button->useDisablePanel = false;
    toggle->button = button;
    LabelOfCommentScreens(Stretched("Text", go->transform()), 26, InkOfCommentScreens, label);
    // Centred under the label and flush with the toggle's bottom: 40 + 120 + 40 = 200 across, 54 +
    // 6 = 60 down.
    Engine::GameObject* bar = PlaceTopLeft("CheckBar", go->transform(), 40, 54, 120, 6);
    PanelOfCommentScreens(bar, AccentOfCommentScreens, false);
    toggle->checkObjectList.emplace_back(bar);
    return toggle;
}

// The list under the header: a window over the rows with its scroller and the comment cells.
Brivel::AsyncScrollListView::AsyncScrollListView* ListOfCommentScreens(Engine::Transform* parent, float top) {
    Engine::GameObject* view = Engine::GameObject::CreateUI("ScrollListView", parent);
    auto* viewRect = RectOf(view);
    Brivel::RectTransformExtension::Stretch(viewRect);
    viewRect->SetOffsetMin({0, 0});
    // A negative y lowers the top edge: with top 190 the window starts 190 below the parent's top.
    // The bottom offset of 0 is only a start value, as CommentView::SetupInputHeight raises it for
    // an input bar.
    viewRect->SetOffsetMax({0, -top});
    // Invisible, but it takes touches so that a drag in a gap between rows still lands on the
    // list.
    PanelOfCommentScreens(view, Engine::Color(1, 1, 1, 0), true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("Content", view->transform());
    // The scroller hangs its content from the top centre, so the content carries the width.
    auto* contentRect = RectOf(content);
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    // Both anchors are the same point, so the size delta is the full size: 750 wide, and 0 high as
    // there are no rows yet.
    contentRect->SetSizeDelta({ScreenWidthOfCommentScreens, 0});
    auto* scroller = view->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(viewRect);
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(RectOf(content));
    auto* list = view->AddComponent<Brivel::AsyncScrollListView::AsyncScrollListView>();
    // The scroller has its view and content set by now, and the list reaches both through it.
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    // The cells are registered before the list is handed out, so they are known before a caller
    // can give it data.
    RegisterCommentCells(*list);
    return list;
}

// What both screens share: the curtain, the sheet, the header band, the list and its displays.
void BuildCommentScreen(CommentView& view, Engine::GameObject* root, float listTop, const std::string& title) {
    // The reply screen passes its own view here as well, so only things both screens have belong
    // in this function. listTop is where the list begins, and it must clear whatever bands the
    // caller puts under the header.
    Brivel::RectTransformExtension::Stretch(RectOf(root));
    view.inTransitionType = TransitionType::Bottom;
    view.outTransitionType = TransitionType::Bottom;
    Engine::GameObject* curtain = Stretched("CurtainBg", root->transform());
    PanelOfCommentScreens(curtain, CurtainOfCommentScreens, false);
    // Hidden until CommentView::SetCurtainBg shows it.
    curtain->SetActive(false);
    view.curtainBgObject = curtain;
    // The sheet takes touches so that taps on empty parts of the screen do not fall through to
    // what lies behind it.
    PanelOfCommentScreens(Stretched("Sheet", root->transform()), SheetOfCommentScreens, true);

    // BuildCommentReplyView finds this band by the name "Header" to hang its buttons in, so the
    // two strings must change together.
    Engine::GameObject* header = BandOfCommentScreens("Header", root->transform(), 0, HeaderOfCommentScreens);
    LabelOfCommentScreens(Stretched("Title", header->transform()), 32, InkOfCommentScreens, title);
    // The line lies inside the header's last 2 units, 108 to 110, so it takes no room from the
    // list.
    PanelOfCommentScreens(BandOfCommentScreens("HeaderLine", root->transform(), HeaderOfCommentScreens - 2, 2),
                          LineOfCommentScreens, false);

    view.scrollListView = ListOfCommentScreens(root->transform(), listTop);

    // Placed 80 below the centre, it spans -120 to -40, while the empty display spans -40 to 40,
    // so the two texts do not overlap if both show at once.
    Engine::GameObject* loading = Centered("LoadingObject", root->transform(), {400, 80}, {0, -80});
    LabelOfCommentScreens(loading, 26, SubInkOfCommentScreens, "読み込み中...");
    // CommentView::DisplayLoadingScope turns it on and off.
    loading->SetActive(false);
    view.loadingObject = loading;
    Engine::GameObject* none = Centered("NoneObject", root->transform(), {600, 80}, {0, 0});
    LabelOfCommentScreens(none, 28, SubInkOfCommentScreens, "まだコメントはありません");
    none->SetActive(false);
    view.noneObject = none;
}

CommentView* BuildCommentView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CommentView", parent);
    auto* view = root->AddComponent<CommentView>();
    // The list starts at 110 + 80 = 190, which leaves room for the tab band added below.
    BuildCommentScreen(*view, root, HeaderOfCommentScreens + SortTabOfCommentScreens, "コメント");
    Engine::GameObject* tabBand =
        BandOfCommentScreens("CommentSortTab", root->transform(), HeaderOfCommentScreens, SortTabOfCommentScreens);
    auto* tab = tabBand->AddComponent<CommentSortTab>();
    // Score first: the presenter's first list is by score, and the marked toggle says so.
    tab->toggles.emplace_back(ToggleOfCommentScreens(tabBand->transform(), "ScoreToggle", 150, pb::SORT_TYPE::SCORE, "人気順"));
    tab->toggles.emplace_back(ToggleOfCommentScreens(tabBand->transform(), "NewToggle", 400, pb::SORT_TYPE::NEW, "新着順"));
    // Without this reference OnOpen would skip the tab's Setup and SortTypeObs would never emit.
    view->commentSortTab = tab;
    PanelOfCommentScreens(BandOfCommentScreens("SortTabLine", root->transform(),
                                               HeaderOfCommentScreens + SortTabOfCommentScreens - 2, 2),
                          LineOfCommentScreens, false);
    return view;
}

CommentReplyView* BuildCommentReplyView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CommentReplyView", parent);
    auto* view = root->AddComponent<CommentReplyView>();
    // No tab band here, so the list starts right under the header at 110.
    BuildCommentScreen(*view, root, HeaderOfCommentScreens, "返信");
    // Works only after BuildCommentScreen has made the header.
    Engine::Transform* header = root->transform()->Find("Header");
    view->backButton = ButtonOfCommentScreens("BackButton", header, 20, 20, 120, 70, "戻る");
    // 610 + 120 = 730 leaves 20 at the right, matching the back button's 20 at the left.
    view->closeButton = ButtonOfCommentScreens("CloseButton", header, 610, 20, 120, 70, "閉じる");
    return view;
}

// A template already registered under the path is kept, so repeated calls change nothing. The
// builder is a plain function pointer, so the lambdas passed in cannot capture anything.
void RegisterOfCommentScreens(SubLayerType type, Engine::GameObject* (*builder)(Engine::Transform*)) {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(type);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, builder);
}

}  // namespace

void CommentView::RegisterTemplates() {
    // The cells' templates go in along with the screens', as the lists built here use those cells.
    // Nothing is built yet; only the builders are handed over.
    RegisterCommentCellTemplates();
    RegisterOfCommentScreens(SubLayerType::CommentView,
                             [](Engine::Transform* parent) { return BuildCommentView(parent)->gameObject(); });
    RegisterOfCommentScreens(SubLayerType::CommentReplyView,
                             [](Engine::Transform* parent) { return BuildCommentReplyView(parent)->gameObject(); });
}

}  // namespace Tamsine::Comment
