#pragma once

// Texts of log entries. Logging must never fail its caller, so every helper here turns a format
// or value that cannot be printed into a text that says so instead of throwing.

#include <array>
#include <concepts>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Format.h"

namespace Brivel {

// Arguments of a composite format, still unformatted. They point at the caller's values and are
// valid only for the length of the call that received them.
using LogFormatArgs = std::span<const Engine::FormatDetail::Arg>;

template <Engine::Formattable... Args>
std::array<Engine::FormatDetail::Arg, sizeof...(Args)> CaptureLogFormatArgs(const Args&... args) {
    return {Engine::FormatDetail::MakeArg(args)...};
}

// The format filled with the arguments in the current culture. When they do not fit (a bad
// placeholder, a missing argument, a value that cannot print), the result is the format itself
// followed by the error and the arguments' plain texts, so the entry still says everything.
std::string FormatLogText(std::string_view format, LogFormatArgs args);

template <Engine::Formattable... Args>
std::string FormatLogTextOf(std::string_view format, const Args&... args) {
    const auto list = CaptureLogFormatArgs(args...);
    return FormatLogText(format, list);
}

// "<type>: <message>" of an exception, as the log shows it ("Null" for an empty pointer).
std::string ExceptionLogText(const std::exception& exception);
std::string ExceptionLogText(const std::exception_ptr& exception);

namespace LogTextDetail {
std::string ShortTypeName(const std::type_info& type);
std::string FailureText(const std::exception_ptr& error);
}  // namespace LogTextDetail

// The text of any printable value as a log message.
template <Engine::Formattable T>
std::string LogMessageText(const T& value) {
    try {
        return Engine::ToString(value);
    } catch (...) {
        return "(unprintable value: " + LogTextDetail::FailureText(std::current_exception()) + ")";
    }
}

// A type's name without namespaces or template arguments ("Point"); built-in types and texts
// carry the platform's names ("Int32", "Single", "String").
template <class T>
std::string ShortTypeName() {
    return LogTextDetail::ShortTypeName(typeid(T));
}

}  // namespace Brivel
