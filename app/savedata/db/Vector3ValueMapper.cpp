/*
 * Converts a vector to and from its stored document, strict about the document's type but lenient
 * about absent components.
 */
#include "app/savedata/db/Vector3ValueMapper.h"

#include "engine/core/Exceptions.h"

namespace Tamsine::SaveData::ValueMapper {

namespace {

float VectorComponent(const nlohmann::ordered_json& document, const char* name) {
    const auto found = document.find(name);
    // JSON text has no NaN or infinity and nlohmann writes them as null, so such a component reads
    // back as 0.
    if (found == document.end() || found->is_null()) return 0.0f;
    if (!found->is_number())
        throw Engine::SerializationException(std::string("The vector component \"") + name + "\" is no number.");
    return static_cast<float>(found->get<double>());
}

}  // namespace

nlohmann::ordered_json Vector3ValueMapper::Serialize(const Engine::Vector3& vector) {
    // Widening a float to double is exact, so narrowing it again on reading restores the same
    // value.
    return {{"x", static_cast<double>(vector.x)},
            {"y", static_cast<double>(vector.y)},
            {"z", static_cast<double>(vector.z)}};
}

Engine::Vector3 Vector3ValueMapper::Deserialize(const nlohmann::ordered_json& document) {
    if (!document.is_object()) throw Engine::SerializationException("A vector is stored as a document.");
    return {VectorComponent(document, "x"), VectorComponent(document, "y"), VectorComponent(document, "z")};
}

}  // namespace Tamsine::SaveData::ValueMapper
