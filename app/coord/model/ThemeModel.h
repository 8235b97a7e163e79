#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/coord/model/ThemeInfo.h"
#include "app/filter/IFilter.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::Master {
class IItemMaster;
class IThemeMaster;
}  // namespace Tamsine::Master

namespace Tamsine::Coord {

// The theme tabs of the outfit editor (worn items, room items, both): for one tab, the themes the
// user has items of, in display order, each with its filtered items in theme order. A tab's list
// is kept until it is built again with reload. Main thread only.
class ThemeModel {
public:
    using Items = std::vector<std::shared_ptr<UI::CoordListItemData>>;
    using ThemeSort = Tamsine::Filter::ThemeSortKey;
    using ThemeInfoList = std::shared_ptr<const std::vector<ThemeInfo>>;

    // One item inside one theme.
    struct Theme {
        std::string Id;
        std::int32_t Order = 0;
        std::shared_ptr<UI::CoordListItemData> Data;
    };

    // The masters must outlive the model; a null theme master lists no themes. With an item
    // master, a rental-shop item it has no row for belongs to no tab.
    ThemeModel(const Master::IThemeMaster* themeMaster, Items allItems, const Master::IItemMaster* itemMaster = nullptr);

    // The kept list of the tab (the same object) unless `isReload` or none is kept; otherwise a
    // new one, which is kept. Themes the filter empties are left out.
    ThemeInfoList GetThemeInfoList(pb::ItemCategory category, const Tamsine::Filter::IFilter& filter, bool isReload);
    // Rental themes first in master order, then the others as the filter orders themes.
    std::vector<ThemeSort> GetThemeSort(pb::ItemCategory category, const Tamsine::Filter::IFilter& filter) const;
    // The tab's items of the theme, by theme order; equal orders keep the order of the items.
    std::vector<Theme> GetThemeItemList(pb::ItemCategory category, std::string_view themeId) const;
    // Whether the item belongs to the tab: 100 worn items, 101 room items, 103 both, others none.
    bool IsCategoryType(const UI::CoordListItemData& data, pb::ItemCategory category) const;

    const Items& AllItems() const { return allItems; }

private:
    using ThemesById = std::map<std::string, std::vector<Theme>, std::less<>>;

    // Per theme id, the tab's items with their order in it, by theme order.
    ThemesById ThemesOfTab(pb::ItemCategory category) const;
    std::vector<ThemeSort> SortKeys(const ThemesById& themes, const Tamsine::Filter::IFilter& filter) const;
    std::vector<ThemeInfo> Build(pb::ItemCategory category, const Tamsine::Filter::IFilter& filter) const;

    const Master::IThemeMaster* themeMaster;
    const Master::IItemMaster* itemMaster;
    const Items allItems;
    std::map<pb::ItemCategory, ThemeInfoList> cache;
};

}  // namespace Tamsine::Coord
