#pragma once

#include "engine/core/EnumInfo.h"

namespace Brivel::AsyncScrollListView {

// Where a newly bound list starts.
enum class ScrollPos { None = 0, Top = 1, Bottom = 2 };
ENGINE_ENUM(ScrollPos, None, Top, Bottom)

}  // namespace Brivel::AsyncScrollListView
