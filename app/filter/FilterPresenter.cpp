/*
 * Opens the filter dialogs and carries what the user confirms to the caller's callback or, for the
 * editor and inventory variants, into the model. Each opening coroutine waits for its layer,
 * checks that the presenter still exists, subscribes to confirm, registers the handles through
 * Track and lastly fills the dialog from the model. The editor and inventory methods wrap those
 * coroutines with callbacks that update the model first and run `onApplied` afterwards. A saved
 * sort is read into the model by LoadSavedSort and written or cleared when the editor's sort
 * dialog is confirmed.
 */
#include "app/filter/FilterPresenter.h"

#include <optional>
#include <utility>

#include "app/define/LayerType.h"
#include "app/savedata/draft/ItemSortAccessor.h"
#include "app/ui/filter/FilterDialog.h"
#include "app/ui/filter/SearchFilterDialog.h"
#include "app/ui/filter/SelectFilterDialog.h"
#include "app/ui/filter/SortDialog.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Component.h"

namespace Tamsine::Filter {

namespace {

using UI::Filter::FilterDialog;
using UI::Filter::SearchFilterDialog;
using UI::Filter::SelectFilterDialog;
using UI::Filter::SortDialog;

// Disposing it closes the dialog at once, when it is still there.
template <class D>
Engine::Disposable CloserOf(D* dialog) {
    // Holds a reference that is looked up at disposal instead of a raw pointer, because the dialog
    // may have closed itself long before.
    Engine::ObjectRef<D> ref(dialog);
    return Engine::Disposable::Create([ref] {
        if (D* open = ref.Get()) open->Dispose();
    });
}

// The kept sort when there is one that applies; a store that cannot be read is logged and keeps none.
std::optional<SaveData::ItemSortAccessor::Data> AppliedKeptSort(const SaveData::ItemSortAccessor& sortStore) {
    std::optional<SaveData::ItemSortAccessor::Data> data;
    try {
        data = sortStore.GetData();
    } catch (const Engine::Exception& error) {
        Engine::Debug::LogWarning("The kept item sort could not be read: " + error.Message());
    }
    // Data stored with its UseSortData flag off counts as no kept sort.
    if (data && !data->UseSortData) data.reset();
    return data;
}

}  // namespace

FilterPresenter::FilterPresenter(LayerHandler& layerHandler, const Master::IItemMaster* itemMaster)
    : layerHandler(layerHandler), model(itemMaster) {}

// The flag is shared with coroutines still waiting for their layer; clearing it is how they learn
// that `this` is gone.
FilterPresenter::~FilterPresenter() {
    *alive = false;
    Dispose();
}

void FilterPresenter::Track(SubLayerType kind, Engine::Disposable dialog, Engine::Disposable confirm) {
    dialog.AddTo(disposables);
    // The previous answer has to go before the new one is stored, or one confirm tap on a reused
    // dialog would run both callbacks.
    if (auto earlier = confirmByKind.find(kind); earlier != confirmByKind.end()) disposables.Remove(earlier->second);
    confirm.AddTo(disposables);
    confirmByKind[kind] = confirm;
}

Engine::Task<void> FilterPresenter::OpenSortDialog(OnSort onSort, bool showPossessions, bool showLastUse,
                                                   bool useSaveToggle, bool defaultIsSave) {
    // Copied into the coroutine frame before the wait, since afterwards `this` may be destroyed
    // and `alive` with it.
    const std::shared_ptr<bool> living = alive;
    SortDialog* dialog = co_await layerHandler.AddAsync<SortDialog>(LayerType::Middle, SubLayerType::SortDialog);
    if (!dialog) co_return;
    // Past this point members are touched, so a coroutine whose presenter is gone has to leave
    // here; the dialog is not tracked yet and is disposed by hand.
    if (!*living) {
        dialog->Dispose();
        co_return;
    }
    Engine::ObjectRef<SortDialog> ref(dialog);
    // The result is read from the switches as confirm is tapped, before the close starts.
    auto confirm = Engine::TakeUntilDestroy(dialog->ConfirmObservable(), *dialog)
                  .Subscribe([ref, onSort = std::move(onSort)](Engine::Rx::Unit) {
                      SortDialog* open = ref.Get();
                      if (!open) return;
                      const SortDialog::SortResult result = open->Result();
                      open->Close(false);
                      if (onSort) onSort(result.sort, result.isSave);
                  });
    Track(SubLayerType::SortDialog, CloserOf(dialog), confirm);
    dialog->Setup(FilterDefine::SortTitle, model.Sort(), showPossessions, showLastUse, useSaveToggle, defaultIsSave);
}

Engine::Task<void> FilterPresenter::OpenRarityFilterDialog(OnRarity onRarity) {
    const std::shared_ptr<bool> living = alive;
    SelectFilterDialog* dialog =
        co_await layerHandler.AddAsync<SelectFilterDialog>(LayerType::Middle, SubLayerType::SelectFilterDialog);
    if (!dialog) co_return;
    if (!*living) {
        dialog->Dispose();
        co_return;
    }
    Engine::ObjectRef<SelectFilterDialog> ref(dialog);
    auto confirm = Engine::TakeUntilDestroy(dialog->ConfirmObservable(), *dialog)
                       .Subscribe([ref, onRarity = std::move(onRarity)](Engine::Rx::Unit) {
                           SelectFilterDialog* open = ref.Get();
                           if (!open) return;
                           // Copied out before Close, so the callback's table does not depend on
                           // the dialog.
                           const RarityTable result = open->Result();
                           open->Close(false);
                           if (onRarity) onRarity(result);
                       });
    Track(SubLayerType::SelectFilterDialog, CloserOf(dialog), confirm);
    dialog->Setup(FilterDefine::RarityFilterTitle, model.RarityList());
}

Engine::Task<void> FilterPresenter::OpenFilterDialog(OnFilter onFilter) {
    const std::shared_ptr<bool> living = alive;
    FilterDialog* dialog = co_await layerHandler.AddAsync<FilterDialog>(LayerType::Middle, SubLayerType::FilterDialog);
    if (!dialog) co_return;
    if (!*living) {
        dialog->Dispose();
        co_return;
    }
    Engine::ObjectRef<FilterDialog> ref(dialog);
    auto confirm = Engine::TakeUntilDestroy(dialog->ConfirmObservable(), *dialog)
                       .Subscribe([ref, onFilter = std::move(onFilter)](Engine::Rx::Unit) {
                           FilterDialog* open = ref.Get();
                           if (!open) return;
                           const FilterDialog::FilterResult result = open->Result();
                           open->Close(false);
                           if (onFilter) onFilter(result.isPresent, result.rarity, result.text);
                       });
    Track(SubLayerType::FilterDialog, CloserOf(dialog), confirm);
    dialog->Setup(model.FixCanPresentFilterIsOn(), model.CanPresentFilter(), model.RarityList(),
                  FilterDefine::SearchPlaceHolder, model.SearchText());
}

Engine::Task<void> FilterPresenter::OpenSearchDialog(OnSearch onSearch) {
    const std::shared_ptr<bool> living = alive;
    SearchFilterDialog* dialog =
        co_await layerHandler.AddAsync<SearchFilterDialog>(LayerType::Middle, SubLayerType::SearchFilterDialog);
    if (!dialog) co_return;
    if (!*living) {
        dialog->Dispose();
        co_return;
    }
    Engine::ObjectRef<SearchFilterDialog> ref(dialog);
    auto confirm = Engine::TakeUntilDestroy(dialog->ConfirmObservable(), *dialog)
                       .Subscribe([ref, onSearch = std::move(onSearch)](const std::string& text) {
                           SearchFilterDialog* open = ref.Get();
                           if (!open) return;
                           open->Close(false);
                           if (onSearch) onSearch(text);
                       });
    Track(SubLayerType::SearchFilterDialog, CloserOf(dialog), confirm);
    dialog->Setup(FilterDefine::SearchFilterTitle, FilterDefine::SearchPlaceHolder, model.SearchText());
}

// ---- the outfit editor's and the inventory's uses

Engine::Task<void> FilterPresenter::OpenEditorSortDialog(SaveData::ItemSortAccessor* sortStore,
                                                         std::function<void()> onApplied) {
    // Runs at the call, not after the wait: this method is no coroutine and returns the inner
    // task. A null store short-circuits to off.
    const bool hasSaved = sortStore && AppliedKeptSort(*sortStore).has_value();
    // The callback keeps the raw `sortStore` pointer until confirm, so the store must live as long
    // as the dialog can answer.
    return OpenSortDialog(
        [this, sortStore, onApplied = std::move(onApplied)](const SortTable& sort, bool isSave) {
            // The model is set first so that what gets stored is its table with repeated keys
            // removed.
            model.SetSort(sort);
            if (sortStore) {
                try {
                    if (isSave)
                        sortStore->SetData(model.Sort());
                    else
                        sortStore->ClearData();
                } catch (const Engine::Exception& error) {
                    // Swallowed after logging so `onApplied` still runs with the sort already in
                    // the model.
                    Engine::Debug::LogWarning("The item sort could not be kept: " + error.Message());
                }
            }
            if (onApplied) onApplied();
        },
        false, true, true, hasSaved);
}

Engine::Task<void> FilterPresenter::OpenEditorRarityDialog(std::function<void()> onApplied) {
    // Capturing `this` relies on the subscription being held in `disposables`, which the
    // destructor disposes.
    return OpenRarityFilterDialog([this, onApplied = std::move(onApplied)](const RarityTable& rarity) {
        model.SetRarityList(rarity);
        if (onApplied) onApplied();
    });
}

Engine::Task<void> FilterPresenter::OpenEditorSearchDialog(std::function<void()> onApplied) {
    return OpenSearchDialog([this, onApplied = std::move(onApplied)](const std::string& text) {
        model.SetSearchText(text);
        if (onApplied) onApplied();
    });
}

void FilterPresenter::LoadSavedSort(const SaveData::ItemSortAccessor& sortStore) {
    const std::optional<SaveData::ItemSortAccessor::Data> data = AppliedKeptSort(sortStore);
    if (!data) {
        // No usable kept sort resets the model, replacing whatever sort it had.
        model.SetSort(FilterDefine::DefaultSort());
        return;
    }
    SortTable table;
    for (const auto& entry : data->SortDataList) table.emplace_back(entry.SortType, entry.Sort);
    // LoadSort and not SetSort: stored values may hold unknown or repeated keys, and a single bad
    // entry rejects the whole table in favour of the default.
    model.LoadSort(table);
}

Engine::Task<void> FilterPresenter::OpenInventorySortDialog(std::function<void()> onApplied) {
    return OpenSortDialog(
        [this, onApplied = std::move(onApplied)](const SortTable& sort, bool) {
            model.SetSort(sort);
            if (onApplied) onApplied();
        },
        true, false, false, false);
}

Engine::Task<void> FilterPresenter::OpenInventoryFilterDialog(std::function<void()> onApplied) {
    return OpenFilterDialog(
        [this, onApplied = std::move(onApplied)](bool canPresent, const RarityTable& rarity, const std::string& text) {
            // A forced giftable filter stays on whatever the hidden switch reads.
            model.SetCanPresentFilter(model.FixCanPresentFilterIsOn() || canPresent);
            model.SetRarityList(rarity);
            // The setter cuts the text, so what the search and the label use may be shorter than
            // what was typed.
            model.SetSearchText(text);
            if (onApplied) onApplied();
        });
}

void FilterPresenter::Clear() {
    disposables.Clear();
    // The map's handles belong to the collection just emptied; left behind, the next Track would
    // ask it to remove a subscription it no longer has.
    confirmByKind.clear();
}

void FilterPresenter::Dispose() {
    disposables.Dispose();
    confirmByKind.clear();
}

}  // namespace Tamsine::Filter
