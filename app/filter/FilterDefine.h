#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Filter {

// The item filter's shared definitions.
class FilterDefine {
public:
    // What an item list is sorted by.
    enum class SortType : std::int32_t { AcquisitionTime = 0, Release = 1, Possessions = 2, LastUseTime = 3 };
    ENGINE_ENUM_IN_CLASS(SortType, AcquisitionTime, Release, Possessions, LastUseTime)

    // The direction of one sort key; None leaves the key out.
    enum class Sort : std::int32_t { None = 0, Asc = 1, Desc = 2 };
    ENGINE_ENUM_IN_CLASS(Sort, None, Asc, Desc)
};

}  // namespace Tamsine::Filter
