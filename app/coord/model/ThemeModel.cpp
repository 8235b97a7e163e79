/*
 * Groups the user's items by theme for one tab, orders the themes and filters the items of each.
 * GetThemeInfoList answers from a cache per tab or calls Build, which groups once through
 * ThemesOfTab, has SortKeys order the themes from that same grouping, and then runs the filter
 * over each theme's items. The filter therefore acts twice, first on theme keys and then on items.
 * GetThemeSort and GetThemeItemList compute afresh on each call and leave the cache alone.
 */
#include "app/coord/model/ThemeModel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/coord/model/CoordListItemData.h"
#include "app/master/IItemMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/network/proto/ThemeMasterRow.h"

namespace Tamsine::Coord {

namespace {

// Times come from the server and orders from the master: a hostile pair must not wrap around.
std::int64_t SaturatingMinus(std::int64_t value, std::int32_t order) {
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // The test moves the order to the limit's side, where adding it cannot overflow, instead of
    // subtracting first. For a value of least + 2 and an order of 5, least + 2 < least + 5 holds
    // and the result stays at least.
    if (order > 0 && value < least + order) return least;
    if (order < 0 && value > most + order) return most;
    return value - order;
}

// Both range tests rely on the numeric order of the enum, so a category whose value falls between
// the bounds counts as worn.
bool IsWornCategory(pb::ItemCategory category) {
    return (category >= pb::DRESS && category <= pb::BACK_BODY) || (category >= pb::HAIR && category <= pb::FACELINE);
}

bool IsRoomCategory(pb::ItemCategory category) { return category >= pb::SPACE && category <= pb::QUAD_PLACE; }

}  // namespace

ThemeModel::ThemeModel(const Master::IThemeMaster* themeMaster, Items allItems, const Master::IItemMaster* itemMaster)
    : themeMaster(themeMaster), itemMaster(itemMaster), allItems(std::move(allItems)) {}

bool ThemeModel::IsCategoryType(const UI::CoordListItemData& data, pb::ItemCategory category) const {
    // Checked ahead of the tab, so a rental item without a master row is refused by all of them.
    // Without an item master the check is skipped.
    if (data.IsRentalShopItem() && itemMaster && !itemMaster->GetOrDefault(data.ItemId())) return false;
    switch (category) {
    case pb::THEME_AVATAR: return IsWornCategory(data.Category());
    case pb::THEME_SCENE: return IsRoomCategory(data.Category());
    case pb::THEME_ALL: return IsWornCategory(data.Category()) || IsRoomCategory(data.Category());
    default: return false;
    }
}

ThemeModel::ThemesById ThemeModel::ThemesOfTab(pb::ItemCategory category) const {
    ThemesById themes;
    for (const auto& item : allItems) {
        if (!item || !IsCategoryType(*item, category)) continue;
        const auto& entries = item->ThemeInfos();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string& id = entries[i].theme_id();
            // Only the first entry of a theme counts.
            const bool seen = std::any_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i),
                                          [&](const auto& earlier) { return earlier.theme_id() == id; });
            if (!seen) themes[id].push_back(Theme{id, entries[i].theme_order(), item});
        }
    }
    for (auto& [id, list] : themes)
        std::stable_sort(list.begin(), list.end(), [](const Theme& a, const Theme& b) { return a.Order < b.Order; });
    return themes;
}

std::vector<ThemeModel::Theme> ThemeModel::GetThemeItemList(pb::ItemCategory category, std::string_view themeId) const {
    std::vector<Theme> list;
    for (const auto& item : allItems) {
        if (!item || !IsCategoryType(*item, category)) continue;
        for (const auto& entry : item->ThemeInfos()) {
            if (entry.theme_id() != themeId) continue;
            list.push_back(Theme{entry.theme_id(), entry.theme_order(), item});
            // Stops at the first matching entry, the same rule as in ThemesOfTab, so both give an
            // item the same order.
            break;
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const Theme& a, const Theme& b) { return a.Order < b.Order; });
    return list;
}

std::vector<ThemeModel::ThemeSort> ThemeModel::GetThemeSort(pb::ItemCategory category,
                                                            const Tamsine::Filter::IFilter& filter) const {
    return SortKeys(ThemesOfTab(category), filter);
}

std::vector<ThemeModel::ThemeSort> ThemeModel::SortKeys(const ThemesById& themes,
                                                        const Tamsine::Filter::IFilter& filter) const {
    if (!themeMaster) return {};
    std::vector<ThemeSort> rental;
    std::vector<ThemeSort> others;
    // Walking the master rows rather than the map sets the order of the rental themes and drops
    // any theme id that has no row.
    for (const auto& row : themeMaster->All()) {
        if (!row) continue;
        const auto found = themes.find(row->ThemeId());
        if (found == themes.end() || found->second.empty()) continue;
        const std::int32_t order = row->Row().order();
        // The extremes are starting values that any item's time can replace; the list is known not
        // to be empty here. The theme ends up with its earliest start and its latest acquisition.
        std::int64_t started = std::numeric_limits<std::int64_t>::max();
        std::int64_t acquired = std::numeric_limits<std::int64_t>::min();
        bool hasRental = false;
        for (const Theme& theme : found->second) {
            started = std::min(started, theme.Data->StartedTime());
            acquired = std::max(acquired, theme.Data->AcquisitionTime());
            // One rental item is enough to put the whole theme in the rental group.
            hasRental = hasRental || theme.Data->IsRentalShopItem();
        }
        ThemeSort key;
        key.Id = row->ThemeId();
        key.Name = row->Name();
        key.StartedTime = SaturatingMinus(started, order);
        // Within one second of acquisition, the smaller order counts as the later theme.
        key.AcquisitionTime = order < 1 ? acquired : SaturatingMinus(acquired / 1000 * 1000, order);
        (hasRental ? rental : others).push_back(std::move(key));
    }
    // Only the other themes go through the filter's sort; the rental ones stay in front of them
    // whatever it returns.
    std::vector<ThemeSort> sorted = filter.ExecuteThemeSort(others);
    rental.insert(rental.end(), std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end()));
    return rental;
}

std::vector<ThemeInfo> ThemeModel::Build(pb::ItemCategory category, const Tamsine::Filter::IFilter& filter) const {
    std::vector<ThemeInfo> list;
    const ThemesById themes = ThemesOfTab(category);
    for (const ThemeSort& key : SortKeys(themes, filter)) {
        const auto found = themes.find(key.Id);
        if (found == themes.end()) continue;
        Items items;
        items.reserve(found->second.size());
        for (const Theme& theme : found->second) items.push_back(theme.Data);
        Items kept = filter.ExecuteFilter(items);
        // Filtering happens after the sort, so GetThemeSort can still report a theme that is left
        // out here.
        if (kept.empty()) continue;
        list.push_back(ThemeInfo{key.Name, std::move(kept)});
    }
    return list;
}

ThemeModel::ThemeInfoList ThemeModel::GetThemeInfoList(pb::ItemCategory category, const Tamsine::Filter::IFilter& filter,
                                                       bool isReload) {
    // The cache key is the tab alone. A call with a different filter gets the list built with the
    // earlier one unless isReload is set, and an empty list is kept like any other.
    if (!isReload)
        if (auto kept = cache.find(category); kept != cache.end()) return kept->second;
    auto list = std::make_shared<const std::vector<ThemeInfo>>(Build(category, filter));
    // Replaces only the cache's pointer, so a caller still holding the previous list keeps it
    // unchanged.
    cache[category] = list;
    return list;
}

}  // namespace Tamsine::Coord
