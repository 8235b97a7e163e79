#pragma once

#include <string>

#include "app/filter/FilterDefine.h"

namespace Tamsine::Filter {

// The labels of the sort keys.
class SortTypeExtension {
public:
    // "入手順", "リリース順", "所持数順", "使用順"; the empty string for any other number.
    static std::string Name(FilterDefine::SortType type);
};

}  // namespace Tamsine::Filter
