// libFuzzer target: the loop-region text of a downloaded background-music package. Any input must
// end in a loop point or in none, never in an exception or a non-finite bound.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/audio/LoopPoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto point = Tamsine::LoopPoint::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (point && (!std::isfinite(point->start) || !std::isfinite(point->end))) __builtin_trap();
    if (point && point->IsValid() != (point->end > 0 && point->start <= point->end)) __builtin_trap();
    return 0;
}
