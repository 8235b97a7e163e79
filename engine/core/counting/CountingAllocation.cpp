// The program's own global operator new and delete, which report every block to the counter.
#include "engine/core/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace Engine {
namespace {

// Keeps trying until there is a block to return, a null for the nothrow forms, or an exception.
// All the operator new forms below end up here, the plain ones passing alignment 0 to mean no
// special demand.
void* AllocateCounted(std::size_t size, std::size_t alignment, bool nothrow) {
    // malloc(0) may return null, which the loop would take for a failure; one byte gives even an
    // empty request its own non-null address.
    if (size == 0) size = 1;
    for (;;) {
        void* block = nullptr;
        // Where max_align_t is aligned to 16, requests for 0 or 16 go to malloc and one for 64
        // goes to posix_memalign. Blocks from either are released with free, so the delete side
        // need not know which was used.
        if (alignment <= alignof(std::max_align_t)) {
            block = std::malloc(size);
        } else if (posix_memalign(&block, alignment, size) != 0) {
            // posix_memalign reports failure by its return value and does not promise a null
            // pointer, so the null tested below is set here.
            block = nullptr;
        }
        if (block) {
            // Reported only once the block exists, so failed attempts are not counted. This runs
            // inside operator new: a counter that allocated with new here would enter this
            // function again.
            AllocationCounter::BlockOut(block);
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            if (nothrow) return nullptr;
            throw std::bad_alloc();
        }
        // A handler may free memory, install another handler, throw or end the program. If it
        // merely returns, the allocation is tried again, so one that does nothing loops for as
        // long as memory is short.
        handler();
    }
}

void ReleaseCounted(void* block) noexcept {
    if (!block) return;
    // Reported before the free: once freed, the address may be handed to another thread, whose
    // BlockOut could then come ahead of this BlockBack.
    AllocationCounter::BlockBack(block);
    std::free(block);
}

}  // namespace
}  // namespace Engine

// The replaced global allocation functions.
void* operator new(std::size_t size) { return Engine::AllocateCounted(size, 0, false); }
void* operator new[](std::size_t size) { return Engine::AllocateCounted(size, 0, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow flag only covers the case without a handler. An installed handler may still
    // throw, and an exception leaving a noexcept function would end the program.
    try {
        return Engine::AllocateCounted(size, 0, true);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Engine::AllocateCounted(size, static_cast<std::size_t>(alignment), false);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Engine::AllocateCounted(size, static_cast<std::size_t>(alignment), false);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return Engine::AllocateCounted(size, static_cast<std::size_t>(alignment), true);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}

// Size, alignment and nothrow tag are ignored in all the delete forms, since free needs only the
// address.
void operator delete(void* block) noexcept { Engine::ReleaseCounted(block); }
void operator delete[](void* block) noexcept { Engine::ReleaseCounted(block); }
void operator delete(void* block, std::size_t) noexcept { Engine::ReleaseCounted(block); }
void operator delete[](void* block, std::size_t) noexcept { Engine::ReleaseCounted(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Engine::ReleaseCounted(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Engine::ReleaseCounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { Engine::ReleaseCounted(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Engine::ReleaseCounted(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Engine::ReleaseCounted(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Engine::ReleaseCounted(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Engine::ReleaseCounted(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Engine::ReleaseCounted(block); }
