#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/AndroidValue.h"

namespace Engine::Platform {

class AndroidObjectImplementation;

// An instance of a host-platform class, made through AndroidBridge without constructor arguments.
// Its methods are called by name with string, int, float, bool or byte-array arguments:
//
//     AndroidJavaObject field("com.example.Field");
//     bool made = field.Call<bool>("create", json);
//     field.Call("show");
class AndroidJavaObject {
public:
    // AndroidJavaException "java.lang.ClassNotFoundException: <name>" when no class of that name
    // is registered, or the class's own error when it makes no instance.
    explicit AndroidJavaObject(std::string className);
    ~AndroidJavaObject();
    AndroidJavaObject(const AndroidJavaObject&) = delete;
    AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;

    const std::string& className() const { return className_; }

    // Result kinds: void, std::string (null reads as ""), std::int32_t, float, bool, or the untyped
    // AndroidValue. A result of another kind is an AndroidJavaException; so is any call after
    // Dispose (ObjectDisposedException).
    template <class Result = void, class... Args>
    Result Call(const std::string& method, Args&&... args) {
        std::array<AndroidValue, sizeof...(Args)> values{ToAndroidValue(std::forward<Args>(args))...};
        AndroidValue result = CallValues(method, std::span<const AndroidValue>(values.data(), values.size()));
        if constexpr (std::is_void_v<Result>) {
            return;
        } else if constexpr (std::is_same_v<Result, AndroidValue>) {
            return result;
        } else if constexpr (std::is_same_v<Result, std::string>) {
            if (std::holds_alternative<std::monostate>(result)) return std::string();
            if (auto* text = std::get_if<std::string>(&result)) return std::move(*text);
            ThrowResultKind(method, result, "String");
        } else {
            static_assert(std::is_same_v<Result, std::int32_t> || std::is_same_v<Result, float> ||
                              std::is_same_v<Result, bool>,
                          "unsupported result kind of a host call");
            if (auto* value = std::get_if<Result>(&result)) return *value;
            ThrowResultKind(method, result, std::is_same_v<Result, bool> ? "boolean"
                                            : std::is_same_v<Result, float> ? "float" : "int");
        }
    }

    AndroidValue CallValues(const std::string& method, std::span<const AndroidValue> args);

    // Releases the instance; later calls fail.
    void Dispose();
    bool IsDisposed() const { return !implementation_; }

private:
    [[noreturn]] void ThrowResultKind(const std::string& method, const AndroidValue& result,
                                      const char* expected) const;

    std::string className_;
    std::shared_ptr<AndroidObjectImplementation> implementation_;
};

}  // namespace Engine::Platform
