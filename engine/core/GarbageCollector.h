#pragma once

#include <cstdint>

namespace Engine {

// Memory the process holds without using: there is no collector to run, so a collection hands the
// allocator's free pages back to the system.
class GarbageCollector {
public:
    static void Collect();
    // Collections since start-up, so callers can tell that one ran.
    static std::uint64_t CollectionCount();
};

}  // namespace Engine
