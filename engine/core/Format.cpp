/*
 * Expands a composite format string in one pass from left to right, copying literal text and
 * replacing each item with its argument's text. Arguments arrive as untyped pointers, each paired
 * with the function that knows its type, so this loop needs no templates. A malformed item throws,
 * and the output built so far is lost.
 */
#include "engine/core/Format.h"

#include "engine/core/CultureInfo.h"
#include "engine/core/FormatInternal.h"
#include "engine/core/Utf16.h"

namespace Engine::FormatDetail {
namespace {

// The platform's limit for indexes and widths in format items.
constexpr int ItemLimit = 1'000'000;

[[noreturn]] void ThrowBadItem() { throw FormatException("Input string was not in a correct format."); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Needs at least one digit at i and leaves i on the first character after the number.
int ReadNumber(std::string_view format, std::size_t& i) {
    if (i >= format.size() || !IsDigit(format[i])) ThrowBadItem();
    int value = 0;
    while (i < format.size() && IsDigit(format[i])) {
        value = value * 10 + (format[i] - '0');
        // Checking after each digit also keeps the int from overflowing: value is at most 999,999
        // before the next multiplication.
        if (value >= ItemLimit) ThrowBadItem();
        ++i;
    }
    return value;
}

void SkipBlanks(std::string_view format, std::size_t& i) {
    while (i < format.size() && format[i] == ' ') ++i;
}

}  // namespace

std::string Compose(const CultureInfo& culture, std::string_view format, std::span<const Arg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t special = format.find_first_of("{}", i);
        if (special == std::string_view::npos) {
            out += format.substr(i);
            break;
        }
        out += format.substr(i, special - i);
        i = special;
        const char brace = format[i];
        // A doubled brace is tested before an item is opened, so "{{0}}" prints "{0}".
        if (i + 1 < format.size() && format[i + 1] == brace) {
            out += brace;
            i += 2;
            continue;
        }
        if (brace == '}') ThrowBadItem();

        ++i;
        const int index = ReadNumber(format, i);
        SkipBlanks(format, i);
        int width = 0;
        bool leftAlign = false;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipBlanks(format, i);
            if (i < format.size() && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            width = ReadNumber(format, i);
            SkipBlanks(format, i);
        }
        std::string_view itemFormat;
        if (i < format.size() && format[i] == ':') {
            const std::size_t start = ++i;
            while (i < format.size() && format[i] != '}') {
                // The item's format ends at the first '}', so doubled braces are not an escape
                // inside it.
                if (format[i] == '{') ThrowBadItem();
                ++i;
            }
            itemFormat = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != '}') ThrowBadItem();
        ++i;

        // Checked once the item has parsed, so a syntax error in it is reported ahead of a bad
        // index.
        if (static_cast<std::size_t>(index) >= args.size())
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        const std::string text = args[static_cast<std::size_t>(index)].toString(args[static_cast<std::size_t>(index)].value,
                                                                               itemFormat, culture);
        // Widths count UTF-16 units, as the platform's strings do.
        const auto length = static_cast<std::size_t>(Length16(text));
        // Compared before subtracting because the unsigned difference would wrap. Text longer than
        // the width is never cut.
        const std::size_t pad = static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
        if (!leftAlign) out.append(pad, ' ');
        out += text;
        if (leftAlign) out.append(pad, ' ');
    }
    return out;
}

}  // namespace Engine::FormatDetail
