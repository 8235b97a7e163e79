#pragma once

#include <cstdint>
#include <cstddef>
#include <span>
#include <string>

namespace Engine {

// The process-wide pseudo-random generator of game code. One Mersenne Twister (std::mt19937)
// shared by all threads behind a lock; seeded from std::random_device until InitState fixes the
// seed, after which the sequence is the same on every run. The mapping from the generator's
// 32-bit outputs to ranges is our own, so a seed gives the same numbers on every standard library.
class Random {
public:
    static void InitState(int seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // A number between the bounds, both included; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1], both included.
    static float value();

    // Bytes from the operating system's cryptographic generator (getrandom), for identifiers and
    // secrets; never affected by InitState. Throws IOException when the system has no entropy.
    static void GetSecureBytes(std::span<std::uint8_t> out);
    // That many secure bytes as lower-case hex (twice as many characters).
    static std::string GetSecureHex(std::size_t bytes);
};

}  // namespace Engine
