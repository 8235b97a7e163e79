// The closed shop archive's templates on the 750 x 1334 reference screen: the common header, the row
// of the two sort toggles (newest first, then oldest first) and the list of rows under it. A row is
// the shop's picture on the left, its name beside it and the complete and twin-draw marks under
// the name. The none picture sits in the middle of the list's area.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/shop/ClosedShopListItem.h"
#include "app/ui/shop/ClosedShopSortTab.h"
#include "app/ui/shop/ClosedShopSortToggle.h"
#include "app/ui/shop/ClosedShopView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroupList.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "proto/shop.pb.h"

namespace Tamsine::UI {

namespace {

// The row is registered and loaded under this one path, so the two uses cannot drift apart.
constexpr const char* RowPathOfClosedShop = "UI/Shop/ClosedShopListItem";
constexpr float ScreenWidthOfClosedShop = 750;
constexpr float ScreenHeightOfClosedShop = 1334;
constexpr float HeaderHeightOfClosedShop = 100;
constexpr float SortRowHeightOfClosedShop = 96;
// The picture's 216 plus 10 above and 10 below. A change to the picture's height has to be carried
// over here by hand.
constexpr float RowHeightOfClosedShop = 236;
// The model post's picture in its 750 x 1084 shape.
constexpr float PictureWidthOfClosedShop = 150;
// Follows from the width: 150 * 1084 / 750 is 216.8, cut to 216.
constexpr float PictureHeightOfClosedShop = 216;

constexpr Engine::Color BackdropOfClosedShop{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color BarOfClosedShop{1, 1, 1, 1};
constexpr Engine::Color RowOfClosedShop{1, 1, 1, 1};
constexpr Engine::Color PictureOfClosedShop{0.88f, 0.87f, 0.9f, 1};
constexpr Engine::Color InkOfClosedShop{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color FaintOfClosedShop{0.55f, 0.55f, 0.6f, 1};
constexpr Engine::Color OffOfClosedShop{0.9f, 0.9f, 0.92f, 1};
// A chosen order: pale, so its label reads as well as the other.
constexpr Engine::Color ChosenOfClosedShop{1.0f, 0.84f, 0.89f, 1};
constexpr Engine::Color AccentOfClosedShop{1.0f, 0.36f, 0.54f, 1};
// The marks: pale panels with dark words, easy to read at their small size.
constexpr Engine::Color CompleteOfClosedShop{1.0f, 0.9f, 0.62f, 1};
constexpr Engine::Color CompleteInkOfClosedShop{0.45f, 0.27f, 0.02f, 1};
constexpr Engine::Color TwinOfClosedShop{0.83f, 0.87f, 1.0f, 1};
constexpr Engine::Color TwinInkOfClosedShop{0.12f, 0.2f, 0.55f, 1};
// Fully transparent, for panels that have to catch taps or drags without being seen.
constexpr Engine::Color ClearOfClosedShop{0, 0, 0, 0};

constexpr auto RectOfClosedShop = TemplatePlacement::RectOf;
constexpr auto PlaceInClosedShop = TemplatePlacement::PlaceTopLeft;
constexpr auto StretchedInClosedShop = TemplatePlacement::Stretched;
constexpr auto PanelOfClosedShop = TemplatePlacement::Panel;
constexpr auto TextOfClosedShop = TemplatePlacement::FillText;

// Builds one mark, hidden until ClosedShopListItem::ShowMarks turns it on for a shop. Both marks
// share y 150 and height 48, so they stand on one line and end at 198, inside the 236 high row.
Engine::GameObject* MarkOfClosedShop(const char* name, Engine::Transform* parent, float x, float width,
                                     Engine::Color color, Engine::Color ink, const char* label) {
    Engine::GameObject* mark = PlaceInClosedShop(name, parent, x, 150, width, 48);
    PanelOfClosedShop(mark, color, false);
    TextOfClosedShop(mark, 26, ink, Engine::TextAnchor::MiddleCenter, label);
    mark->SetActive(false);
    return mark;
}

// Builds one row and fills in the references its component works with. It serves twice: as the
// template that list rows are made from, and as the sample in the screen that gives the elements
// their size.
ClosedShopListItem* BuildRowOfClosedShop(Engine::Transform* parent) {
    Engine::GameObject* root =
        PlaceInClosedShop("ClosedShopListItem", parent, 0, 0, ScreenWidthOfClosedShop, RowHeightOfClosedShop);
    auto* row = root->AddComponent<ClosedShopListItem>();
    Engine::Transform* at = root->transform();
    // Leaves 16 free at each side and 10 above and below: the card runs from x 16 to 734 and from
    // y 10 to 226.
    Engine::GameObject* card = PlaceInClosedShop("card", at, 16, 10, ScreenWidthOfClosedShop - 32, RowHeightOfClosedShop - 20);
    PanelOfClosedShop(card, RowOfClosedShop, false);

    // Starts 8 inside the card's left edge and ends at x 174, which leaves 26 before the name and
    // marks at 200. Its top and bottom are level with the card's.
    Engine::GameObject* frame = PlaceInClosedShop("pictureFrame", at, 24, 10, PictureWidthOfClosedShop, PictureHeightOfClosedShop);
    PanelOfClosedShop(frame, PictureOfClosedShop, false);
    Engine::GameObject* picture = StretchedInClosedShop("shopThumbImage", frame->transform());
    auto* raw = picture->AddComponent<ExRawImage>();
    // Keeps the picture from catching the tap that is meant for the row's button.
    raw->SetRaycastTarget(false);
    row->shopThumbImage = Engine::ObjectRef<ExRawImage>(raw);

    // Ends at x 720, 14 short of the card's right edge, and at y 130, 20 above the marks. A larger
    // font or a taller box eats into that gap.
    Engine::GameObject* name = PlaceInClosedShop("shopNameText", at, 200, 30, 520, 100);
    ExTmpText* nameText = TemplatePlacement::PlainTextOn(name, 32, InkOfClosedShop, Engine::TextAnchor::UpperLeft, "");
    row->shopNameText = Engine::ObjectRef<ExTmpText>(nameText);
    row->completed = Engine::ObjectRef<Engine::GameObject>(
        MarkOfClosedShop("completed", at, 200, 180, CompleteOfClosedShop, CompleteInkOfClosedShop, "コンプリート"));
    // The first mark covers x 200 to 380, so this one begins 16 after it and ends at 536. The
    // places are fixed: when only this mark is shown, it does not move left.
    row->gachaW = Engine::ObjectRef<Engine::GameObject>(MarkOfClosedShop("gachaW", at, 396, 140, TwinOfClosedShop, TwinInkOfClosedShop, "Wガチャ"));

    // The whole row takes the tap.
    Engine::GameObject* tap = StretchedInClosedShop("button", at);
    auto* button = tap->AddComponent<ExButton>();
    button->useAnimation = false;
    // This is the only panel of the row made with true; the card, the frame and the marks pass
    // false and leave the tap to it.
    button->SetTargetGraphic(PanelOfClosedShop(tap, ClearOfClosedShop, true));
    row->button = Engine::ObjectRef<ExButton>(button);
    return row;
}

// Builds one toggle with its button on the same object and its check objects as children. Their
// first state is not set here: ClosedShopSortTab::Setup switches them off and then checks the
// first toggle.
ClosedShopSortToggle* SortToggleOfClosedShop(Engine::Transform* parent, float x, ClosedShopSortToggle::SortType type,
                                             const char* label) {
    // At y 16 with a height of 64 the toggle ends at 80, leaving the same 16 below it in the 96
    // high row.
    Engine::GameObject* go = PlaceInClosedShop("sortToggle", parent, x, 16, 200, 64);
    auto* toggle = go->AddComponent<ClosedShopSortToggle>();
    toggle->sortType = type;
    auto* button = go->AddComponent<ExButton>();
    button->useAnimation = false;
    button->SetTargetGraphic(PanelOfClosedShop(go, OffOfClosedShop, true));
    toggle->button = Engine::ObjectRef<ExButton>(button);
    // The chosen look: a pale fill and an accent line under the label.
    Engine::GameObject* fill = StretchedInClosedShop("checkFill", go->transform());
    PanelOfClosedShop(fill, ChosenOfClosedShop, false);
    // Lies along the toggle's bottom edge: 58 + 6 is its full height of 64.
    Engine::GameObject* line = PlaceInClosedShop("checkLine", go->transform(), 0, 58, 200, 6);
    PanelOfClosedShop(line, AccentOfClosedShop, false);
    // The order counts: IsChecked looks at the first object only, here the fill. SetCheck switches
    // both, so the line always follows it.
    toggle->checkObjectList = {Engine::ObjectRef<Engine::GameObject>(fill), Engine::ObjectRef<Engine::GameObject>(line)};
    TextOfClosedShop(go, 30, InkOfClosedShop, Engine::TextAnchor::MiddleCenter, label);
    return toggle;
}

// Places the row directly under the header, at y 100, and hands back the tab with its toggles in
// display order.
ClosedShopSortTab* BuildSortRowOfClosedShop(Engine::Transform* parent) {
    Engine::GameObject* row = PlaceInClosedShop("sortTab", parent, 0, HeaderHeightOfClosedShop, ScreenWidthOfClosedShop,
                                                SortRowHeightOfClosedShop);
    PanelOfClosedShop(row, BarOfClosedShop, false);
    auto* tab = row->AddComponent<ClosedShopSortTab>();
    // Whichever toggle is added first is the order chosen on opening, because Setup picks the
    // front one. At x 32 and 248, with a width of 200, the two toggles stand 16 apart.
    tab->toggles.emplace_back(SortToggleOfClosedShop(row->transform(), 32, pb::GetClosedShopListRequest::DESC, "新しい順"));
    tab->toggles.emplace_back(SortToggleOfClosedShop(row->transform(), 248, pb::GetClosedShopListRequest::ASC, "古い順"));
    return tab;
}

// Nests three objects: the outer one holds the scroll components, the viewport clips, and the
// content carries the rows and is what moves. ClosedShopView::Create reaches the content through
// the returned component, so without SetContent below no row could be made.
Brivel::UI::LayoutGroupScrollRect* BuildListOfClosedShop(Engine::Transform* parent, float top, float height) {
    Engine::GameObject* scrollObject = PlaceInClosedShop("scrollGroup", parent, 0, top, ScreenWidthOfClosedShop, height);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = StretchedInClosedShop("viewport", scrollObject->transform());
    RectOfClosedShop(viewport)->SetPivot({0, 1});
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the view, gaps included, move the list.
    PanelOfClosedShop(viewport, ClearOfClosedShop, true);
    // Starts with no height, since the number of rows is not known until ClosedShopView::Setup.
    Engine::GameObject* content = PlaceInClosedShop("content", viewport->transform(), 0, 0, ScreenWidthOfClosedShop, 0);
    auto* list = content->AddComponent<Brivel::UI::LayoutGroupList>();
    list->padding.top = 8;
    list->padding.bottom = 40;
    scroll->SetViewport(RectOfClosedShop(viewport));
    scroll->SetContent(RectOfClosedShop(content));
    return scrollObject->AddComponent<Brivel::UI::LayoutGroupScrollRect>();
}

// Builds the empty state over the same area as the list, so both take the same top and height.
Engine::GameObject* BuildNoneOfClosedShop(Engine::Transform* parent, float top, float height) {
    Engine::GameObject* none = PlaceInClosedShop("noneObject", parent, 0, top, ScreenWidthOfClosedShop, height);
    // An empty shelf: a frame with a line through it, and the words under it.
    Engine::GameObject* frame = PlaceInClosedShop("nonePicture", none->transform(), 305, 300, 140, 200);
    PanelOfClosedShop(frame, OffOfClosedShop, false);
    // Painted in the backdrop's colour and inset by 10 on each side, so the frame looks like a
    // hollow outline 10 thick.
    Engine::GameObject* inner = PlaceInClosedShop("noneInner", frame->transform(), 10, 10, 120, 180);
    PanelOfClosedShop(inner, BackdropOfClosedShop, false);
    // Crosses the frame at mid height: 96 plus half of 8 is 100, half of the frame's 200.
    Engine::GameObject* bar = PlaceInClosedShop("noneBar", frame->transform(), 0, 96, 140, 8);
    PanelOfClosedShop(bar, FaintOfClosedShop, false);
    Engine::GameObject* words = PlaceInClosedShop("noneText", none->transform(), 75, 530, 600, 60);
    TextOfClosedShop(words, 30, FaintOfClosedShop, Engine::TextAnchor::MiddleCenter, "販売終了テーマはありません");
    // Hidden from the start; ClosedShopView::UpdateNone shows it once the count is 0 and the first
    // page is not loading.
    none->SetActive(false);
    return none;
}

// Builds the whole screen and connects each part to the view, which does its work through these
// references alone.
ClosedShopView* BuildScreenOfClosedShop(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedInClosedShop("ClosedShopThumbListView", parent);
    PanelOfClosedShop(root, BackdropOfClosedShop, true);
    auto* view = root->AddComponent<ClosedShopView>();
    Engine::Transform* at = root->transform();

    const float listTop = HeaderHeightOfClosedShop + SortRowHeightOfClosedShop;
    // The list takes what is left under the header and the sort row: its top is 100 + 96 = 196,
    // its height 1334 - 196 = 1138.
    const float listHeight = ScreenHeightOfClosedShop - listTop;
    view->noneObject = Engine::ObjectRef<Engine::GameObject>(BuildNoneOfClosedShop(at, listTop, listHeight));
    view->scrollGroup = Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect>(BuildListOfClosedShop(at, listTop, listHeight));
    // The sample row only gives the elements their size; it stays out of the list.
    view->listItemPrefab = Engine::ObjectRef<ClosedShopListItem>(BuildRowOfClosedShop(at));
    // The rows of the list come from this template, not from the sample above. RegisterTemplate
    // registers the row's path before the screen's, so the path is known when a screen is built.
    view->listItemSource = Engine::Template<ClosedShopListItem>::Load(RowPathOfClosedShop);
    view->sortTab = Engine::ObjectRef<ClosedShopSortTab>(BuildSortRowOfClosedShop(at));
    // Has to come before the header is loaded, which looks up one of the parts' paths.
    PartsTemplates::Register();
    view->header = Engine::ObjectRef<CommonHeader>(
        Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(at));
    return view;
}

// The first builder registered for a path stays; a repeated call returns early, so
// RegisterTemplate may be called again.
void RegisterOfClosedShop(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, builder);
}

}  // namespace

void ClosedShopView::RegisterTemplate() {
    // The lambdas must not capture anything, or they would no longer convert to the plain function
    // pointer that RegisterOfClosedShop takes.
    RegisterOfClosedShop(RowPathOfClosedShop, [](Engine::Transform* parent) { return BuildRowOfClosedShop(parent)->gameObject(); });
    RegisterOfClosedShop(SubLayerTypeExtension::ToResourcePath(SubLayerType::ClosedShopThumbListView),
                         [](Engine::Transform* parent) { return BuildScreenOfClosedShop(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
