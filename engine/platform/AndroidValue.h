#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine::Platform {

// One argument or result of a call into a host-platform class: nothing (a void result or a
// null reference), a string, a 32-bit int, a 32-bit float, a bool or a byte array.
using AndroidValue =
    std::variant<std::monostate, std::string, std::int32_t, float, bool, std::vector<std::uint8_t>>;

// The host-platform type name of a value's kind ("null", "String", "int", "float", "boolean",
// "byte[]"), for error messages.
std::string_view AndroidTypeName(const AndroidValue& value);

// Argument conversions. Only the host's own kinds pass: a double or a 64-bit int must be narrowed
// by the caller on purpose.
inline AndroidValue ToAndroidValue(std::string value) { return AndroidValue(std::move(value)); }
inline AndroidValue ToAndroidValue(std::string_view value) { return AndroidValue(std::string(value)); }
inline AndroidValue ToAndroidValue(const char* value) { return AndroidValue(std::string(value)); }
inline AndroidValue ToAndroidValue(std::int32_t value) { return AndroidValue(value); }
inline AndroidValue ToAndroidValue(float value) { return AndroidValue(value); }
inline AndroidValue ToAndroidValue(bool value) { return AndroidValue(value); }
inline AndroidValue ToAndroidValue(std::vector<std::uint8_t> value) { return AndroidValue(std::move(value)); }
AndroidValue ToAndroidValue(double value) = delete;
AndroidValue ToAndroidValue(std::int64_t value) = delete;

}  // namespace Engine::Platform
