/*
 * Keeps a shader reference, a set of parameters and a sorted keyword list, which draws read back.
 * Access by name turns the name into an id through Shader::PropertyToID and forwards to the
 * overload taking an id, so both forms reach the same entry in properties_. Getters start from a
 * default and let the property set overwrite it. The keyword methods share one rule: keywords_
 * stays sorted and free of duplicates, because the lookups are binary searches.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/MaterialPass.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

// The id is looked up on the first call and kept, so later calls skip the name lookup and nothing
// runs at program start-up.
int ColorProperty() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int MainTexProperty() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

}  // namespace

// The base is initialised before shader_, so the name is read while the parameter still holds the
// shader; the move comes after. SetShader later leaves this name as it is.
Material::Material(std::shared_ptr<Shader> shader)
    : Object(shader ? shader->name() : std::string()), shader_(std::move(shader)) {}

// The shader is shared with the source, while the parameter set and keyword list are the copy's
// own members: enabling a keyword on one leaves the other unchanged.
Material::Material(const Material& source)
    : Object(source.name()), shader_(source.shader_), properties_(source.properties_), keywords_(source.keywords_) {}

Material::~Material() = default;

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
    return std::make_shared<Material>(std::move(shader));
}

std::shared_ptr<Material> Material::Create(const Material& source) { return std::make_shared<Material>(source); }

std::shared_ptr<const MaterialPass> Material::pass() const { return shader_ ? shader_->pass() : nullptr; }

BlendState Material::blendState() const {
    return shader_ ? shader_->blend().Resolve(nullptr, &properties_) : BlendState::Alpha();
}

// Goes through GetColor so that a material with no tint set reads as white, which leaves a
// multiplied colour unchanged.
Color Material::color() const { return GetColor(ColorProperty()); }
void Material::SetColor(Color color) { properties_.SetColor(ColorProperty(), color); }
Texture* Material::mainTexture() const { return properties_.GetTexture(MainTexProperty()); }
void Material::SetMainTexture(std::shared_ptr<Texture> texture) { properties_.SetTexture(MainTexProperty(), std::move(texture)); }

void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void Material::SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
void Material::SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
void Material::SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    SetTexture(Shader::PropertyToID(name), std::move(value));
}

// The result of TryGetFloat is dropped, so an unset id and a stored 0 look the same here;
// HasProperty tells them apart.
float Material::GetFloat(int id) const {
    float value = 0;
    properties_.TryGetFloat(id, value);
    return value;
}
float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }

int Material::GetInt(int id) const {
    int value = 0;
    properties_.TryGetInt(id, value);
    return value;
}
int Material::GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }

Color Material::GetColor(int id) const {
    Color value = Color::white();
    properties_.TryGetColor(id, value);
    return value;
}
Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }

Vector4 Material::GetVector(int id) const {
    Vector4 value;
    properties_.TryGetVector(id, value);
    return value;
}
Vector4 Material::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }

void Material::SetFloatArray(std::string_view name, std::span<const float> values) {
    SetFloatArray(Shader::PropertyToID(name), values);
}
void Material::SetVectorArray(std::string_view name, std::span<const Vector4> values) {
    SetVectorArray(Shader::PropertyToID(name), values);
}
std::span<const float> Material::GetFloatArray(std::string_view name) const {
    return GetFloatArray(Shader::PropertyToID(name));
}
std::span<const Vector4> Material::GetVectorArray(std::string_view name) const {
    return GetVectorArray(Shader::PropertyToID(name));
}

// Inserts at the sorted position. With "A" and "C" stored, "B" finds "C" and goes in before it;
// enabling "B" again finds "B" itself and changes nothing. The list stores its own string, so the
// caller's characters need not outlive the call.
void Material::EnableKeyword(std::string_view keyword) {
    if (keyword.empty()) return;
    auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (at == keywords_.end() || *at != keyword) keywords_.emplace(at, keyword);
}

// Erasing keeps the rest in order. A keyword that isn't stored is ignored, and so is an empty one,
// since EnableKeyword never stores it.
void Material::DisableKeyword(std::string_view keyword) {
    auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (at != keywords_.end() && *at == keyword) keywords_.erase(at);
}

void Material::SetKeyword(std::string_view keyword, bool enabled) {
    if (enabled)
        EnableKeyword(keyword);
    else
        DisableKeyword(keyword);
}

// Relies on the sorted order; the match is exact, including case.
bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

Texture* Material::GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
bool Material::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

}  // namespace Engine
