#pragma once

#include <cstdint>

namespace Brivel {

// A clock the libraries read instead of the device's own.
class ITime {
public:
    virtual ~ITime() = default;
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t GetUnixMillis() = 0;
};

}  // namespace Brivel
