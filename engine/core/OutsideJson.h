#pragma once

// JSON from outside (a server, a content package, another service) read into a whole tree. A
// deeply nested text costs far more memory as a tree than as bytes, and nothing we read from
// outside nests deeply, so nesting past MaxNesting is refused before any tree is built.
// Header-only, so that the light libraries which read outside JSON need no engine core.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine::OutsideJson {

// Arrays and objects open at once.
inline constexpr std::size_t MaxNesting = 16;

// The offset of the first bracket, outside strings, that opens more than `maxNesting` arrays and
// objects at once; nothing when the text stays within.
inline std::optional<std::size_t> FindNestingPast(std::string_view text, std::size_t maxNesting = MaxNesting) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

// Json::parse, with nesting past `maxNesting` refused as a parse error (nlohmann::json::parse_error).
template <class Json = nlohmann::json>
Json Parse(std::string_view text, std::size_t maxNesting = MaxNesting) {
    if (const auto at = FindNestingPast(text, maxNesting))
        throw nlohmann::json::parse_error::create(
            101, *at + 1, "the text nests deeper than " + std::to_string(maxNesting) + " arrays and objects", nullptr);
    return Json::parse(text);
}

// Json::parse without exceptions: a discarded value for a text that is not JSON or nests too deep.
template <class Json = nlohmann::json>
Json ParseOrDiscarded(std::string_view text, std::size_t maxNesting = MaxNesting) {
    if (FindNestingPast(text, maxNesting)) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

}  // namespace Engine::OutsideJson
