/*
 * Narrows and orders item lists by a sort table, a rarity table, a name search and a giftable
 * switch, and builds the labels that describe them. Setters drop repeated keys, while the Load
 * methods replace an invalid table with its default. Filtering tests items one by one through
 * Passes; sorting splits them into groups and appends each group to the result in its own order.
 * ActiveSort reduces the sort table to a single key and direction, which item sorting, theme
 * sorting and the sort label share.
 */
#include "app/filter/FilterModel.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "app/coord/model/CoordListItemData.h"
#include "app/filter/RarityExtension.h"
#include "app/filter/SortExtension.h"
#include "app/filter/SortTypeExtension.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "engine/core/Utf16.h"

namespace Tamsine::Filter {

namespace {

using Sort = FilterDefine::Sort;
using SortType = FilterDefine::SortType;
using Item = std::shared_ptr<UI::CoordListItemData>;

// Keeps table order and lets the first entry win: {R on, SR off, R off} becomes {R on, SR off}.
// Unlike FilterDefine::IsValid it does not look at whether keys are known, so unknown ones stay
// and the readers have to skip them.
template <class Table>
Table WithoutRepeatedKeys(Table table) {
    Table kept;
    kept.reserve(table.size());
    for (auto& entry : table)
        if (std::none_of(kept.begin(), kept.end(), [&](const auto& earlier) { return earlier.first == entry.first; }))
            kept.push_back(std::move(entry));
    return kept;
}

// Appends `items` to `out`, stably ordered by `key`, largest first or smallest first.
template <class Key>
void AppendSortedBy(IFilter::Items& out, const std::vector<const Item*>& items, Key key, bool largestFirst) {
    // The key is computed once per item instead of in each comparison, and only pointers are moved
    // while sorting.
    std::vector<std::pair<std::int64_t, const Item*>> keyed;
    keyed.reserve(items.size());
    for (const Item* item : items) keyed.emplace_back(key(**item), item);
    if (largestFirst)
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    else
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // `items` must not point into `out`: growing it here could move its elements and leave those
    // pointers dangling.
    out.reserve(out.size() + keyed.size());
    for (const auto& [value, item] : keyed) out.push_back(*item);
}

std::int64_t AcquisitionOf(const UI::CoordListItemData& item) { return item.AcquisitionTime(); }

}  // namespace

FilterModel::FilterModel(const Master::IItemMaster* itemMaster)
    : itemMaster(itemMaster), sort(FilterDefine::DefaultSort()), rarityList(FilterDefine::DefaultRarity()) {}

void FilterModel::SetSort(SortTable table) { sort = WithoutRepeatedKeys(std::move(table)); }

void FilterModel::SetRarityList(RarityTable table) { rarityList = WithoutRepeatedKeys(std::move(table)); }

void FilterModel::LoadSort(const SortTable& table) {
    sort = FilterDefine::IsValid(table) ? table : FilterDefine::DefaultSort();
}

void FilterModel::LoadRarityList(const RarityTable& table) {
    rarityList = FilterDefine::IsValid(table) ? table : FilterDefine::DefaultRarity();
}

void FilterModel::SetSearchText(const std::string& text) {
    searchText = Engine::CutToTextElements16(text, FilterDefine::MaxSearchTextLength);
}

FilterModel::ActiveSortEntry FilterModel::ActiveSort() const { return ActiveSortOf(sort); }

// Table order is priority: {Release None, Possessions Desc, AcquisitionTime Asc} yields
// Possessions with Desc, and the later entry is ignored.
FilterModel::ActiveSortEntry FilterModel::ActiveSortOf(const SortTable& table) {
    for (const auto& [type, order] : table)
        if (FilterDefine::IsKnown(type) && (order == Sort::Asc || order == Sort::Desc)) return {type, order};
    return {SortType::AcquisitionTime, Sort::None};
}

// ---- filter

// A rarity outside the table is never active: it neither turns the rarity rules on nor counts
// against all being on.
bool FilterModel::AnyRarityOn() const {
    return std::any_of(rarityList.begin(), rarityList.end(),
                       [](const auto& entry) { return entry.second && FilterDefine::IsKnownRarity(entry.first); });
}

// Also true for an empty table or one with only unknown rarities, so callers test AnyRarityOn
// first.
bool FilterModel::AllRaritiesOn() const {
    return std::all_of(rarityList.begin(), rarityList.end(),
                       [](const auto& entry) { return entry.second || !FilterDefine::IsKnownRarity(entry.first); });
}

bool FilterModel::Passes(const UI::CoordListItemData& item) const {
    // Items outside the display categories skip every condition, including the name search, and
    // need no master row.
    if (!ItemTypeExtension::IsDisplayCategory(item.Category())) return true;
    const auto row = itemMaster ? itemMaster->GetOrDefault(item.ItemId()) : nullptr;
    if (!row) return false;
    // A count of 1 fails and 2 is the smallest that passes; the row must also allow presenting and
    // must not report IsInitItem.
    if (canPresentFilter && (item.Count().Value() < 2 || !row->CanPresent() || row->IsInitItem())) return false;
    // UTF-8 substrings of valid text start and end on code points: a byte search is ordinal.
    if (!searchText.empty() && row->Name().find(searchText) == std::string::npos) return false;
    if (!AnyRarityOn()) return true;
    const auto entry = std::find_if(rarityList.begin(), rarityList.end(),
                                    [&](const auto& e) { return e.first == row->Rarity(); });
    // NONE follows N's switch: with only R on, a NONE item is dropped. It is dropped too when N is
    // missing from the table, whereas any other rarity missing from the table passes.
    if (row->Rarity() == pb::ItemRarity::NONE) {
        const auto n = std::find_if(rarityList.begin(), rarityList.end(),
                                    [](const auto& e) { return e.first == pb::ItemRarity::N; });
        return n != rarityList.end() && n->second;
    }
    return entry == rarityList.end() || entry->second;
}

IFilter::Items FilterModel::ExecuteFilter(const Items& items) const {
    Items kept;
    for (const auto& item : items)
        if (item && Passes(*item)) kept.push_back(item);
    return kept;
}

// ---- sort

IFilter::Items FilterModel::ExecuteSort(const Items& items, const std::vector<std::string>* newGetItemIds,
                                        const std::vector<std::string>* firstItemIds) const {
    const auto [type, order] = ActiveSort();
    // Asc means largest key first, so newest or most first; Desc, and the None that ActiveSortOf
    // falls back to, put the smallest first.
    const bool asc = order == Sort::Asc;

    std::vector<const Item*> fixed;
    std::vector<const Item*> rest;
    rest.reserve(items.size());
    for (const auto& item : items) {
        if (!item) continue;
        (ItemTypeExtension::IsDisplayCategory(item->Category()) ? rest : fixed).push_back(&item);
    }
    Items result;
    result.reserve(rest.size() + fixed.size());
    // Items outside the display categories lead the list, newest first, whatever the chosen sort.
    AppendSortedBy(result, fixed, AcquisitionOf, true);

    if (firstItemIds && !firstItemIds->empty()) {
        std::unordered_map<std::string_view, std::int64_t> position;
        // try_emplace keeps the first index of a repeated id. The views refer to the strings in
        // `firstItemIds`.
        for (std::size_t i = 0; i < firstItemIds->size(); ++i)
            position.try_emplace((*firstItemIds)[i], static_cast<std::int64_t>(i));
        std::vector<const Item*> first;
        std::vector<const Item*> others;
        for (const Item* item : rest) (position.contains((*item)->ItemId()) ? first : others).push_back(item);
        if (!first.empty()) {
            Items byPosition;
            const auto positionOf = [&](const UI::CoordListItemData& i) { return position.at(i.ItemId()); };
            // Two stable passes, position and then acquisition time, so position decides only
            // between equal times. With ids x, y, z acquired at 10, 20, 20 the first pass gives x,
            // y, z and the second y, z, x.
            AppendSortedBy(byPosition, first, positionOf, false);
            std::vector<const Item*> ordered;
            ordered.reserve(byPosition.size());
            // `ordered` points into `byPosition`, which must stay alive and unresized until the
            // next append has copied from it.
            for (const Item& item : byPosition) ordered.push_back(&item);
            AppendSortedBy(result, ordered, AcquisitionOf, true);
        }
        // Placed items leave `rest` so that the later groups cannot add them again; an item that
        // is both first and new appears among the first only.
        rest = std::move(others);
    }
    if (newGetItemIds && !newGetItemIds->empty()) {
        const std::unordered_set<std::string_view> isNew(newGetItemIds->begin(), newGetItemIds->end());
        std::vector<const Item*> fresh;
        std::vector<const Item*> others;
        for (const Item* item : rest) (isNew.contains((*item)->ItemId()) ? fresh : others).push_back(item);
        AppendSortedBy(result, fresh, AcquisitionOf, true);
        rest = std::move(others);
    }

    switch (type) {
    case SortType::AcquisitionTime: AppendSortedBy(result, rest, AcquisitionOf, asc); break;
    case SortType::Release:
        AppendSortedBy(result, rest, [](const UI::CoordListItemData& i) { return i.StartedTime(); }, asc);
        break;
    case SortType::Possessions:
        AppendSortedBy(result, rest, [](const UI::CoordListItemData& i) { return std::int64_t{i.Count().Value()}; }, asc);
        break;
    case SortType::LastUseTime: {
        // Items with a last-use time of 0 or less are kept apart, otherwise smallest first would
        // put them ahead of the used ones. They follow newest first in either direction.
        std::vector<const Item*> used;
        std::vector<const Item*> neverUsed;
        for (const Item* item : rest) ((*item)->LastUseTime() > 0 ? used : neverUsed).push_back(item);
        AppendSortedBy(result, used, [](const UI::CoordListItemData& i) { return i.LastUseTime(); }, asc);
        AppendSortedBy(result, neverUsed, AcquisitionOf, true);
        break;
    }
    }
    return result;
}

std::vector<ThemeSortKey> FilterModel::ExecuteThemeSort(const std::vector<ThemeSortKey>& themes) const {
    const auto [type, order] = ActiveSort();
    std::vector<ThemeSortKey> sorted = themes;
    const bool asc = order == Sort::Asc;
    const auto by = [&](std::int64_t ThemeSortKey::*key) {
        std::stable_sort(sorted.begin(), sorted.end(), [&](const ThemeSortKey& a, const ThemeSortKey& b) {
            return asc ? a.*key > b.*key : a.*key < b.*key;
        });
    };
    // Possessions and last use match neither line, so the themes then keep their input order.
    if (type == SortType::AcquisitionTime) by(&ThemeSortKey::AcquisitionTime);
    if (type == SortType::Release) by(&ThemeSortKey::StartedTime);
    return sorted;
}

// ---- conditions and labels

bool FilterModel::IsChanged() const {
    if (!searchText.empty()) return true;
    // All on counts as unchanged like all off, since with N in the table both let every rarity
    // through.
    if (AnyRarityOn() && !AllRaritiesOn()) return true;
    if (canPresentFilter) return true;
    const auto defaultType = ActiveSortOf(FilterDefine::DefaultSort()).first;
    const auto entry = std::find_if(sort.begin(), sort.end(), [&](const auto& e) { return e.first == defaultType; });
    return (entry == sort.end() ? Sort::None : entry->second) != Sort::Asc;
}

void FilterModel::ClearCondition() {
    if (!fixCanPresentFilterIsOn) canPresentFilter = false;
    searchText.clear();
    sort = FilterDefine::DefaultSort();
    rarityList = FilterDefine::DefaultRarity();
}

std::string FilterModel::GetSortText() const {
    const auto [type, order] = ActiveSort();
    const std::string direction =
        type == SortType::Possessions ? SortExtension::CountName(order) : SortExtension::Name(order);
    return SortTypeExtension::Name(type) + "-" + direction;
}

std::string FilterModel::GetRarityFilterText(const std::string& allOffText) const {
    if (!AnyRarityOn()) return allOffText;
    if (AllRaritiesOn()) return FilterDefine::AllRarityText;
    std::string text;
    bool first = true;
    for (const auto& [rarity, on] : rarityList) {
        if (!on || !FilterDefine::IsKnownRarity(rarity)) continue;
        if (!first) text += ",";
        text += RarityExtension::ShortName(rarity);
        first = false;
    }
    return text;
}

std::string FilterModel::GetFilterText() const {
    std::vector<std::string> parts;
    if (canPresentFilter && !fixCanPresentFilterIsOn) parts.emplace_back(FilterDefine::CanPresentText);
    // The empty argument makes all-off contribute nothing, while all-on still adds its text.
    if (std::string rarity = GetRarityFilterText(""); !rarity.empty()) parts.push_back(std::move(rarity));
    if (!searchText.empty()) parts.push_back(searchText);
    if (parts.empty()) return FilterDefine::AllFilterText;
    std::string text = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) text += "," + parts[i];
    return text;
}

}  // namespace Tamsine::Filter
