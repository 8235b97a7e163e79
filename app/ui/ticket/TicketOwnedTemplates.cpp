// The owned tickets screen's template on the 750 x 1334 reference screen: the common header, a
// row with one icon and count per ticket type, the two tabs with their badges, and under them each
// tab's list of rows (the ticket's tile, its name and its expiry) with the mark shown while the
// tab has no ticket.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ticket/Define.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabBadge.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/ticket/TicketOwnedCountItem.h"
#include "app/ui/ticket/TicketOwnedListItem.h"
#include "app/ui/ticket/TicketOwnedListView.h"
#include "app/ui/widget/ExImage.h"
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

namespace Tamsine::UI {

namespace {

// The same constant serves both ends: RegisterTemplate registers the builder under it, and
// BuildTab loads the row by it again.
constexpr const char* RowPathOfTicketList = "UI/Ticket/TicketOwnedListItem";
constexpr const char* TabPathOfTicketList = "UI/Ticket/TicketOwnedTabItem";
constexpr float ScreenWidthOfTicketList = 750;
constexpr float ScreenHeightOfTicketList = 1334;
// The bands stack from the top edge: the header takes 0 to 100, the counts 100 to 180 and the tabs
// 180 to 260, which leaves 1334 - 260 = 1074 for the lists. The positions below are summed from
// these heights, so a change here moves everything under it.
constexpr float HeaderHeightOfTicketList = 100;
constexpr float CountRowHeightOfTicketList = 80;
constexpr float TabRowHeightOfTicketList = 80;
constexpr float RowHeightOfTicketList = 150;
// Nine items of 82 take 738 of the 750 units; at 84 they would need 756 and no longer fit.
constexpr float CountItemWidthOfTicketList = 82;

constexpr Engine::Color BackdropOfTicketList{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color BarOfTicketList{1, 1, 1, 1};
constexpr Engine::Color RowOfTicketList{1, 1, 1, 1};
constexpr Engine::Color LineOfTicketList{0.9f, 0.89f, 0.92f, 1};
constexpr Engine::Color InkOfTicketList{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color SubInkOfTicketList{0.55f, 0.55f, 0.55f, 1};
constexpr Engine::Color AccentOfTicketList{1, 0.36f, 0.54f, 1};
constexpr Engine::Color BadgeOfTicketList{0.88f, 0.19f, 0.24f, 1};
// Fully transparent: the list's viewport uses it, so the screen's backdrop shows wherever there is
// no row.
constexpr Engine::Color ClearOfTicketList{0, 0, 0, 0};
constexpr Engine::Color WhiteOfTicketList{1, 1, 1, 1};

// Every type the shop sells, in the model's order; the last one has no icon of its own.
constexpr pb::ShopTicketType::Enum CountTypesOfTicketList[] = {
    pb::ShopTicketType::N,        pb::ShopTicketType::R,        pb::ShopTicketType::SR,
    pb::ShopTicketType::SSR,      pb::ShopTicketType::MS_10,    pb::ShopTicketType::CHOICE_N,
    pb::ShopTicketType::CHOICE_R, pb::ShopTicketType::CHOICE_SR, pb::ShopTicketType::CHOICE_SSR};

using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::PlainTextOn;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;

// Builds one 750 x 150 row and returns its component rather than its object, so BuildTab can keep
// a typed reference while RegisterTemplate takes the object from it.
TicketOwnedListItem* BuildTicketRow(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceTopLeft("TicketOwnedListItem", parent, 0, 0, ScreenWidthOfTicketList, RowHeightOfTicketList);
    Panel(root, RowOfTicketList, false);
    auto* row = root->AddComponent<TicketOwnedListItem>();
    Engine::Transform* at = root->transform();

    // The tile is loaded from the parts' templates, so they have to be registered before the load.
    // The tab and screen builders repeat the call because each can run by itself.
    PartsTemplates::Register();
    Item* tile = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item")).Instantiate(at);
    // A 120 tile in a 150 row leaves 15 above and below; it ends at 150 and the texts start at 176
    // and beyond.
    TemplatePlacement::MoveTopLeft(tile->gameObject(), 30, 15, 120, 120);
    row->item = Engine::ObjectRef<Item>(tile);

    // Ticket names come from the server: shown as they are, tags included.
    Engine::GameObject* name = PlaceTopLeft("nameText", at, 176, 22, 540, 56);
    row->nameText =
        Engine::ObjectRef<ExTmpText>(PlainTextOn(name, 30, InkOfTicketList, Engine::TextAnchor::MiddleLeft, ""));

    // The icon and its text share one centre line: 92 + 26 / 2 = 105 and 80 + 50 / 2 = 105. Move
    // them together.
    Engine::GameObject* icon = PlaceTopLeft("expireIcon", at, 178, 92, 26, 26);
    row->expireIcon = Engine::ObjectRef<ExImage>(Panel(icon, SubInkOfTicketList, false));
    Engine::GameObject* expire = PlaceTopLeft("expireText", at, 216, 80, 500, 50);
    row->expireText =
        Engine::ObjectRef<ExTmpText>(PlainTextOn(expire, 26, SubInkOfTicketList, Engine::TextAnchor::MiddleLeft, ""));
    // Only the colour ids are stored here; the text built above starts in the fixed
    // SubInkOfTicketList.
    row->expireAtColor.id = "Text/Secondary";
    row->expireAtSoonColor.id = "Text/Alert";

    // The separator lies inside the row, from 148 to 150, so it adds nothing to the row's height
    // and stacked rows do not overlap.
    Engine::GameObject* line = PlaceTopLeft("line", at, 0, RowHeightOfTicketList - 2, ScreenWidthOfTicketList, 2);
    Panel(line, LineOfTicketList, false);
    return row;
}

// The label tab of the parts with a count badge at its top right.
Engine::GameObject* BuildTicketTab(Engine::Transform* parent) {
    PartsTemplates::Register();
    // The badge below is added to this instance, so the shared label tab itself stays without one.
    TabItem* tab = Engine::Template<TabItem>::Load(PartsTemplates::PathOf("LabelTabItem")).Instantiate(parent);
    auto* badge = tab->gameObject()->AddComponent<TabBadge>();
    Engine::GameObject* mark = TemplatePlacement::Centered("badge", tab->transform(), {40, 32}, {72, 18});
    Panel(mark, BadgeOfTicketList, false);
    // The number is a child of the mark, so switching the mark off hides both.
    Engine::GameObject* number = Stretched("count", mark->transform());
    badge->text = Engine::ObjectRef<ExTmpText>(
        PlainTextOn(number, 20, WhiteOfTicketList, Engine::TextAnchor::MiddleCenter, "0"));
    badge->badge = Engine::ObjectRef<Engine::GameObject>(mark);
    // The mark starts hidden, so the placeholder "0" is not seen before a real count is set.
    mark->SetActive(false);
    return tab->gameObject();
}

// Adds one count item for each entry of CountTypesOfTicketList, from left to right, and records
// them in view.countItems in that order.
void BuildCountRow(TicketOwnedListView& view, Engine::Transform* parent) {
    Engine::GameObject* row =
        PlaceTopLeft("countItems", parent, 0, HeaderHeightOfTicketList, ScreenWidthOfTicketList, CountRowHeightOfTicketList);
    Panel(row, BarOfTicketList, false);
    // Centres the items: (750 - 82 * 9) / 2 = 6 units are left at each side. The 9 is the length
    // of CountTypesOfTicketList and has to change with it, or the row sits off centre.
    const float left = (ScreenWidthOfTicketList - CountItemWidthOfTicketList * 9) / 2;
    float x = left;
    for (const pb::ShopTicketType::Enum type : CountTypesOfTicketList) {
        Engine::GameObject* go = PlaceTopLeft("TicketOwnedCountItem", row->transform(), x, 10, CountItemWidthOfTicketList, 60);
        auto* item = go->AddComponent<TicketOwnedCountItem>();
        // The type is what ties this item to its ticket; the icon and the "×0" below are the same
        // for each item at first.
        item->ticketType = type;
        Engine::GameObject* icon = PlaceTopLeft("ticketThumbImage", go->transform(), 0, 12, 36, 36);
        item->ticketThumbImage = Engine::ObjectRef<ExImage>(Panel(icon, WhiteOfTicketList, false));
        // The icon's 36 and the text's 46 add up to the item width of 82, so a wider item needs a
        // wider text here too.
        Engine::GameObject* count = PlaceTopLeft("countText", go->transform(), 36, 0, 46, 60);
        item->countText = Engine::ObjectRef<ExTmpText>(
            PlainTextOn(count, 22, InkOfTicketList, Engine::TextAnchor::MiddleLeft, "×0"));
        view.countItems.emplace_back(item);
        x += CountItemWidthOfTicketList;
    }
}

// Builds the bar and its selector but no tabs: the selector is only given the template to make
// them from.
void BuildTabRow(TicketOwnedListView& view, Engine::Transform* parent) {
    const float top = HeaderHeightOfTicketList + CountRowHeightOfTicketList;
    Engine::GameObject* row = PlaceTopLeft("tabSelector", parent, 0, top, ScreenWidthOfTicketList, TabRowHeightOfTicketList);
    Panel(row, BarOfTicketList, false);
    const auto built = PartsTemplates::AddStretchedLabelTabs(row, 200);
    // Points the selector at the tab from BuildTicketTab; tabs made from the plain label template
    // would carry no TabBadge.
    built.tabs->tabTemplate = Engine::Template<TabItem>::Load(TabPathOfTicketList);
    Panel(built.selectorBar, AccentOfTicketList, false);
    view.tabSelector = Engine::ObjectRef<LabelTabSelector>(built.tabs);
}

// One tab's part: its list and its none mark over the area below the tabs.
void BuildTab(TicketOwnedListView& view, Engine::Transform* parent, TicketOwnedListView::TabType tabType,
              const char* name) {
    // 100 + 80 + 80 = 260, so both tabs cover the same area, 1074 high, and are meant to be shown
    // one at a time.
    const float top = HeaderHeightOfTicketList + CountRowHeightOfTicketList + TabRowHeightOfTicketList;
    const float height = ScreenHeightOfTicketList - top;
    Engine::GameObject* tab = PlaceTopLeft(name, parent, 0, top, ScreenWidthOfTicketList, height);

    Engine::GameObject* scrollObject = PlaceTopLeft("scrollLayout", tab->transform(), 0, 0, ScreenWidthOfTicketList, height);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = Stretched("viewport", scrollObject->transform());
    RectOf(viewport)->SetPivot({0, 1});
    // Clips the rows to the list's area while they scroll, so they do not run into the bars above.
    viewport->AddComponent<Engine::RectMask2D>();
    Panel(viewport, ClearOfTicketList, true);
    // The content starts with no height because it has no rows yet.
    Engine::GameObject* content = PlaceTopLeft("content", viewport->transform(), 0, 0, ScreenWidthOfTicketList, 0);
    auto* list = content->AddComponent<Brivel::UI::LayoutGroupList>();
    // Leaves 40 units after the last row, so it can be scrolled clear of the screen's bottom edge.
    list->padding.bottom = 40;
    scroll->SetViewport(RectOf(viewport));
    scroll->SetContent(RectOf(content));

    TicketOwnedListView::ScrollLayoutData data;
    data.tabType = tabType;
    // Added once the ScrollRect on the same object has its viewport and content, so this component
    // joins a scroll view that is already wired.
    data.scrollLayout =
        Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect>(scrollObject->AddComponent<Brivel::UI::LayoutGroupScrollRect>());
    // This row stands directly in the tab, outside the scrolled content, so it takes no place in
    // the list's layout. The template loaded next leads to the same builder.
    data.listItem = Engine::ObjectRef<TicketOwnedListItem>(BuildTicketRow(tab->transform()));
    data.listItemSource = Engine::Template<TicketOwnedListItem>::Load(RowPathOfTicketList);

    Engine::GameObject* none = PlaceTopLeft("noItem", tab->transform(), 0, 200, ScreenWidthOfTicketList, 80);
    PlainTextOn(none, 28, SubInkOfTicketList, Engine::TextAnchor::MiddleCenter, TicketOwnedListView::NoItemText);
    // Hidden at first, so the message does not show before it is known whether the tab has
    // tickets.
    none->SetActive(false);
    data.noItem = Engine::ObjectRef<Engine::GameObject>(none);

    // The entry is moved away here, so it must be complete by now. The view ends up with one entry
    // for each BuildTab call, Gacha before Choice.
    view.scrollLayoutDatas.push_back(std::move(data));
    if (tabType == TicketOwnedListView::TabType::Gacha)
        view.gachaTicketTab = Engine::ObjectRef<Engine::GameObject>(tab);
    else
        view.choiceTicketTab = Engine::ObjectRef<Engine::GameObject>(tab);
}

// Adds the view component first, because the part builders write their references into it. The
// lists are created before the bars and the header, which therefore come later in sibling order.
TicketOwnedListView* BuildTicketScreen(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("TicketOwnedListView", parent);
    Panel(root, BackdropOfTicketList, true);
    auto* view = root->AddComponent<TicketOwnedListView>();
    Engine::Transform* at = root->transform();

    BuildTab(*view, at, TicketOwnedListView::TabType::Gacha, "gachaTicketTab");
    BuildTab(*view, at, TicketOwnedListView::TabType::Choice, "choiceTicketTab");
    BuildCountRow(*view, at);
    BuildTabRow(*view, at);
    PartsTemplates::Register();
    view->header = Engine::ObjectRef<CommonHeader>(
        Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(at));
    return view;
}

// Skips a path that is already registered, so RegisterTemplate can be called repeatedly and the
// first builder stays in place. It takes a plain function pointer, so a lambda passed here cannot
// capture anything.
void RegisterOfTicketList(const std::string& path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, builder);
}

}  // namespace

// Has to run before the screen is loaded: BuildTicketScreen loads the row and the tab by the paths
// registered here. The lambdas only turn the returned component into its object, which
// BuildTicketTab already does itself.
void TicketOwnedListView::RegisterTemplate() {
    RegisterOfTicketList(RowPathOfTicketList, [](Engine::Transform* parent) { return BuildTicketRow(parent)->gameObject(); });
    RegisterOfTicketList(TabPathOfTicketList, &BuildTicketTab);
    RegisterOfTicketList(SubLayerTypeExtension::ToResourcePath(SubLayerType::TicketOwnedListView),
                         [](Engine::Transform* parent) { return BuildTicketScreen(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
