#pragma once

#include <string>
#include <utility>

#include "app/filter/FilterDefine.h"
#include "app/filter/IFilter.h"

namespace Tamsine::Master {
class IItemMaster;
}

namespace Tamsine::Filter {

// The sort order and the filter conditions of one item list, applied to its items and to its
// themes, with the short labels the list screens show. Only its owner changes it; the filter
// operations leave it and their input as they are. Main thread only.
class FilterModel final : public IFilter {
public:
    using SortType = FilterDefine::SortType;
    using SortTable = FilterDefine::SortTable;
    using RarityTable = FilterDefine::RarityTable;
    using ActiveSortEntry = std::pair<FilterDefine::SortType, FilterDefine::Sort>;

    // The master may be null: every display-category item is then filtered out. It must outlive
    // the model.
    explicit FilterModel(const Master::IItemMaster* itemMaster);

    const SortTable& Sort() const { return sort; }
    // A key given twice keeps its first entry.
    void SetSort(SortTable table);
    const RarityTable& RarityList() const { return rarityList; }
    // A rarity given twice keeps its first entry.
    void SetRarityList(RarityTable table);
    // Tables read back from a store: taken when valid (FilterDefine::IsValid), else the defaults.
    void LoadSort(const SortTable& table);
    void LoadRarityList(const RarityTable& table);

    const std::string& SearchText() const { return searchText; }
    // Cut to FilterDefine::MaxSearchTextLength units, whole text elements only; empty is no search.
    void SetSearchText(const std::string& text);
    bool CanPresentFilter() const { return canPresentFilter; }
    void SetCanPresentFilter(bool on) { canPresentFilter = on; }
    bool FixCanPresentFilterIsOn() const { return fixCanPresentFilterIsOn; }
    void SetFixCanPresentFilterIsOn(bool on) { fixCanPresentFilterIsOn = on; }

    // The first entry with a known key and a direction; acquisition time with None when none has.
    ActiveSortEntry ActiveSort() const;
    static ActiveSortEntry ActiveSortOf(const SortTable& table);

    Items ExecuteFilter(const Items& items) const override;
    Items ExecuteSort(const Items& items, const std::vector<std::string>* newGetItemIds,
                      const std::vector<std::string>* firstItemIds) const override;
    std::vector<ThemeSortKey> ExecuteThemeSort(const std::vector<ThemeSortKey>& themes) const override;

    // Whether the conditions differ from the defaults.
    bool IsChanged() const;
    // Back to the defaults; a forced giftable filter stays on.
    void ClearCondition();

    std::string GetSortText() const;
    // `allOffText` when every rarity is off; "すべてのレアリティ" when every one is on; otherwise
    // the short names of those on, in table order, joined by ",".
    std::string GetRarityFilterText(const std::string& allOffText) const;
    std::string GetRarityFilterText() const { return GetRarityFilterText(FilterDefine::AllRarityText); }
    std::string GetFilterText() const;

private:
    bool Passes(const UI::CoordListItemData& item) const;
    bool AnyRarityOn() const;
    bool AllRaritiesOn() const;

    const Master::IItemMaster* itemMaster;
    SortTable sort;
    RarityTable rarityList;
    std::string searchText;
    bool canPresentFilter = false;
    bool fixCanPresentFilterIsOn = false;
};

}  // namespace Tamsine::Filter
