#include "app/avatar/content/GlimmController.h"

#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"

namespace {

// A whole number uniform in [0, bound), bound up to 2^60: two 30-bit draws, retried above the
// largest multiple of bound so that no value is favoured.
std::int64_t DrawBelow(std::int64_t bound) {
    if (bound <= std::numeric_limits<std::int32_t>::max())
        return Engine::Random::Range(0, static_cast<std::int32_t>(bound));
    constexpr std::uint64_t span = std::uint64_t{1} << 60;
    const std::uint64_t limit = span - span % static_cast<std::uint64_t>(bound);
    while (true) {
        const auto high = static_cast<std::uint64_t>(Engine::Random::Range(0, 1 << 30));
        const auto low = static_cast<std::uint64_t>(Engine::Random::Range(0, 1 << 30));
        const std::uint64_t value = high << 30 | low;
        if (value < limit) return static_cast<std::int64_t>(value % static_cast<std::uint64_t>(bound));
    }
}

}  // namespace

// Cumulative sums over the weights instead of a text of that many characters: the same
// distribution without memory that grows with the weights.
std::int32_t GlimmController::getProbavilityIndex(std::span<const std::int32_t> probability) {
    if (probability.size() > MaxWeights)
        throw Engine::ArgumentException("There are more than 65535 weights.", "probability");
    std::int64_t sum = 0;
    for (std::int32_t weight : probability) {
        if (weight < 0) throw Engine::ArgumentException("A weight is negative.", "probability");
        sum += weight;
    }
    if (sum < 1) throw Engine::ArgumentException("The weights sum to less than 1.", "probability");
    std::int64_t draw = DrawBelow(sum);
    for (std::size_t i = 0; i < probability.size(); ++i) {
        if (draw < probability[i]) return static_cast<std::int32_t>(i);
        draw -= probability[i];
    }
    return static_cast<std::int32_t>(probability.size() - 1);
}
