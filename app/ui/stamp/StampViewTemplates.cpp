/*
 * Builds the picker's layout and its row cells in code and registers each builder under a path. A
 * builder makes a tree of objects under the given parent, adds the components and fills the
 * reference fields that the view classes read later, so a field left out here stays unset there.
 * Small helpers for panels, labels, buttons and lists carry the shared look. Positions are given
 * from the parent's top left with y growing downwards, on a layout 750 wide, and siblings made
 * later are drawn over earlier ones.
 */
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/GifItemGroup.h"
#include "app/ui/stamp/SearchHistoryItem.h"
#include "app/ui/stamp/StampLabelCellView.h"
#include "app/ui/stamp/StampMoreLoadCellView.h"
#include "app/ui/stamp/StampScrollView.h"
#include "app/ui/stamp/StampView.h"
#include "app/ui/stamp/StampViewTab.h"
#include "app/ui/stamp/StickerItemGroup.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/RawImage.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::StampView {

namespace {

using namespace UI::TemplatePlacement;
using Brivel::AsyncScrollListView::AsyncScrollListView;

// The tabs take half of this each, 375, and the fixed x positions below are chosen to add up to
// it.
constexpr float WidthOfStampView = 750;
// The sheet hangs from here to the bottom of the screen; with one tab it starts below the header.
constexpr float SheetTopOfStampView = 334;
constexpr float HeaderOfStampView = 100;
// The search field fills this band with equal margins: 14 above, 68 high, 14 below.
constexpr float SearchBandOfStampView = 96;
constexpr float HistoryHeightOfStampView = 600;
const Engine::Color InkOfStampView{0.15f, 0.15f, 0.18f, 1};
const Engine::Color SubInkOfStampView{0.45f, 0.45f, 0.5f, 1};
const Engine::Color AccentOfStampView{1, 0.4f, 0.55f, 1};
const Engine::Color SheetOfStampView{1, 1, 1, 1};
const Engine::Color FieldOfStampView{0.94f, 0.94f, 0.96f, 1};
const Engine::Color AttentionOfStampView{1.0f, 0.95f, 0.8f, 1};
// Fully transparent, for graphics that must take touches without being seen.
const Engine::Color ClearOfStampView{1, 1, 1, 0};

// Sheets pass true for `takesTouches`, so that taps do not fall through to what lies behind;
// decorations pass false, so that they do not block a button or list.
ExImage* PanelOfStampView(Engine::GameObject* go, Engine::Color color, bool takesTouches) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

ExTmpText* LabelOfStampView(Engine::GameObject* go, int size, Engine::Color color, Engine::TextAnchor anchor,
                            const std::string& value) {
    return TemplatePlacement::PlainTextOn(go, size, color, anchor, value);
}

// The panel on the same object is both the button's look and its touch area, so it takes touches
// even when its colour is clear. An empty label adds no text child, and `size` then has no effect.
ExButton* ButtonOfStampView(Engine::GameObject* go, Engine::Color color, const std::string& label, int size) {
    ExImage* image = PanelOfStampView(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    button->useDisablePanel = false;
    if (!label.empty())
        LabelOfStampView(Stretched("Text", go->transform()), size, InkOfStampView, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

// Hung from the parent's top, `y` down, to the parent's bottom.
Engine::GameObject* BelowOfStampView(const char* name, Engine::Transform* parent, float y) {
    Engine::GameObject* go = Stretched(name, parent);
    RectOf(go)->SetOffsetMin({0, 0});
    // Offsets of a stretched rect count from the parent's edges with y upwards, so a `y` of 334
    // becomes -334 at the top while the bottom edge stays on the parent's.
    RectOf(go)->SetOffsetMax({0, -y});
    return go;
}

// As wide as the parent and `height` tall, held at its top.
Engine::GameObject* RowOfStampView(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(go), height);
    return go;
}

// An animated GIF in a box of that size; the box's width is the GIF's largest side.
GifImage* GifOfStampView(Engine::Transform* parent, float x, float y, float width, float height) {
    Engine::GameObject* go = PlaceTopLeft("GifImage", parent, x, y, width, height);
    // The picture lets touches pass; in a row the item's button takes them.
    go->AddComponent<Engine::RawImage>()->SetRaycastTarget(false);
    auto* animated = go->AddComponent<AnimatedImage>();
    // Bottom right corner, 4 in from both edges: in a box of 170 the mark runs from 126 to 166.
    Engine::GameObject* mark = PlaceTopLeft("OfficialMark", go->transform(), width - 44, height - 44, 40, 40);
    PanelOfStampView(mark, Engine::Color(0.25f, 0.55f, 0.95f, 1), false);
    LabelOfStampView(Stretched("Text", mark->transform()), 22, Engine::Color::white(), Engine::TextAnchor::MiddleCenter, "✓");
    mark->SetActive(false);
    animated->SetOfficialMark(mark);
    auto* image = go->AddComponent<GifImage>();
    image->animatedImage = animated;
    return image;
}

// Item must have `gifImage` and `button` fields, as StickerItem and GifItem do. The button is made
// after the picture and so lies over it, covering the whole place; being clear, it hides nothing.
template <class Item>
Item* ItemOfStampView(const char* name, Engine::Transform* parent, float x, float y, float width, float height) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, height);
    auto* item = go->AddComponent<Item>();
    item->gifImage = GifOfStampView(go->transform(), 0, 0, width, height);
    ExButton* button = ButtonOfStampView(Stretched("Button", go->transform()), ClearOfStampView, "", 0);
    button->useAnimation = false;
    item->button = button;
    return item;
}

Engine::GameObject* BuildLabelCell(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfStampView("StampLabelCellView", parent, StampLabelCellView::RowHeight);
    auto* cell = root->AddComponent<StampLabelCellView>();
    // Made before the labels, so that it is drawn behind them.
    Engine::GameObject* bg = Stretched("BgImage", root->transform());
    PanelOfStampView(bg, AttentionOfStampView, false);
    cell->bgImage = bg;
    // Both labels start empty. The first spans 24 to 444 and the second 446 to 726, which leaves
    // 24 free at each side of a row of 750.
    cell->labelText = LabelOfStampView(PlaceTopLeft("LabelText", root->transform(), 24, 0, 420, StampLabelCellView::RowHeight),
                                       28, InkOfStampView, Engine::TextAnchor::MiddleLeft, "");
    cell->subLabelText = LabelOfStampView(PlaceTopLeft("SubLabelText", root->transform(), 446, 0, 280, StampLabelCellView::RowHeight),
                                          22, SubInkOfStampView, Engine::TextAnchor::MiddleRight, "");
    return root;
}

Engine::GameObject* BuildMoreLoadCell(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfStampView("StampMoreLoadCellView", parent, StampMoreLoadCellView::RowHeight);
    auto* cell = root->AddComponent<StampMoreLoadCellView>();
    // Centred in the row: 225 + 300 + 225 = 750.
    cell->moreLoadButton = ButtonOfStampView(PlaceTopLeft("MoreLoadButton", root->transform(), 225, 10, 300, 60),
                                             FieldOfStampView, StampMoreLoadCellView::MoreLoadText, 24);
    return root;
}

Engine::GameObject* BuildStickerRow(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfStampView("StickerItemGroup", parent, StickerItemGroup::RowHeight);
    auto* cell = root->AddComponent<StickerItemGroup>();
    Engine::GameObject* bg = Stretched("BgImage", root->transform());
    PanelOfStampView(bg, AttentionOfStampView, false);
    cell->bgImage = bg;
    // Places are 170 wide with a gap of 10, hence the step of 180: four of them start at 15, 195,
    // 375 and 555, and the last ends at 725. The 5 above and below fill the row height of 180. A
    // larger MaxListCount needs narrower places.
    for (std::size_t i = 0; i < StickerItemGroup::Data::MaxListCount; ++i)
        cell->stickerItems.emplace_back(ItemOfStampView<StickerItem>("StickerItem", root->transform(),
                                                                     15 + 180 * static_cast<float>(i), 5, 170, 170));
    return root;
}

Engine::GameObject* BuildGifRow(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfStampView("GifItemGroup", parent, GifItemGroup::RowHeight);
    auto* cell = root->AddComponent<GifItemGroup>();
    // Two places start at 15 and 380 and end at 370 and 735, so both margins are 15. A third would
    // start at 745 and run out of the row.
    for (std::size_t i = 0; i < GifItemGroup::Data::MaxListCount; ++i)
        cell->gifItems.emplace_back(
            ItemOfStampView<GifItem>("GifItem", root->transform(), 15 + 365 * static_cast<float>(i), 5, 355, 355));
    return root;
}

Engine::GameObject* BuildHistoryRow(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfStampView("SearchHistoryItem", parent, SearchHistoryItem::MinRowHeight);
    auto* cell = root->AddComponent<SearchHistoryItem>();
    // Covers the whole row. The separator and the label made after it lie on top but take no
    // touches, so a tap on the text still reaches the button.
    ExButton* button = ButtonOfStampView(Stretched("Button", root->transform()), ClearOfStampView, "", 0);
    button->useAnimation = false;
    cell->button = button;
    Engine::GameObject* line = PlaceTopLeft("Separator", root->transform(), 24, 0, WidthOfStampView - 48, 2);
    PanelOfStampView(line, FieldOfStampView, false);
    // The user's own typing, drawn as plain text.
    auto* label = PlaceTopLeft("Label", root->transform(), 40, 12, WidthOfStampView - 80, 56)->AddComponent<Brivel::UI::NativeText>();
    label->SetRenderType(Brivel::UI::NativeTextRenderType::Png);
    // With rich text off, markup typed into a search is shown as characters and does not style the
    // row.
    label->SetSupportRichText(false);
    label->SetFontSize(28);
    label->SetColor(InkOfStampView);
    label->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // A long entry stays on one line and may run past the label's width of 670.
    label->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    label->SetRaycastTarget(false);
    cell->label = label;
    return root;
}

// A list over the area under the search band, with its cells.
AsyncScrollListView* ListOfStampView(const char* name, Engine::Transform* parent, float top,
                                     std::initializer_list<const char*> cells) {
    Engine::GameObject* view = BelowOfStampView(name, parent, top);
    // Invisible, but it takes touches, so a drag that begins between two cells still lands on the
    // list.
    PanelOfStampView(view, ClearOfStampView, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("Content", view->transform());
    // The scroller hangs its content from the top centre, so the content carries the width.
    auto* contentRect = RectOf(content);
    // Both anchors sit on one point, so the size delta below is the size itself: 750 wide and 0
    // high at the start.
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({WidthOfStampView, 0});
    auto* scroller = view->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(RectOf(view));
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = view->AddComponent<AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    // A list gets just the cells named by its caller, so a new kind of row has to be added to that
    // caller's paths too.
    for (const char* path : cells) list->RegisterPrefab(AsyncScrollListView::CellTemplate::Load(path));
    return list;
}

StampScrollView* TabListOfStampView(const char* name, Engine::Transform* parent, const char* itemRowPath,
                                    const std::string& placeHolder) {
    // Starts at 334 + 100 = 434 in both looks of the sheet. With one tab the header's place stays
    // empty, and the list does not move.
    Engine::GameObject* root = BelowOfStampView(name, parent, SheetTopOfStampView + HeaderOfStampView);
    auto* tab = root->AddComponent<StampScrollView>();

    // The field spans 24 to 604 and the clear button 620 to 726, with 24 left at the right edge.
    // The input inside is inset by 16 on both sides: 16 + 548 + 16 = 580.
    Engine::GameObject* fieldBack = PlaceTopLeft("SearchField", root->transform(), 24, 14, 580, 68);
    PanelOfStampView(fieldBack, FieldOfStampView, false);
    Engine::GameObject* fieldObject = PlaceTopLeft("InputField", fieldBack->transform(), 16, 0, 548, 68);
    auto* field = fieldObject->AddComponent<Brivel::Input::NativeEditText>();
    // Held by reference, so that the writes below reach the component's own settings; a copy would
    // lose them.
    Brivel::Input::NativeEditText::Settings& settings = field->settings();
    settings.editMode = Brivel::Input::NativeEditText::Mode::SingleLine;
    settings.lineLimit = 1;
    settings.fontSize = 28;
    settings.fontColor = InkOfStampView;
    settings.characterLimit = 50;
    settings.verticalAlign = Brivel::Input::NativeEditText::VAlign::Middle;
    settings.placeHolder = placeHolder;
    tab->inputField = field;
    tab->clearButton = ButtonOfStampView(PlaceTopLeft("ClearButton", root->transform(), 620, 14, 106, 68),
                                         FieldOfStampView, "クリア", 24);

    // Label and load-more cells are common to both tabs; just the item row differs, by
    // `itemRowPath`.
    tab->scrollListView = ListOfStampView(
        "ScrollListView", root->transform(), SearchBandOfStampView,
        {StampLabelCellView::TemplatePath, StampMoreLoadCellView::TemplatePath, itemRowPath});
    // Made after the result list and starting at the same height, so it covers the results while
    // it is shown.
    AsyncScrollListView* history = ListOfStampView("SearchHistoryView", root->transform(), SearchBandOfStampView,
                                                   {SearchHistoryItem::TemplatePath});
    // The history hangs from the band with a height of its own, which the keyboard changes.
    auto* historyRect = RectOf(history->gameObject());
    // Replaces the stretch to the bottom that ListOfStampView gave, so that the height can be set
    // by itself. The position below then puts the top edge under the search band again.
    Brivel::RectTransformExtension::TopStretch(historyRect, HistoryHeightOfStampView);
    historyRect->SetAnchoredPosition({0, -SearchBandOfStampView});
    // The list's content already exists, so without the move to first sibling this opaque panel
    // would be drawn over the history rows. Behind them, it hides the results underneath. It takes
    // no touches, since the list's own clear panel does.
    PanelOfStampView(Stretched("HistoryBg", history->transform()), SheetOfStampView, false)->transform()->SetAsFirstSibling();
    tab->searchHistoryView = history;
    tab->searchHistoryListRect = historyRect;
    history->gameObject()->SetActive(false);

    // This notice and the next start hidden and are centred on the whole tab area, search band
    // included, not on the list alone.
    Engine::GameObject* loading = Centered("LoadingObject", root->transform(), {400, 80}, {0, 0});
    LabelOfStampView(loading, 26, SubInkOfStampView, Engine::TextAnchor::MiddleCenter, "読み込み中...");
    loading->SetActive(false);
    tab->loadingObject = loading;
    Engine::GameObject* none = Centered("NoneObject", root->transform(), {600, 80}, {0, 0});
    LabelOfStampView(none, 26, SubInkOfStampView, Engine::TextAnchor::MiddleCenter, "見つかりませんでした");
    none->SetActive(false);
    tab->noneObject = none;
    return tab;
}

// Both looks carry the same text and differ in colour and in the bar. The button sits on the tab's
// own object, so it works whichever look is active.
StampViewTab* TabButtonOfStampView(const char* name, Engine::Transform* parent, float x, const std::string& label) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, 0, WidthOfStampView / 2, HeaderOfStampView);
    auto* tab = go->AddComponent<StampViewTab>();
    ExButton* button = ButtonOfStampView(go, ClearOfStampView, "", 0);
    button->useAnimation = false;
    tab->button = button;
    Engine::GameObject* off = Stretched("OffRoot", go->transform());
    LabelOfStampView(off, 30, SubInkOfStampView, Engine::TextAnchor::MiddleCenter, label);
    Engine::GameObject* on = Stretched("OnRoot", go->transform());
    LabelOfStampView(on, 30, AccentOfStampView, Engine::TextAnchor::MiddleCenter, label);
    // The bar is 375 - 120 = 255 wide, with 60 free on each side, and runs from 92 to 98 in a
    // header of 100. As a child of the "on" look it appears and goes with it.
    PanelOfStampView(PlaceTopLeft("Bar", on->transform(), 60, HeaderOfStampView - 8, WidthOfStampView / 2 - 120, 6),
                     AccentOfStampView, false);
    // Starts in the "off" look, so that the two labels do not overlap before the first SetIsOn.
    on->SetActive(false);
    tab->offRoot = off;
    tab->onRoot = on;
    return tab;
}

// The order of creation is the order of drawing: sheets, header and lists, then the confirmation
// area, then the close button on top. Moving a block changes what covers what.
StampView* BuildStampView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("StampView", parent);
    Brivel::RectTransformExtension::Stretch(RectOf(root));
    auto* view = root->AddComponent<StampView>();
    view->inTransitionType = TransitionType::Bottom;
    view->outTransitionType = TransitionType::Bottom;

    Engine::GameObject* main = Stretched("MainRoot", root->transform());
    view->mainRoot = main;
    // The two sheets differ in their top edge, 334 against 434. SetActiveTabs shows one of them,
    // and the taller one for two tabs is visible at the start.
    Engine::GameObject* normalBg = BelowOfStampView("NormalBg", main->transform(), SheetTopOfStampView);
    PanelOfStampView(normalBg, SheetOfStampView, true);
    view->normalBg = normalBg;
    Engine::GameObject* shortBg = BelowOfStampView("ShortBg", main->transform(), SheetTopOfStampView + HeaderOfStampView);
    PanelOfStampView(shortBg, SheetOfStampView, true);
    shortBg->SetActive(false);
    view->shortBg = shortBg;

    Engine::GameObject* header = PlaceTopLeft("HeaderRoot", main->transform(), 0, SheetTopOfStampView, WidthOfStampView,
                                              HeaderOfStampView);
    view->headerRoot = header;
    view->stickerTab = TabButtonOfStampView("StickerTab", header->transform(), 0, StampView::StickerTabText);
    view->gifTab = TabButtonOfStampView("GifTab", header->transform(), WidthOfStampView / 2, StampView::GifTabText);

    view->stickerList = TabListOfStampView("StickerList", main->transform(), StickerItemGroup::TemplatePath, "スタンプを検索");
    view->gifList = TabListOfStampView("GifList", main->transform(), GifItemGroup::TemplatePath, "GIFを検索");

    // A sibling of the main root and not a child, because OpenGifConfirm hides the main root while
    // this is shown. For the same reason it needs a sheet of its own.
    Engine::GameObject* confirm = Stretched("ConfirmAreaRoot", root->transform());
    PanelOfStampView(BelowOfStampView("ConfirmBg", confirm->transform(), SheetTopOfStampView), SheetOfStampView, true);
    // Centred across, 175 + 400 + 175 = 750, and from 454 to 854 down. The buttons start at 934,
    // which leaves 80 between.
    view->gifImage = GifOfStampView(confirm->transform(), 175, SheetTopOfStampView + 120, 400, 400);
    view->confirmCloseButton = ButtonOfStampView(PlaceTopLeft("ConfirmCloseButton", confirm->transform(), 100,
                                                              SheetTopOfStampView + 600, 250, 90),
                                                 FieldOfStampView, "キャンセル", 28);
    // The buttons span 100 to 350 and 400 to 650: a gap of 50, and 100 free at each side.
    view->confirmStampButton = ButtonOfStampView(PlaceTopLeft("ConfirmStampButton", confirm->transform(), 400,
                                                              SheetTopOfStampView + 600, 250, 90),
                                                 AccentOfStampView, StampView::ConfirmText, 28);
    confirm->SetActive(false);
    view->confirmAreaRoot = confirm;

    // Outside the main root: it also leaves the confirmation area.
    view->layerCloseButton = ButtonOfStampView(PlaceTopLeft("LayerCloseButton", root->transform(), 610,
                                                            SheetTopOfStampView - 90, 120, 70),
                                               FieldOfStampView, "閉じる", 26);
    return view;
}

// The first registration of a path stays, so repeated calls change nothing. `builder` is a plain
// function pointer, so a lambda passed here cannot capture.
void RegisterOfStampView(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, builder);
}

}  // namespace

void StampView::RegisterTemplates() {
    RegisterOfStampView(StampLabelCellView::TemplatePath, &BuildLabelCell);
    RegisterOfStampView(StampMoreLoadCellView::TemplatePath, &BuildMoreLoadCell);
    RegisterOfStampView(StickerItemGroup::TemplatePath, &BuildStickerRow);
    RegisterOfStampView(GifItemGroup::TemplatePath, &BuildGifRow);
    RegisterOfStampView(SearchHistoryItem::TemplatePath, &BuildHistoryRow);
    // The layout's path comes from its layer type and not from a constant as the rows' paths do.
    // The lambda turns the StampView pointer into the game object that a builder has to return.
    RegisterOfStampView(SubLayerTypeExtension::ToResourcePath(SubLayerType::StampView),
                        [](Engine::Transform* parent) { return BuildStampView(parent)->gameObject(); });
}

}  // namespace Tamsine::UI::StampView
