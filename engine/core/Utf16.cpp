/*
 * Measures, cuts, searches and maps UTF-8 text by UTF-16 positions. Bytes are decoded one
 * character at a time by NextChar(), which replaces ill-formed input. Functions that only count or
 * take a prefix walk the bytes directly, while those that need random access convert to UTF-16,
 * work on indexes and encode the result again. Text element functions share one ICU break iterator
 * per thread, which Boundaries() attaches to a text and detaches before it returns.
 */
#include "engine/core/Utf16.h"

#include <climits>
#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// ICU's UTF-8 macros index with int32_t.
int32_t CheckedSize(std::string_view utf8) {
    // The limit also protects the int results: a character never has more UTF-16 units than UTF-8
    // bytes, and an ill-formed sequence of at least one byte counts as one unit, so unit counts
    // fit as well.
    if (utf8.size() > static_cast<std::size_t>(INT32_MAX))
        throw ArgumentOutOfRangeException("utf8", "The text is too long.");
    return static_cast<int32_t>(utf8.size());
}

// Reads one character at i and moves i past it; an ill-formed sequence reads as U+FFFD.
UChar32 NextChar(std::string_view utf8, int32_t& i, int32_t length) {
    // Callers must ensure i < length. Each call then consumes at least one byte, which is what
    // ends the loops that have no increment of their own.
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    UChar32 c;
    U8_NEXT_OR_FFFD(bytes, i, length, c);
    return c;
}

void AppendUtf8(std::string& out, UChar32 c) {
    uint8_t buffer[U8_MAX_LENGTH];
    int32_t n = 0;
    // Writes without checking, so c must be a valid code point and not a surrogate. The decoders
    // ensure this by substituting U+FFFD.
    U8_APPEND_UNSAFE(buffer, n, c);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

void AppendUtf16(std::u16string& out, UChar32 c) {
    if (U16_LENGTH(c) == 1) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // A character above U+FFFF takes two units: U+1F600 becomes D83D DE00.
        out.push_back(static_cast<char16_t>(U16_LEAD(c)));
        out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
}

void CheckNotNegative(int value, const char* paramName) {
    if (value < 0) throw ArgumentOutOfRangeException(paramName, "Non-negative number required.");
}

template <typename MapChar>
std::string MapChars(std::string_view utf8, MapChar map) {
    const int32_t length = CheckedSize(utf8);
    std::string out;
    // Only a first guess, since a mapped character can need more bytes: U+023A takes two, its
    // lower case U+2C65 three.
    out.reserve(utf8.size());
    for (int32_t i = 0; i < length;) AppendUtf8(out, map(NextChar(utf8, i, length)));
    return out;
}

// Creating a break iterator loads rules; each thread keeps its own, since one is not shareable.
icu::BreakIterator& CharacterBreaks() {
    // If creation throws, the variable stays uninitialised and the thread's next call tries again.
    // The root locale keeps the boundaries independent of the device's language.
    thread_local std::unique_ptr<icu::BreakIterator> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !created)
            throw SystemException(std::string("Cannot create the text element iterator: ") + u_errorName(status));
        return created;
    }();
    return *breaks;
}

std::vector<int> Boundaries(const std::u16string& text) {
    // Refers to the caller's buffer without copying it, so text must stay alive and unchanged
    // while the iterator uses it.
    const icu::UnicodeString alias(false, text.data(), static_cast<int32_t>(text.size()));
    icu::BreakIterator& breaks = CharacterBreaks();
    breaks.setText(alias);
    std::vector<int> result;
    // first() returns 0 even for an empty text, so the result has at least one entry. The offsets
    // ascend and end with the text's length.
    for (int32_t at = breaks.first(); at != icu::BreakIterator::DONE; at = breaks.next()) result.push_back(at);
    static const icu::UnicodeString empty;
    // The iterator outlives this call but the alias does not, so it is pointed at a static string
    // instead of being left with a dangling reference.
    breaks.setText(empty);
    return result;
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
    const int32_t length = CheckedSize(utf8);
    std::u16string out;
    // One unit per byte is the upper bound, reached by ASCII, so the appends do not reallocate.
    out.reserve(utf8.size());
    for (int32_t i = 0; i < length;) AppendUtf16(out, NextChar(utf8, i, length));
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    if (utf16.size() > static_cast<std::size_t>(INT32_MAX))
        throw ArgumentOutOfRangeException("utf16", "The text is too long.");
    const auto length = static_cast<int32_t>(utf16.size());
    std::string out;
    // Three bytes per unit is the upper bound: a single unit, or the U+FFFD for a lone surrogate,
    // takes at most three, and a surrogate pair takes four for its two units.
    out.reserve(utf16.size() * 3);
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT_OR_FFFD(utf16.data(), i, length, c);
        AppendUtf8(out, c);
    }
    return out;
}

int Length16(std::string_view utf8) {
    const int32_t length = CheckedSize(utf8);
    int units = 0;
    // Counts without building the UTF-16 text: an ASCII letter, a kana and an emoji are 1 + 1 + 2
    // = 4 units, from 8 bytes.
    for (int32_t i = 0; i < length;) units += U16_LENGTH(NextChar(utf8, i, length));
    return units;
}

std::string Substring16(std::string_view utf8, int start16, int length16) {
    if (start16 < 0) throw ArgumentOutOfRangeException("startIndex", "StartIndex cannot be less than zero.");
    if (length16 < 0) throw ArgumentOutOfRangeException("length", "Length cannot be less than zero.");
    const std::u16string text = ToUtf16(utf8);
    const auto size = static_cast<int>(text.size());
    if (start16 > size)
        throw ArgumentOutOfRangeException("startIndex", "startIndex cannot be larger than length of string.");
    // Subtracting avoids the int overflow that start16 + length16 could cause; the check above
    // ensures that the difference is not negative.
    if (length16 > size - start16)
        throw ArgumentOutOfRangeException("length", "Index and length must refer to a location within the string.");
    return ToUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(start16), static_cast<std::size_t>(length16)));
}

std::string Substring16(std::string_view utf8, int start16) {
    if (start16 < 0) throw ArgumentOutOfRangeException("startIndex", "StartIndex cannot be less than zero.");
    const std::u16string text = ToUtf16(utf8);
    if (start16 > static_cast<int>(text.size()))
        throw ArgumentOutOfRangeException("startIndex", "startIndex cannot be larger than length of string.");
    return ToUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(start16)));
}

std::string CutAt16(std::string_view utf8, int maxUnits) {
    CheckNotNegative(maxUnits, "maxUnits");
    const int32_t length = CheckedSize(utf8);
    std::string out;
    int units = 0;
    for (int32_t i = 0; i < length;) {
        const UChar32 c = NextChar(utf8, i, length);
        units += U16_LENGTH(c);
        // Stops at the first character that does not fit, even if a later one would. With a limit
        // of 2, "a", an emoji and "b" count 1, then 3, and only "a" is kept.
        if (units > maxUnits) break;
        AppendUtf8(out, c);
    }
    return out;
}

std::vector<int> TextElementBoundaries(std::string_view utf8) {
    return Boundaries(ToUtf16(utf8));
}

int TextElementCount(std::string_view utf8) {
    // The last boundary is the end of the text, not the start of an element, so "" with its single
    // entry gives 0.
    return static_cast<int>(TextElementBoundaries(utf8).size()) - 1;
}

std::string CutToTextElements16(std::string_view utf8, int maxUnits) {
    CheckNotNegative(maxUnits, "maxUnits");
    const std::u16string text = ToUtf16(utf8);
    int cut = 0;
    // Keeps the last boundary within the limit. For "e", a combining accent and "x" the boundaries
    // are 0, 2 and 3: a limit of 2 keeps the accented letter, a limit of 1 leaves nothing.
    for (int boundary : Boundaries(text)) {
        if (boundary > maxUnits) break;
        cut = boundary;
    }
    return ToUtf8(std::u16string_view(text).substr(0, static_cast<std::size_t>(cut)));
}

int ByteOffsetToIndex16(std::string_view utf8, std::size_t byteOffset) {
    const int32_t length = CheckedSize(utf8);
    if (byteOffset > utf8.size())
        throw ArgumentOutOfRangeException("byteOffset", "The offset is past the end of the text.");
    const auto target = static_cast<int32_t>(byteOffset);
    int units = 0;
    int32_t i = 0;
    while (i < target) units += U16_LENGTH(NextChar(utf8, i, length));
    // The walk moves by whole characters, so it overshoots a target inside one: offset 1 in a
    // three-byte kana ends at 3. An offset equal to the size is valid and gives the full length.
    if (i != target) throw ArgumentException("The offset is inside a character.", "byteOffset");
    return units;
}

std::size_t Index16ToByteOffset(std::string_view utf8, int index16) {
    CheckNotNegative(index16, "index16");
    const int32_t length = CheckedSize(utf8);
    int units = 0;
    int32_t i = 0;
    while (units < index16 && i < length) units += U16_LENGTH(NextChar(utf8, i, length));
    // Too few units means the text ran out, too many that the last character was a pair starting
    // just before the index. For a single emoji, index 3 fails here and index 1 fails in the next
    // check.
    if (units < index16) throw ArgumentOutOfRangeException("index16", "The index is past the end of the text.");
    if (units != index16) throw ArgumentException("The index splits a surrogate pair.", "index16");
    return static_cast<std::size_t>(i);
}

int IndexOf16(std::string_view utf8, std::string_view value, int start16) {
    const std::u16string text = ToUtf16(utf8);
    if (start16 < 0 || start16 > static_cast<int>(text.size()))
        throw ArgumentOutOfRangeException("startIndex", "Index was out of range. Must be non-negative and not past the end.");
    // Both sides are decoded first, so ill-formed bytes match U+FFFD and each other.
    const std::size_t found = text.find(ToUtf16(value), static_cast<std::size_t>(start16));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

std::string Trim(std::string_view utf8) {
    const std::u16string text = ToUtf16(utf8);
    const auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        // The unchecked macro suffices here and below because ToUtf16() produces no lone
        // surrogates.
        U16_NEXT(text.data(), next, length, c);
        if (!u_isUWhiteSpace(c)) break;
        begin = next;
    }
    int32_t end = length;
    // Stops at begin, so a text of nothing but white space, where begin has reached the end, gives
    // an empty result.
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U16_PREV(text.data(), begin, previous, c);
        if (!u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return ToUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

std::string ToUpperInvariant(std::string_view utf8) {
    // u_toupper() takes no locale, so the result does not depend on language settings; the same
    // goes for u_tolower() below.
    return MapChars(utf8, [](UChar32 c) { return u_toupper(c); });
}

std::string ToLowerInvariant(std::string_view utf8) {
    return MapChars(utf8, [](UChar32 c) { return u_tolower(c); });
}

}  // namespace Engine
