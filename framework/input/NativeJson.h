#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Brivel::Input {

// Writes the flat JSON objects the native input classes read: members in the order written, no
// spaces, floats in the shortest form that reads back as the same 32-bit float (100, 120.5).
class NativeJsonWriter {
public:
    NativeJsonWriter& String(std::string_view key, std::string_view value);
    NativeJsonWriter& Float(std::string_view key, float value);
    NativeJsonWriter& Int(std::string_view key, std::int32_t value);
    NativeJsonWriter& Bool(std::string_view key, bool value);
    std::string Finish();

private:
    void Key(std::string_view key);
    std::string text_ = "{";
};

// A JSON string literal of the text; bytes that are not UTF-8 become U+FFFD.
std::string NativeJsonQuote(std::string_view text);
// The shortest form of the float that reads back as the same value; non-finite values as 0,
// which JSON cannot carry.
std::string NativeJsonFloat(float value);
// A report's decimal integer: an optional '-' and digits, nothing else, within 32 bits.
bool TryParseDecimalInt32(std::string_view text, std::int32_t& value);

}  // namespace Brivel::Input
