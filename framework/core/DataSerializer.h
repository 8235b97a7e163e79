#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "framework/core/Base64.h"
#include "framework/core/Nrbf.h"

namespace Brivel {

// The text-to-text map (a dictionary of texts by text).
using StringMap = std::map<std::string, std::string>;

namespace SerializerDetail {

template <class T>
constexpr bool IsCharacter = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
                             std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

// Integers that have a primitive of their own: 32-bit signed, 64-bit signed and unsigned.
template <class T>
constexpr bool IsValueInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !IsCharacter<T> &&
                                ((sizeof(T) == 4 && std::is_signed_v<T>) || sizeof(T) == 8);

template <class T>
constexpr bool IsEnumeration = [] {
    if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        return !std::is_same_v<U, bool> && !IsCharacter<U>;
    } else {
        return false;
    }
}();

template <class T>
constexpr Nrbf::PrimitiveType PrimitiveOf() {
    using P = Nrbf::PrimitiveType;
    if constexpr (std::is_same_v<T, bool>) return P::Boolean;
    else if constexpr (std::is_same_v<T, float>) return P::Single;
    else if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? P::SByte : P::Byte;
    else if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? P::Int16 : P::UInt16;
    else if constexpr (sizeof(T) == 4) return std::is_signed_v<T> ? P::Int32 : P::UInt32;
    else return std::is_signed_v<T> ? P::Int64 : P::UInt64;
}

template <class T>
std::uint64_t BitsOf(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_same_v<T, float>) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    } else {
        using U = std::make_unsigned_t<T>;
        return static_cast<std::uint64_t>(static_cast<U>(value));
    }
}

template <class T>
T FromBits(std::uint64_t bits) {
    if constexpr (std::is_same_v<T, bool>) {
        return bits != 0;
    } else if constexpr (std::is_same_v<T, float>) {
        const auto raw = static_cast<std::uint32_t>(bits);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    } else {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(bits));
    }
}

// "Tamsine.TemporaryKey" for Tamsine::TemporaryKey: the qualified name with '.' between the parts.
template <class T>
std::string QualifiedName() {
    std::string_view signature = __PRETTY_FUNCTION__;
    const auto start = signature.find("T = ") + 4;
    const auto end = signature.find_first_of(";]", start);
    std::string name(signature.substr(start, end - start));
    for (std::size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
    // clang spells an unnamed namespace as g++ does not; stored bytes must not depend on the compiler.
    constexpr std::string_view ClangUnnamed = "(anonymous namespace)";
    for (std::size_t at; (at = name.find(ClangUnnamed)) != std::string::npos;)
        name.replace(at, ClangUnnamed.size(), "{anonymous}");
    return name;
}

}  // namespace SerializerDetail

// The values that have a byte form: bool, 32-bit and 64-bit signed integers, unsigned 64-bit
// integers, float, texts, date-times, enumerations, byte arrays and the text-to-text map.
template <class T>
concept Serializable = std::is_same_v<T, bool> || SerializerDetail::IsValueInteger<T> || std::is_same_v<T, float> ||
                       std::is_same_v<T, std::string> || std::is_same_v<T, Engine::DateTime> ||
                       SerializerDetail::IsEnumeration<T> || std::is_same_v<T, std::vector<std::uint8_t>> ||
                       std::is_same_v<T, StringMap>;

// Values to bytes and back in the MS-NRBF record stream of one root value, the byte form of the
// platform's binary object serializer; the text form is that byte string in standard Base64.
//
// Deserialize throws SerializationException "Failed to deserialize. Reason: ..." (the reader's error
// nested inside) for bytes that are no complete record stream, and InvalidCastException when the
// root is not a T (an enumeration and its underlying integer count as the same). The text form
// throws FormatException first for text that is not Base64.
class DataSerializer {
public:
    template <Serializable T>
    std::vector<std::uint8_t> Serialize(const T& obj) const {
        try {
            return Write(obj);
        } catch (const Engine::SerializationException& e) {
            std::throw_with_nested(Engine::SerializationException("Failed to serialize. Reason: " + e.Message()));
        }
    }

    template <Serializable T>
    T Deserialize(std::span<const std::uint8_t> bytes) const {
        Nrbf::Root root;
        try {
            root = Nrbf::Read(bytes);
        } catch (const Engine::SerializationException& e) {
            std::throw_with_nested(Engine::SerializationException("Failed to deserialize. Reason: " + e.Message()));
        }
        return Convert<T>(root);
    }

    template <Serializable T>
    std::string SerializeToString(const T& obj) const {
        return Base64::Encode(Serialize(obj));
    }

    template <Serializable T>
    T DeserializeForString(std::string_view str) const {
        const auto bytes = Base64::Decode(str);
        return Deserialize<T>(bytes);
    }

private:
    template <class T>
    static std::vector<std::uint8_t> Write(const T& obj) {
        using namespace SerializerDetail;
        if constexpr (std::is_same_v<T, std::string>) return Nrbf::WriteString(obj);
        else if constexpr (std::is_same_v<T, Engine::DateTime>) return Nrbf::WriteDateTime(obj);
        else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) return Nrbf::WriteByteArray(obj);
        else if constexpr (std::is_same_v<T, StringMap>) return Nrbf::WriteStringMap(obj);
        else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            return Nrbf::WriteEnum(QualifiedName<T>(), PrimitiveOf<U>(), BitsOf(static_cast<U>(obj)));
        } else {
            return Nrbf::WriteBoxed(PrimitiveOf<T>(), BitsOf(obj));
        }
    }

    template <class T>
    static T Convert(const Nrbf::Root& root) {
        using namespace SerializerDetail;
        using Kind = Nrbf::Root::Kind;
        if constexpr (std::is_same_v<T, std::string>) {
            if (root.kind == Kind::String) return root.text;
        } else if constexpr (std::is_same_v<T, Engine::DateTime>) {
            if (root.kind == Kind::DateTime) return root.dateTime;
        } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
            if (root.kind == Kind::ByteArray) return root.bytes;
        } else if constexpr (std::is_same_v<T, StringMap>) {
            if (root.kind == Kind::StringMap) return root.map;
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            if ((root.kind == Kind::Enum || root.kind == Kind::Primitive) && root.primitive == PrimitiveOf<U>())
                return static_cast<T>(FromBits<U>(root.bits));
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float>) {
            if (root.kind == Kind::Primitive && root.primitive == PrimitiveOf<T>()) return FromBits<T>(root.bits);
        } else {
            if ((root.kind == Kind::Primitive || root.kind == Kind::Enum) && root.primitive == PrimitiveOf<T>())
                return FromBits<T>(root.bits);
        }
        throw Engine::InvalidCastException();
    }
};

}  // namespace Brivel
