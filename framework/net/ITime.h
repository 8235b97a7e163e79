#pragma once

#include <cstdint>

namespace Brivel::Net {

// The clock the client core checks token expiry on; the session passes its server-adjusted one.
class ITime {
public:
    virtual ~ITime() = default;
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t GetCurrentUnixTimestampMillis() = 0;
};

}  // namespace Brivel::Net
