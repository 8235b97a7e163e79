/*
 * Holds per-renderer shader values in one ShaderPropertySet behind typed setters and getters. The
 * setters that take an id pass it straight to that set, while the overloads that take a name are
 * defined out of line.
 */
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/render/ShaderPropertySet.h"

namespace Engine {

class Texture;

// Parameters one renderer draws with on top of its material's, without copying the material
// (Renderer::GetPropertyBlock / SetPropertyBlock). A plain value: renderers keep a copy.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value) { properties_.SetFloat(id, value); }
    void SetInt(std::string_view name, int value);
    void SetInt(int id, int value) { properties_.SetInt(id, value); }
    void SetColor(std::string_view name, Color value);
    void SetColor(int id, Color value) { properties_.SetColor(id, value); }
    void SetVector(std::string_view name, Vector4 value);
    void SetVector(int id, Vector4 value) { properties_.SetVector(id, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
    // Taken by value and moved on, so a caller that gives up its pointer with std::move pays for
    // no extra reference count.
    void SetTexture(int id, std::shared_ptr<Texture> value) { properties_.SetTexture(id, std::move(value)); }

    // 0, 0, clear, zero and null when unset.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    int GetInt(int id) const;
    int GetInt(std::string_view name) const;
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const;
    // A bare pointer with no share of ownership: a caller that keeps it must hold a shared_ptr of
    // its own.
    Texture* GetTexture(int id) const { return properties_.GetTexture(id); }
    Texture* GetTexture(std::string_view name) const;
    // Tells an unset value from one set to 0, which the getters report alike.
    bool HasProperty(int id) const { return properties_.Has(id); }
    bool HasProperty(std::string_view name) const;

    void Clear() { properties_.Clear(); }
    bool isEmpty() const { return properties_.empty(); }
    // A reference to the live set, valid only while this block exists.
    const ShaderPropertySet& properties() const { return properties_; }

private:
    ShaderPropertySet properties_;
};

}  // namespace Engine
