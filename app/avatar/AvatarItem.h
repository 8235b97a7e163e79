#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/HidePart.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class Animator;
class Material;
class MaterialPropertyBlock;
class Shader;
class SpriteMask;
class SpriteRenderer;
}  // namespace Engine

namespace Tamsine {

class MultiTexture;

// One loaded wearable item: an instance of the item's template and what the avatar needs to know
// about it. Owned by the avatar it is attached to, or by its creator until then; DestroyItem ends
// its nodes, the bones it lent the avatar and the material copies it made. Main thread.
class AvatarItem {
public:
    using RendererList = std::vector<Engine::ObjectRef<Engine::SpriteRenderer>>;
    using MaskList = std::vector<Engine::ObjectRef<Engine::SpriteMask>>;

    // Puts `itemObj` at the world origin, disables its animators, resets its bones, gives its
    // colour meshes the colour-translate shader and its face-mask meshes the head mask, then finds
    // the face part's root bone or builds the renderer map.
    AvatarItem(Engine::GameObject* itemObj, std::string id, pb::ItemCategory category);
    AvatarItem(const AvatarItem&) = delete;
    AvatarItem& operator=(const AvatarItem&) = delete;

    const std::string& ItemId() const { return itemId_; }
    pb::ItemCategory ItemCategory() const { return itemCategory_; }
    Engine::GameObject* RootObject() const { return rootObject_.Get(); }
    // Face parts only: "b_eye" (Eye) or "b_face" (Eyebrow, Nose, Lip); null when absent.
    Engine::GameObject* RootBone() const { return rootBone_.Get(); }
    const AvatarItemConfiguration* Configuration() const { return configuration_.Get(); }
    const RendererList& CachedRenderers() const { return cachedRenderers_; }
    // Every sprite mask under the root at creation, inactive nodes included, depth first.
    const MaskList& CachedMasks() const { return cachedMasks_; }
    // Mesh key (the name without "@color") to its renderers, colour ones first; keys in the order
    // first met. Empty for face parts.
    const std::vector<std::pair<std::string, RendererList>>& MeshNameToOrderedRenderersMap() const {
        return rendererMap_;
    }
    const std::vector<Engine::ObjectRef<Engine::GameObject>>& AttachList() const { return attachList_; }
    bool SafeActiveSelf() const { return safeActiveSelf_; }
    // Material copies made so far, by "<material name>:<shader name>".
    std::size_t CachedMaterialCount() const { return cachedMaterials_.size(); }

    // The category's drawing priority; ArgumentOutOfRangeException for a category without one
    // (such items are never attached).
    std::int32_t ItemPriority() const;
    static std::optional<std::int32_t> PriorityOf(pb::ItemCategory category);
    // Empty without a configuration.
    std::span<const Engine::Color> SrcColor() const;
    std::span<const Engine::Color> EyebrowColor() const;
    std::vector<HidePart> HideParts() const;

    static std::shared_ptr<Engine::Shader> DefaultShader();
    static std::shared_ptr<Engine::Shader> ThumbnailShader();
    static std::shared_ptr<Engine::Shader> BrightnessShader();

    void OverwriteDefaultColorTranslateShader(const std::shared_ptr<Engine::Shader>& shader);
    // Each renderer's material becomes this item's copy with `shader` (one copy per material and
    // shader), unless `targetShader` is given and the material does not use it.
    void ReplaceShader(const RendererList& renderers, const std::shared_ptr<Engine::Shader>& targetShader,
                       const std::shared_ptr<Engine::Shader>& shader);
    void SetHairBrightnessShader();
    void SetBrightness(std::string_view meshName, std::int32_t brightness);
    void SetColorTintShader();
    void SetColorTint(std::string_view meshName, std::int32_t tint);
    // At least two colours; their alpha is forced to 1 in place.
    void SetEyebrowColor(std::span<Engine::Color> color);
    static void SetMultiTexture(Engine::MaterialPropertyBlock& block, const MultiTexture* multiTexture);
    void UpdateFacePartsSortingOrder(std::int32_t offset, bool isEyebrowOnHair);
    void AddAttachObject(Engine::GameObject* node);
    void SetSafeActive(bool active);
    void PlayPause(bool pause);
    void DestroyItem();

    static bool IsColorMesh(std::string_view meshName);
    // An item id as a log line quotes it: control characters escaped, at most 64 characters and
    // "…" when cut, since ids come from other users' posts.
    static std::string ShownId(std::string_view id);

private:
    std::string itemId_;
    pb::ItemCategory itemCategory_ = pb::ITEM_CATEGORY_NONE;
    Engine::ObjectRef<Engine::GameObject> rootObject_;
    Engine::ObjectRef<Engine::GameObject> rootBone_;
    Engine::ObjectRef<AvatarItemConfiguration> configuration_;
    std::vector<Engine::ObjectRef<Engine::Animator>> animators_;
    RendererList cachedRenderers_;
    MaskList cachedMasks_;
    std::vector<std::pair<std::string, RendererList>> rendererMap_;
    std::vector<Engine::ObjectRef<Engine::GameObject>> attachList_;
    std::map<std::string, std::shared_ptr<Engine::Material>> cachedMaterials_;
    bool safeActiveSelf_ = true;
};

}  // namespace Tamsine
