#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"

namespace Tamsine::SaveData::ValueMapper {

// A colour as the embedded document {"r", "g", "b", "a"} of 64-bit floats, read back as floats.
class ColorValueMapper {
public:
    static nlohmann::ordered_json Serialize(const Engine::Color& color);
    // A missing component reads as 0; anything but a number throws SerializationException.
    static Engine::Color Deserialize(const nlohmann::ordered_json& document);
};

}  // namespace Tamsine::SaveData::ValueMapper
