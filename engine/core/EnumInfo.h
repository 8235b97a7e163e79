#pragma once

// Reflection of enumerations: the simple type name and the members in declaration order.
//
//   enum class SceneType : int32_t { Unknown = 0, Start = 1 };
//   ENGINE_ENUM(SceneType, Unknown, Start)          // at namespace scope, beside the enum
//
// Inside a class use ENGINE_ENUM_IN_CLASS for a nested enum.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

template <class E, std::size_t N>
struct EnumInfo {
    std::string_view typeName;
    std::array<EnumMember<E>, N> members;
};

// An enum is reflected when ENGINE_ENUM declared its table (found by argument-dependent lookup).
template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires { EngineEnumInfo(static_cast<E*>(nullptr)); };

namespace Enums {

template <ReflectedEnum E>
inline constexpr auto infoOf = EngineEnumInfo(static_cast<E*>(nullptr));

template <ReflectedEnum E>
constexpr std::string_view TypeName() { return infoOf<E>.typeName; }

template <ReflectedEnum E>
constexpr std::span<const EnumMember<E>> Members() { return infoOf<E>.members; }

template <class E>
constexpr auto ToUnderlying(E value) { return static_cast<std::underlying_type_t<E>>(value); }

// The member's name, or nothing when the value has no member.
template <ReflectedEnum E>
constexpr std::optional<std::string_view> NameOf(E value) {
    for (const auto& m : infoOf<E>.members)
        if (m.value == value) return m.name;
    return std::nullopt;
}

template <ReflectedEnum E>
constexpr bool IsDefined(E value) { return NameOf(value).has_value(); }

// The member's name; a value with no member prints as its decimal number.
template <class E>
    requires std::is_enum_v<E>
std::string ToString(E value) {
    if constexpr (ReflectedEnum<E>) {
        if (auto name = NameOf(value)) return std::string(*name);
    }
    auto raw = ToUnderlying(value);
    if constexpr (std::is_signed_v<decltype(raw)>)
        return std::to_string(static_cast<long long>(raw));
    else
        return std::to_string(static_cast<unsigned long long>(raw));
}

// The member of that exact name, or nothing.
template <ReflectedEnum E>
constexpr std::optional<E> Parse(std::string_view name) {
    for (const auto& m : infoOf<E>.members)
        if (m.name == name) return m.value;
    return std::nullopt;
}

}  // namespace Enums
}  // namespace Engine

#define ENGINE_ENUM_PARENS ()
#define ENGINE_ENUM_EXPAND(...) ENGINE_ENUM_EXPAND4(ENGINE_ENUM_EXPAND4(ENGINE_ENUM_EXPAND4(ENGINE_ENUM_EXPAND4(__VA_ARGS__))))
#define ENGINE_ENUM_EXPAND4(...) ENGINE_ENUM_EXPAND3(ENGINE_ENUM_EXPAND3(ENGINE_ENUM_EXPAND3(ENGINE_ENUM_EXPAND3(__VA_ARGS__))))
#define ENGINE_ENUM_EXPAND3(...) ENGINE_ENUM_EXPAND2(ENGINE_ENUM_EXPAND2(ENGINE_ENUM_EXPAND2(ENGINE_ENUM_EXPAND2(__VA_ARGS__))))
#define ENGINE_ENUM_EXPAND2(...) ENGINE_ENUM_EXPAND1(ENGINE_ENUM_EXPAND1(ENGINE_ENUM_EXPAND1(ENGINE_ENUM_EXPAND1(__VA_ARGS__))))
#define ENGINE_ENUM_EXPAND1(...) __VA_ARGS__
#define ENGINE_ENUM_FOR_EACH(macro, type, ...) \
    __VA_OPT__(ENGINE_ENUM_EXPAND(ENGINE_ENUM_FOR_EACH_HELPER(macro, type, __VA_ARGS__)))
#define ENGINE_ENUM_FOR_EACH_HELPER(macro, type, x, ...) \
    macro(type, x) __VA_OPT__(ENGINE_ENUM_FOR_EACH_AGAIN ENGINE_ENUM_PARENS(macro, type, __VA_ARGS__))
#define ENGINE_ENUM_FOR_EACH_AGAIN() ENGINE_ENUM_FOR_EACH_HELPER
#define ENGINE_ENUM_MEMBER(type, x) ::Engine::EnumMember<type>{#x, type::x},
#define ENGINE_ENUM_COUNT(type, x) +1

#define ENGINE_ENUM_TABLE(Type, ...)                                                                 \
    EngineEnumInfo(Type*) {                                                                          \
        return ::Engine::EnumInfo<Type, 0 ENGINE_ENUM_FOR_EACH(ENGINE_ENUM_COUNT, Type, __VA_ARGS__)>{ \
            #Type, {{ENGINE_ENUM_FOR_EACH(ENGINE_ENUM_MEMBER, Type, __VA_ARGS__)}}};                  \
    }

#define ENGINE_ENUM(Type, ...) [[maybe_unused]] constexpr auto ENGINE_ENUM_TABLE(Type, __VA_ARGS__)
#define ENGINE_ENUM_IN_CLASS(Type, ...) friend constexpr auto ENGINE_ENUM_TABLE(Type, __VA_ARGS__)
