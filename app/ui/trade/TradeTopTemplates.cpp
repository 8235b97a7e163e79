// The trade top screen on the 750 x 1334 reference screen: the header, the bar of the three tabs
// under it and the three tab views, each over the whole rest of the screen.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/TradeTopTabSelector.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeTopListingView.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "app/ui/trade/TradeTopView.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"

namespace Tamsine::UI {

namespace {

// The tab views start at 100 + 88 = 188 units from the top, which leaves them 1334 - 188 = 1146 on
// the reference screen.
constexpr float ScreenWidthOfTop = 750;
constexpr float HeaderHeightOfTop = 100;
constexpr float TabRowHeightOfTop = 88;

constexpr Engine::Color BackdropOfTop{0.96f, 0.96f, 0.97f, 1};
constexpr Engine::Color TabRowOfTop{1, 1, 1, 1};
constexpr Engine::Color AccentOfTop{1.0f, 0.36f, 0.54f, 1};

using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;

// Builds the whole tree under an inactive root and switches it on as the last step, so the screen
// is never active while the view still has empty references. A part added here belongs before that
// last SetActive.
TradeTopView* BuildScreenOfTop(Engine::Transform* parent) {
    Engine::GameObject* screen = Stretched("TradeTopView", parent);
    screen->SetActive(false);
    auto* view = screen->AddComponent<TradeTopView>();
    Panel(screen, BackdropOfTop, true);
    Engine::Transform* top = screen->transform();

    // The tabs fill what the header and the tab bar leave.
    Engine::GameObject* body = Stretched("tabViews", top);
    // A negative y offset pulls the stretched body's top edge down by 188 units; its other three
    // edges stay on the screen's.
    RectOf(body)->SetOffsetMax({0, -(HeaderHeightOfTop + TabRowHeightOfTop)});
    view->searchView = Engine::Template<TradeTopSearchView>::Load(TradeTopSearchView::TemplatePath).Instantiate(body->transform());
    view->listingView =
        Engine::Template<TradeTopListingView>::Load(TradeTopListingView::TemplatePath).Instantiate(body->transform());
    view->historyView =
        Engine::Template<TradeTopHistoryView>::Load(TradeTopHistoryView::TemplatePath).Instantiate(body->transform());

    // Starts at y 100, where the header ends, and ends at 188, where the body begins, so a changed
    // height moves both together through the constants.
    Engine::GameObject* tabRow = PlaceTopLeft("tabSelector", top, 0, HeaderHeightOfTop, ScreenWidthOfTop, TabRowHeightOfTop);
    Panel(tabRow, TabRowOfTop, false);
    auto* tabs = tabRow->AddComponent<TradeTopTabSelector>();
    Engine::GameObject* selectorBar = PartsTemplates::StretchTabs(tabs, tabRow, 180);
    // Only loaded here, not instantiated: the selector keeps the template for the tabs it makes.
    tabs->tabTemplate = Engine::Template<TabItem>::Load(PartsTemplates::PathOf("TradeTopTabItem"));
    Panel(selectorBar, AccentOfTop, false);
    view->tabSelector = tabs;

    CommonHeader* bar = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(top);
    view->header = bar;
    screen->SetActive(true);
    return view;
}

}  // namespace

// Registers the nested templates before the screen, because the screen's builder loads them by
// path.
void TradeTopView::RegisterTemplate() {
    PartsTemplates::Register();
    TradeTopSearchView::RegisterTemplate();
    TradeTopListingView::RegisterTemplate();
    TradeTopHistoryView::RegisterTemplate();
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::TradeTopView);
    // Makes a repeated call harmless: the first builder registered for the path stays.
    if (Engine::Templates::IsRegistered(path)) return;
    // The builder runs once for each instance asked for, not at registration, and hands back the
    // game object that carries the view.
    Engine::Templates::Register(path, [](Engine::Transform* parent) { return BuildScreenOfTop(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
