#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/filter/FilterModel.h"
#include "app/user/IClearable.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
}
namespace Tamsine::SaveData {
class ItemSortAccessor;
}
namespace Tamsine::Master {
class IItemMaster;
}

namespace Tamsine::Filter {

// Owns one item filter and opens the four dialogs that change it, on the Middle layer. It does
// not change the model itself: a confirmed dialog closes, then hands its result to the caller's
// callback, which writes it into Model and rebuilds its list. A dialog closed otherwise calls
// nothing. Main thread only.
class FilterPresenter final : public User::IClearable {
public:
    using SortTable = FilterDefine::SortTable;
    using RarityTable = FilterDefine::RarityTable;
    using OnSort = std::function<void(const SortTable&, bool isSave)>;
    using OnRarity = std::function<void(const RarityTable&)>;
    using OnFilter = std::function<void(bool canPresent, const RarityTable&, const std::string& searchText)>;
    using OnSearch = std::function<void(const std::string&)>;

    // Both must outlive the presenter; the master may be null.
    FilterPresenter(LayerHandler& layerHandler, const Master::IItemMaster* itemMaster);
    ~FilterPresenter() override;
    FilterPresenter(const FilterPresenter&) = delete;
    FilterPresenter& operator=(const FilterPresenter&) = delete;

    FilterModel& Model() { return model; }
    const FilterModel& Model() const { return model; }

    // Each completes once its dialog is set up, not when the user confirms. A dialog of the same
    // kind that is open already is brought to the front and set up again; only the latest
    // callback answers its confirm.
    Engine::Task<void> OpenSortDialog(OnSort onSort, bool showPossessions, bool showLastUse, bool useSaveToggle,
                                      bool defaultIsSave);
    Engine::Task<void> OpenRarityFilterDialog(OnRarity onRarity);
    Engine::Task<void> OpenFilterDialog(OnFilter onFilter);
    // The text may come back empty, which ends the name search.
    Engine::Task<void> OpenSearchDialog(OnSearch onSearch);

    // The outfit editor's uses: each result goes into Model, then `onApplied` runs. The save
    // switch starts on when a kept sort applies; a sort confirmed with it on is kept in
    // `sortStore`, otherwise the kept one is removed. Without a store nothing is kept. A store
    // that fails is logged and the sort still applies.
    Engine::Task<void> OpenEditorSortDialog(SaveData::ItemSortAccessor* sortStore, std::function<void()> onApplied);
    Engine::Task<void> OpenEditorRarityDialog(std::function<void()> onApplied);
    Engine::Task<void> OpenEditorSearchDialog(std::function<void()> onApplied);
    // Takes the kept sort into Model when there is a valid one; the defaults otherwise.
    void LoadSavedSort(const SaveData::ItemSortAccessor& sortStore);
    // The inventory's uses: the sort with the possessions row and without last use or saving, and
    // the combined filter.
    Engine::Task<void> OpenInventorySortDialog(std::function<void()> onApplied);
    Engine::Task<void> OpenInventoryFilterDialog(std::function<void()> onApplied);

    // Closes every dialog it opened and forgets them.
    void Clear() override;
    void Dispose();

private:
    // Holds the dialog in the collection; `confirm` replaces the earlier answer of its kind.
    void Track(SubLayerType kind, Engine::Disposable dialog, Engine::Disposable confirm);

    LayerHandler& layerHandler;
    FilterModel model;
    Engine::CompositeDisposable disposables;
    std::map<SubLayerType, Engine::Disposable> confirmByKind;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Filter
