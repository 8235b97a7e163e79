// The bulk-save screen's templates on the 750 x 1334 reference screen: the common header, the row
// of filter toggles with the sort button at its end, the grid of three cells a row, and the bar with
// the selection counter and the download button at the bottom. A cell is the post's first picture,
// the several-pictures mark in its top-left corner and the selection mark in its top-right one.
// The rental label is drawn on a capture surface, over the top-left corner of a saved picture.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "app/ui/profile/ProfilePostFilterItem.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListItem.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListView.h"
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
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI {

namespace {

// Shared by both ends: RegisterTemplate puts the cell builder under this path and BuildScreen
// loads listItemSource from it, so the two must keep using the same constant.
constexpr const char* CellPathOfBulkSave = "UI/ThumbnailDownload/ThumbnailDownloadListItem";
constexpr float ScreenWidthOfBulkSave = 750;
constexpr float ScreenHeightOfBulkSave = 1334;
// The header, filter row and bottom bar have fixed heights, and the grid gets what is left: 1334 -
// 100 - 90 - 150 = 994 units. Changing one of these heights moves or resizes the grid with it,
// since BuildScreen derives its place from them.
constexpr float HeaderHeightOfBulkSave = 100;
constexpr float FilterRowHeightOfBulkSave = 90;
constexpr float BottomBarHeightOfBulkSave = 150;
// Three cells of the picture's 750 x 1084 shape and two gaps fill the 750-unit row.
constexpr Engine::Vector2 CellSizeOfBulkSave{246, 356};
// Used between columns and between rows alike. A row takes 3 × 246 + 2 × 4 = 746 units, so the
// cells can't grow by more than one unit each before the row passes 750.
constexpr float GapOfBulkSave = 4;

constexpr Engine::Color BackdropOfBulkSave{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color BarOfBulkSave{1, 1, 1, 1};
constexpr Engine::Color CellOfBulkSave{0.88f, 0.87f, 0.9f, 1};
constexpr Engine::Color InkOfBulkSave{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color OffOfBulkSave{0.9f, 0.9f, 0.92f, 1};
constexpr Engine::Color OnOfBulkSave{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color MarkOfBulkSave{0.2f, 0.2f, 0.24f, 0.8f};
constexpr Engine::Color RingOfBulkSave{1, 1, 1, 0.85f};
constexpr Engine::Color RentalOfBulkSave{0.16f, 0.56f, 0.5f, 1};
// Alpha 0: for plates that draw nothing but still serve as a tap or drag area, or as the image a
// reference has to point at.
constexpr Engine::Color ClearOfBulkSave{0, 0, 0, 0};
constexpr Engine::Color WhiteOfBulkSave{1, 1, 1, 1};

// Short names for the shared placement helpers. Placed rects are given as x, y, width and height
// from the parent's top-left corner with y growing downwards; stretched ones fill the parent.
constexpr auto RectOfBulkSave = TemplatePlacement::RectOf;
constexpr auto PlaceInBulkSave = TemplatePlacement::PlaceTopLeft;
constexpr auto StretchedInBulkSave = TemplatePlacement::Stretched;
constexpr auto PanelOfBulkSave = TemplatePlacement::Panel;
constexpr auto TextOfBulkSave = TemplatePlacement::FillText;

// Builds one cell and wires its parts into the item's references. It serves twice: BuildScreen
// calls it directly for the sample cell, and the registered template calls it for the cells of the
// list.
ThumbnailDownloadListItem* BuildCell(Engine::Transform* parent) {
    Engine::GameObject* root =
        PlaceInBulkSave("ThumbnailDownloadListItem", parent, 0, 0, CellSizeOfBulkSave.x, CellSizeOfBulkSave.y);
    auto* item = root->AddComponent<ThumbnailDownloadListItem>();
    ExImage* plate = PanelOfBulkSave(root, CellOfBulkSave, true);
    Engine::GameObject* picture = StretchedInBulkSave("thumbnailImage", root->transform());
    auto* raw = picture->AddComponent<ExRawImage>();
    // The picture covers the plate, so it must not catch the taps meant for the button added last.
    raw->SetRaycastTarget(false);
    item->thumbnailImage = Engine::ObjectRef<ExRawImage>(raw);

    Engine::GameObject* multi = PlaceInBulkSave("multiIconImage", root->transform(), 8, 8, 40, 40);
    auto* mark = PanelOfBulkSave(multi, MarkOfBulkSave, false);
    TextOfBulkSave(multi, 22, WhiteOfBulkSave, Engine::TextAnchor::MiddleCenter, "+");
    // Hidden from the start, so a cell for a single picture needs no change; the mark has to be
    // switched on for a post with several.
    multi->SetActive(false);
    item->multiIconImage = Engine::ObjectRef<ExImage>(mark);

    // The mark follows the selection; only the button over the whole cell takes the tap.
    Engine::GameObject* check = PlaceInBulkSave("selectToggle", root->transform(), CellSizeOfBulkSave.x - 56, 8, 48, 48);
    auto* toggle = check->AddComponent<ExToggle>();
    // The toggle is made non-interactable below for good, so it has no use for a press animation
    // or for the look of a disabled control.
    toggle->useAnimation = false;
    toggle->useDisablePanel = false;
    toggle->SetTargetGraphic(PanelOfBulkSave(check, RingOfBulkSave, false));
    toggle->SetInteractable(false);
    Engine::GameObject* on = StretchedInBulkSave("on", check->transform());
    // The ring is the toggle's base graphic and shows in both states, while the filled plate over
    // it belongs to the graphics that change with the state.
    toggle->changeGraphics.emplace_back(PanelOfBulkSave(on, OnOfBulkSave, false));
    item->selectToggle = Engine::ObjectRef<ExToggle>(toggle);

    // Made after the other children so that it lies over them. Its plate is transparent yet takes
    // taps, which makes the whole 246 x 356 cell one button.
    Engine::GameObject* tap = StretchedInBulkSave("selectButton", root->transform());
    auto* button = tap->AddComponent<ExButton>();
    button->useAnimation = false;
    button->SetTargetGraphic(PanelOfBulkSave(tap, ClearOfBulkSave, true));
    item->selectButton = Engine::ObjectRef<ExButton>(button);
    (void)plate;
    return item;
}

// Builds the usual scroll nesting: the scroll object holds a clipping viewport, and the viewport
// holds the content that moves. The returned component sits on the scroll object and is the one
// the view keeps as scrollGroup.
Brivel::UI::LayoutGroupScrollRect* BuildGrid(Engine::Transform* parent, float top, float height) {
    Engine::GameObject* scrollObject = PlaceInBulkSave("scrollGroup", parent, 0, top, ScreenWidthOfBulkSave, height);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = StretchedInBulkSave("viewport", scrollObject->transform());
    // The pivot is the top-left corner, the same corner the content is placed from.
    RectOfBulkSave(viewport)->SetPivot({0, 1});
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the view, gaps included, move the grid.
    PanelOfBulkSave(viewport, ClearOfBulkSave, true);
    // The content starts with no height because there are no cells yet; its width is already that
    // of a full row.
    Engine::GameObject* content = PlaceInBulkSave("content", viewport->transform(), 0, 0, ScreenWidthOfBulkSave, 0);
    auto* grid = content->AddComponent<Brivel::UI::LayoutGroupGrid>();
    grid->spacing = GapOfBulkSave;
    grid->spacing2 = GapOfBulkSave;
    // Leaves 40 units under the last row, so it can be scrolled clear of the bottom bar's edge.
    grid->padding.bottom = 40;
    scroll->SetViewport(RectOfBulkSave(viewport));
    scroll->SetContent(RectOfBulkSave(content));
    return scrollObject->AddComponent<Brivel::UI::LayoutGroupScrollRect>();
}

// Makes one 150 x 60 toggle, centred vertically in the 90-unit row by the offset of 15. The label
// is added after the "on" plate, which fills the same rect and would otherwise cover it.
ExToggle* FilterToggle(Engine::Transform* parent, float x, const char* label) {
    Engine::GameObject* go = PlaceInBulkSave("filterToggle", parent, x, 15, 150, 60);
    auto* toggle = go->AddComponent<ExToggle>();
    toggle->useAnimation = false;
    toggle->SetTargetGraphic(PanelOfBulkSave(go, OffOfBulkSave, true));
    Engine::GameObject* on = StretchedInBulkSave("on", go->transform());
    toggle->changeGraphics.emplace_back(PanelOfBulkSave(on, OnOfBulkSave, false));
    TextOfBulkSave(go, 26, InkOfBulkSave, Engine::TextAnchor::MiddleCenter, label);
    return toggle;
}

// Fills the row in two parts: the filter toggles, which the filter item owns as a list of toggle
// and type pairs, and the sort button, which belongs to the view alone.
void BuildFilterRow(ThumbnailDownloadListView& view, Engine::Transform* parent) {
    Engine::GameObject* row =
        PlaceInBulkSave("postFilterItem", parent, 0, HeaderHeightOfBulkSave, ScreenWidthOfBulkSave, FilterRowHeightOfBulkSave);
    PanelOfBulkSave(row, BarOfBulkSave, false);
    // Built inactive, so the toggles are in place when the row wakes.
    row->SetActive(false);
    auto* filters = row->AddComponent<Profile::ProfilePostFilterItem>();
    struct Choice {
        const char* label;
        Profile::ProfilePostFilterItem::FilterType type;
    };
    // The order here is the order from left to right and also the order in the filter item's list.
    constexpr Choice choices[] = {{"すべて", pb::GetPostListRequest_FilterType_ALL},
                                  {"ソロ", pb::GetPostListRequest_FilterType_SOLO},
                                  {"ミックス", pb::GetPostListRequest_FilterType_MIX},
                                  {"スイッチ", pb::GetPostListRequest_FilterType_MASH_UP}};
    float x = 16;
    for (const Choice& choice : choices) {
        filters->toggles.push_back({Engine::ObjectRef<ExToggle>(FilterToggle(row->transform(), x, choice.label)), choice.type});
        // A step of 158 is the toggle's 150 plus a gap of 8, giving x = 16, 174, 332 and 490. The
        // last toggle ends at 640, 14 units before the sort button at 654, so a fifth would not
        // fit at this size.
        x += 158;
    }
    row->SetActive(true);
    view.postFilterItem = Engine::ObjectRef<Profile::ProfilePostFilterItem>(filters);

    // The order shown by an arrow: up for newest first.
    Engine::GameObject* sort = PlaceInBulkSave("sortButton", row->transform(), 654, 15, 80, 60);
    auto* sortButton = sort->AddComponent<ExButton>();
    sortButton->SetTargetGraphic(PanelOfBulkSave(sort, OffOfBulkSave, true));
    view.sortButton = Engine::ObjectRef<ExButton>(sortButton);
    // Both arrows fill the same button, and one is shown at a time. The image the view refers to
    // is transparent and the visible sign is the text on the same object, so the arrow has to be
    // switched by activating the object and not by colouring the image.
    Engine::GameObject* up = StretchedInBulkSave("upArrowIcon", sort->transform());
    view.upArrowIcon = Engine::ObjectRef<ExImage>(PanelOfBulkSave(up, ClearOfBulkSave, false));
    TextOfBulkSave(up, 30, InkOfBulkSave, Engine::TextAnchor::MiddleCenter, "▲");
    Engine::GameObject* down = StretchedInBulkSave("downArrowIcon", sort->transform());
    view.downArrowIcon = Engine::ObjectRef<ExImage>(PanelOfBulkSave(down, ClearOfBulkSave, false));
    TextOfBulkSave(down, 30, InkOfBulkSave, Engine::TextAnchor::MiddleCenter, "▼");
    // Matches the starting state to newest first; with both active the two signs would overlap.
    down->SetActive(false);
}

void BuildBottomBar(ThumbnailDownloadListView& view, Engine::Transform* parent) {
    // 1334 - 150 = 1184, which is also where the grid ends (190 + 994), so the bar covers no part
    // of the grid.
    const float top = ScreenHeightOfBulkSave - BottomBarHeightOfBulkSave;
    Engine::GameObject* bar = PlaceInBulkSave("bottomBar", parent, 0, top, ScreenWidthOfBulkSave, BottomBarHeightOfBulkSave);
    PanelOfBulkSave(bar, BarOfBulkSave, true);
    Engine::GameObject* count = PlaceInBulkSave("countText", bar->transform(), 30, 40, 380, 70);
    // Blank until the view writes the first count.
    ExTmpText* countText = TextOfBulkSave(count, 32, InkOfBulkSave, Engine::TextAnchor::MiddleLeft, "");
    view.countText = Engine::ObjectRef<ExTmpText>(countText);
    // Given by id, unlike the fixed colour values used for the rest of this screen.
    view.cautionColor.id = "Text/Accent";

    // Spans 430 to 720, leaving the same 30 units at the right edge that the counter has at the
    // left.
    Engine::GameObject* download = PlaceInBulkSave("downloadButton", bar->transform(), 430, 30, 290, 90);
    auto* button = download->AddComponent<ExButton>();
    button->SetTargetGraphic(PanelOfBulkSave(download, OnOfBulkSave, true));
    TextOfBulkSave(download, 32, WhiteOfBulkSave, Engine::TextAnchor::MiddleCenter, "保存する");
    view.downloadButton = Engine::ObjectRef<ExButton>(button);
}

// Returns the object itself because the tag has no component of its own to hand out. The view
// holds it as a template and makes one when it needs it.
Engine::GameObject* BuildRentalPostTag(Engine::Transform* parent) {
    Engine::GameObject* tag = PlaceInBulkSave("RentalPostTag", parent, 16, 16, 170, 52);
    PanelOfBulkSave(tag, RentalOfBulkSave, false);
    TextOfBulkSave(tag, 26, WhiteOfBulkSave, Engine::TextAnchor::MiddleCenter, "レンタル");
    return tag;
}

// Builds the screen and returns its view with the references set. The children are added from back
// to front: grid, sample cell, filter row, bottom bar and, last, the header.
ThumbnailDownloadListView* BuildScreen(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedInBulkSave("ThumbnailDownloadListView", parent);
    PanelOfBulkSave(root, BackdropOfBulkSave, true);
    auto* view = root->AddComponent<ThumbnailDownloadListView>();
    Engine::Transform* at = root->transform();

    const float gridTop = HeaderHeightOfBulkSave + FilterRowHeightOfBulkSave;
    view->scrollGroup = Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect>(
        BuildGrid(at, gridTop, ScreenHeightOfBulkSave - gridTop - BottomBarHeightOfBulkSave));
    // The sample cell only gives the elements their size; it stays out of the grid.
    view->listItemPrefab = Engine::ObjectRef<ThumbnailDownloadListItem>(BuildCell(at));
    // Kept apart from listItemPrefab: that one is a live object in this screen, this one is the
    // template from which new cells are made.
    view->listItemSource = Engine::Template<ThumbnailDownloadListItem>::Load(CellPathOfBulkSave);
    BuildFilterRow(*view, at);
    BuildBottomBar(*view, at);
    // Must come before the next statement, which loads the common header from a path this call
    // registers.
    PartsTemplates::Register();
    view->header = Engine::ObjectRef<CommonHeader>(
        Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(at));
    // These two are only loaded here, not instantiated, so the screen opens without a watermark or
    // a rental tag in it.
    view->watermarkPrefab = Engine::Template<PostSharingWatermark>::Load(PostSharingWatermark::TemplatePath);
    view->rentalPostTagPrefab = Engine::Template<Engine::GameObject>::Load(ThumbnailDownloadListView::RentalPostTagTemplatePath);
    return view;
}

// The first builder registered for a path stays, so RegisterTemplate can be called again without
// effect. The builder is a plain function pointer, which means a lambda passed here can't capture
// anything.
void RegisterOfBulkSave(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, builder);
}

}  // namespace

// Registers the templates the screen loads before the screen itself, so that their paths are known
// by the time BuildScreen can run.
void ThumbnailDownloadListView::RegisterTemplate() {
    PostSharingWatermark::RegisterTemplate();
    // The lambda turns the component BuildCell returns into the game object a builder has to
    // return.
    RegisterOfBulkSave(CellPathOfBulkSave, [](Engine::Transform* parent) { return BuildCell(parent)->gameObject(); });
    RegisterOfBulkSave(RentalPostTagTemplatePath, &BuildRentalPostTag);
    RegisterOfBulkSave(SubLayerTypeExtension::ToResourcePath(SubLayerType::ThumbnailDownloadListView),
                       [](Engine::Transform* parent) { return BuildScreen(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
