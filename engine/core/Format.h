#pragma once

// Composite formatting and the platform's format patterns.
//
//   Engine::Format("{0} of {1,5:N0} ({2:0.#}%)", name, count, ratio)    // current culture
//   Engine::Format(CultureInfo::GetCultureInfo("ja-JP"), "{0:yyyy/M/d (ddd)}", date)
//   Engine::ToString(1234.5, "N1")                                        // "1,234.5"
//
// Format items are {index[,alignment][:format]}: blanks may follow the index and surround the
// alignment; a positive alignment pads on the left, a negative one on the right (widths count
// UTF-16 units, as the platform does). "{{" and "}}" are literal braces. An unbalanced brace, a
// missing or non-numeric index, an index beyond the arguments or a bad alignment throws
// FormatException, and so does a format the argument's type does not accept.
//
// Built-in argument types and their formats:
// - integers (D, X/x, N, F, E, G, P, C with an optional precision, and custom patterns);
//   char prints as the character, bool as "True"/"False";
// - float and double: by default the shortest text that reads back to the same value ("0.1",
//   "1E+21"); R, G, Gn (n significant digits), F, N, E, P, C and custom patterns. F, N, E, P and
//   C round the exact binary value half away from zero (2.5 "F0" -> "3", 1.005 "F2" -> "1.00");
//   custom patterns first take 15 significant digits (7 for float), so 1.005 "0.00" -> "1.01".
//   A result whose digits are all zero prints without a minus sign; only the shortest form keeps
//   "-0";
// - custom numeric patterns: 0 and # placeholders, '.' decimal point, ',' grouping (or scaling by
//   1000 when it ends the integer part), % and ‰, E0/E+0/e-0 exponents, 'quoted' and "quoted"
//   literals, \ escapes, and up to three ';' sections (positive; negative; zero);
// - std::string, std::string_view, const char* (nullptr prints nothing): the format is ignored;
// - enums: the member name through Enums::ToString (the number when no member has that value);
//   "G"/"F" the name, "D" the number, "X" the number in hex;
// - std::optional<T>: nothing when empty, otherwise T's text;
// - DateTime, DateTimeOffset, TimeSpan: their ToString(format, culture) (patterns below).
//
// Date and time patterns: a single letter is a standard format of the culture (d D f F g G M Y t T
// s o u U r); "%x" uses a single custom specifier. Custom specifiers: yyyy yyy yy y, MMMM MMM MM M,
// dddd ddd dd d, HH H, hh h (12-hour), mm m, ss s, f..fffffff (fraction digits), F..FFFFFFF
// (trailing zeros dropped, and a '.' before an empty fraction too), tt t (AM/PM designator),
// zzz zz z (offset), K (Z, the offset, or nothing by kind), g (era), ':' and '/' (the culture's
// separators), 'quoted' and "quoted" literals, \ escapes; any other character stands for itself.
//
// Customisation point: specialise Engine::Formatter<T> for a type of your own.
//
//   template <> struct Engine::Formatter<Point> {
//       static std::string ToString(const Point& p, std::string_view format, const CultureInfo& c) {
//           return Engine::Format(c, "({0}, {1})", p.x, p.y);
//       }
//   };
//
// Without a specialisation a class type formats through its member
// ToString(std::string_view format, const CultureInfo&) const, or else its member ToString() const.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/EnumInfo.h"

namespace Engine {

class CultureInfo;

template <class T>
struct Formatter;

namespace FormatDetail {

std::string FormatSigned(std::int64_t value, int byteSize, std::string_view format, const CultureInfo& culture);
std::string FormatUnsigned(std::uint64_t value, int byteSize, std::string_view format, const CultureInfo& culture);
std::string FormatDouble(double value, std::string_view format, const CultureInfo& culture);
std::string FormatSingle(float value, std::string_view format, const CultureInfo& culture);
std::string FormatEnum(std::optional<std::string_view> name, std::int64_t value, bool isSigned, int byteSize,
                       std::string_view format, const CultureInfo& culture);
const CultureInfo& CurrentCulture();

struct Arg {
    const void* value;
    std::string (*toString)(const void* value, std::string_view format, const CultureInfo& culture);
};

std::string Compose(const CultureInfo& culture, std::string_view format, std::span<const Arg> args);

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
                        std::same_as<T, char16_t> || std::same_as<T, char32_t>;

template <class T>
concept IntegerType = std::integral<T> && !std::same_as<T, bool> && !CharacterType<T>;

template <class T>
concept HasFormattingToString = requires(const T& v, std::string_view f, const CultureInfo& c) {
    { v.ToString(f, c) } -> std::convertible_to<std::string>;
};

template <class T>
concept HasPlainToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

// What an argument of type T is formatted as: string literals and char arrays as const char*.
template <class T>
using ArgType = std::conditional_t<std::is_array_v<std::remove_cvref_t<T>>, const char*, std::remove_cvref_t<T>>;

template <class T>
std::string Thunk(const void* value, std::string_view format, const CultureInfo& culture) {
    return Formatter<T>::ToString(*static_cast<const T*>(value), format, culture);
}

// A char array prints up to its first NUL, never past its end.
template <std::size_t N>
std::string CharArrayThunk(const void* value, std::string_view, const CultureInfo&) {
    const char* text = static_cast<const char*>(value);
    return std::string(text, std::char_traits<char>::find(text, N, '\0') ? std::char_traits<char>::length(text) : N);
}

template <class T>
Arg MakeArg(const T& value) {
    if constexpr (std::is_array_v<T>) {
        static_assert(std::same_as<std::remove_cv_t<std::remove_extent_t<T>>, char>, "only char arrays format as text");
        return Arg{static_cast<const void*>(value), &CharArrayThunk<std::extent_v<T>>};
    } else {
        return Arg{static_cast<const void*>(&value), &Thunk<T>};
    }
}

}  // namespace FormatDetail

// A type Engine::Format accepts.
template <class T>
concept Formattable = requires(const FormatDetail::ArgType<T>& v, std::string_view f, const CultureInfo& c) {
    { Formatter<FormatDetail::ArgType<T>>::ToString(v, f, c) } -> std::convertible_to<std::string>;
};

// The default for class types: their member ToString.
template <class T>
struct Formatter {
    static std::string ToString(const T& value, std::string_view format, const CultureInfo& culture)
        requires FormatDetail::HasFormattingToString<T> || FormatDetail::HasPlainToString<T>
    {
        if constexpr (FormatDetail::HasFormattingToString<T>)
            return value.ToString(format, culture);
        else
            return value.ToString();
    }
};

template <>
struct Formatter<bool> {
    static std::string ToString(bool value, std::string_view, const CultureInfo&) { return value ? "True" : "False"; }
};

template <>
struct Formatter<char> {
    static std::string ToString(char value, std::string_view, const CultureInfo&) { return std::string(1, value); }
};

template <FormatDetail::IntegerType T>
struct Formatter<T> {
    static std::string ToString(T value, std::string_view format, const CultureInfo& culture) {
        if constexpr (std::is_signed_v<T>)
            return FormatDetail::FormatSigned(value, sizeof(T), format, culture);
        else
            return FormatDetail::FormatUnsigned(value, sizeof(T), format, culture);
    }
};

template <std::floating_point T>
struct Formatter<T> {
    static std::string ToString(T value, std::string_view format, const CultureInfo& culture) {
        if constexpr (std::same_as<T, float>)
            return FormatDetail::FormatSingle(value, format, culture);
        else
            return FormatDetail::FormatDouble(static_cast<double>(value), format, culture);
    }
};

template <class T>
    requires std::is_enum_v<T>
struct Formatter<T> {
    static std::string ToString(T value, std::string_view format, const CultureInfo& culture) {
        std::optional<std::string_view> name;
        if constexpr (ReflectedEnum<T>) name = Enums::NameOf(value);
        using U = std::underlying_type_t<T>;
        return FormatDetail::FormatEnum(name, static_cast<std::int64_t>(static_cast<U>(value)), std::is_signed_v<U>,
                                        sizeof(U), format, culture);
    }
};

template <>
struct Formatter<std::string> {
    static std::string ToString(const std::string& value, std::string_view, const CultureInfo&) { return value; }
};

template <>
struct Formatter<std::string_view> {
    static std::string ToString(std::string_view value, std::string_view, const CultureInfo&) {
        return std::string(value);
    }
};

template <>
struct Formatter<const char*> {
    static std::string ToString(const char* value, std::string_view, const CultureInfo&) {
        return value ? std::string(value) : std::string();
    }
};

template <>
struct Formatter<char*> : Formatter<const char*> {};

template <class T>
struct Formatter<std::optional<T>> {
    static std::string ToString(const std::optional<T>& value, std::string_view format, const CultureInfo& culture) {
        return value ? Formatter<T>::ToString(*value, format, culture) : std::string();
    }
};

// Composite formatting in the current culture.
template <Formattable... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatDetail::Arg, sizeof...(Args)> list{FormatDetail::MakeArg(args)...};
    return FormatDetail::Compose(FormatDetail::CurrentCulture(), format, list);
}

// Composite formatting in the given culture.
template <Formattable... Args>
std::string Format(const CultureInfo& culture, std::string_view format, const Args&... args) {
    const std::array<FormatDetail::Arg, sizeof...(Args)> list{FormatDetail::MakeArg(args)...};
    return FormatDetail::Compose(culture, format, list);
}

// One value with a format ("" is the type's default form).
template <Formattable T>
std::string ToString(const T& value, std::string_view format, const CultureInfo& culture) {
    return Formatter<FormatDetail::ArgType<T>>::ToString(value, format, culture);
}

template <Formattable T>
std::string ToString(const T& value, std::string_view format = {}) {
    return Engine::ToString(value, format, FormatDetail::CurrentCulture());
}

template <Formattable T>
std::string ToString(const T& value, const CultureInfo& culture) {
    return Engine::ToString(value, std::string_view{}, culture);
}

}  // namespace Engine
