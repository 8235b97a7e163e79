#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/AndroidValue.h"

namespace Engine::Platform {

class AndroidClassImplementation;

// A handle on a host-platform class, reached by name through AndroidBridge. Static calls go by
// method name with string, int, float, bool or byte-array arguments:
//
//     AndroidJavaClass handler("com.example.Handler");
//     handler.CallStatic("init");
//     auto size = handler.CallStatic<std::optional<std::string>>("measure", record, 100.0f);
//
// The handle keeps the implementation it found, so a class unregistered later still answers the
// calls of handles made before.
class AndroidJavaClass {
public:
    // AndroidJavaException "java.lang.ClassNotFoundException: <name>" when no class of that name
    // is registered.
    explicit AndroidJavaClass(std::string className);
    ~AndroidJavaClass();
    AndroidJavaClass(const AndroidJavaClass&) = delete;
    AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;

    const std::string& className() const { return className_; }

    // Result kinds: void, std::optional<std::string> (null reads as nullopt),
    // std::optional<std::vector<std::uint8_t>>, std::string (null reads as ""), std::int32_t,
    // float, bool. A result of another kind is an AndroidJavaException; so is any call after
    // Dispose (ObjectDisposedException).
    template <class Result = void, class... Args>
    Result CallStatic(const std::string& method, Args&&... args) {
        std::array<AndroidValue, sizeof...(Args)> values{ToAndroidValue(std::forward<Args>(args))...};
        AndroidValue result = Call(method, std::span<const AndroidValue>(values.data(), values.size()));
        if constexpr (!std::is_void_v<Result>) return Convert<Result>(method, std::move(result));
    }

    // The untyped call the template forwards to.
    AndroidValue Call(const std::string& method, std::span<const AndroidValue> args);

    // A static field, read as CallStatic reads a result:
    //     auto level = AndroidJavaClass("android.os.Build$VERSION").GetStatic<std::int32_t>("SDK_INT");
    template <class Result>
    Result GetStatic(const std::string& field) {
        return Convert<Result>(field, GetStaticValue(field));
    }
    AndroidValue GetStaticValue(const std::string& field);

    // Releases the class; later calls fail.
    void Dispose();
    bool IsDisposed() const { return !implementation_; }

private:
    template <class Result>
    Result Convert(const std::string& method, AndroidValue result) const;
    [[noreturn]] void ThrowResultKind(const std::string& method, const AndroidValue& result,
                                      const char* expected) const;

    std::string className_;
    std::shared_ptr<AndroidClassImplementation> implementation_;
};

template <class Result>
Result AndroidJavaClass::Convert(const std::string& method, AndroidValue result) const {
    using Bytes = std::vector<std::uint8_t>;
    if constexpr (std::is_same_v<Result, std::optional<std::string>>) {
        if (std::holds_alternative<std::monostate>(result)) return std::nullopt;
        if (auto* text = std::get_if<std::string>(&result)) return std::move(*text);
        ThrowResultKind(method, result, "String");
    } else if constexpr (std::is_same_v<Result, std::string>) {
        if (std::holds_alternative<std::monostate>(result)) return std::string();
        if (auto* text = std::get_if<std::string>(&result)) return std::move(*text);
        ThrowResultKind(method, result, "String");
    } else if constexpr (std::is_same_v<Result, std::optional<Bytes>>) {
        if (std::holds_alternative<std::monostate>(result)) return std::nullopt;
        if (auto* bytes = std::get_if<Bytes>(&result)) return std::move(*bytes);
        ThrowResultKind(method, result, "byte[]");
    } else if constexpr (std::is_same_v<Result, std::int32_t>) {
        if (auto* value = std::get_if<std::int32_t>(&result)) return *value;
        ThrowResultKind(method, result, "int");
    } else if constexpr (std::is_same_v<Result, float>) {
        if (auto* value = std::get_if<float>(&result)) return *value;
        ThrowResultKind(method, result, "float");
    } else if constexpr (std::is_same_v<Result, bool>) {
        if (auto* value = std::get_if<bool>(&result)) return *value;
        ThrowResultKind(method, result, "boolean");
    } else {
        static_assert(std::is_same_v<Result, AndroidValue>, "unsupported result kind of a host call");
        return result;
    }
}

}  // namespace Engine::Platform
