/*
 * Builds log texts that survive bad formats, unprintable values and arbitrary exceptions.
 * FormatLogText tries the composite formatter first; when that throws, the entry is put together
 * from the raw format, the failure and one text per argument. Type names come from a fixed table
 * or, for other types, from the demangled name cut down to its last scope.
 */
#include "framework/core/LogText.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Exceptions.h"

namespace Brivel {
namespace {

// The demangler allocates its result with malloc, hence std::free as the deleter. When it fails,
// the mangled name is returned instead.
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// "ns::Outer::Point<int>" -> "Point": the last scope outside template and parameter lists.
std::string LastScopeName(std::string_view full) {
    // In "ns::Outer::Point<int>" start moves to 4 and then 11, the "<" at 16 sets end, and the
    // piece between is "Point". A "::" inside brackets is passed over because depth is not 0
    // there.
    int depth = 0;
    std::size_t start = 0;
    std::size_t end = full.size();
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(' || c == '[') {
            if (depth == 0 && c != '(' && i > start) end = i;
            ++depth;
        } else if (c == '>' || c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // An earlier "<" may have ended the name of an enclosing scope, so end is reset: in
            // "A<int>::B" it goes from 1 back to 9 and "B" remains.
            start = i + 2;
            end = full.size();
            ++i;
        }
    }
    if (end < start) end = full.size();
    return std::string(full.substr(start, end - start));
}

const std::unordered_map<std::type_index, std::string_view>& PlatformNames() {
    // std::int64_t is long or long long depending on the platform, so both are listed, with long
    // named by its size.
    static const std::unordered_map<std::type_index, std::string_view> names{
        {typeid(bool), "Boolean"},
        {typeid(char), "Char"},
        {typeid(char16_t), "Char"},
        {typeid(std::int8_t), "SByte"},
        {typeid(std::uint8_t), "Byte"},
        {typeid(std::int16_t), "Int16"},
        {typeid(std::uint16_t), "UInt16"},
        {typeid(std::int32_t), "Int32"},
        {typeid(std::uint32_t), "UInt32"},
        {typeid(long), sizeof(long) == 8 ? "Int64" : "Int32"},
        {typeid(unsigned long), sizeof(long) == 8 ? "UInt64" : "UInt32"},
        {typeid(long long), "Int64"},
        {typeid(unsigned long long), "UInt64"},
        {typeid(float), "Single"},
        {typeid(double), "Double"},
        {typeid(std::string), "String"},
        {typeid(std::string_view), "String"},
        {typeid(const char*), "String"},
        {typeid(char*), "String"},
    };
    return names;
}

std::string ArgumentText(const Engine::FormatDetail::Arg& arg) {
    try {
        return arg.toString(arg.value, {}, Engine::FormatDetail::CurrentCulture());
    } catch (...) {
        return "?";
    }
}

}  // namespace

namespace LogTextDetail {

std::string ShortTypeName(const std::type_info& type) {
    const auto& names = PlatformNames();
    // The table goes first because the demangled names of its types would read "int" or
    // "basic_string".
    if (auto it = names.find(std::type_index(type)); it != names.end()) return std::string(it->second);
    return LastScopeName(Demangle(type.name()));
}

std::string FailureText(const std::exception_ptr& error) {
    if (!error) return "Null";
    // An exception_ptr can be examined only by rethrowing it and catching the result.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Engine::ExceptionTypeName(e) + ": " + Engine::ExceptionMessage(e);
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace LogTextDetail

std::string FormatLogText(std::string_view format, LogFormatArgs args) {
    try {
        return Engine::FormatDetail::Compose(Engine::FormatDetail::CurrentCulture(), format, args);
    } catch (...) {
        std::string text(format);
        text += " (format error: " + LogTextDetail::FailureText(std::current_exception());
        if (!args.empty()) {
            text += "; arguments: ";
            // Arguments are printed one at a time, so one that throws shows as "?" and the others
            // keep their texts.
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (i > 0) text += ", ";
                text += ArgumentText(args[i]);
            }
        }
        text += ")";
        return text;
    }
}

std::string ExceptionLogText(const std::exception& exception) {
    return Engine::ExceptionTypeName(exception) + ": " + Engine::ExceptionMessage(exception);
}

std::string ExceptionLogText(const std::exception_ptr& exception) { return LogTextDetail::FailureText(exception); }

}  // namespace Brivel
