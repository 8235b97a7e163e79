#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Brivel::DocDb {

// How a collection keys its documents; fixed by the collection's first write.
enum class KeyType { Int, String };

// A document key: a whole number (0 asks for a new one on insert) or a text.
using Key = std::variant<std::int64_t, std::string>;

inline KeyType KeyTypeOf(const Key& key) { return key.index() == 0 ? KeyType::Int : KeyType::String; }

// "int" or "string", as the catalog records it.
inline const char* KeyTypeName(KeyType type) { return type == KeyType::Int ? "int" : "string"; }

// The key as text: the number in decimal, or the text itself.
inline std::string KeyText(const Key& key) {
    if (const auto* number = std::get_if<std::int64_t>(&key)) return std::to_string(*number);
    return std::get<std::string>(key);
}

}  // namespace Brivel::DocDb
