/*
 * Writes colours as JSON objects of four numbers and reads them back, rejecting anything that
 * lacks one. Both Read overloads go through one template, so ordered and unordered JSON follow the
 * same rules.
 */
#include "app/utility/graphics/JsonColorConverter.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/core/Exceptions.h"

namespace Tamsine {

double JsonColorConverter::Component(float value) {
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that restores the float. 0.1f thus
    // becomes the double 0.1, where a plain cast would print as 0.10000000149011612. It writes no
    // terminator, which strtod needs, so one is added next.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

namespace {

template <class Json>
Engine::Color ReadJsonColor(const Json& json) {
    if (!json.is_object()) throw Engine::SerializationException("A colour is a JSON object.");
    float channels[4];
    const char* names[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        const auto found = json.find(names[i]);
        if (found == json.end() || !found->is_number())
            throw Engine::SerializationException(std::string("A colour needs the number \"") + names[i] + "\".");
        // Integers are accepted too, and values are not clamped to 0..1.
        channels[i] = found->template get<float>();
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

nlohmann::ordered_json JsonColorConverter::Write(Engine::Color color) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["r"] = Component(color.r);
    json["g"] = Component(color.g);
    json["b"] = Component(color.b);
    json["a"] = Component(color.a);
    return json;
}

Engine::Color JsonColorConverter::Read(const nlohmann::ordered_json& json) { return ReadJsonColor(json); }

Engine::Color JsonColorConverter::Read(const nlohmann::json& json) { return ReadJsonColor(json); }

}  // namespace Tamsine
