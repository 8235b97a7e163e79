/*
 * Stores parameters as a flat list of id and variant pairs, searched from the front. Set keeps at
 * most one entry per id, which lets every getter rely on the first match that Find returns. The
 * getters then check the kind of value held and leave the caller's output untouched when it does
 * not fit.
 */
#include "engine/render/ShaderPropertySet.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace Engine {

void ShaderPropertySet::Set(int id, Value value) {
    for (auto& entry : values_) {
        if (entry.first == id) {
            entry.second = std::move(value);
            return;
        }
    }
    // Appending can move the whole list, so a pointer from Find must not be kept across a Set.
    values_.emplace_back(id, std::move(value));
}

const ShaderPropertySet::Value* ShaderPropertySet::Find(int id) const {
    for (const auto& entry : values_)
        if (entry.first == id) return &entry.second;
    return nullptr;
}

bool ShaderPropertySet::TryGetFloat(int id, float& value) const {
    const Value* found = Find(id);
    if (!found) return false;
    if (auto* f = std::get_if<float>(found)) {
        value = *f;
        return true;
    }
    if (auto* i = std::get_if<int>(found)) {
        // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
        value = static_cast<float>(*i);
        return true;
    }
    return false;
}

bool ShaderPropertySet::TryGetInt(int id, int& value) const {
    const Value* found = Find(id);
    if (!found) return false;
    if (auto* i = std::get_if<int>(found)) {
        value = *i;
        return true;
    }
    if (auto* f = std::get_if<float>(found)) {
        // Converting a float outside the int range is undefined, so it is clamped first;
        // 2147483520 is the largest float below 2^31. NaN and infinities give 0 and still count as
        // found. Otherwise the fraction is cut off: 2.9 gives 2 and -2.9 gives -2.
        value = std::isfinite(*f) ? static_cast<int>(std::clamp(*f, -2147483648.0f, 2147483520.0f)) : 0;
        return true;
    }
    return false;
}

bool ShaderPropertySet::TryGetColor(int id, Color& value) const {
    const Value* found = Find(id);
    if (!found) return false;
    if (auto* c = std::get_if<Color>(found)) {
        value = *c;
        return true;
    }
    if (auto* v = std::get_if<Vector4>(found)) {
        value = Color(*v);
        return true;
    }
    return false;
}

// Goes through TryGetColor, which already accepts both kinds, so a stored vector passes through
// Color and back.
bool ShaderPropertySet::TryGetVector(int id, Vector4& value) const {
    Color color;
    if (!TryGetColor(id, color)) return false;
    value = Vector4(color);
    return true;
}

Texture* ShaderPropertySet::GetTexture(int id) const {
    const Value* found = Find(id);
    if (!found) return nullptr;
    auto* texture = std::get_if<std::shared_ptr<Texture>>(found);
    // The set keeps ownership; the caller gets a plain pointer. A destroyed texture stays stored,
    // so Has can be true while this returns null.
    return texture && *texture && (*texture)->IsAlive() ? texture->get() : nullptr;
}

std::span<const float> ShaderPropertySet::GetFloatArray(int id) const {
    const Value* found = Find(id);
    auto* values = found ? std::get_if<std::vector<float>>(found) : nullptr;
    return values ? std::span<const float>(*values) : std::span<const float>();
}

std::span<const Vector4> ShaderPropertySet::GetVectorArray(int id) const {
    const Value* found = Find(id);
    auto* values = found ? std::get_if<std::vector<Vector4>>(found) : nullptr;
    return values ? std::span<const Vector4>(*values) : std::span<const Vector4>();
}

void ShaderPropertySet::Remove(int id) {
    std::erase_if(values_, [id](const auto& entry) { return entry.first == id; });
}

void ShaderPropertySet::Merge(const ShaderPropertySet& other) {
    // Set takes its value by copy, so arrays are duplicated while textures are shared between the
    // two sets.
    for (const auto& entry : other.values_) Set(entry.first, entry.second);
}

}  // namespace Engine
