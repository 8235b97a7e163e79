/*
 * Runs the history tab as a thin view: setters push rows, filter mark, empty block and expiry note
 * into the widgets, and taps leave through subjects. Awake wires the list and the filter buttons
 * once, with the subscriptions held in lifetime until OnDestroy. A filter tap only emits its type;
 * the mark moves when SetFilterSelected is called. The read-back methods take their answers from
 * the widgets themselves, not from stored state.
 */
#include "app/ui/trade/TradeTopHistoryView.h"

#include "app/trade/TradeDefine.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/trade/TradeRowList.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/ScrollPos.h"

namespace Tamsine::UI {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;

TradeTopHistoryView::TradeTopHistoryView() = default;
TradeTopHistoryView::~TradeTopHistoryView() = default;

void TradeTopHistoryView::Awake() {
    // Both end in OnDestroy, before the view goes.
    if (AsyncScrollListView* list = listView.Get())
        WireTradeRowList<TradeTopHistoryListItem>(*list, lifetime, selectSubject, moreLoadSubject);
    for (const FilterItem& item : filterItems) {
        // One filter can have several labels, and all of them get the same text.
        const std::string& label = Trade::TradeDefine::ToLabel(item.filterType);
        for (const auto& text : item.labels)
            if (text) text->SetText(label);
        if (ExButton* button = item.button.Get()) {
            auto chosen = filterSubject;
            const Filter type = item.filterType;
            OnClickAsObservable(button)
                .Subscribe([chosen, type](Engine::Rx::Unit) mutable { chosen.OnNext(type); })
                .AddTo(lifetime);
        }
    }
}

void TradeTopHistoryView::OnDestroy() {
    // Taps are cut off first, then the subjects complete, so listeners see the end of each stream
    // with no late event.
    lifetime.Dispose();
    selectSubject.OnCompleted();
    moreLoadSubject.OnCompleted();
    filterSubject.OnCompleted();
}

void TradeTopHistoryView::Reload(const Rows& rows) {
    if (AsyncScrollListView* list = listView.Get()) list->ReloadAllData(rows, Brivel::AsyncScrollListView::ScrollPos::Top);
}

// Sets every mark, so the previous one goes out in the same pass. A type that matches no entry
// turns them all off.
void TradeTopHistoryView::SetFilterSelected(Filter type) {
    for (const FilterItem& item : filterItems)
        if (Engine::GameObject* mark = item.toggle.Get()) mark->SetActive(item.filterType == type);
}

void TradeTopHistoryView::SetNoItem(bool show) {
    if (Engine::GameObject* block = noItemRoot.Get()) block->SetActive(show);
}

void TradeTopHistoryView::SetHistoryExpireText(int expireDays) {
    // Works on a copy of the format: 30 gives "過去30日分の履歴が表示されます". The format must keep its {0},
    // since replace throws std::out_of_range when find has no match.
    std::string text = HistoryExpireTextFormat;
    const std::string slot = "{0}";
    text.replace(text.find(slot), slot.size(), std::to_string(expireDays));
    if (ExTmpText* note = historyExpireText.Get()) note->SetText(text);
}

bool TradeTopHistoryView::IsNoItemShown() const {
    const Engine::GameObject* block = noItemRoot.Get();
    return block && block->activeSelf();
}

// Takes the first lit mark in the order of filterItems.
TradeTopHistoryView::Filter TradeTopHistoryView::SelectedFilter() const {
    for (const FilterItem& item : filterItems)
        if (const Engine::GameObject* mark = item.toggle.Get(); mark && mark->activeSelf()) return item.filterType;
    return pb::GetTradeHistoryListRequest::ALL;
}

std::string TradeTopHistoryView::HistoryExpireText() const {
    const ExTmpText* note = historyExpireText.Get();
    return note ? note->text() : std::string();
}

TradeTopHistoryView* TradeTopHistoryView::Create(Engine::Transform* parent) {
    // Registration comes before Load, which asks for the template by TemplatePath.
    RegisterTemplate();
    return Engine::Template<TradeTopHistoryView>::Load(TemplatePath).Instantiate(parent);
}

}  // namespace Tamsine::UI
