/*
 * Joins two choices, the main tab and the filter toggles, into one filter value, tabTypeRp. The
 * builder creates both controls; OnCreate connects them, first passing the current filter to the
 * toggles and then subscribing to both. OnMainTab picks which control decides the filter, shows or
 * hides the toggle row and resizes the cell to match. Height derives from the toggle row's active
 * state, so that state has to change before the height is read.
 */
#include "app/ui/profile/ProfilePostTabListItem.h"

#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/profile/ProfilePostFilterItem.h"
#include "app/ui/profile/ProfileTemplateParts.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Tamsine::UI::Profile {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using namespace ProfileTemplateParts;
using FilterType = ProfilePostTabListItem::FilterType;

LabelTabSelector* BuildTabs(Engine::Transform* parent) {
    Engine::GameObject* row = TemplatePlacement::PlaceTopLeft("tabSelector", parent, 0, 0, ScreenWidth,
                                                              ProfilePostTabListItem::TabRowHeight);
    const auto built = PartsTemplates::AddStretchedLabelTabs(row, 200);
    TemplatePlacement::Panel(built.selectorBar, Accent, false);
    return built.tabs;
}

ExToggle* BuildFilterToggle(Engine::Transform* parent, float x, const char* label) {
    Engine::GameObject* go = TemplatePlacement::PlaceTopLeft("filterToggle", parent, x, 15, 160, 60);
    auto* toggle = go->AddComponent<ExToggle>();
    toggle->useAnimation = false;
    toggle->SetTargetGraphic(TemplatePlacement::Panel(go, Field, true));
    Engine::GameObject* on = TemplatePlacement::Stretched("on", go->transform());
    toggle->changeGraphics.emplace_back(TemplatePlacement::Panel(on, Engine::Color(1, 0.86f, 0.9f, 1), false));
    TemplatePlacement::FillText(go, 28, Ink, Engine::TextAnchor::MiddleCenter, label);
    return toggle;
}

ProfilePostFilterItem* BuildFilters(Engine::Transform* parent) {
    Engine::GameObject* row = TemplatePlacement::PlaceTopLeft("filterItem", parent, 0, ProfilePostTabListItem::TabRowHeight,
                                                              ScreenWidth, ProfilePostTabListItem::FilterRowHeight);
    // Built inactive, so the toggles are in place when the row wakes.
    row->SetActive(false);
    auto* filters = row->AddComponent<ProfilePostFilterItem>();
    struct Choice {
        const char* label;
        FilterType type;
    };
    // MIX_OTHER has no toggle: it is set by the Mixed tab alone, and SelectToggle ignores it.
    constexpr Choice choices[] = {{"すべて", pb::GetPostListRequest_FilterType_ALL},
                                  {"ソロ", pb::GetPostListRequest_FilterType_SOLO},
                                  {"ミックス", pb::GetPostListRequest_FilterType_MIX},
                                  {"スイッチ", pb::GetPostListRequest_FilterType_MASH_UP}};
    // The toggles are 160 wide in steps of 175, so they begin at 30, 205, 380 and 555, and the
    // last ends at 715.
    float x = 30;
    for (const Choice& choice : choices) {
        filters->toggles.push_back({Engine::ObjectRef<ExToggle>(BuildFilterToggle(row->transform(), x, choice.label)), choice.type});
        x += 175;
    }
    row->SetActive(true);
    return filters;
}

Engine::GameObject* BuildProfilePostTabListItem(Engine::Transform* parent) {
    // The height covers both rows, which agrees with Height while the filter row is active, as
    // BuildFilters leaves it.
    auto* cell = StartRow<ProfilePostTabListItem>("ProfilePostTabListItem", parent,
                                                  ProfilePostTabListItem::TabRowHeight + ProfilePostTabListItem::FilterRowHeight);
    // Filled here because OnCreate passes these pairs to the tab selector, which takes its tabs
    // and labels from them.
    cell->tabTypePairs = {{ProfilePostTabListItem::MainTabType::MyPost, "マイ投稿"},
                          {ProfilePostTabListItem::MainTabType::Mixed, "ミックスされた投稿"}};
    cell->tabSelector = BuildTabs(cell->transform());
    cell->filterItem = BuildFilters(cell->transform());
    return cell->gameObject();
}

}  // namespace

ProfilePostTabListItem::ProfilePostTabListItem() = default;
ProfilePostTabListItem::~ProfilePostTabListItem() = default;

RowKind ProfilePostTabListItem::DataType() const { return RowKind::Of<Data>(); }

void ProfilePostTabListItem::OnCreate() {
    gameObject()->SetActive(true);
    // A repeated call would set up the tabs again and double both subscriptions.
    if (created) return;
    created = true;
    const Engine::ObjectRef<ProfilePostTabListItem> self(this);
    if (LabelTabSelector* tabs = tabSelector.Get()) {
        tabs->Setup<MainTabType>(
            mainTabTypeRp,
            [self](MainTabType type) {
                if (ProfilePostTabListItem* cell = self.Get()) cell->SelectMainTab(type);
            },
            tabTypePairs);
        if (Engine::Transform* root = tabs->root.Get())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform*>(root));
    }
    // Must come before the subscriptions: they copy the toggles' filter back into tabTypeRp and
    // would overwrite a value set earlier. With SOLO set before creation, the SOLO toggle is
    // turned on first and SOLO is what comes back.
    if (ProfilePostFilterItem* filters = filterItem.Get()) filters->SelectToggle(tabTypeRp.Value());
    // Subscribing runs OnMainTab at once with the current tab, so the filter row and the cell
    // height fit that tab from the start.
    disposables.Add(mainTabTypeRp.Subscribe([self](MainTabType type) {
        if (ProfilePostTabListItem* cell = self.Get()) cell->OnMainTab(type);
    }));
    if (ProfilePostFilterItem* filters = filterItem.Get())
        disposables.Add(filters->PostTypeRp().Subscribe([self](FilterType type) {
            if (ProfilePostTabListItem* cell = self.Get()) cell->tabTypeRp.SetValue(type);
        }));
}

// The Mixed tab has one fixed filter and hides the toggles without touching their choice. Example:
// with SOLO chosen, going to Mixed sets MIX_OTHER, and coming back reads SOLO from the toggles
// again.
void ProfilePostTabListItem::OnMainTab(MainTabType type) {
    ProfilePostFilterItem* filters = filterItem.Get();
    if (type == MainTabType::Mixed) {
        tabTypeRp.SetValue(pb::GetPostListRequest_FilterType_MIX_OTHER);
        if (filters) filters->gameObject()->SetActive(false);
    } else {
        if (filters) {
            tabTypeRp.SetValue(filters->PostTypeRp().Value());
            filters->gameObject()->SetActive(true);
        }
    }
    // Has to follow the switch above: Height looks at whether the filter row is active, and any
    // earlier it would give the former tab's height.
    if (Engine::RectTransform* rect = RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, Height());
    ForceRebuild();
    // The subscription in OnCreate can bring the first run before the cell is bound, and then
    // there is no reload.
    if (isBound) ReloadSelf();
}

float ProfilePostTabListItem::Height() const {
    // activeSelf is the row's own flag, so an inactive parent doesn't change the height. A missing
    // filter row counts as hidden.
    const ProfilePostFilterItem* filters = filterItem.Get();
    return TabRowHeight + (filters && filters->gameObject()->activeSelf() ? FilterRowHeight : 0);
}

// The record is not read, as the choices live in the cell's own properties. Binding just restores
// the height, and the comparison avoids a layout rebuild when it already fits.
Engine::Task<void> ProfilePostTabListItem::UpdateData(std::shared_ptr<AsyncListItemData>) {
    if (Engine::RectTransform* rect = RectTransform(); rect && rect->rect().height() != Height()) {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, Height());
        ForceRebuild();
    }
    co_return;
}

void ProfilePostTabListItem::RegisterTemplate() { RegisterOnce(TemplatePath, &BuildProfilePostTabListItem); }

void ProfilePostTabListItem::OnDestroy() {
    // Ends the tab and filter subscriptions before the base class tears the cell down.
    disposables.Dispose();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
