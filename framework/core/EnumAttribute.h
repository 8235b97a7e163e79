#pragma once

// Values attached to enumeration members, declared as a constexpr table beside the enumeration:
//
//   enum class LayerType : std::int32_t { Scene = 0, Back = 10, Middle = 11 };
//   ENGINE_ENUM(LayerType, Scene, Back, Middle)
//   BRIVEL_ENUM_ATTRIBUTES(LayerType,
//       {Scene, IntAttribute(0)},
//       {Back, IntAttribute(100)},
//       {Middle, IntAttribute(200)})
//
// The macro goes at namespace scope in the enumeration's own namespace (found by argument-dependent
// lookup, like ENGINE_ENUM); for an enumeration nested in a class use BRIVEL_ENUM_ATTRIBUTES_IN_CLASS
// inside the class. Members are named without the type's prefix; IntAttribute and StringAttribute
// need no namespace. A member without a value is left out; BRIVEL_ENUM_ATTRIBUTES(Type) alone
// declares that no member carries one.
//
// Each entry attaches one attribute to one member. An AttributeCache reads the entries in the
// members' declaration order (as ENGINE_ENUM lists them; for an enumeration without ENGINE_ENUM, in
// table order), so write them in that order to keep the table readable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "framework/core/IntAttribute.h"
#include "framework/core/StringAttribute.h"

namespace Brivel {

// One attribute as a table entry holds it: which kind it was, and its value.
class AttachedAttribute {
public:
    enum class Kind { Int, String };

    constexpr AttachedAttribute(const IntAttribute& attribute) : kind_(Kind::Int), int_(attribute.Value()) {}
    constexpr AttachedAttribute(const StringAttribute& attribute) : kind_(Kind::String), string_(attribute.Value()) {}

    constexpr Kind kind() const { return kind_; }
    constexpr std::int32_t intValue() const { return int_; }
    constexpr std::string_view stringValue() const { return string_; }
    // "IntAttribute" or "StringAttribute", for error messages.
    constexpr std::string_view kindName() const { return kind_ == Kind::Int ? "IntAttribute" : "StringAttribute"; }

private:
    Kind kind_;
    std::int32_t int_ = 0;
    std::string_view string_;
};

template <class E>
struct EnumAttribute {
    E member;
    AttachedAttribute attribute;
};

template <class E, std::size_t N>
constexpr std::array<EnumAttribute<E>, N> AttributeTable(const EnumAttribute<E> (&entries)[N]) {
    return std::to_array(entries);
}

template <class E>
constexpr std::array<EnumAttribute<E>, 0> AttributeTable() {
    return {};
}

// Whether BRIVEL_ENUM_ATTRIBUTES declared a table for E.
template <class E>
concept AttributedEnum = std::is_enum_v<E> && requires { BrivelEnumAttributes(static_cast<E*>(nullptr)); };

}  // namespace Brivel

#define BRIVEL_ENUM_ATTRIBUTES_TABLE(Type, ...)                              \
    BrivelEnumAttributes(Type*) {                                            \
        using enum Type;                                                     \
        using ::Brivel::IntAttribute;                                        \
        using ::Brivel::StringAttribute;                                     \
        return ::Brivel::AttributeTable<Type>(__VA_OPT__({__VA_ARGS__}));    \
    }

#define BRIVEL_ENUM_ATTRIBUTES(Type, ...) \
    [[maybe_unused]] constexpr auto BRIVEL_ENUM_ATTRIBUTES_TABLE(Type __VA_OPT__(, ) __VA_ARGS__)
#define BRIVEL_ENUM_ATTRIBUTES_IN_CLASS(Type, ...) \
    friend constexpr auto BRIVEL_ENUM_ATTRIBUTES_TABLE(Type __VA_OPT__(, ) __VA_ARGS__)
