// The trading and the history entry screens on the 750 x 1334 reference screen. Both: the common
// header, then a scrolled column of the trade blocks. Trading: the restriction notice, the step
// title, the listed item, the wanted items, the counterpart and the confirm area (fee, balance,
// the confirm and back buttons), with the Next button floating at the bottom. The history entry:
// the outcome, the return notice, the end time, the three blocks and the receive button.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/trade/TradeHistoryView.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTemplateParts.h"
#include "app/ui/trade/TradeTradingView.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI {

namespace {

namespace TradeParts = TradeTemplateParts;

// The block width is the screen width less the column's side padding: 750 - 40 - 40 = 670. Change
// the padding in ScrolledColumnOfTrading along with it.
constexpr float ScreenWidthOfTrading = 750;
constexpr float HeaderHeightOfTrading = 100;
constexpr float BlockWidthOfTrading = 670;
constexpr float NextHeightOfTrading = 100;

constexpr Engine::Color GroundOfTrading{0.96f, 0.96f, 0.97f, 1};

using TemplatePlacement::FillText;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::PlainTextOn;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;

// A text line for the column. Its position is left at 0, 0 because the column's layout group
// places it; only the size counts.
ExTmpText* LabelOfTrading(const char* name, Engine::Transform* parent, float width, float height, int fontSize,
                          Engine::Color color, Engine::TextAnchor anchor, const std::string& value = "") {
    return PlainTextOn(PlaceTopLeft(name, parent, 0, 0, width, height), fontSize, color, anchor, value);
}

// Puts the fill and the button on the same object, and makes that fill the button's target
// graphic, so the button's states act on the whole plate. The label is laid over it at a fixed
// size of 30.
ExButton* ButtonOfTrading(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                          Engine::Color fill, Engine::Color ink, const char* label) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, height);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(Panel(go, fill, true));
    FillText(go, 30, ink, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

CommonHeader* HeaderOfTrading(Engine::Transform* parent) {
    return Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(parent);
}

// Instantiates the block registered under the path straight into the column, where it takes the
// next place from the top. T must be the component that the template at that path is for.
template <class T>
T* BlockOfTrading(const char* path, Engine::Transform* column) {
    return Engine::Template<T>::Load(path).Instantiate(column);
}

// The scrolled column under the header, `bottom` units above the screen's foot.
struct ColumnOfTrading {
    // Plain pointers into the scene tree, which owns the objects; the struct only carries them to
    // the builder that asked for the column.
    Engine::RectTransform* viewport;
    Engine::RectTransform* content;
    Engine::VerticalLayoutGroup* layout;
    // Holds the column's minimum height, which TradeTradingView::Update sets to the viewport's
    // height.
    Engine::LayoutElement* minimum;
    // Goes to the step transition together with the content.
    Engine::CanvasGroup* group;
};

// Builds a viewport that clips and scrolls, and in it a content whose height follows its blocks.
// With `bottom` 0 the viewport is 1334 - 100 = 1234 high on the reference screen.
ColumnOfTrading ScrolledColumnOfTrading(Engine::Transform* screen, float bottom) {
    Engine::GameObject* viewport = Stretched("scrollView", screen);
    RectOf(viewport)->SetOffsetMax({0, -HeaderHeightOfTrading});
    RectOf(viewport)->SetOffsetMin({0, bottom});
    // Invisible at alpha 0, yet it gives the viewport a graphic over its whole area, the gaps
    // between the blocks included.
    Panel(viewport, {1, 1, 1, 0}, true);
    // Clips the blocks at the viewport's edges, so that scrolled ones do not run on under the
    // header.
    viewport->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", viewport->transform());
    Engine::RectTransform* rect = RectOf(content);
    // Anchors and pivot sit at the top centre, so a growing content extends downwards and its top
    // edge stays in place.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    // The width is fixed; the height of 0 is only a start, as the size fitter below sets it.
    rect->SetSizeDelta({ScreenWidthOfTrading, 0});
    auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetSpacing(20);
    // The bottom value holds for the history entry; the trading screen replaces it at each step
    // with BottomInset.
    layout->SetPadding({40, 40, 20, 20});
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // The group only positions the blocks and neither resizes nor stretches them. Each keeps the
    // size it was given, which the history entry relies on when it shortens the listed item's
    // block.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // Makes the content as high as its blocks, gaps and padding. Two blocks of 110 and 60 give 20
    // + 110 + 20 + 60 + 20 = 230, unless the minimum height on the LayoutElement is larger.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* minimum = content->AddComponent<Engine::LayoutElement>();
    auto* group = content->AddComponent<Engine::CanvasGroup>();
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetContent(rect);
    return {RectOf(viewport), rect, layout, minimum, group};
}

// ---- the trading screen

TradeTradingView* BuildTradingScreenOfTrading(Engine::Transform* parent) {
    // The blocks stack from top to bottom in the order they are created here, so moving a
    // statement moves its block on the screen. Parts that depend on the step or the account are
    // all built now, and the view switches them on and off later.
    Engine::GameObject* screen = Stretched("TradeTradingView", parent);
    auto* view = screen->AddComponent<TradeTradingView>();
    Panel(screen, GroundOfTrading, true);
    Engine::Transform* at = screen->transform();
    // The viewport reaches down to the screen's foot, behind the floating Next button. The bottom
    // padding that the view sets for each step keeps the last block clear of that button.
    const ColumnOfTrading column = ScrolledColumnOfTrading(at, 0);
    view->scrollViewport = column.viewport;
    view->scrollContent = column.content;
    view->contentLayout = column.layout;
    view->contentLayoutElement = column.minimum;
    view->contentCanvasGroup = column.group;
    Engine::Transform* in = column.content;

    // Shown by SetViewModel only for an account that cannot trade. As a child of the layout group
    // it leaves no gap when it is inactive.
    Engine::GameObject* restrict = PlaceTopLeft("restrictRoot", in, 0, 0, BlockWidthOfTrading, 110);
    Panel(restrict, TradeParts::PaleAccentColor, false);
    PlainTextOn(PlaceTopLeft("restrictTitle", restrict->transform(), 20, 8, 630, 44), 24, TradeParts::AccentColor,
                Engine::TextAnchor::MiddleLeft, "このアカウントはまだトレードできません");
    // Left empty here; SetViewModel writes the text with the number of days.
    view->restrictLabel = PlainTextOn(PlaceTopLeft("restrictLabel", restrict->transform(), 20, 56, 630, 44), 24,
                                      TradeParts::AccentColor, Engine::TextAnchor::MiddleLeft, "");
    view->restrictRoot = restrict;
    view->titleLabel = LabelOfTrading("titleLabel", in, BlockWidthOfTrading, 60, 30, TradeParts::InkColor,
                                      Engine::TextAnchor::MiddleCenter);
    view->listedItemContent = BlockOfTrading<TradeListedItemContent>(TradeListedItemContent::TemplatePath, in);
    view->wishItemContent = BlockOfTrading<TradeWishItemContent>(TradeWishItemContent::TemplatePath, in);
    view->targetContent = BlockOfTrading<TradeTargetContent>(TradeTargetContent::TemplatePath, in);
    // Set here because the view gives titles only to the listed and the wanted block when it
    // opens.
    view->targetContent->titleLabel->SetText("トレード相手");

    // The height covers the rows below: the back button ends at 240 + 70 = 310, which leaves 20
    // units under it. A further row needs a larger height, as the layout group does not resize the
    // area.
    Engine::GameObject* confirm = PlaceTopLeft("confirmArea", in, 0, 0, BlockWidthOfTrading, 330);
    Panel(confirm, TradeParts::PanelColor, false);
    Engine::Transform* area = confirm->transform();
    PlainTextOn(PlaceTopLeft("feeTitle", area, 20, 10, 300, 50), 26, TradeParts::InkColor, Engine::TextAnchor::MiddleLeft,
                "トレード手数料");
    view->feeLabel = PlainTextOn(PlaceTopLeft("feeLabel", area, 300, 10, 240, 50), 30, TradeParts::AccentColor,
                                 Engine::TextAnchor::MiddleRight, "");
    PlainTextOn(PlaceTopLeft("feeUnit", area, 550, 10, 100, 50), 26, TradeParts::InkColor, Engine::TextAnchor::MiddleLeft,
                "ダイヤ");
    Engine::GameObject* balance = PlaceTopLeft("currency", area, 20, 70, 630, 64);
    // BuildParts hands back the object it built, and the view keeps the component found on it. The
    // view shows this item only in the confirm step.
    view->currencyItem = CurrencyItem::BuildParts(balance->transform())->GetComponent<CurrencyItem>();
    view->confirmButton = ButtonOfTrading("confirmButton", area, 35, 150, 600, 80, TradeParts::AccentColor, TradeParts::WhiteColor,
                                          "トレードする");
    view->backButton = ButtonOfTrading("backButton", area, 35, 240, 600, 70, TradeParts::PlateColor, TradeParts::InkColor, "戻る");
    // OnStep switches everything in this list by the confirm step, so the fee, the balance and
    // both buttons come and go with their area.
    view->confirmOnlyObjects.emplace_back(confirm);

    view->header = HeaderOfTrading(at);
    // A child of the screen and not of the column, so it stays put while the blocks scroll. Its
    // top is at 1334 - 100 - 40 = 1194, which leaves 40 units under it, and 75 on each side
    // centres its 600.
    view->nextButton = ButtonOfTrading("nextButton", at, 75, 1334 - NextHeightOfTrading - 40, 600, NextHeightOfTrading,
                                       TradeParts::AccentColor, TradeParts::WhiteColor, "次へ");
    return view;
}

// ---- the history entry screen

TradeHistoryView* BuildHistoryScreenOfTrading(Engine::Transform* parent) {
    // Uses the same column as the trading screen but keeps only its content: there are no steps
    // here, so neither the padding nor the minimum height is changed later.
    Engine::GameObject* screen = Stretched("TradeHistoryView", parent);
    auto* view = screen->AddComponent<TradeHistoryView>();
    Panel(screen, GroundOfTrading, true);
    Engine::Transform* at = screen->transform();
    const ColumnOfTrading column = ScrolledColumnOfTrading(at, 0);
    Engine::Transform* in = column.content;

    // The outcome with the receive button beside it, so the whole entry fits one screen.
    Engine::GameObject* outcome = PlaceTopLeft("outcome", in, 0, 0, BlockWidthOfTrading, 140);
    Panel(outcome, TradeParts::PanelColor, false);
    Engine::Transform* top = outcome->transform();
    view->titleLabel = PlainTextOn(PlaceTopLeft("titleLabel", top, 20, 6, 420, 60), 32, TradeParts::InkColor,
                                   Engine::TextAnchor::MiddleLeft, "");
    view->subTitleLabel = PlainTextOn(PlaceTopLeft("subTitleLabel", top, 20, 68, 420, 34), 22, TradeParts::InkColor,
                                      Engine::TextAnchor::MiddleLeft, "");
    view->endTimeLabel = PlainTextOn(PlaceTopLeft("endTimeLabel", top, 20, 102, 420, 34), 22, TradeParts::FaintColor,
                                     Engine::TextAnchor::MiddleLeft, "");
    view->receiveButton = ButtonOfTrading("receiveButton", top, 450, 30, 200, 80, TradeParts::AccentColor, TradeParts::WhiteColor,
                                          "受け取る");
    // The template sets ids and no colour values for the three outcome colours, so an id changed
    // here must also exist where the ids are resolved.
    view->successColor.id = "Trade/HistorySuccess";
    view->failureColor.id = "Trade/HistoryFailure";
    view->failureSubTitleColor.id = "Trade/HistoryFailureSub";
    view->listedItemContent = BlockOfTrading<TradeListedItemContent>(TradeListedItemContent::TemplatePath, in);
    // The entry shows neither deadline nor lister here: the block ends below its cell.
    RectOf(view->listedItemContent->gameObject())->SetSizeDelta({BlockWidthOfTrading, 220});
    view->wishItemContent = BlockOfTrading<TradeWishItemContent>(TradeWishItemContent::TemplatePath, in);
    view->targetContent = BlockOfTrading<TradeTargetContent>(TradeTargetContent::TemplatePath, in);
    view->header = HeaderOfTrading(at);
    return view;
}

// Both builders return their own view type; this turns either into the game object that the
// registry expects. A path already registered is left alone, so a screen can be registered again
// without replacing its builder.
template <class F>
void RegisterOfTrading(const std::string& path, F builder) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [builder](Engine::Transform* parent) { return builder(parent)->gameObject(); });
}

}  // namespace

void TradeTradingView::RegisterTemplate() {
    // Run before the screen's own registration, whose builder loads the trade blocks by path.
    TradeItemContent::RegisterTemplate();
    RegisterOfTrading(SubLayerTypeExtension::ToResourcePath(SubLayerType::TradeTradingView), &BuildTradingScreenOfTrading);
}

void TradeHistoryView::RegisterTemplate() {
    // Repeated here so that the history entry can be registered without the trading screen.
    TradeItemContent::RegisterTemplate();
    RegisterOfTrading(SubLayerTypeExtension::ToResourcePath(SubLayerType::TradeHistoryView), &BuildHistoryScreenOfTrading);
}

}  // namespace Tamsine::UI
