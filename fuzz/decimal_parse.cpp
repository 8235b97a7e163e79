// libFuzzer target: decimal parsing takes any text in every style without crashing; what parses
// formats and parses back to the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/CultureInfo.h"
#include "engine/core/Decimal.h"
#include "engine/core/Format.h"

// Tries the same bytes under four number styles in turn; a value that breaks a check traps, which
// libFuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Engine::CultureInfo& invariant = Engine::CultureInfo::InvariantCulture();
    for (Engine::NumberStyles styles : {Engine::NumberStyles::Any, Engine::NumberStyles::Number,
                                        Engine::NumberStyles::Integer, Engine::NumberStyles::None}) {
        Engine::Decimal value;
        // Refusal is an ordinary result, so the next style still gets its turn.
        if (!Engine::Decimal::TryParse(text, styles, invariant, value)) continue;
        // Checked before printing, so an out-of-range value stops here rather than as a failed
        // round trip.
        if (value.Mantissa() > Engine::Decimal::MaxMantissa || value.Scale() > Engine::Decimal::MaxScale) __builtin_trap();
        const std::string written = value.ToString();
        Engine::Decimal back;
        // Reparsing uses Any whichever style accepted the input; back is compared only once
        // parsing succeeds.
        if (!Engine::Decimal::TryParse(written, Engine::NumberStyles::Any, invariant, back) || back != value)
            __builtin_trap();
        (void)Engine::ToString(value, "N2", invariant);
        (void)Engine::ToString(value, "0.#", invariant);
    }
    return 0;
}
