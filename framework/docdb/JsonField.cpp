#include "framework/docdb/JsonField.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace Brivel::DocDb {

namespace {

// A forward-only reader over one document's text. Every step checks the end first; a malformed
// spot makes the step fail, and the caller then reports the field as missing.
class JsonFieldScanner {
public:
    explicit JsonFieldScanner(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++pos_;
        }
    }

    bool Take(char expected) {
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != expected) return false;
        ++pos_;
        return true;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }

    // A member name, compared with `name`. The reader stands after the closing quote.
    bool NameEquals(std::string_view name, bool& equal) {
        SkipBlanks();
        if (AtEnd() || Peek() != '"') return false;
        const std::size_t start = ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\\') ++pos_;
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == '"') {
            equal = text_.substr(start, pos_ - start) == name;
            ++pos_;
            return true;
        }
        // Escapes: rare in names, so only then unescape.
        pos_ = start - 1;
        std::string unescaped;
        if (!ReadString(unescaped)) return false;
        equal = unescaped == name;
        return true;
    }

    // A string value, unescaped into out. The reader stands on the opening quote.
    bool ReadString(std::string& out) {
        out.clear();
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return false;
            const char escaped = text_[pos_++];
            switch (escaped) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t unit = 0;
                    if (!ReadHex4(unit)) return false;
                    std::uint32_t codePoint = unit;
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        std::uint32_t low = 0;
                        const std::size_t mark = pos_;
                        if (pos_ + 1 < text_.size() && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
                            pos_ += 2;
                            if (ReadHex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
                                codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                            } else {
                                pos_ = mark;
                                codePoint = 0xFFFD;
                            }
                        } else {
                            codePoint = 0xFFFD;
                        }
                    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        codePoint = 0xFFFD;
                    }
                    AppendUtf8(out, codePoint);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    bool SkipString() {
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (pos_ >= text_.size()) return false;
                ++pos_;
            }
        }
        return false;
    }

    // An object or array, brackets counted without recursion so that any depth is fine.
    bool SkipComposite() {
        std::size_t depth = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                if (!SkipString()) return false;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) return false;
                if (--depth == 0) {
                    ++pos_;
                    return true;
                }
            }
            ++pos_;
        }
        return false;
    }

    bool SkipScalar() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsScalarChar(text_[pos_])) ++pos_;
        return pos_ > start;
    }

    bool SkipValue() {
        SkipBlanks();
        if (AtEnd()) return false;
        const char c = Peek();
        if (c == '"') return SkipString();
        if (c == '{' || c == '[') return SkipComposite();
        return SkipScalar();
    }

    void ReadValue(FieldValue& out) {
        SkipBlanks();
        out.kind = FieldValue::Kind::Missing;
        if (AtEnd()) return;
        const char c = Peek();
        if (c == '"') {
            if (ReadString(out.text)) out.kind = FieldValue::Kind::Text;
            return;
        }
        if (c == '{' || c == '[') {
            const std::size_t start = pos_;
            if (!SkipComposite()) return;
            out.text.assign(text_.substr(start, pos_ - start));
            out.kind = FieldValue::Kind::Composite;
            return;
        }
        const std::size_t start = pos_;
        if (!SkipScalar()) return;
        const std::string_view token = text_.substr(start, pos_ - start);
        if (token == "true" || token == "false") {
            out.kind = FieldValue::Kind::Boolean;
            out.boolean = token == "true";
        } else if (token == "null") {
            out.kind = FieldValue::Kind::Null;
        } else {
            ReadNumber(token, out);
        }
    }

private:
    static bool IsScalarChar(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '+' || c == '.';
    }

    static bool IsJsonNumber(std::string_view token, bool& integral) {
        std::size_t i = 0;
        integral = true;
        if (i < token.size() && token[i] == '-') ++i;
        if (i >= token.size()) return false;
        if (token[i] == '0') {
            ++i;
        } else if (token[i] >= '1' && token[i] <= '9') {
            while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
        } else {
            return false;
        }
        if (i < token.size() && token[i] == '.') {
            integral = false;
            const std::size_t digits = ++i;
            while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
            if (i == digits) return false;
        }
        if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
            integral = false;
            ++i;
            if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
            const std::size_t digits = i;
            while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
            if (i == digits) return false;
        }
        return i == token.size();
    }

    static void ReadNumber(std::string_view token, FieldValue& out) {
        bool integral = true;
        if (!IsJsonNumber(token, integral)) return;
        const char* first = token.data();
        const char* last = token.data() + token.size();
        if (integral) {
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && end == last) {
                out.kind = FieldValue::Kind::Integer;
                out.integer = value;
                return;
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // Out of range: from_chars leaves the value alone, so the text's sign decides the infinity.
        if (error == std::errc::result_out_of_range) {
            // A tiny exponent underflows to zero, a huge one overflows; look at the exponent's sign.
            const auto e = token.find_first_of("eE");
            const bool tiny = e != std::string_view::npos && e + 1 < token.size() && token[e + 1] == '-';
            const bool negative = token.front() == '-';
            value = tiny ? (negative ? -0.0 : 0.0)
                         : (negative ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity());
        } else if (error != std::errc() || end != last) {
            return;
        }
        out.kind = FieldValue::Kind::Real;
        out.real = value;
    }

    bool ReadHex4(std::uint32_t& unit) {
        if (pos_ + 4 > text_.size()) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            unit <<= 4;
            if (c >= '0' && c <= '9') unit |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') unit |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') unit |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return false;
        }
        return true;
    }

    static void AppendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

void ReadField(std::string_view document, std::string_view path, FieldValue& out) {
    out.kind = FieldValue::Kind::Missing;
    JsonFieldScanner scanner(document);
    while (true) {
        const auto dot = path.find('.');
        const std::string_view name = path.substr(0, dot);
        const bool last = dot == std::string_view::npos;

        if (!scanner.Take('{')) return;
        scanner.SkipBlanks();
        if (scanner.AtEnd() || scanner.Peek() == '}') return;
        while (true) {
            bool equal = false;
            if (!scanner.NameEquals(name, equal) || !scanner.Take(':')) return;
            if (equal) break;
            if (!scanner.SkipValue()) return;
            scanner.SkipBlanks();
            if (scanner.AtEnd() || scanner.Peek() != ',') return;
            scanner.Take(',');
        }
        if (last) {
            scanner.ReadValue(out);
            return;
        }
        path.remove_prefix(dot + 1);
    }
}

}  // namespace Brivel::DocDb
