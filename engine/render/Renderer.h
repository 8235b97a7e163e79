#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Material;

// Something cameras draw from the scene: where it sorts (sorting layer, then sorting order, higher
// in front), which material it draws with and the parameters it adds of its own. Main thread only.
class Renderer : public Behaviour {
public:
    static constexpr int MinSortingOrder = -32768;
    static constexpr int MaxSortingOrder = 32767;

    Renderer();
    ~Renderer() override;

    // An unknown id or name is kept as "Default".
    int sortingLayerID() const { return sortingLayerId_; }
    void SetSortingLayerID(int id);
    std::string sortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    // Clamped to MinSortingOrder..MaxSortingOrder.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // The sorting layer's position from the back.
    int sortingLayerValue() const;

    // Cameras skip a renderer forced off, whatever its enabled state; nothing else changes.
    bool forceRenderingOff() const { return forceRenderingOff_; }
    void SetForceRenderingOff(bool value) { forceRenderingOff_ = value; }

    // The material shared with other renderers; the renderer's default one until one is set.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the first call copies the shared one (named "<name> (Instance)")
    // and draws with the copy from then on. Setting one makes it the renderer's own.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material);

    // A copy of the renderer's block (empty when it has none).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
    // An empty block removes it.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
    bool HasPropertyBlock() const { return !propertyBlock_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return propertyBlock_; }

    // Renderers not yet destroyed, in creation order (the camera renderer's list).
    static const std::vector<Renderer*>& all();

protected:
    virtual std::shared_ptr<Material> defaultMaterial() const = 0;
    void OnDestroyObject() override;

private:
    void Unregister();

    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    MaterialPropertyBlock propertyBlock_;
    bool registered_ = false;
    // The slot in the registry behind all().
    std::size_t registryIndex_ = 0;
    bool forceRenderingOff_ = false;
};

}  // namespace Engine
