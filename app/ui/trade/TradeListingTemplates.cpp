// The listing screen's template on the 750 x 1334 reference screen: the header with the diamond
// balance at its right, a scrolling column (the progress bar, the item area with the listed item,
// the exchange mark and the wanted items, the audience selector, and the confirm-only blocks: the
// audience, the fee, the description and the confirm and back buttons), and the floating Next
// button at the bottom.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeListingProgressContent.h"
#include "app/ui/trade/TradeListingProgressContentItem.h"
#include "app/ui/trade/TradeListingView.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTargetSelector.h"
#include "app/ui/trade/TradeTargetSelectorItem.h"
#include "app/ui/trade/TradeTemplateParts.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI {

namespace {

namespace TradeParts = TradeTemplateParts;

constexpr float ScreenWidthOfListingScreen = 750;
// Narrower than the screen by 80, which leaves 40 on either side once the column centres its
// blocks.
constexpr float BlockWidthOfListingScreen = 670;
constexpr float HeaderHeightOfListingScreen = 100;
constexpr float SpacingOfListingScreen = 20;
constexpr float NextHeightOfListingScreen = 100;

constexpr Engine::Color BackdropOfListingScreen{0.96f, 0.96f, 0.97f, 1};
constexpr Engine::Color PlateOfListingScreen{0.88f, 0.88f, 0.9f, 1};

using TemplatePlacement::FillText;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::PlainTextOn;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;



// A block of fixed height; the column gives it the height it asks for.
Engine::GameObject* SizedOfListingScreen(Engine::GameObject* go, float height) {
    // A column that controls heights reads this request and not the rect's own height.
    go->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(height);
    return go;
}

Engine::GameObject* BlockOfListingScreen(const char* name, Engine::Transform* column, float height) {
    // The position is a placeholder, as the layout group moves the block. The height goes in
    // twice: as the rect's size for a stack that keeps sizes, and as a request for one that sets
    // them.
    return SizedOfListingScreen(PlaceTopLeft(name, column, 0, 0, BlockWidthOfListingScreen, height), height);
}

// Blocks one under the other. The column sizes its blocks by what they ask for, so that the item
// area's height follows its blocks in the same pass; the item area stacks its blocks at their own
// sizes.
Engine::VerticalLayoutGroup* StackOfListingScreen(Engine::GameObject* go, float spacing, int top, int bottom,
                                                   bool sizesBlocks) {
    auto* layout = go->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetPadding({0, 0, top, bottom});
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // Widths are left alone, so blocks keep their own width and the alignment centres them.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(sizesBlocks);
    layout->SetChildForceExpandWidth(false);
    // The content can be taller than its blocks, because Update holds it to at least the
    // viewport's height. With forced expansion that spare room would be shared out among the
    // blocks instead of staying below them.
    layout->SetChildForceExpandHeight(false);
    return layout;
}

// ---- the progress bar

TradeListingProgressContent* ProgressOfListingScreen(Engine::Transform* column) {
    Engine::GameObject* root = BlockOfListingScreen("progressContent", column, 130);
    // Kept inactive while it is put together, so that its components wake with their fields
    // already set.
    root->SetActive(false);
    auto* progress = root->AddComponent<TradeListingProgressContent>();
    Panel(root, TradeParts::PanelColor, false);
    struct Step {
        Trade::ListingStepType step;
        const char* label;
    };
    // The array's order gives both the place and the printed number of a mark. It has to follow
    // the enum's order, since SetStep decides by comparison what is done and what is still ahead.
    const Step steps[] = {{Trade::ListingStepType::SelectListingItem, "出品アイテム"},
                          {Trade::ListingStepType::SelectWishItems, "ほしいアイテム"},
                          {Trade::ListingStepType::SelectTargetUser, "公開範囲"},
                          {Trade::ListingStepType::Confirm, "確認"}};
    // 670 / 4 = 167.5 for a slot; a mark of 56 centred in it leaves 55.75 free on either side.
    constexpr float slot = BlockWidthOfListingScreen / 4;
    constexpr float mark = 56;
    for (int i = 0; i < 4; ++i) {
        const float left = slot * static_cast<float>(i);
        TradeListingProgressContent::ProgressEntry entry;
        entry.step = steps[i].step;
        // A connector belongs to the step it leads into, so the first entry has none and SetStep
        // checks for that.
        if (i > 0) {
            // Spans the gap between two circles. For i = 1 it starts at 167.5 - 83.75 + 28 =
            // 111.75, where the first circle ends, and is 111.5 wide, so it stops at 223.25, where
            // the second begins.
            Engine::GameObject* bar = PlaceTopLeft("connector", root->transform(), left - slot / 2 + mark / 2, 38,
                                                   slot - mark, 6);
            Panel(bar, TradeParts::AccentColor, false);
            entry.connector = bar;
        }
        Engine::GameObject* at = PlaceTopLeft("step", root->transform(), left, 0, slot, 130);
        auto* item = at->AddComponent<TradeListingProgressContentItem>();
        const std::string number = std::to_string(i + 1);
        // Captures by reference, which holds because it is called only within this pass of the
        // loop. The circles it makes share one spot, and SetProgressState leaves one of them
        // active.
        const auto state = [&](const char* name, Engine::Color fill, Engine::Color ink) {
            Engine::GameObject* circle = PlaceTopLeft(name, at->transform(), (slot - mark) / 2, 14, mark, mark);
            Panel(circle, fill, false);
            FillText(circle, 28, ink, Engine::TextAnchor::MiddleCenter, number);
            return circle;
        };
        item->notReachObject = state("notReach", PlateOfListingScreen, TradeParts::FaintColor);
        item->progressingObject = state("progressing", TradeParts::AccentColor, TradeParts::WhiteColor);
        item->completedObject = state("completed", TradeParts::PaleAccentColor, TradeParts::AccentColor);
        TradeParts::LabelAt("label", at->transform(), 0, 76, slot, 44, 24, TradeParts::InkColor,
                             Engine::TextAnchor::MiddleCenter, steps[i].label);
        entry.item = item;
        // The entry is copied into the list, so its connector and item have to be set before this.
        progress->progressList.push_back(entry);
    }
    root->SetActive(true);
    return progress;
}

// ---- the audience selector

TradeTargetSelector* SelectorOfListingScreen(Engine::Transform* column) {
    Engine::GameObject* root = BlockOfListingScreen("targetSelector", column, 640);
    // Inactive until its fields and choices are filled in, as with the progress bar.
    root->SetActive(false);
    auto* selector = root->AddComponent<TradeTargetSelector>();
    Panel(root, TradeParts::PanelColor, false);
    Engine::Transform* at = root->transform();
    TradeParts::LabelAt("title", at, 20, 0, 630, 60, 28, TradeParts::InkColor, Engine::TextAnchor::MiddleLeft,
                         "トレードできるユーザー");
    // This is the order of the rows from top to bottom. The type is stored next to its row in
    // targetList, so reordering here moves rows without changing what they stand for.
    const pb::TradeOpenType::Enum choices[] = {pb::TradeOpenType::PUBLIC, pb::TradeOpenType::FRIEND,
                                               pb::TradeOpenType::FOLLOWER, pb::TradeOpenType::PRIVATE};
    // Rows start at 70, 160, 250 and 340, which leaves y at 430. The search panel then begins at
    // 440 and ends at 630, inside the block's 640; another row would need a taller block.
    float y = 70;
    for (const auto choice : choices) {
        Engine::GameObject* row = PlaceTopLeft("choice", at, 20, y, 630, 80);
        Panel(row, BackdropOfListingScreen, false);
        auto* item = row->AddComponent<TradeTargetSelectorItem>();
        Engine::GameObject* look = PlaceTopLeft("toggle", row->transform(), 20, 20, 40, 40);
        Panel(look, PlateOfListingScreen, false);
        auto* toggle = look->AddComponent<ExToggle>();
        // The mark shown for "on" is a 24 square inset by 8 in the 40 square of the toggle.
        toggle->SetGraphic(Panel(PlaceTopLeft("on", look->transform(), 8, 8, 24, 24), TradeParts::AccentColor, false));
        item->toggle = toggle;
        item->label = TradeParts::LabelAt("label", row->transform(), 80, 0, 530, 80, 28, TradeParts::InkColor,
                                           Engine::TextAnchor::MiddleLeft);
        // A clear panel stretched over the whole row carries the button, so a tap on the label
        // counts as much as one on the toggle. It is created last to lie above both.
        Engine::GameObject* tap = Stretched("button", row->transform());
        Panel(tap, {0, 0, 0, 0}, true);
        item->button = tap->AddComponent<ExButton>();
        selector->targetList.push_back({choice, item});
        y += 90;
    }
    Engine::GameObject* search = PlaceTopLeft("searchUserRoot", at, 20, y + 10, 630, 190);
    Panel(search, TradeParts::PaleAccentColor, false);
    Engine::GameObject* none = PlaceTopLeft("noUserObject", search->transform(), 20, 20, 400, 120);
    FillText(none, 24, TradeParts::FaintColor, Engine::TextAnchor::MiddleLeft, "ユーザーを選択してください");
    selector->noUserObject = none;
    // Covers nearly the same area as noUserObject, so the two would draw over each other if both
    // were active.
    Engine::GameObject* user = PlaceTopLeft("userInfoRoot", search->transform(), 10, 20, 440, 120);
    Engine::Template<TradeUserInfoItem>::Load(TradeUserInfoItem::TemplatePath).Instantiate(user->transform());
    // The search has to include inactive objects, because the selector's root is still switched
    // off here.
    selector->userInfoItem = user->GetComponentInChildren<TradeUserInfoItem>(true);
    // Added after the card, so it lies over it and takes the tap for the whole card.
    Engine::GameObject* tap = Stretched("userInfoItemButton", user->transform());
    Panel(tap, {0, 0, 0, 0}, true);
    selector->userInfoItemButton = tap->AddComponent<ExButton>();
    selector->userInfoRoot = user;
    // Starts at 470, past the user card's right edge at 450, and ends at 610 of the panel's 630.
    ExButton* find = TradeParts::ButtonAt("searchButton", search->transform(), 470, 50, 140, 80, TradeParts::AccentColor,
                                           TradeParts::WhiteColor, 28, TradeTargetSelector::SearchText);
    selector->searchButton = find;
    // The caption is found below the button, again with inactive objects included, and kept so
    // that the selector can reach it apart from the button.
    selector->searchButtonLabel = find->gameObject()->GetComponentInChildren<ExTmpText>(true);
    selector->searchUserRoot = search;
    root->SetActive(true);
    return selector;
}

// ---- the screen

TradeListingView* BuildScreenOfListingScreen(Engine::Transform* parent) {
    Engine::GameObject* screen = Stretched("TradeListingView", parent);
    // The view and its parts wake only when the screen is switched on at the end, after the last
    // field has been set.
    screen->SetActive(false);
    auto* view = screen->AddComponent<TradeListingView>();
    Panel(screen, BackdropOfListingScreen, true);
    Engine::Transform* top = screen->transform();

    Engine::GameObject* scroll = Stretched("scroll", top);
    // Lowers the top edge by the header's height, so the viewport begins under the header and
    // content scrolled up is clipped there.
    RectOf(scroll)->SetOffsetMax({0, -HeaderHeightOfListingScreen});
    // Invisible, but it gives the scroll area a surface, so drags that start between blocks are
    // caught too.
    Panel(scroll, {1, 1, 1, 0}, true);
    scroll->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", scroll->transform());
    auto* contentRect = RectOf(content);
    // Anchored and pivoted at the top centre, so the content grows downwards and its top edge
    // stays put when blocks appear or get taller.
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({ScreenWidthOfListingScreen, 0});
    // The bottom padding starts at 0, because FitBottomPadding sets it according to whether the
    // Next button shows.
    view->scrollContentLayout =
        StackOfListingScreen(content, SpacingOfListingScreen, static_cast<int>(SpacingOfListingScreen), 0, true);
    // Sets the content's height from what the column asks for, so the 0 given above is only a
    // start value.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    // Carries the minimum height that Update writes, which keeps a short step filling the
    // viewport.
    view->scrollContentSize = content->AddComponent<Engine::LayoutElement>();
    // Handed to the step transition together with the content's rect.
    view->scrollContentGroup = content->AddComponent<Engine::CanvasGroup>();
    auto* scrollRect = scroll->AddComponent<Engine::ScrollRect>();
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    scrollRect->SetViewport(RectOf(scroll));
    scrollRect->SetContent(contentRect);
    view->scrollViewport = RectOf(scroll);
    view->scrollContent = contentRect;
    Engine::Transform* column = content->transform();

    // Blocks appear in the column in the order they are created from here on, so moving one of
    // these sections moves it on screen.
    view->progressContent = ProgressOfListingScreen(column);

    // Its height is what its shown blocks ask for.
    Engine::GameObject* area = PlaceTopLeft("itemArea", column, 0, 0, BlockWidthOfListingScreen, 0);
    // Blocks in here keep their own sizes. The wish block depends on it: FitWishItemBlock writes
    // its height to the rect, and a stack that sets heights would overwrite that.
    StackOfListingScreen(area, 0, 0, 0, false);
    view->itemArea = area;
    auto* listed = Engine::Template<TradeListedItemContent>::Load(TradeListedItemContent::TemplatePath)
                       .Instantiate(area->transform());
    // Without deadline and lister the block ends under its cell.
    RectOf(listed->gameObject())->SetSizeDelta({BlockWidthOfListingScreen, 216});
    view->listedItemContent = listed;
    // Inside the item area the rect's height of 70 is what counts; the request that comes with it
    // is not applied.
    Engine::GameObject* exchange = BlockOfListingScreen("exchangeMark", area->transform(), 70);
    Engine::GameObject* chip = TemplatePlacement::Centered("chip", exchange->transform(), {200, 50});
    Panel(chip, TradeParts::PaleAccentColor, false);
    FillText(chip, 24, TradeParts::AccentColor, Engine::TextAnchor::MiddleCenter, "↓ 交換 ↑");
    view->exchangeMark = exchange;
    auto* wished = Engine::Template<TradeWishItemContent>::Load(TradeWishItemContent::TemplatePath)
                       .Instantiate(area->transform());
    // The body's one line holds the listing's rule at this size.
    if (wished->bodyLabel) wished->bodyLabel->SetFontSize(20);
    view->wishItemContent = wished;

    view->targetSelector = SelectorOfListingScreen(column);

    auto* target =
        Engine::Template<TradeTargetContent>::Load(TradeTargetContent::TemplatePath).Instantiate(column);
    // The column sets its blocks' heights from their requests, so the height from the template's
    // own rect is turned into one.
    SizedOfListingScreen(target->gameObject(), RectOf(target->gameObject())->sizeDelta().y);
    view->targetContent = target;
    // Whatever is in this list is active on the Confirm step and hidden on the other steps; OnStep
    // walks through it. A new block meant for confirmation alone has to be added here.
    view->confirmOnlyObjects.emplace_back(target->gameObject());

    Engine::GameObject* fee = BlockOfListingScreen("feeRow", column, 90);
    Panel(fee, TradeParts::PanelColor, false);
    TradeParts::LabelAt("title", fee->transform(), 20, 0, 300, 90, 28, TradeParts::InkColor,
                         Engine::TextAnchor::MiddleLeft, "出品手数料");
    // Right-aligned to end at 540, just before the unit at 550, so the amount stays next to its
    // unit however many digits it has.
    view->feeLabel = TradeParts::LabelAt("feeLabel", fee->transform(), 320, 0, 220, 90, 32, TradeParts::AccentColor,
                                          Engine::TextAnchor::MiddleRight);
    TradeParts::LabelAt("unit", fee->transform(), 550, 0, 100, 90, 26, TradeParts::InkColor,
                         Engine::TextAnchor::MiddleLeft, "ダイヤ");
    view->confirmOnlyObjects.emplace_back(fee);

    Engine::GameObject* description = BlockOfListingScreen("description", column, 200);
    Panel(description, TradeParts::PanelColor, false);
    ExTmpText* text = TradeParts::LabelAt("descriptionLabel", description->transform(), 20, 16, 630, 170, 24,
                                           TradeParts::InkColor, Engine::TextAnchor::UpperLeft);
    // Lets tags inside the description text act as styling instead of being printed.
    text->SetSupportRichText(true);
    view->descriptionLabel = text;
    view->confirmOnlyObjects.emplace_back(description);

    Engine::GameObject* buttons = BlockOfListingScreen("confirmButtons", column, 230);
    view->confirmButton = TradeParts::ButtonAt("confirmButton", buttons->transform(), 35, 10, 600, 100,
                                                TradeParts::AccentColor, TradeParts::WhiteColor, 32, "出品する");
    view->backButton = TradeParts::ButtonAt("backButton", buttons->transform(), 35, 125, 600, 90, PlateOfListingScreen,
                                             TradeParts::InkColor, 30, "戻る");
    view->confirmOnlyObjects.emplace_back(buttons);

    // Floats over the column's end; the column leaves room for it while it shows.
    ExButton* next = TradeParts::ButtonAt("nextButton", top, 75, 0, 600, NextHeightOfListingScreen,
                                           TradeParts::AccentColor, TradeParts::WhiteColor, 32, "次へ");
    auto* nextRect = RectOf(next->gameObject());
    // The anchors and the position below replace the top-left placement from ButtonAt; the size of
    // 600 by 100 stays. The button then covers the heights 40 to 140 above the screen's bottom
    // edge.
    nextRect->SetAnchorMin({0.5f, 0});
    nextRect->SetAnchorMax({0.5f, 0});
    nextRect->SetPivot({0.5f, 0});
    nextRect->SetAnchoredPosition({0, 40});
    view->nextButton = next;

    // Has to run before the header's template is loaded by its path.
    PartsTemplates::Register();
    // Created after the scroll area and the Next button, so it is drawn above them.
    CommonHeader* bar = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(top);
    view->header = bar;
    Engine::GameObject* currency = CurrencyItem::BuildParts(RectOf(bar->gameObject()));
    auto* currencyRect = RectOf(currency);
    // With anchor and pivot both on the right edge, the x below is measured from the bar's right
    // end: 194 puts the item's right end that far outside the bar.
    currencyRect->SetAnchorMin({1, 0.5f});
    currencyRect->SetAnchorMax({1, 0.5f});
    currencyRect->SetPivot({1, 0.5f});
    // Only the diamond part shows here: it sits at the right end, clear of the title.
    currencyRect->SetAnchoredPosition({194, 0});
    view->currencyItem = currency->GetComponent<CurrencyItem>();
    screen->SetActive(true);
    return view;
}

}  // namespace

void TradeListingView::RegisterTemplate() {
    // The listed item's template is loaded while the screen is built, so it is registered along
    // with it. This runs on every call, even when the screen itself is already registered.
    TradeListedItemContent::RegisterTemplate();
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::TradeListingView);
    // Makes repeated calls harmless: the first registration stays.
    if (Engine::Templates::IsRegistered(path)) return;
    // Nothing is built here. The builder runs when the template is instantiated, under the parent
    // given then.
    Engine::Templates::Register(path, [](Engine::Transform* parent) { return BuildScreenOfListingScreen(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
