#pragma once

// The MS-NRBF record stream of one root value, as the platform's binary object serializer writes
// it: the header record, the value's records, the end record. Used by DataSerializer; the
// functions here know bytes, DataSerializer knows C++ types.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"

namespace Brivel::Nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The library record named by every enumeration value of this program.
inline constexpr std::string_view ProgramLibraryName = "Plumetta, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Writers; bits hold the value's little-endian bytes (the low byteSize bytes of bits).
// A text longer than 2^31 - 1 bytes throws Engine::SerializationException.
std::vector<std::uint8_t> WriteBoxed(PrimitiveType type, std::uint64_t bits);
std::vector<std::uint8_t> WriteEnum(std::string_view typeName, PrimitiveType underlying, std::uint64_t bits);
std::vector<std::uint8_t> WriteString(std::string_view text);
std::vector<std::uint8_t> WriteDateTime(const Engine::DateTime& value);
std::vector<std::uint8_t> WriteByteArray(std::span<const std::uint8_t> bytes);
// A Dictionary`2 of System.String keys and values, entries in the map's order.
std::vector<std::uint8_t> WriteStringMap(const std::map<std::string, std::string>& map);

// What the root object of a record stream is.
struct Root {
    enum class Kind { Primitive, Enum, String, DateTime, ByteArray, StringMap, Other };
    Kind kind = Kind::Other;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and Enum
    std::uint64_t bits = 0;                         // Primitive and Enum, zero-extended
    std::string typeName;                           // Enum and Other: the class name
    std::string text;                               // String
    Engine::DateTime dateTime;                      // DateTime
    std::vector<std::uint8_t> bytes;                // ByteArray
    std::map<std::string, std::string> map;         // StringMap
};

// Throws Engine::SerializationException for anything but a complete, well-formed record stream.
// Every count and length is checked against the bytes that remain.
Root Read(std::span<const std::uint8_t> bytes);

// "System.Int32" for Int32, and so on.
std::string_view SystemTypeName(PrimitiveType type);

}  // namespace Brivel::Nrbf
