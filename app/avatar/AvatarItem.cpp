/*
 * Prepares the loaded object of one avatar item and later changes its look. The constructor resets
 * the item's placement, stops its animators and collects its sprite renderers and masks; the later
 * methods work on those cached lists, so a renderer added afterwards is not reached. Sprites are
 * told apart by their object names, whose prefixes, marks and digits choose shader, colour and
 * sorting order. Materials copied by ReplaceShader, and attached objects, belong to the item until
 * DestroyItem releases them together with the root object.
 */
#include "app/avatar/AvatarItem.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/avatar/AvatarDef.h"
#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/AvatarShaders.h"
#include "app/avatar/MultiTexture.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "engine/animation/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

namespace {

constexpr std::array<std::pair<pb::ItemCategory, std::int32_t>, 12> ItemTypeToItemPriority{{
    {pb::HAIR, 4},
    {pb::EYE, 4},
    {pb::EYEBROW, 4},
    {pb::NOSE, 4},
    {pb::LIP, 4},
    {pb::FACELINE, 0},
    {pb::DRESS, 4},
    {pb::HAIR_ACC, 10},
    {pb::FACE_ACC, 10},
    {pb::BODY_ACC, 10},
    {pb::FRONT_BODY, 10},
    {pb::BACK_BODY, 10},
}};

// Depth first, children in order, `root` itself excluded.
Engine::Transform* FindBelowAvatarItem(Engine::Transform* root, std::string_view name) {
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        Engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name() == name) return child;
        if (Engine::Transform* found = FindBelowAvatarItem(child, name)) return found;
    }
    return nullptr;
}

const std::string& NameOfAvatarItem(const Engine::SpriteRenderer& renderer) { return renderer.gameObject()->name(); }

std::string WithoutColorMarkAvatarItem(std::string name) {
    const std::string_view mark = AvatarDef::SUFFIX_COLOR_MESH;
    for (std::size_t at = name.find(mark); at != std::string::npos; at = name.find(mark, at)) name.erase(at, mark.size());
    return name;
}

// The first run of decimal digits, 0 without one; a run too long for an order counts as 0.
std::int32_t FirstNumberAvatarItem(std::string_view name) {
    // For "hairF12_3" the result is 12: digits after the first run are not read.
    const auto begin = std::find_if(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (begin == name.end()) return 0;
    std::int64_t value = 0;
    for (auto it = begin; it != name.end() && *it >= '0' && *it <= '9'; ++it) {
        value = value * 10 + (*it - '0');
        // The check after each digit keeps the value at 10,000,009 or less, so it cannot overflow;
        // 1000000 is still accepted, 1000001 gives 0.
        if (value > 1'000'000) return 0;
    }
    return static_cast<std::int32_t>(value);
}

void GiveOwnShaderAvatarItem(Engine::SpriteRenderer& renderer, const std::shared_ptr<Engine::Shader>& shader,
                             std::string_view unlessNamed) {
    const std::shared_ptr<Engine::Material> own = renderer.material();
    if (own->shader() && own->shader()->name() == unlessNamed) return;
    own->SetShader(shader);
}

}  // namespace

// Order matters here: the category must be settled before the face test, and the renderers
// collected before shaders are swapped and the map is built. Custom face types return early, with
// rootBone_ looked up and rendererMap_ left empty; the others fill the map and do not set
// rootBone_.
AvatarItem::AvatarItem(Engine::GameObject* itemObj, std::string id, pb::ItemCategory category)
    : itemId_(std::move(id)), itemCategory_(category), rootObject_(itemObj) {
    if (!itemObj) throw Engine::ArgumentNullException("itemObj");
    Engine::Transform* root = itemObj->transform();
    root->SetPositionAndRotation({0, 0, 0}, Engine::Quaternion::identity());
    configuration_ = itemObj->GetComponent<AvatarItemConfiguration>();
    // The caller's category wins; the configured number counts only when none was given.
    if (category == pb::ITEM_CATEGORY_NONE && configuration_)
        itemCategory_ = static_cast<pb::ItemCategory>(configuration_->itemCategory);

    for (Engine::Animator* animator : itemObj->GetComponentsInChildren<Engine::Animator>(true)) {
        // The animators stay off until PlayPause(false) turns them on.
        animator->SetEnabled(false);
        animators_.emplace_back(animator);
    }
    for (std::string_view bone : AvatarDef::BoneNameList) {
        if (Engine::Transform* node = FindBelowAvatarItem(root, bone))
            node->SetLocalPositionAndRotation({0, 0, 0}, Engine::Quaternion::identity());
    }
    for (Engine::SpriteRenderer* renderer : itemObj->GetComponentsInChildren<Engine::SpriteRenderer>(true))
        cachedRenderers_.emplace_back(renderer);
    for (Engine::SpriteMask* mask : itemObj->GetComponentsInChildren<Engine::SpriteMask>(true)) cachedMasks_.emplace_back(mask);

    RendererList colorMeshes;
    for (const auto& renderer : cachedRenderers_) {
        const std::string& name = NameOfAvatarItem(*renderer);
        if (IsColorMesh(name)) colorMeshes.push_back(renderer);
        if (name.find(AvatarDef::SUFFIX_FACE_MASK) != std::string::npos)
            renderer->SetMaskInteraction(Engine::SpriteMaskInteraction::VisibleInsideMask);
    }
    // A null target means that whatever shader the colour meshes came with is replaced.
    ReplaceShader(colorMeshes, nullptr, DefaultShader());

    if (ItemTypeExtension::IsCustomFaceType(itemCategory_)) {
        const std::string_view boneName = itemCategory_ == pb::EYE ? AvatarDef::BONE_EYE : AvatarDef::BONE_FACE;
        if (Engine::Transform* bone = FindBelowAvatarItem(root, boneName)) rootBone_ = bone->gameObject();
        return;
    }
    // Groups a colour mesh with the plain mesh of the same name. Plain "arm" followed by "arm"
    // plus the colour mark gives one entry "arm" holding the colour renderer first, then the plain
    // one. Entries keep the order in which their names were first met.
    for (const auto& renderer : cachedRenderers_) {
        const std::string& name = NameOfAvatarItem(*renderer);
        const bool color = IsColorMesh(name);
        std::string key = color ? WithoutColorMarkAvatarItem(name) : name;
        auto entry = std::find_if(rendererMap_.begin(), rendererMap_.end(),
                                  [&key](const auto& pair) { return pair.first == key; });
        if (entry == rendererMap_.end()) {
            rendererMap_.emplace_back(std::move(key), RendererList{renderer});
        } else if (color) {
            entry->second.insert(entry->second.begin(), renderer);
        } else {
            entry->second.push_back(renderer);
        }
    }
}

std::optional<std::int32_t> AvatarItem::PriorityOf(pb::ItemCategory category) {
    for (const auto& [type, priority] : ItemTypeToItemPriority)
        if (type == category) return priority;
    return std::nullopt;
}

std::int32_t AvatarItem::ItemPriority() const {
    if (const auto priority = PriorityOf(itemCategory_)) return *priority;
    throw Engine::ArgumentOutOfRangeException("ItemCategory", "The item's category has no drawing priority.");
}

std::span<const Engine::Color> AvatarItem::SrcColor() const {
    if (!configuration_) return {};
    return configuration_->srcColor;
}

std::span<const Engine::Color> AvatarItem::EyebrowColor() const {
    if (!configuration_) return {};
    return configuration_->eyebrowColor;
}

std::vector<HidePart> AvatarItem::HideParts() const {
    std::vector<HidePart> parts;
    if (!configuration_) return parts;
    for (std::int32_t part : configuration_->hideParts) parts.push_back(static_cast<HidePart>(part));
    return parts;
}

std::shared_ptr<Engine::Shader> AvatarItem::DefaultShader() {
    static const std::shared_ptr<Engine::Shader> shader = AvatarShaders::ColorTranslate();
    return shader;
}

std::shared_ptr<Engine::Shader> AvatarItem::ThumbnailShader() {
    static const std::shared_ptr<Engine::Shader> shader = AvatarShaders::ColorTranslateOutputPng();
    return shader;
}

std::shared_ptr<Engine::Shader> AvatarItem::BrightnessShader() {
    static const std::shared_ptr<Engine::Shader> shader = AvatarShaders::SpriteWithBrightness();
    return shader;
}

// Touches just the renderers that still show the default shader by name, so after a swap to a
// shader of another name a second call finds none of them left to replace.
void AvatarItem::OverwriteDefaultColorTranslateShader(const std::shared_ptr<Engine::Shader>& shader) {
    ReplaceShader(cachedRenderers_, DefaultShader(), shader);
}

// Gives renderers a copy of their material with the new shader, leaving the source material
// unchanged for others that use it. Destroyed renderers and those without a material are passed
// over; a null shader throws before anything changes.
void AvatarItem::ReplaceShader(const RendererList& renderers, const std::shared_ptr<Engine::Shader>& targetShader,
                               const std::shared_ptr<Engine::Shader>& shader) {
    if (!shader) throw Engine::ArgumentNullException("shader");
    for (const auto& ref : renderers) {
        Engine::SpriteRenderer* renderer = ref.Get();
        if (!renderer) continue;
        const std::shared_ptr<Engine::Material> material = renderer->sharedMaterial();
        if (!material) continue;
        const std::string current = material->shader() ? material->shader()->name() : std::string();
        if (targetShader && current != targetShader->name()) continue;
        // One copy serves the renderers whose materials have the same name: two with "body" and
        // shader "X" meet at "body:X", and the second takes the copy of the first. Materials of
        // one name are thus taken as equal within an item.
        const std::string key = material->name() + ":" + shader->name();
        auto cached = cachedMaterials_.find(key);
        if (cached == cachedMaterials_.end()) {
            auto copy = Engine::Material::Create(*material);
            copy->SetShader(shader);
            cached = cachedMaterials_.emplace(key, std::move(copy)).first;
        }
        renderer->SetSharedMaterial(cached->second);
    }
}

void AvatarItem::SetHairBrightnessShader() {
    for (const auto& renderer : cachedRenderers_) {
        if (!renderer) continue;
        const std::string& name = NameOfAvatarItem(*renderer);
        if (name.starts_with("hairF") || name.starts_with("hairB"))
            GiveOwnShaderAvatarItem(*renderer, BrightnessShader(), AvatarDef::BRIGHTNESS_SHADER_NAME);
    }
}

// Matches by prefix, so "hairF" reaches "hairF" and "hairF2" alike. The shader is not switched
// here; hair sprites get theirs from SetHairBrightnessShader, which belongs before this call.
void AvatarItem::SetBrightness(std::string_view meshName, std::int32_t brightness) {
    for (const auto& renderer : cachedRenderers_)
        if (renderer && NameOfAvatarItem(*renderer).starts_with(meshName))
            renderer->material()->SetInt("_Brightness", brightness);
}

// The eye sprites get the thumbnail shader, and SetColorTint then sets the value on the renderers'
// materials without choosing a shader itself.
void AvatarItem::SetColorTintShader() {
    for (const auto& renderer : cachedRenderers_) {
        if (!renderer) continue;
        const std::string& name = NameOfAvatarItem(*renderer);
        if (name.starts_with("eyeL") || name.starts_with("eyeR"))
            GiveOwnShaderAvatarItem(*renderer, ThumbnailShader(), AvatarDef::THUMBNAIL_SHADER_NAME);
    }
}

void AvatarItem::SetColorTint(std::string_view meshName, std::int32_t tint) {
    for (const auto& renderer : cachedRenderers_)
        if (renderer && NameOfAvatarItem(*renderer).starts_with(meshName))
            renderer->material()->SetInt("_ColorTint", tint);
}

// Writes into the caller's colours: the first two are made opaque in place, and further ones are
// ignored. A sprite whose name has both marks ends with the second colour.
void AvatarItem::SetEyebrowColor(std::span<Engine::Color> color) {
    if (color.size() < 2) throw Engine::ArgumentException("Two eyebrow colours are needed.", "color");
    color[0].a = 1;
    color[1].a = 1;
    for (const auto& renderer : cachedRenderers_) {
        if (!renderer) continue;
        const std::string& name = NameOfAvatarItem(*renderer);
        if (name.find(AvatarDef::SUFFIX_COLOR_BROW1_MESH) != std::string::npos) renderer->SetColor(color[0]);
        if (name.find(AvatarDef::SUFFIX_COLOR_BROW2_MESH) != std::string::npos) renderer->SetColor(color[1]);
    }
}

// Writes to the block alone. A slot without a texture is skipped, not switched off, so a reused
// block keeps what it held for it; the ignore colour is written even when the four slots are
// empty.
void AvatarItem::SetMultiTexture(Engine::MaterialPropertyBlock& block, const MultiTexture* multiTexture) {
    if (!multiTexture) return;
    const std::array<std::pair<const std::shared_ptr<Engine::Texture2D>*, const char*>, 4> slots{{
        {&multiTexture->multiTex1, "1"},
        {&multiTexture->multiTex2, "2"},
        {&multiTexture->multiTex3, "3"},
        {&multiTexture->multiTexE, "E"},
    }};
    for (const auto& [texture, suffix] : slots) {
        if (!*texture) continue;
        block.SetTexture(std::string("_MultiTex") + suffix, *texture);
        block.SetInt(std::string("_MulActive") + suffix, 1);
    }
    block.SetColor("_IgnoreCol", multiTexture->ignoreColor);
}

// Adds the offset, the category's base, the item priority and the number in the sprite's name.
// With offset 100, a base of 20, priority 10 and a sprite "acc3", 100 + 20 + 10 + 3 = 133 goes
// into SortingOrderOf. A category without a priority throws before a renderer is changed.
void AvatarItem::UpdateFacePartsSortingOrder(std::int32_t offset, bool isEyebrowOnHair) {
    std::int32_t base = 0;
    for (const auto& [type, order] : AvatarDef::BodyItemTypeOrderList)
        if (type == itemCategory_) base = order;
    if (itemCategory_ == pb::EYEBROW && isEyebrowOnHair) base += AvatarDef::EyebrowOnHairOrderAdjust;
    const std::int64_t sum = std::int64_t{offset} + base + ItemPriority();
    for (const auto& renderer : cachedRenderers_)
        if (renderer)
            renderer->SetSortingOrder(
                AvatarDef::SortingOrderOf(sum + FirstNumberAvatarItem(NameOfAvatarItem(*renderer))));
}

void AvatarItem::AddAttachObject(Engine::GameObject* node) { attachList_.emplace_back(node); }

// Switches the renderers instead of the object, so the object's active state, the animators and
// the masks are not touched here.
void AvatarItem::SetSafeActive(bool active) {
    safeActiveSelf_ = active;
    for (const auto& renderer : cachedRenderers_)
        if (renderer) renderer->SetEnabled(active);
}

void AvatarItem::PlayPause(bool pause) {
    for (const auto& animator : animators_)
        if (animator) animator->SetEnabled(!pause);
}

// The attached nodes are destroyed one by one since they need not sit below the root. The copied
// materials have to be destroyed by hand as well, and clearing both lists keeps a second call from
// destroying their entries again.
void AvatarItem::DestroyItem() {
    for (const auto& node : attachList_) Engine::Object::Destroy(node.Get());
    attachList_.clear();
    for (const auto& [key, material] : cachedMaterials_) Engine::Object::Destroy(material.get());
    cachedMaterials_.clear();
    Engine::Object::Destroy(rootObject_.Get());
}

bool AvatarItem::IsColorMesh(std::string_view meshName) {
    return meshName.find(AvatarDef::SUFFIX_COLOR_MESH) != std::string_view::npos;
}

// A 64-character id keeps its full length; at the start of the 65th character the loop stops and
// adds an ellipsis. Control bytes are written as hex: a line feed, byte 0x0A, becomes \x0a and
// counts as one character though it takes four.
std::string AvatarItem::ShownId(std::string_view id) {
    constexpr std::size_t MaxCharacters = 64;
    std::string shown;
    std::size_t characters = 0;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        // UTF-8 continuation bytes belong to the character before them.
        if ((byte & 0xC0) != 0x80 && characters++ == MaxCharacters) return shown + "…";
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char hex[] = "0123456789abcdef";
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace Tamsine
