/*
 * Supplies the fallback sort and rarity tables and the validity test that FilterModel uses to
 * choose between a loaded table and its fallback.
 */
#include "app/filter/FilterDefine.h"

#include <algorithm>

namespace Tamsine::Filter {

namespace {

template <class Table>
bool HasRepeatedKey(const Table& table) {
    // Each entry is compared only with those before it, so the first one never matches itself.
    for (auto at = table.begin(); at != table.end(); ++at)
        if (std::any_of(table.begin(), at, [&](const auto& earlier) { return earlier.first == at->first; })) return true;
    return false;
}

}  // namespace

const FilterDefine::SortTable& FilterDefine::DefaultSort() {
    static const SortTable table{{SortType::AcquisitionTime, Sort::Asc}, {SortType::Release, Sort::None}};
    return table;
}

const FilterDefine::RarityTable& FilterDefine::DefaultRarity() {
    static const RarityTable table{
        {pb::ItemRarity::SSR, false}, {pb::ItemRarity::SR, false}, {pb::ItemRarity::R, false}, {pb::ItemRarity::N, false}};
    return table;
}

bool FilterDefine::IsKnown(SortType type) {
    return type >= SortType::AcquisitionTime && type <= SortType::LastUseTime;
}

bool FilterDefine::IsKnown(Sort sort) { return sort >= Sort::None && sort <= Sort::Desc; }

// A range test, so it relies on N being the lowest accepted enum number and SSR the highest.
bool FilterDefine::IsKnownRarity(pb::ItemRarity::Enum rarity) {
    return rarity >= pb::ItemRarity::N && rarity <= pb::ItemRarity::SSR;
}

// An empty table passes, since all_of holds for no entries; a key listed twice fails even when
// both entries agree.
bool FilterDefine::IsValid(const SortTable& table) {
    return std::all_of(table.begin(), table.end(),
                       [](const auto& entry) { return IsKnown(entry.first) && IsKnown(entry.second); }) &&
           !HasRepeatedKey(table);
}

bool FilterDefine::IsValid(const RarityTable& table) {
    return std::all_of(table.begin(), table.end(), [](const auto& entry) { return IsKnownRarity(entry.first); }) &&
           !HasRepeatedKey(table);
}

}  // namespace Tamsine::Filter
