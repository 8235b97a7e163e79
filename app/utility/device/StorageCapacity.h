#pragma once

#include <cstdint>

namespace Tamsine {

// Free space where the app caches its downloads.
class StorageCapacity {
public:
    // The same as GetAvailableStorageByteMb.
    static double GetFreeDiscSpaceMb();
    // Whole megabytes free on the temporary cache folder's file system (statvfs: available
    // blocks x fragment size), rounded up from 1023 bytes below a megabyte. 0 (logged) when the
    // folder cannot be queried.
    static double GetAvailableStorageByteMb();
    // (bytes + 1023) / 1048576 in 64-bit integers.
    static double MegabytesOf(std::uint64_t availableBytes);
};

}  // namespace Tamsine
