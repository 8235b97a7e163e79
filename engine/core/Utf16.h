#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8 std::string; lengths, positions and cuts count 16-bit (UTF-16) units.
//
// Invalid UTF-8 reads as U+FFFD (one 16-bit unit) for each maximal ill-formed subsequence, the
// way ICU's converters read it. Every function that returns a std::string returns valid UTF-8:
// ill-formed input comes back as U+FFFD, and so does half of a surrogate pair that a 16-bit
// range cuts off. Positions are int, and throw ArgumentOutOfRangeException when outside the text.

namespace Engine {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

std::u16string ToUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

// Length in 16-bit units: 1 for every character of the Basic Multilingual Plane (kana and kanji
// included), 2 for a character outside it (most emoji).
int Length16(std::string_view utf8);

// The units [start16, start16 + length16), like C#'s Substring.
std::string Substring16(std::string_view utf8, int start16, int length16);
std::string Substring16(std::string_view utf8, int start16);

// The longest prefix of at most maxUnits units that does not split a surrogate pair.
std::string CutAt16(std::string_view utf8, int maxUnits);

// Text elements are ICU's grapheme clusters: a base character with the combining marks that
// follow it, a surrogate pair, an emoji sequence, a CR LF pair.
// The 16-bit offset of every element's start, followed by the text's length ({0} for "").
std::vector<int> TextElementBoundaries(std::string_view utf8);
int TextElementCount(std::string_view utf8);
// The longest prefix of whole text elements that fits in maxUnits units.
std::string CutToTextElements16(std::string_view utf8, int maxUnits);

// Offsets between the bytes of utf8 and its 16-bit units. Both throw ArgumentOutOfRangeException
// past the end and ArgumentException for an offset inside a character (a multi-byte sequence, or
// between the halves of a surrogate pair).
int ByteOffsetToIndex16(std::string_view utf8, std::size_t byteOffset);
std::size_t Index16ToByteOffset(std::string_view utf8, int index16);

// Ordinal search in 16-bit units from start16; -1 when absent, start16 for an empty value.
int IndexOf16(std::string_view utf8, std::string_view value, int start16 = 0);

// Removes Unicode white space (the White_Space property: blanks, tabs, line ends, U+00A0,
// U+3000, ...) from both ends.
std::string Trim(std::string_view utf8);

// Culture-free simple case mapping, one character to one character (so "ß" stays "ß").
std::string ToUpperInvariant(std::string_view utf8);
std::string ToLowerInvariant(std::string_view utf8);

}  // namespace Engine
