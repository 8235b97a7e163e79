#pragma once

#include <string>
#include <string_view>

#include "engine/core/Decimal.h"

namespace Tamsine {

// Decimal amounts (balances), read and written in the invariant culture.
class DecimalExtension {
public:
    // Rounded down to one decimal, "0.#": 1234.56 -> "1234.5", -0.05 -> "-0.1"; "0" for 0.
    static std::string ToCurrencyString(Engine::Decimal value);
    // Every number style of the invariant culture; 0 for blank text and text that does not parse.
    static Engine::Decimal ParseDecimal(std::string_view value);
    // The float in its shortest general form, parsed as above.
    static Engine::Decimal ParseDecimal(float value);
    // Blank text gives 0 and true; otherwise whether it parses.
    static bool TryParseDecimal(std::string_view value, Engine::Decimal& result);
};

}  // namespace Tamsine
