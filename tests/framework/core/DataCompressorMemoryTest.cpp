// Measures what DecompressToString allocates: the binary's operator new counts live bytes while a
// test asks it to.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "framework/core/DataCompressor.h"

namespace {

std::atomic<bool> tracking{false};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void Allocated(void* p) {
    if (!tracking.load(std::memory_order_relaxed)) return;
    const long long now = liveBytes += static_cast<long long>(malloc_usable_size(p));
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void Freed(void* p) {
    if (p && tracking.load(std::memory_order_relaxed)) liveBytes -= static_cast<long long>(malloc_usable_size(p));
}

void* Allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Allocated(p);
    return p;
}

void Release(void* p) noexcept {
    Freed(p);
    std::free(p);
}

// The most bytes live at once while `work` runs, beyond what was live before.
template <class F>
long long PeakBytesOf(F&& work) {
    liveBytes = 0;
    peakBytes = 0;
    tracking = true;
    work();
    tracking = false;
    return peakBytes.load();
}

}  // namespace

// Every unaligned form, so that each allocation is freed by the same allocator that made it.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* p = std::malloc(size ? size : 1);
    if (p) Allocated(p);
    return p;
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace Brivel {

TEST(DataCompressorMemoryTest, DecompressToStringHoldsAboutTheTextAlone) {
    std::string text;
    const std::string line = "ログインボーナスを受け取りました。明日もログインしてね！ Login bonus received.\n";
    while (text.size() < (std::size_t{24} << 20)) text += line + std::to_string(text.size()) + "\n";
    const auto packed = DataCompressor::CompressFromString(text);

    std::string unpacked;
    const long long peak = PeakBytesOf([&] { unpacked = DataCompressor::DecompressToString(packed); });
    EXPECT_EQ(unpacked, text);
    EXPECT_GE(peak, static_cast<long long>(text.size()));  // the count sees the text itself
    // The text, its small working buffer and some slack; a copy or a UTF-16 round trip would be
    // two to four times the text.
    EXPECT_LE(peak, static_cast<long long>(text.size() + text.size() / 10 + (1 << 20)));
}

}  // namespace Brivel
