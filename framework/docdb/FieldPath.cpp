#include "framework/docdb/FieldPath.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Brivel::DocDb {

namespace {

bool IsPathLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsPathDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsValidFieldPath(std::string_view path) {
    bool segmentStart = true;
    for (char c : path) {
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
        } else if (segmentStart) {
            if (!IsPathLetter(c)) return false;
            segmentStart = false;
        } else if (!IsPathLetter(c) && !IsPathDigit(c)) {
            return false;
        }
    }
    return !segmentStart;
}

void CheckFieldPath(std::string_view path) {
    if (!IsValidFieldPath(path))
        throw Engine::ArgumentException(
            "A field is one or more names of letters, digits and '_' (not starting with a digit) joined by '.'.",
            "field");
}

}  // namespace Brivel::DocDb
