/*
 * Runs the owned tickets screen's two tabbed lists. SetupList stores a tab's getter and lays out
 * its list, the layout calls back into Create for rows, and each row reads its ticket through the
 * view by index. UpdateListCount and UpdateTicketCount later refresh the lists, badges and header
 * counts. currentTabTypeRp is the one source of the selected tab: the tab selector writes it and a
 * subscription made in OnOpen switches the visible list. Callbacks hold an ObjectRef to the view
 * and check it, so they do nothing once it is gone.
 */
#include "app/ui/ticket/TicketOwnedListView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabBadge.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/ticket/TicketOwnedCountItem.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI {

namespace {

// For references to components, whose game object is what gets switched; an empty reference is
// skipped.
template <class T>
void ShowOfTicketList(const Engine::ObjectRef<T>& part, bool shown) {
    if (T* object = part.Get()) object->gameObject()->SetActive(shown);
}

void ShowObjectOfTicketList(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

}  // namespace

TicketOwnedListView::TicketOwnedListView() = default;
TicketOwnedListView::~TicketOwnedListView() = default;

// Returns the first entry for the tab, or null when the template has none. The pointer goes into
// scrollLayoutDatas, so it must not be kept across a change to that vector.
TicketOwnedListView::ScrollLayoutData* TicketOwnedListView::FindLayout(TabType tabType) {
    for (ScrollLayoutData& data : scrollLayoutDatas)
        if (data.tabType == tabType) return &data;
    return nullptr;
}

const TicketOwnedListView::ScrollLayoutData* TicketOwnedListView::FindLayout(TabType tabType) const {
    for (const ScrollLayoutData& data : scrollLayoutDatas)
        if (data.tabType == tabType) return &data;
    return nullptr;
}

Brivel::UI::LayoutGroup* TicketOwnedListView::GetLayoutGroup(TabType tabType) const {
    const ScrollLayoutData* data = FindLayout(tabType);
    Brivel::UI::LayoutGroupScrollRect* scroll = data ? data->scrollLayout.Get() : nullptr;
    return scroll ? scroll->LayoutGroup() : nullptr;
}

void TicketOwnedListView::SetupList(TabType tabType, GetTicketInfo getTicketInfo, std::int32_t ticketCount) {
    ScrollLayoutData* data = FindLayout(tabType);
    if (!data) return;
    // Stored before the layout is initialized, because rows made from then on read through it. It
    // is kept even if a part of the list is missing below.
    data->ticketInfo = std::move(getTicketInfo);
    // A negative count is treated as an empty list.
    const std::int32_t count = std::max(ticketCount, 0);
    Brivel::UI::LayoutGroupScrollRect* scrollLayout = data->scrollLayout.Get();
    Engine::ScrollRect* scroll = scrollLayout ? scrollLayout->ScrollRect() : nullptr;
    Brivel::UI::LayoutGroup* layout = scrollLayout ? scrollLayout->LayoutGroup() : nullptr;
    TicketOwnedListItem* sample = data->listItem.Get();
    if (scroll && layout && sample && scroll->viewport()) {
        // The elements all take the sample row's size, so resizing the sample in the template
        // resizes the list.
        const Engine::Vector2 size = sample->RectTransform()->rect().size();
        const bool gacha = tabType == TabType::Gacha;
        const Engine::ObjectRef<TicketOwnedListView> self(this);
        layout->Initialize(scroll->horizontal(), scroll->vertical(), scroll->viewport(), count, size,
                           [self, gacha]() -> Brivel::UI::IListItem* {
                               TicketOwnedListView* view = self.Get();
                               if (!view) return nullptr;
                               // Both calls end in Create and differ only in the tab whose
                               // template and content they use.
                               return gacha ? view->CreateGacha() : view->CreateChoice();
                           });
    }
    // Runs even when the list could not be laid out, so the none mark follows the count either
    // way. The badge is left alone here; UpdateListCount sets it.
    ShowObjectOfTicketList(data->noItem, count < 1);
}

TicketOwnedListItem* TicketOwnedListView::CreateGacha() { return Create(TabType::Gacha); }

TicketOwnedListItem* TicketOwnedListView::CreateChoice() { return Create(TabType::Choice); }

// Makes a row under the scroll's content and gives it a getter. Returns null if the tab has no
// entry, no row template or no content to hold the row.
TicketOwnedListItem* TicketOwnedListView::Create(TabType tabType) {
    ScrollLayoutData* data = FindLayout(tabType);
    if (!data || !data->listItemSource) return nullptr;
    Brivel::UI::LayoutGroupScrollRect* scrollLayout = data->scrollLayout.Get();
    Engine::ScrollRect* scroll = scrollLayout ? scrollLayout->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return nullptr;
    TicketOwnedListItem* row = data->listItemSource.Instantiate(content);
    row->gameObject()->SetActive(true);
    // Rows ask through the screen, so a list set up again reaches the rows made before.
    const Engine::ObjectRef<TicketOwnedListView> self(this);
    // The entry is looked up on each read instead of being captured, so the row gets the getter
    // SetupList stored last. With the view or the getter gone it reports no ticket, and the row's
    // UpdateData returns false.
    row->Initialize([self, tabType](std::int32_t index) -> std::optional<Ticket::TicketOwnedData> {
        TicketOwnedListView* view = self.Get();
        const ScrollLayoutData* layoutData = view ? view->FindLayout(tabType) : nullptr;
        if (!layoutData || !layoutData->ticketInfo) return std::nullopt;
        return layoutData->ticketInfo(index);
    });
    return row;
}

void TicketOwnedListView::UpdateListCount(TabType tabType, std::int32_t ticketCount) {
    ScrollLayoutData* data = FindLayout(tabType);
    if (!data) return;
    const std::int32_t count = std::max(ticketCount, 0);
    // A list that was never set up is skipped, while its none mark and badge still take the count.
    if (Brivel::UI::LayoutGroup* layout = GetLayoutGroup(tabType); layout && layout->Initialized())
        layout->ForceUpdateElementCount(count);
    ShowObjectOfTicketList(data->noItem, count < 1);
    if (TabBadge* badge = GetTabBadge(tabType)) badge->SetBadgeCount(count);
}

// Types without a header item are passed over, and items whose type is not in the entries keep
// their old number.
void TicketOwnedListView::UpdateTicketCount(const std::vector<TicketCountEntry>& entries) {
    for (const auto& [type, count, soonest] : entries)
        if (TicketOwnedCountItem* item = GetTicketCountItem(type)) item->SetCount(count);
}

TicketOwnedCountItem* TicketOwnedListView::GetTicketCountItem(pb::ShopTicketType::Enum ticketType) const {
    for (const auto& item : countItems)
        if (TicketOwnedCountItem* found = item.Get(); found && found->TicketType() == ticketType) return found;
    return nullptr;
}

// The map is filled by the tab setup that OnOpen starts. Each badge begins at 0 there, so a count
// given before opening doesn't show on it and has to be given again afterwards.
TabBadge* TicketOwnedListView::GetTabBadge(TabType tabType) const {
    const auto found = ticketTabDict.find(tabType);
    return found == ticketTabDict.end() ? nullptr : found->second.Get();
}

Engine::Task<void> TicketOwnedListView::OnOpen() {
    // The sample rows exist for their size alone and must not show beside the real ones.
    for (const ScrollLayoutData& data : scrollLayoutDatas) ShowOfTicketList(data.listItem, false);

    if (CommonHeader* bar = header.Get()) {
        bar->SetupOption(CommonHeader::OptionType::Minimum);
        bar->SetText(Title, "");
        // The header's back button leaves as the back key does.
        const Engine::ObjectRef<TicketOwnedListView> self(this);
        bar->BackObservable()
            .Subscribe([self](Engine::Rx::Unit) {
                if (TicketOwnedListView* view = self.Get()) view->OnBack(BackReason::BackKey);
            })
            .AddTo(disposables);
    }

    if (LabelTabSelector* tabs = tabSelector.Get()) {
        std::vector<std::pair<TabType, std::string>> labels(Ticket::Define::TabLabelDict.begin(),
                                                            Ticket::Define::TabLabelDict.end());
        // The selector gets a copy of the property to write to, and the lambda is mutable because
        // SetValue is called on that captured copy.
        Engine::Rx::ReactiveProperty<TabType> selected = currentTabTypeRp;
        const Engine::ObjectRef<TicketOwnedListView> self(this);
        tabs->Setup<TabType>(
            currentTabTypeRp, [selected](TabType tab) mutable { selected.SetValue(tab); }, labels,
            [self](TabType tab, TabItem* item) {
                TicketOwnedListView* view = self.Get();
                // A tab item without a badge component is left out of the map, so GetTabBadge
                // returns null for it.
                TabBadge* badge = item ? item->gameObject()->GetComponent<TabBadge>() : nullptr;
                if (!view || !badge) return;
                badge->Setup(tab);
                badge->SetBadgeCount(0);
                view->ticketTabDict[tab] = Engine::ObjectRef<TabBadge>(badge);
            });
    }

    const Engine::ObjectRef<TicketOwnedListView> self(this);
    // Choosing a tab switches three things together: the gacha part, the choice part and each
    // scroll list, where only the list of the chosen tab stays active.
    currentTabTypeRp
        .Subscribe([self](TabType tab) {
            TicketOwnedListView* view = self.Get();
            if (!view) return;
            ShowObjectOfTicketList(view->gachaTicketTab, tab == TabType::Gacha);
            ShowObjectOfTicketList(view->choiceTicketTab, tab == TabType::Choice);
            for (const ScrollLayoutData& data : view->scrollLayoutDatas)
                ShowOfTicketList(data.scrollLayout, data.tabType == tab);
        })
        .AddTo(disposables);

    return AbstractSubLayer::OnOpen();
}

void TicketOwnedListView::OnDestroy() {
    // Ends the back button and tab subscriptions before the base class takes the layer down, so
    // neither handler runs during that.
    disposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
