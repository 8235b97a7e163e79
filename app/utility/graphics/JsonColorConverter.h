#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"

namespace Tamsine {

// How colours go into the app's JSON: {"r":…,"g":…,"b":…,"a":…} in that order, each component in
// the shortest form that reads back as the same 32-bit float. Reading takes the same four
// members; a missing or non-numeric one is a SerializationException.
class JsonColorConverter {
public:
    static nlohmann::ordered_json Write(Engine::Color color);
    // The component as the double its shortest float text names, so JSON writers print that text.
    static double Component(float value);
    static Engine::Color Read(const nlohmann::ordered_json& json);
    static Engine::Color Read(const nlohmann::json& json);
};

}  // namespace Tamsine

namespace nlohmann {

// The converter is the serializer of the colour type.
template <>
struct adl_serializer<Engine::Color> {
    template <class BasicJson>
    static void to_json(BasicJson& json, const Engine::Color& color) {
        json = BasicJson::object();
        json["r"] = Tamsine::JsonColorConverter::Component(color.r);
        json["g"] = Tamsine::JsonColorConverter::Component(color.g);
        json["b"] = Tamsine::JsonColorConverter::Component(color.b);
        json["a"] = Tamsine::JsonColorConverter::Component(color.a);
    }
    template <class BasicJson>
    static void from_json(const BasicJson& json, Engine::Color& color) {
        color = Tamsine::JsonColorConverter::Read(json);
    }
};

}  // namespace nlohmann
