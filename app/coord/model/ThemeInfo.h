#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tamsine::UI {
class CoordListItemData;
}

namespace Tamsine::Coord {

// One theme as a theme list shows it: its name and its items that pass the filter, in theme order.
class ThemeInfo {
public:
    std::string ThemeName;
    std::vector<std::shared_ptr<UI::CoordListItemData>> ItemList;
};

}  // namespace Tamsine::Coord
