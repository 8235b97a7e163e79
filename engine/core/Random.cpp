/*
 * Serves game code from one lock-guarded Mersenne Twister and serves secure bytes straight from
 * the operating system; the two paths share no state. InitState and Next both take the mutex in
 * the shared GeneratorState, and the ranged draws reach the engine through Next.
 */
#include "engine/core/Random.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <vector>
#include <string>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

struct GeneratorState {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};

GeneratorState& Generator() {
    // Built on first use, which C++ makes thread-safe, so callers in other static initialisers
    // also find it ready.
    static GeneratorState state;
    return state;
}

std::uint32_t Next() {
    auto& state = Generator();
    // The mutex is not recursive, so code that holds it must not call Next or InitState.
    std::lock_guard lock(state.mutex);
    return static_cast<std::uint32_t>(state.engine());
}

}  // namespace

void Random::InitState(int seed) {
    auto& state = Generator();
    std::lock_guard lock(state.mutex);
    // Negative seeds wrap modulo 2^32: -1 seeds with 4294967295.
    state.engine.seed(static_cast<std::uint32_t>(seed));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span is at most 2^32 - 1 and fits a 32-bit draw; rejecting the top remainder keeps every
    // value equally likely.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t draws = std::uint64_t{1} << 32;
    // With span 10, 2^32 % 10 is 6, so limit is 4294967290 and the six highest draws are retried.
    // Range(5, 15) with a draw of 23 gives 5 + 3 = 8.
    const std::uint64_t limit = draws - draws % span;
    std::uint64_t draw;
    do {
        draw = Next();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    const float result = minInclusive + (maxInclusive - minInclusive) * t;
    const auto [low, high] = std::minmax(minInclusive, maxInclusive);
    // Float rounding can push the interpolated result just past a bound; the clamp restores the
    // promised range.
    return std::clamp(result, low, high);
}

float Random::value() {
    return static_cast<float>(static_cast<double>(Next()) / std::numeric_limits<std::uint32_t>::max());
}

void Random::GetSecureBytes(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        // getrandom may deliver fewer bytes than asked, so each pass requests only the rest.
        ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IOException(std::string("No system entropy: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
}

std::string Random::GetSecureHex(std::size_t bytes) {
    std::vector<std::uint8_t> raw(bytes);
    GetSecureBytes(raw);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes * 2);
    for (auto b : raw) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

}  // namespace Engine
