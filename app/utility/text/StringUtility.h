#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class Regex;
}

namespace Tamsine {

// Count abbreviations with Japanese units, and word matching with the Japanese culture's rules
// (case, kana type and width ignored). Main thread.
class StringUtility {
public:
    // Counts below 10,000 in full; then one decimal of 万, 億 or 兆 ("1.2万"), the magnitude
    // taken as a 32-bit float. A quotient that rounds to 10,000 takes the next unit.
    static std::string ConvertLargeNumberToMinimumString(std::int64_t number, bool useSeparator = false);
    // (number as a 32-bit float) / div with one decimal ("N1" or "F1" in the current culture),
    // without a trailing ".0".
    static std::string FormatDivisionNumberFirstDecimalSpace(std::int64_t number, float div, bool useSeparator);

    // Runs of white space and line breaks ("[\\s\\n\\r\\t]+" on ICU, so U+3000 too), for folding
    // a text onto one line; compiled once.
    static const Engine::Regex& SingleLineRegex();
    // Without U+0020 and U+3000.
    static std::string RemoveAllSpaces(std::string_view input);
    // Whether `word` occurs in `target` once its spaces are removed and every "-" is "ー".
    static bool ContainsSameWordNormalized(std::string_view target, std::string_view word);
    // Every exact occurrence, in `target`, of the text where `word` first matches it (as long as
    // `word`, cut at the end of `target`) replaced by `replacement`.
    static std::string ReplaceSameWordNormalized(std::string_view target, std::string_view word,
                                                 std::string_view replacement);
    // The first match of `word` in `target` (16-bit index), or -1.
    static int IndexOfNormalized(std::string_view target, std::string_view word);
};

}  // namespace Tamsine
