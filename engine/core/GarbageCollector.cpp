/*
 * Asks glibc to give free heap memory back to the system and counts each call; elsewhere only the
 * count moves.
 */
#include "engine/core/GarbageCollector.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {
namespace {
std::atomic<std::uint64_t> collections{0};
}

void GarbageCollector::Collect() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    ++collections;
}

std::uint64_t GarbageCollector::CollectionCount() { return collections.load(); }

}  // namespace Engine
