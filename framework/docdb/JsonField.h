#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Brivel::DocDb {

// One value read out of a stored document.
struct FieldValue {
    enum class Kind { Missing, Null, Boolean, Integer, Real, Text, Composite };

    Kind kind = Kind::Missing;
    bool boolean = false;
    std::int64_t integer = 0;
    double real = 0;
    // Text: the unescaped UTF-8; Composite (object or array): the value's JSON as written.
    std::string text;
};

// Reads the value at `path` (member names joined by '.') of the JSON object `document` without
// building the document: this runs for every row a query or an index looks at. The first member of
// a name counts. Missing when the text is no object, a member on the way is absent or no object,
// or the text is malformed where it is read; it never throws and never reads past the text.
// Integers that do not fit 64 bits are read as reals.
void ReadField(std::string_view document, std::string_view path, FieldValue& out);

}  // namespace Brivel::DocDb
