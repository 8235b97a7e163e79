#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tamsine::UI {
class CoordListItemData;
}

namespace Tamsine::Filter {

// The sort key of one theme of a theme list (the theme model's ThemeSort).
struct ThemeSortKey {
    std::string Id;
    std::string Name;
    // Milliseconds since 1970 UTC, shifted by the theme's order.
    std::int64_t StartedTime = 0;
    std::int64_t AcquisitionTime = 0;

    friend bool operator==(const ThemeSortKey&, const ThemeSortKey&) = default;
};

// The user's item filter and sort, as the item lists apply it. None of the operations changes
// the filter or its input; each returns a new list.
class IFilter {
public:
    using Items = std::vector<std::shared_ptr<UI::CoordListItemData>>;

    virtual ~IFilter() = default;

    // The items that pass, in input order.
    virtual Items ExecuteFilter(const Items& items) const = 0;
    // The items in display order: non-display categories first, then the first ids, then the new
    // ids, then the rest by the user's sort. Either id list may be null.
    virtual Items ExecuteSort(const Items& items, const std::vector<std::string>* newGetItemIds,
                              const std::vector<std::string>* firstItemIds) const = 0;
    // The themes in display order.
    virtual std::vector<ThemeSortKey> ExecuteThemeSort(const std::vector<ThemeSortKey>& themes) const = 0;
};

}  // namespace Tamsine::Filter
