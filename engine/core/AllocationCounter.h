#pragma once

#include <cstdint>

namespace Engine {

// Counts the heap blocks that operator new hands out and operator delete takes back, in the
// allocator's block sizes. The counting replaces the global operator new and delete of every
// program that uses this class. Any thread.
class AllocationCounter {
public:
    // Every block handed out since the program started.
    static std::uint64_t TotalAllocatedBytes();
    // Blocks handed out and not yet taken back.
    static std::int64_t BytesInUse();
};

}  // namespace Engine
