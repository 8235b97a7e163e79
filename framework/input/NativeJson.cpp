/*
 * Builds JSON text for the native side and parses the integers it reports back. A writer starts
 * from an open brace, its typed methods append a key and a value through Key, and Finish closes
 * the object and moves the text out, so one writer serves for one object.
 */
#include "framework/input/NativeJson.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Brivel::Input {

std::string NativeJsonQuote(std::string_view text) {
    // dump throws on invalid UTF-8 by default; the replace handler avoids that.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string NativeJsonFloat(float value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) return "0";  // also -0
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool TryParseDecimalInt32(std::string_view text, std::int32_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that does not fit, so "12a" stores 12 and still returns
    // false: use value only on true.
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

void NativeJsonWriter::Key(std::string_view key) {
    // Text longer than the opening brace means a member is already there, so a comma is due.
    if (text_.size() > 1) text_ += ',';
    text_ += NativeJsonQuote(key);
    text_ += ':';
}

NativeJsonWriter& NativeJsonWriter::String(std::string_view key, std::string_view value) {
    Key(key);
    text_ += NativeJsonQuote(value);
    return *this;
}

NativeJsonWriter& NativeJsonWriter::Float(std::string_view key, float value) {
    Key(key);
    text_ += NativeJsonFloat(value);
    return *this;
}

NativeJsonWriter& NativeJsonWriter::Int(std::string_view key, std::int32_t value) {
    Key(key);
    text_ += std::to_string(value);
    return *this;
}

NativeJsonWriter& NativeJsonWriter::Bool(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
}

std::string NativeJsonWriter::Finish() {
    text_ += '}';
    return std::move(text_);
}

}  // namespace Brivel::Input
