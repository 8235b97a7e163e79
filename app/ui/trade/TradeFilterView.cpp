/*
 * Shows a trade search filter on its toggles and item tile, and turns the user's taps into events.
 * OnOpen connects the buttons to the subjects and keeps those subscriptions in lifetime;
 * SetViewModel connects a model's streams to the widgets and keeps them in bindings. A tap does
 * not move a toggle: it leaves through a subject, and the toggles change when the model's stream
 * emits the new setting. Closing drops the bindings, and destruction ends both sets and completes
 * the subjects.
 */
#include "app/ui/trade/TradeFilterView.h"

#include <memory>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

namespace {

// Sets the state without raising the toggle's change event, so showing the model's value is not
// mistaken for input.
void SetToggleOfFilter(const TradeFilterView::ToggleItem& item, bool on) {
    if (item.toggle) item.toggle->SetIsOnWithoutNotify(on);
}

// Sends a fixed value on each tap, such as false for the descending button. The handler holds a
// copy of the subject and no pointer to the view; a button that is not set is skipped.
template <class T>
void PublishOnClickOfFilter(const TradeFilterView::ToggleItem& item, const Engine::Rx::Subject<T>& subject, T value,
                            Engine::CompositeDisposable& to) {
    if (!item.button) return;
    OnClickAsObservable(item.button.Get()).Subscribe([subject, value](Engine::Rx::Unit) { subject.OnNext(value); }).AddTo(to);
}

}  // namespace

TradeFilterView::TradeFilterView() = default;
TradeFilterView::~TradeFilterView() = default;

// Fills the count into the note, so 100 gives "最新100件". NoteFormat must contain "{0}": without it
// find returns npos and replace throws std::out_of_range.
std::string TradeFilterView::NoteText(int tradeOkSearchRange) {
    std::string text = NoteFormat;
    const std::string slot = "{0}";
    text.replace(text.find(slot), slot.size(), std::to_string(tradeOkSearchRange));
    return text;
}

// Without a button the stream neither emits nor completes, so callers can subscribe without
// checking for one.
Engine::Rx::Observable<Engine::Rx::Unit> TradeFilterView::OnClearObservable() const {
    return clearButton ? OnClickAsObservable(clearButton.Get()) : Engine::Rx::Never<Engine::Rx::Unit>();
}

Engine::Rx::Observable<Engine::Rx::Unit> TradeFilterView::OnSearchObservable() const {
    return searchButton ? OnClickAsObservable(searchButton.Get()) : Engine::Rx::Never<Engine::Rx::Unit>();
}

Engine::Task<void> TradeFilterView::OnOpen() {
    // Drops the subscriptions of an earlier opening; otherwise a reopened screen would emit twice
    // for one tap.
    lifetime.Clear();
    PublishOnClickOfFilter(ascToggleItem, ascSubject, true, lifetime);
    PublishOnClickOfFilter(descToggleItem, ascSubject, false, lifetime);
    PublishOnClickOfFilter(allItemToggleItem, filterTypeSubject, TradeFilterType::All, lifetime);
    PublishOnClickOfFilter(wishOnlyToggleItem, filterTypeSubject, TradeFilterType::OnlyExistWishList, lifetime);
    PublishOnClickOfFilter(itemSelectToggleItem, filterTypeSubject, TradeFilterType::SelectedItem, lifetime);
    if (addItemButton) {
        auto add = addItemSubject;
        OnClickAsObservable(addItemButton.Get())
            .Subscribe([add](Engine::Rx::Unit) { add.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
    return AbstractSubLayer::OnOpen();
}

void TradeFilterView::SetViewModel(const Trade::IReadOnlyTradeFilterViewModel& viewModel, int tradeOkSearchRange) {
    // Detaches the previous model first, so its later changes cannot overwrite the new filter.
    bindings.Clear();
    const Engine::ObjectRef<TradeFilterView> self(this);
    // The streams outlive no screen: each handler looks the screen up first.
    viewModel.IsAsc()
        .Subscribe([self](bool isAsc) {
            TradeFilterView* view = self.Get();
            if (!view) return;
            // Both toggles follow the one value, so exactly one of the pair is on.
            SetToggleOfFilter(view->ascToggleItem, isAsc);
            SetToggleOfFilter(view->descToggleItem, !isAsc);
        })
        .AddTo(bindings);
    const auto filterType = viewModel.FilterType();
    const auto selected = viewModel.SelectedItems();
    // CanSearch reads both settings; the properties are captured rather than the model, whose
    // owner may drop it while the screen still shows it.
    auto searchable = [filterType, selected] {
        const auto& items = selected.Value();
        // Only SelectedItem with no item chosen blocks the search; All with an empty list can
        // still be searched.
        return !(filterType.Value() == TradeFilterType::SelectedItem && (!items || items->empty()));
    };
    filterType
        .Subscribe([self, searchable](TradeFilterType type) {
            TradeFilterView* view = self.Get();
            if (!view) return;
            SetToggleOfFilter(view->allItemToggleItem, type == TradeFilterType::All);
            SetToggleOfFilter(view->wishOnlyToggleItem, type == TradeFilterType::OnlyExistWishList);
            SetToggleOfFilter(view->itemSelectToggleItem, type == TradeFilterType::SelectedItem);
            if (view->itemRoot) view->itemRoot->SetActive(type == TradeFilterType::SelectedItem);
            // Checked here and in the item handler, since either change can flip it: picking
            // SelectedItem with no item disables the button, and adding an item enables it again.
            if (view->searchButton) view->searchButton->SetInteractable(searchable());
        })
        .AddTo(bindings);
    selected
        .Subscribe([self, searchable](const Trade::TradeFilterItemList& items) {
            TradeFilterView* view = self.Get();
            if (!view) return;
            const std::shared_ptr<const Proto::IItemMasterData> first =
                items && !items->empty() ? items->front() : nullptr;
            if (Item* tile = view->itemObject.Get()) {
                tile->gameObject()->SetActive(first != nullptr);
                if (first) {
                    auto add = view->addItemSubject;
                    auto unselect = view->unselectSubject;
                    // The callbacks take copies of the subjects, so the tile keeps no pointer to
                    // this view.
                    tile->Setup(first->ItemId(), first->Category(), static_cast<pb::ItemRarity_Enum>(first->Rarity()),
                                [add](const std::string&) { add.OnNext(Engine::Rx::Unit{}); }, Tamsine::Size::None,
                                Tamsine::IconSize::L);
                    tile->SetOptions(ItemShow::Delete);
                    tile->SetFunctions(nullptr, nullptr, [unselect](const std::string& id) { unselect.OnNext(id); });
                }
            }
            // The add button and the tile trade places: one is shown exactly when the other is
            // hidden.
            if (view->addItemButton) view->addItemButton->gameObject()->SetActive(first == nullptr);
            if (view->searchButton) view->searchButton->SetInteractable(searchable());
        })
        .AddTo(bindings);
    if (noteText) noteText->SetText(NoteText(tradeOkSearchRange));
}

Engine::Task<void> TradeFilterView::OnClose(bool force) {
    // Only the model's streams are dropped; the button subscriptions stay until the next OnOpen or
    // OnDestroy.
    bindings.Clear();
    return AbstractSubLayer::OnClose(force);
}

void TradeFilterView::OnDestroy() {
    // Subscriptions go before the subjects complete, so no tap or model change arrives in between.
    // Dispose is final, unlike the Clear used on open and close.
    bindings.Dispose();
    lifetime.Dispose();
    ascSubject.OnCompleted();
    filterTypeSubject.OnCompleted();
    addItemSubject.OnCompleted();
    unselectSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
