/*
 * Keeps two process-wide byte counts, one that only grows and one that also falls as blocks
 * return.
 */
#include "engine/core/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>

namespace Engine {
namespace {

std::atomic<std::uint64_t> allocationCounterTotal{0};
std::atomic<std::int64_t> allocationCounterInUse{0};

}  // namespace

std::uint64_t AllocationCounter::TotalAllocatedBytes() { return allocationCounterTotal.load(std::memory_order_relaxed); }

std::int64_t AllocationCounter::BytesInUse() { return allocationCounterInUse.load(std::memory_order_relaxed); }

void AllocationCounter::BlockOut(void* block) noexcept {
    // Uses the block's usable size, which may exceed the size requested, so that BlockBack later
    // subtracts the same amount.
    const auto size = static_cast<std::int64_t>(malloc_usable_size(block));
    allocationCounterTotal.fetch_add(static_cast<std::uint64_t>(size), std::memory_order_relaxed);
    allocationCounterInUse.fetch_add(size, std::memory_order_relaxed);
}

void AllocationCounter::BlockBack(void* block) noexcept {
    // Must run before the block is freed, as its size is read from the allocator.
    allocationCounterInUse.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}

}  // namespace Engine
