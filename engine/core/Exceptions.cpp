/*
 * Turns a caught exception into a message and a short type name. ExceptionMessage takes the
 * exception itself or a std::exception_ptr, which it rethrows to reach the object inside.
 * ExceptionTypeName takes the runtime type, demangles it, unwraps a nested-exception wrapper and
 * cuts the namespaces away.
 */
#include "engine/core/Exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace Engine {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it has to go back through std::free and not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// "std::ios_base::failure[abi:cxx11]" -> "failure"; namespaces inside template arguments stay.
std::string SimpleName(std::string_view full) {
    std::string withoutTags;
    withoutTags.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full.substr(i, 5) == "[abi:") {
            auto close = full.find(']', i);
            // A tag that is never closed drops the rest of the name.
            if (close == std::string_view::npos) break;
            i = close;
            continue;
        }
        withoutTags += full[i];
    }

    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < withoutTags.size(); ++i) {
        char c = withoutTags[i];
        // Only a "::" outside all brackets moves the start, so "A::B<C::D>" gives "B<C::D>".
        if (c == '<' || c == '(') ++depth;
        else if (c == '>' || c == ')') --depth;
        else if (depth == 0 && c == ':' && i + 1 < withoutTags.size() && withoutTags[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return withoutTags.substr(start);
}

}  // namespace

std::string ExceptionMessage(const std::exception& e) {
    // Message() keeps text after an embedded NUL, where what() would end.
    if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
    return e.what();
}

std::string ExceptionMessage(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        // An exception_ptr can't be inspected directly; rethrowing it here lets the handlers below
        // sort it by type.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ExceptionMessage(ex);
    } catch (...) {
        return "Unknown exception";
    }
}

std::string ExceptionTypeName(const std::exception& e) {
    std::string name = Demangle(typeid(e).name());
    // std::throw_with_nested wraps the thrown error in a library type; the error is what it names.
    constexpr std::string_view wrapper = "std::_Nested_exception<";
    if (name.starts_with(wrapper) && name.ends_with('>'))
        name = name.substr(wrapper.size(), name.size() - wrapper.size() - 1);
    return SimpleName(name);
}

}  // namespace Engine
