#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Vector3.h"

namespace Tamsine::SaveData::ValueMapper {

// A 3-vector as the embedded document {"x", "y", "z"} of 64-bit floats, read back as floats.
class Vector3ValueMapper {
public:
    static nlohmann::ordered_json Serialize(const Engine::Vector3& vector);
    // A missing component reads as 0; anything but a number throws SerializationException.
    static Engine::Vector3 Deserialize(const nlohmann::ordered_json& document);
};

}  // namespace Tamsine::SaveData::ValueMapper
