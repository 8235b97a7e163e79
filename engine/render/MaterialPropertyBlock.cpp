/*
 * Holds parameter values that can be set and read by name or by id. Names are turned into ids by
 * Shader::PropertyToID, as in Material, so one name means the same parameter in both. Getters
 * return a fixed default for an id that has no value.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"

namespace Engine {

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetVector(std::string_view name, Vector4 value) {
    SetVector(Shader::PropertyToID(name), value);
}
// The shared pointer is moved along, so passing it on adds no further reference.
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    SetTexture(Shader::PropertyToID(name), std::move(value));
}

// Unset and a stored 0 read alike; HasProperty distinguishes them.
float MaterialPropertyBlock::GetFloat(int id) const {
    float value = 0;
    properties_.TryGetFloat(id, value);
    return value;
}
float MaterialPropertyBlock::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }

int MaterialPropertyBlock::GetInt(int id) const {
    int value = 0;
    properties_.TryGetInt(id, value);
    return value;
}
int MaterialPropertyBlock::GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }

// An unset colour reads as clear here, whereas Material::GetColor gives white, so the two are not
// interchangeable for an id that may be missing.
Color MaterialPropertyBlock::GetColor(int id) const {
    Color value = Color::clear();
    properties_.TryGetColor(id, value);
    return value;
}
Color MaterialPropertyBlock::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }

Vector4 MaterialPropertyBlock::GetVector(int id) const {
    Vector4 value;
    properties_.TryGetVector(id, value);
    return value;
}
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }

// Like the other lookups by name, this resolves the id on every call; code that reads repeatedly
// can keep the id and use the overload that takes it.
Texture* MaterialPropertyBlock::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}
bool MaterialPropertyBlock::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

}  // namespace Engine
