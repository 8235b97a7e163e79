/*
 * Converts a colour to an embedded document and back, one component at a time.
 */
#include "app/savedata/db/ColorValueMapper.h"

#include "engine/core/Exceptions.h"

namespace Tamsine::SaveData::ValueMapper {

namespace {

float ColorComponent(const nlohmann::ordered_json& document, const char* name) {
    const auto found = document.find(name);
    // A stored null counts as missing, as it does for record fields.
    if (found == document.end() || found->is_null()) return 0.0f;
    if (!found->is_number())
        throw Engine::SerializationException(std::string("The colour component \"") + name + "\" is no number.");
    return static_cast<float>(found->get<double>());
}

}  // namespace

nlohmann::ordered_json ColorValueMapper::Serialize(const Engine::Color& color) {
    // Widening to double is exact, so narrowing on read gives back the same float.
    return {{"r", static_cast<double>(color.r)},
            {"g", static_cast<double>(color.g)},
            {"b", static_cast<double>(color.b)},
            {"a", static_cast<double>(color.a)}};
}

Engine::Color ColorValueMapper::Deserialize(const nlohmann::ordered_json& document) {
    // Needed because find on a non-object finds nothing, and a stored text would read as a colour
    // of four zeros.
    if (!document.is_object()) throw Engine::SerializationException("A colour is stored as a document.");
    return {ColorComponent(document, "r"), ColorComponent(document, "g"), ColorComponent(document, "b"),
            ColorComponent(document, "a")};
}

}  // namespace Tamsine::SaveData::ValueMapper
