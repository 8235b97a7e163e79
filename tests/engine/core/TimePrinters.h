#pragma once

// Readable failures for the time types: gtest finds these through the argument's namespace.

#include <ostream>

#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/TimeSpan.h"

namespace Engine {

inline void PrintTo(const DateTime& value, std::ostream* os) {
    *os << value.ToString("o", CultureInfo::InvariantCulture()) << " (" << Enums::ToString(value.Kind()) << ')';
}
inline void PrintTo(const TimeSpan& value, std::ostream* os) { *os << value.ToString(); }
inline void PrintTo(const DateTimeOffset& value, std::ostream* os) {
    *os << value.ToString("o", CultureInfo::InvariantCulture());
}

}  // namespace Engine
