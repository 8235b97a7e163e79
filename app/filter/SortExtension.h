#pragma once

#include <string>

#include "app/filter/FilterDefine.h"

namespace Tamsine::Filter {

// The labels of a sort direction: Asc runs from the largest value down.
class SortExtension {
public:
    // "新" for Asc, "古" for Desc; the empty string for None or any other number.
    static std::string Name(FilterDefine::Sort sort);
    // "多" for Asc, "少" for Desc, for counts; the empty string otherwise.
    static std::string CountName(FilterDefine::Sort sort);
};

}  // namespace Tamsine::Filter
