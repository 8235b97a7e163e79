#pragma once

// JSON string literals as the scripted tools read and print them: a literal reads as 16-bit units
// (a \u escape gives its unit as it stands, so a lone surrogate can be written), and a printed
// text is UTF-8 with the few escapes a line needs.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tools {

// A literal that is not well formed; the message says what is wrong.
struct MalformedText : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Appends the UTF-8 code point starting at text[i] as 16-bit units; false for ill-formed bytes.
inline bool DecodeUtf8(std::string_view text, std::size_t& i, std::u16string& out) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        length = 1;
        cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return false;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) return false;
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
    i += static_cast<std::size_t>(length);
    return true;
}

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A JSON string literal, starting at line[at] ('"'), as 16-bit units; `at` moves past it. A \u
// escape gives its unit as it stands, also half of a surrogate pair.
inline std::u16string ParseJsonString(std::string_view line, std::size_t& at) {
    if (at >= line.size() || line[at] != '"') throw MalformedText("expected a JSON string");
    std::u16string out;
    std::size_t i = at + 1;
    while (true) {
        if (i >= line.size()) throw MalformedText("unterminated string");
        const char c = line[i];
        if (c == '"') break;
        if (static_cast<unsigned char>(c) < 0x20) throw MalformedText("control character in a string");
        if (c != '\\') {
            if (!DecodeUtf8(line, i, out)) throw MalformedText("ill-formed UTF-8 in a string");
            continue;
        }
        if (++i >= line.size()) throw MalformedText("unterminated escape");
        switch (line[i]) {
            case '"':
                out += u'"';
                break;
            case '\\':
                out += u'\\';
                break;
            case '/':
                out += u'/';
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                if (i + 4 >= line.size()) throw MalformedText("short \\u escape");
                unsigned unit = 0;
                for (int k = 1; k <= 4; ++k) {
                    const int digit = HexDigit(line[i + static_cast<std::size_t>(k)]);
                    if (digit < 0) throw MalformedText("bad \\u escape");
                    unit = unit * 16 + static_cast<unsigned>(digit);
                }
                out += static_cast<char16_t>(unit);
                i += 4;
                break;
            }
            default:
                throw MalformedText("unknown escape");
        }
        ++i;
    }
    at = i + 1;
    return out;
}

// The text as a JSON string: UTF-8 with \n, \t, \r, \", \\ and \u00XX escapes.
inline std::string JsonString(std::string_view utf8) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += digits[(c >> 4) & 0xF];
                    out += digits[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace Tools
