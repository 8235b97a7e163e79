#pragma once

#include <cstdint>
#include <span>

#include "engine/scene/MonoBehaviour.h"

// A content component with a weighted random pick; no fields.
class GlimmController : public Engine::MonoBehaviour {
public:
    // At most this many weights.
    static constexpr std::size_t MaxWeights = 65535;

    // An index drawn with Engine::Random, index i with probability probability[i] / (sum of all).
    // ArgumentException for a negative weight, a sum below 1 or more than MaxWeights weights.
    static std::int32_t getProbavilityIndex(std::span<const std::int32_t> probability);
};
