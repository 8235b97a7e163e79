#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Tamsine::Localize {

struct LocalizeKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// Texts by localisation key; looked up by string_view without making a key string.
using LocalizeDictionary = std::unordered_map<std::string, std::string, LocalizeKeyHash, std::equal_to<>>;

// Reads a localisation sheet: CSV text with the keys in column 0 and one column per language.
//  - Empty lines and lines starting with "#" are skipped; lines end at "\n", "\r\n" or "\r".
//  - The separator is the first tab or semicolon of the first kept line, else a comma.
//  - A field in double quotes loses them, "" inside standing for one quote; fields are not trimmed
//    and never span lines.
//  - The header is the first row holding the language code exactly in a column other than 0;
//    rows before it are notes. Each later row maps column 0 to the cell in that column; a key met
//    again keeps its first text and logs "already exists key: " + key.
// A sheet without a header row reads as no entries.
class LocalizeSheet {
public:
    struct Result {
        bool ok = true;
        // Why the sheet was refused (a data row shorter than the language's column).
        std::string error;
    };

    // Adds the sheet's entries for `locale` to `result` (keys already there keep their text).
    // A data row shorter than the language's column refuses the whole sheet and leaves `result`
    // as it was.
    static Result Read(std::string_view text, std::string_view locale, LocalizeDictionary& result);
};

}  // namespace Tamsine::Localize
