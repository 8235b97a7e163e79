#pragma once

#include <cstdint>

namespace Engine {

// Counts the heap blocks that operator new hands out and operator delete takes back, in the
// allocator's block sizes. The counting replaces the global operator new and delete of every
// program that links engine_allocation_counting (a library that reads the counter passes it on to
// its programs). Any thread.
class AllocationCounter {
public:
    // Every block handed out since the program started.
    static std::uint64_t TotalAllocatedBytes();
    // Blocks handed out and not yet taken back.
    static std::int64_t BytesInUse();

    // Called by the counting operator new and delete only.
    static void BlockOut(void* block) noexcept;
    static void BlockBack(void* block) noexcept;
};

}  // namespace Engine
