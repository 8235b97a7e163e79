#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector4.h"
#include "engine/render/BlendState.h"
#include "engine/render/ShaderPropertySet.h"

namespace Engine {

class MaterialPass;
class Shader;
class Texture;

// A shader with its parameters, as renderers, UI graphics and full-screen passes draw with it.
// "_Color" tints what is drawn (white by default) and "_MainTex" is the main texture. Keywords
// switch variants of the shader's program on and off. Copying a material copies its shader,
// parameters, keywords and name. Main thread only.
class Material final : public Object {
public:
    // A null shader draws as the default one.
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& source);
    Material& operator=(const Material&) = delete;
    ~Material() override;

    static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
    static std::shared_ptr<Material> Create(const Material& source);

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
    // The shader's pass, null for the renderer's own drawing.
    std::shared_ptr<const MaterialPass> pass() const;
    // The shader's blend state with its bound values from this material's parameters (compositing
    // "over" without a shader). A draw also lets the renderer's block supply them
    // (MaterialContext::blendState).
    BlendState blendState() const;

    Color color() const;
    void SetColor(Color color);
    Texture* mainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value) { properties_.SetFloat(id, value); }
    void SetInt(std::string_view name, int value);
    void SetInt(int id, int value) { properties_.SetInt(id, value); }
    void SetColor(std::string_view name, Color value);
    void SetColor(int id, Color value) { properties_.SetColor(id, value); }
    void SetVector(std::string_view name, Vector4 value);
    void SetVector(int id, Vector4 value) { properties_.SetVector(id, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
    void SetTexture(int id, std::shared_ptr<Texture> value) { properties_.SetTexture(id, std::move(value)); }
    void SetFloatArray(std::string_view name, std::span<const float> values);
    void SetFloatArray(int id, std::span<const float> values) { properties_.SetFloatArray(id, values); }
    void SetVectorArray(std::string_view name, std::span<const Vector4> values);
    void SetVectorArray(int id, std::span<const Vector4> values) { properties_.SetVectorArray(id, values); }

    // 0, 0, white, zero and null when unset.
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const;
    int GetInt(int id) const;
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const;
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int id) const;
    Texture* GetTexture(std::string_view name) const;
    Texture* GetTexture(int id) const { return properties_.GetTexture(id); }
    // Empty when unset (or set as something else).
    std::span<const float> GetFloatArray(std::string_view name) const;
    std::span<const float> GetFloatArray(int id) const { return properties_.GetFloatArray(id); }
    std::span<const Vector4> GetVectorArray(std::string_view name) const;
    std::span<const Vector4> GetVectorArray(int id) const { return properties_.GetVectorArray(id); }
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const { return properties_.Has(id); }

    // Keywords are off until enabled; an empty name is ignored.
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    void SetKeyword(std::string_view keyword, bool enabled);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // The enabled keywords, in order of their names.
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    void CopyPropertiesFromMaterial(const Material& source) { properties_ = source.properties_; }
    const ShaderPropertySet& properties() const { return properties_; }

private:
    std::shared_ptr<Shader> shader_;
    ShaderPropertySet properties_;
    std::vector<std::string> keywords_;
};

}  // namespace Engine
