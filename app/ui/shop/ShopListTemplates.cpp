// The shop list's templates on the 750 x 1334 reference screen: the common header with the
// balance display at its right, the list of shop cells below it, and the block with the button to
// the closed shops over the list's foot. A cell is the shop's picture on the left with the new mark
// on it; on the right the name, the row of badges (the twin mark first), the completed, rental,
// wish and reprint marks and the rate-bonus badge; the rental-tutorial pop sits over the right part.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/shop/ShopListItem.h"
#include "app/ui/shop/ShopListView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/text/TextGenerationSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroupList.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI {

namespace {

// Both paths are keys into Engine::Templates. RegisterTemplate files a builder under each, and the
// screen and cell builders load through the same constants, so a changed path stays in step by
// itself.
constexpr const char* CellPathOfShopList = "UI/Shop/ShopListItem";
constexpr const char* BadgePathOfShopList = "UI/Shop/ShopBadgeItem";
// Fixed positions in this file are worked out from these sizes. The list gets 1334 - 100 = 1234
// units below the header, and the closed-shop block starts at 1334 - 140 = 1194, over the list's
// last 140 units.
constexpr float ScreenWidthOfShopList = 750;
constexpr float ScreenHeightOfShopList = 1334;
constexpr float HeaderHeightOfShopList = 100;
constexpr float CellHeightOfShopList = 300;
constexpr float ClosedBlockHeightOfShopList = 140;

constexpr Engine::Color BackdropOfShopList{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color CellOfShopList{1, 1, 1, 1};
constexpr Engine::Color PictureOfShopList{0.88f, 0.87f, 0.9f, 1};
constexpr Engine::Color InkOfShopList{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color AccentOfShopList{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color TwinOfShopList{0.95f, 0.6f, 0.1f, 1};
constexpr Engine::Color DoneOfShopList{0.35f, 0.35f, 0.4f, 1};
constexpr Engine::Color RentalOfShopList{0.16f, 0.56f, 0.5f, 1};
constexpr Engine::Color ReprintOfShopList{0.3f, 0.45f, 0.85f, 1};
constexpr Engine::Color PopOfShopList{0.2f, 0.2f, 0.24f, 0.92f};
constexpr Engine::Color BarOfShopList{1, 1, 1, 0.96f};
constexpr Engine::Color ClearOfShopList{0, 0, 0, 0};
constexpr Engine::Color WhiteOfShopList{1, 1, 1, 1};

// Each alias is a pointer to a placement function, so calls through it must spell out every
// argument; default arguments do not carry over to a pointer.
constexpr auto RectOfShopList = TemplatePlacement::RectOf;
constexpr auto PlaceInShopList = TemplatePlacement::PlaceTopLeft;
constexpr auto StretchedInShopList = TemplatePlacement::Stretched;
constexpr auto PanelOfShopList = TemplatePlacement::Panel;
constexpr auto TextOfShopList = TemplatePlacement::FillText;

// A small coloured mark with its word, hidden until a shop shows it.
Engine::GameObject* MarkOfShopList(const char* name, Engine::Transform* parent, float x, float y, float width,
                                   Engine::Color color, const char* word) {
    // Every mark is 40 high and only the width varies; x and y count from the parent's top-left
    // corner.
    Engine::GameObject* mark = PlaceInShopList(name, parent, x, y, width, 40);
    PanelOfShopList(mark, color, false);
    TextOfShopList(mark, 22, WhiteOfShopList, Engine::TextAnchor::MiddleCenter, word);
    mark->SetActive(false);
    return mark;
}

// Builds one cell and fills in the references ShopListItem works with. It serves twice, as the
// registered template that real cells come from and as the screen's hidden sample, so a change of
// size here reaches both the measured size and the cells.
ShopListItem* BuildCellOfShopList(Engine::Transform* parent) {
    Engine::GameObject* root =
        PlaceInShopList("ShopListItem", parent, 0, 0, ScreenWidthOfShopList, CellHeightOfShopList);
    // Built inactive, so the cell wakes with its parts in place.
    root->SetActive(false);
    auto* item = root->AddComponent<ShopListItem>();
    Engine::Transform* at = root->transform();

    // The tap covers the whole cell; nothing above it takes touches.
    Engine::GameObject* tap = PlaceInShopList("button", at, 16, 10, ScreenWidthOfShopList - 32, CellHeightOfShopList - 20);
    // The card is 718 by 280 inside the 750 by 300 cell. That leaves 16 at each side and 10 above
    // and below, so two cells set edge to edge show a gap of 20 between their cards.
    auto* button = tap->AddComponent<ExButton>();
    button->useAnimation = false;
    // One panel is both the white card and the button's target graphic, so it has to take touches,
    // unlike the other panels of the cell.
    button->SetTargetGraphic(PanelOfShopList(tap, CellOfShopList, true));
    item->button = Engine::ObjectRef<ExButton>(button);

    // The picture is centred in the cell's height: 26 above, 248 of picture, 26 below. The frame
    // is made before the image so that it lies behind it.
    Engine::GameObject* picture = PlaceInShopList("shopThumbImage", at, 32, 26, 190, 248);
    PanelOfShopList(StretchedInShopList("frame", picture->transform()), PictureOfShopList, false);
    auto* raw = StretchedInShopList("image", picture->transform())->AddComponent<ExRawImage>();
    // With this off, a touch on the picture reaches the button under it.
    raw->SetRaycastTarget(false);
    item->shopThumbImage = Engine::ObjectRef<ExRawImage>(raw);
    // The new mark starts at the picture's own corner (32, 26). It is a child of the cell, not of
    // the picture, and is made later so that it lies on top.
    item->badge = Engine::ObjectRef<Engine::GameObject>(MarkOfShopList("badge", at, 32, 26, 80, AccentOfShopList, "NEW"));

    // The right column starts at 244, 22 past the picture's right edge at 32 + 190 = 222, and ends
    // at 244 + 480 = 724.
    Engine::GameObject* name = PlaceInShopList("shopNameText", at, 244, 26, 480, 56);
    // Shop names come from the server: shown as written, tags and all.
    item->shopNameText =
        Engine::ObjectRef<ExTmpText>(TemplatePlacement::PlainTextOn(name, 30, InkOfShopList, Engine::TextAnchor::MiddleLeft, ""));

    // The row spans y 92 to 136, between the name, which ends at 82, and the line of marks at 150.
    Engine::GameObject* row = PlaceInShopList("shopBadgeRoot", at, 244, 92, 480, 44);
    item->shopBadgeRoot = Engine::ObjectRef<Engine::Transform>(row->transform());
    // This mark is a child of the row, so its position counts from the row's corner; y 2 centres
    // its 40 units in the row's 44.
    item->gachaW = Engine::ObjectRef<Engine::GameObject>(MarkOfShopList("gachaW", row->transform(), 0, 2, 56, TwinOfShopList, "W"));
    // The cell keeps only the template here and starts with no badge in the row. The path is the
    // one RegisterTemplate gives the badge builder.
    item->badgeTemplate = Engine::Template<ShopBadgeItem>::Load(BadgePathOfShopList);

    // The four marks have fixed slots on one line, 10 apart: 244 to 394, 404 to 514, 524 to 614
    // and 624 to 704. A hidden mark leaves its slot empty and the others do not move up, so
    // widening one means shifting those after it.
    item->completed = Engine::ObjectRef<Engine::GameObject>(MarkOfShopList("completed", at, 244, 150, 150, DoneOfShopList, "コンプリート"));
    item->rentalBadge = Engine::ObjectRef<Engine::GameObject>(MarkOfShopList("rentalBadge", at, 404, 150, 110, RentalOfShopList, "レンタル"));
    item->wishBadge = Engine::ObjectRef<Engine::GameObject>(MarkOfShopList("wishBadge", at, 524, 150, 90, AccentOfShopList, "ほしい"));
    item->reproductionIcon = Engine::ObjectRef<Engine::GameObject>(MarkOfShopList("reproductionIcon", at, 624, 150, 80, ReprintOfShopList, "復刻"));

    // Unlike the row's badges, the rate-bonus badge is part of the cell itself. It sits at y 206,
    // below the marks, which end at 150 + 40 = 190.
    Engine::GameObject* fixedObject = ShopBadgeItem::BuildTemplate(at, true);
    TemplatePlacement::MoveTopLeft(fixedObject, 244, 206, ShopBadgeItem::TemplateWidth, ShopBadgeItem::TemplateHeight);
    fixedObject->SetActive(false);
    // The lookup is on the very object BuildTemplate returned, so that function has to keep the
    // ShopBadgeItem on its root.
    auto* fixed = fixedObject->GetComponent<ShopBadgeItem>();
    item->rateBonusBadgeItem = Engine::ObjectRef<ShopBadgeItem>(fixed);

    // The pop covers x 300 to 720 and y 176 to 276, which overlaps the marks and the rate-bonus
    // badge. It is made last so that it lies over them.
    Engine::GameObject* pop = PlaceInShopList("tutorialPopObject", at, 300, 176, 420, 100);
    // The group sits on the pop's root, so one alpha fades the panel and the text together.
    item->tutorialPopCanvasGroup = Engine::ObjectRef<Engine::CanvasGroup>(pop->AddComponent<Engine::CanvasGroup>());
    PanelOfShopList(pop, PopOfShopList, false);
    item->tutorialPopText =
        Engine::ObjectRef<ExTmpText>(TextOfShopList(pop, 24, WhiteOfShopList, Engine::TextAnchor::MiddleCenter, ""));
    pop->SetActive(false);
    item->tutorialPopObject = Engine::ObjectRef<Engine::GameObject>(pop);
    item->tutorialPopFadeTime = 6;

    // Parts added to the cell later must be built and referenced above this line.
    root->SetActive(true);
    return item;
}

// Builds the scroll area from the outside in: the scroll object, a viewport that clips, and the
// content that moves inside it. ShopListView later reaches the content through the returned
// component's ScrollRect and puts the cells there.
Brivel::UI::LayoutGroupScrollRect* BuildListOfShopList(Engine::Transform* parent, float top, float height) {
    Engine::GameObject* scrollObject = PlaceInShopList("scrollGroup", parent, 0, top, ScreenWidthOfShopList, height);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = StretchedInShopList("viewport", scrollObject->transform());
    // The pivot is the top-left corner, the same corner the content is placed from.
    RectOfShopList(viewport)->SetPivot({0, 1});
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the view, gaps included, move the list.
    PanelOfShopList(viewport, ClearOfShopList, true);
    // The content starts with no height, since its length depends on the number of shops, which is
    // known only when the view's Setup runs.
    Engine::GameObject* content = PlaceInShopList("content", viewport->transform(), 0, 0, ScreenWidthOfShopList, 0);
    auto* list = content->AddComponent<Brivel::UI::LayoutGroupList>();
    // With the cell's own margin of 10, the first card starts 18 below the header. The bottom
    // padding is left alone here because ShopListView::EnableClosedShopButton sets it.
    list->padding.top = 8;
    scroll->SetViewport(RectOfShopList(viewport));
    scroll->SetContent(RectOfShopList(content));
    // Added last, when the ScrollRect on the same object already has its viewport and content.
    return scrollObject->AddComponent<Brivel::UI::LayoutGroupScrollRect>();
}

// Builds the block hidden. The view decides when it appears, and then pads the list by the block's
// height so that the last cell can be scrolled clear of it.
void BuildClosedBlockOfShopList(ShopListView& view, Engine::Transform* parent) {
    const float top = ScreenHeightOfShopList - ClosedBlockHeightOfShopList;
    Engine::GameObject* block =
        PlaceInShopList("closedShopButtonRoot", parent, 0, top, ScreenWidthOfShopList, ClosedBlockHeightOfShopList);
    PanelOfShopList(block, BarOfShopList, false);
    // The button is centred in the block: (750 - 400) / 2 = 175 from the left and (140 - 80) / 2 =
    // 30 from the top.
    Engine::GameObject* go = PlaceInShopList("closedShopButton", block->transform(), 175, 30, 400, 80);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(PanelOfShopList(go, AccentOfShopList, true));
    TextOfShopList(go, 30, WhiteOfShopList, Engine::TextAnchor::MiddleCenter, "販売終了テーマ");
    block->SetActive(false);
    view.closedShopButtonRoot = Engine::ObjectRef<Engine::GameObject>(block);
    view.closedShopButton = Engine::ObjectRef<ExButton>(button);
}

// Puts the whole screen together and sets the view's references. The order of the children matters
// where they overlap: the closed-shop block comes after the list because it covers the list's
// foot.
ShopListView* BuildScreenOfShopList(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedInShopList("ShopThumbListView", parent);
    PanelOfShopList(root, BackdropOfShopList, true);
    auto* view = root->AddComponent<ShopListView>();
    Engine::Transform* at = root->transform();

    // The list runs to the bottom of the screen, under the closed-shop block, so it uses the full
    // height while that block is hidden.
    view->scrollGroup = Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect>(
        BuildListOfShopList(at, HeaderHeightOfShopList, ScreenHeightOfShopList - HeaderHeightOfShopList));
    // The sample cell only gives the elements their size; it stays out of the list.
    view->listItemPrefab = Engine::ObjectRef<ShopListItem>(BuildCellOfShopList(at));
    // The sample made above is never copied; the cells in the list come from this template.
    view->listItemSource = Engine::Template<ShopListItem>::Load(CellPathOfShopList);
    BuildClosedBlockOfShopList(*view, at);
    // The parts' builders must be registered before the header is loaded by its path on the next
    // line.
    PartsTemplates::Register();
    CommonHeader* bar = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(at);
    view->header = Engine::ObjectRef<CommonHeader>(bar);
    // The balance display hangs on the header so that it moves with it. Without a header it goes
    // on the screen's root, and the view's header reference stays empty.
    Engine::GameObject* currency = CurrencyItem::BuildParts(bar ? bar->transform() : at);
    auto* currencyRect = RectOfShopList(currency);
    // Anchors and pivot all lie at the middle of the right edge, so the position below reads as 16
    // in from the right and centred in height, whatever the display's width.
    currencyRect->SetAnchorMin({1, 0.5f});
    currencyRect->SetAnchorMax({1, 0.5f});
    currencyRect->SetPivot({1, 0.5f});
    currencyRect->SetAnchoredPosition({-16, 0});
    view->currencyItem = Engine::ObjectRef<CurrencyItem>(currency->GetComponent<CurrencyItem>());
    return view;
}

void RegisterOfShopList(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    // A second call keeps the builder already filed, so registering again does no harm.
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, builder);
}

}  // namespace

// Files the badge, the cell and the screen. The builders refer to one another by path, the screen
// to the cell and the cell to the badge, so all three belong together. The lambdas capture
// nothing, which lets them pass as plain function pointers.
void ShopListView::RegisterTemplate() {
    RegisterOfShopList(BadgePathOfShopList, [](Engine::Transform* parent) {
        Engine::GameObject* badge = ShopBadgeItem::BuildTemplate(parent, false);
        // Badges are placed along their row from its top-left corner.
        TemplatePlacement::MoveTopLeft(badge, 0, 4, ShopBadgeItem::TemplateWidth, ShopBadgeItem::TemplateHeight);
        return badge;
    });
    RegisterOfShopList(CellPathOfShopList, [](Engine::Transform* parent) { return BuildCellOfShopList(parent)->gameObject(); });
    RegisterOfShopList(SubLayerTypeExtension::ToResourcePath(SubLayerType::ShopThumbListView),
                       [](Engine::Transform* parent) { return BuildScreenOfShopList(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
