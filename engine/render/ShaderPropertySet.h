#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"

namespace Engine {

class Texture;

// Named shader parameters by property id (Shader::PropertyToID): numbers (float or integer, each
// readable as the other), colours, vectors, textures, and arrays of floats or of vectors. Shared by
// materials and property blocks.
class ShaderPropertySet {
public:
    using Value = std::variant<float, int, Color, Vector4, std::shared_ptr<Texture>, std::vector<float>,
                               std::vector<Vector4>>;

    void SetFloat(int id, float value) { Set(id, value); }
    void SetInt(int id, int value) { Set(id, value); }
    void SetColor(int id, Color value) { Set(id, value); }
    void SetVector(int id, Vector4 value) { Set(id, value); }
    void SetTexture(int id, std::shared_ptr<Texture> value) { Set(id, std::move(value)); }
    void SetFloatArray(int id, std::span<const float> values) {
        Set(id, std::vector<float>(values.begin(), values.end()));
    }
    void SetVectorArray(int id, std::span<const Vector4> values) {
        Set(id, std::vector<Vector4>(values.begin(), values.end()));
    }

    // Null when the id holds no value.
    const Value* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    // Numbers convert between float and int (truncating); colours and vectors convert to each
    // other. A missing or other kind of value gives nothing.
    bool TryGetFloat(int id, float& value) const;
    bool TryGetInt(int id, int& value) const;
    bool TryGetColor(int id, Color& value) const;
    bool TryGetVector(int id, Vector4& value) const;
    // Null for a missing or destroyed texture.
    Texture* GetTexture(int id) const;
    // Empty when the id holds no array of that kind. Valid until the id is set again.
    std::span<const float> GetFloatArray(int id) const;
    std::span<const Vector4> GetVectorArray(int id) const;

    void Remove(int id);
    void Clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }
    // Every value of `other` replaces or joins this set's.
    void Merge(const ShaderPropertySet& other);

private:
    void Set(int id, Value value);

    std::vector<std::pair<int, Value>> values_;
};

}  // namespace Engine
