/*
 * Dresses a figure built from bones and meshes: items are attached, coloured, ordered for drawing,
 * partly hidden by one another and detached again. AttachItem takes ownership, hangs the item's
 * nodes on the avatar's bones and then applies the state the avatar already holds, such as skin,
 * shader, sorting offset and visibility. The order of attachItemList_ is the attach order, which
 * decides what lies on top within one mesh and priority. Init must run first, because it finds the
 * bones and body renderers that the other methods use. DetachItem undoes an attachment, and
 * DestroyOwned ends the whole avatar.
 */
#include "app/avatar/Avatar.h"

#include <algorithm>
#include <limits>

#include "app/avatar/AvatarItem.h"
#include "app/avatar/MultiTexture.h"
#include "app/avatar/animation/AvatarAnimation.h"
#include "app/avatar/animation/FacialAnimation.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

namespace {

// Parameter ids shared by every avatar.
struct AvatarParamIds {
    int mainTex = Engine::Shader::PropertyToID("_MainTex");
    int trsActive = Engine::Shader::PropertyToID("_TrsActive");
    // The arrays count from 0 and the shader names from 1, so srcColor[0] is _SrcColor1.
    // SetMeshColor fills the first four from its palettes and index 4 from the separate fifth
    // colour.
    std::array<int, 5> srcColor{Engine::Shader::PropertyToID("_SrcColor1"), Engine::Shader::PropertyToID("_SrcColor2"),
                                Engine::Shader::PropertyToID("_SrcColor3"), Engine::Shader::PropertyToID("_SrcColor4"),
                                Engine::Shader::PropertyToID("_SrcColor5")};
    std::array<int, 5> dstColor{Engine::Shader::PropertyToID("_DstColor1"), Engine::Shader::PropertyToID("_DstColor2"),
                                Engine::Shader::PropertyToID("_DstColor3"), Engine::Shader::PropertyToID("_DstColor4"),
                                Engine::Shader::PropertyToID("_DstColor5")};
    std::array<int, 4> mulActive{Engine::Shader::PropertyToID("_MulActive1"), Engine::Shader::PropertyToID("_MulActive2"),
                                 Engine::Shader::PropertyToID("_MulActive3"), Engine::Shader::PropertyToID("_MulActiveE")};
    int blendSrcCol = Engine::Shader::PropertyToID("_BlendSrcCol");
    int blendDstCol = Engine::Shader::PropertyToID("_BlendDstCol");
    int blendSrcAlp = Engine::Shader::PropertyToID("_BlendSrcAlp");
    int blendDstAlp = Engine::Shader::PropertyToID("_BlendDstAlp");
};

// The ids are looked up at the first call, not during static initialisation, when the shader
// system might not be ready.
const AvatarParamIds& ShaderIdsOfAvatar() {
    static const AvatarParamIds ids;
    return ids;
}

// The renderer's blend-factor numbering.
constexpr int BlendZeroAvatar = 0;
constexpr int BlendSrcAlphaAvatar = 5;
constexpr int BlendOneMinusSrcAlphaAvatar = 10;

// ApplyHideFlag hides these after it has applied the hide flags, so a flag that says "shown"
// cannot bring one of them back.
constexpr std::array<std::string_view, 11> AlwaysHiddenMeshesAvatar{
    "armL", "armR", "uparmL", "uparmR", "handL", "handR", "body", "legL", "legR", "footL", "footR",
};

const std::string& NameOfAvatar(const Engine::Component& component) { return component.gameObject()->name(); }

bool IsFacePartAvatar(pb::ItemCategory category) { return ItemTypeExtension::IsCustomFaceType(category); }

// Categories worn one at a time: ItemExclusiveCheck detaches the earlier item before the new one
// goes on. A category found neither here nor in StacksAvatar is refused.
bool ReplacesAvatar(pb::ItemCategory category) {
    switch (category) {
        case pb::DRESS:
        case pb::HAIR:
        case pb::EYE:
        case pb::EYEBROW:
        case pb::NOSE:
        case pb::LIP:
        case pb::FACELINE:
            return true;
        default:
            return false;
    }
}

bool StacksAvatar(pb::ItemCategory category) {
    switch (category) {
        case pb::HAIR_ACC:
        case pb::FACE_ACC:
        case pb::BODY_ACC:
        case pb::FRONT_BODY:
        case pb::BACK_BODY:
            return true;
        default:
            return false;
    }
}

// The first run of decimal digits; nothing without one. A run too long for an order counts as 0.
std::optional<std::int32_t> FirstNumberOfAvatar(std::string_view name) {
    const auto begin = std::find_if(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (begin == name.end()) return std::nullopt;
    std::int64_t value = 0;
    for (auto it = begin; it != name.end() && *it >= '0' && *it <= '9'; ++it) {
        value = value * 10 + (*it - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the run is.
        // "hair12_3" gives 12, since only the first run counts, and "hair1000001" gives 0.
        if (value > 1'000'000) return 0;
    }
    return static_cast<std::int32_t>(value);
}

// The key without its digits, cut before the first "@".
std::string BaseMeshNameOfAvatar(std::string_view key) {
    // Digits go first and the cut comes second: "hairF12@3" becomes "hairF@" and then "hairF".
    // Keys that differ only in digits or in the part after "@" therefore share one group in
    // RefreshItemSortingOrder.
    std::string base;
    for (char c : key)
        if (c < '0' || c > '9') base.push_back(c);
    if (const auto at = base.find('@'); at != std::string::npos) base.erase(at);
    return base;
}

// Every node below `root` whose name starts with `prefix` gets `active`; a match's children are
// not searched.
void SetActiveByPrefixAvatar(Engine::Transform* root, std::string_view prefix, bool active) {
    if (!root) return;
    for (Engine::Transform* child : root->children()) {
        if (child->gameObject()->name().starts_with(prefix))
            child->gameObject()->SetActive(active);
        else
            SetActiveByPrefixAvatar(child, prefix, active);
    }
}

// A node counts as being within itself, because the walk starts at the node and not at its parent.
bool IsWithinAvatar(const Engine::Transform* node, const Engine::Transform* ancestor) {
    for (const Engine::Transform* at = node; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

}  // namespace

Avatar::Avatar() = default;
// An avatar gone without its OnDestroy still leaves the cameras.
Avatar::~Avatar() { ForgetDrawingBudget(); }

// Collects the avatar's renderers and nodes and hooks up its callbacks. The renderers are gathered
// before anything is attached, so that bodyRenderers_ holds the figure's own meshes; SetSkin and
// SetBodyShader treat everything in that list as body.
void Avatar::Init() {
    defaultShader_ = AvatarItem::ThumbnailShader();
    bodyRenderers_.clear();
    for (Engine::SpriteRenderer* renderer : gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(true))
        bodyRenderers_.emplace_back(renderer);
    SetBodyShader(defaultShader_);
    RefreshBodyMeshSortingOrder();
    ClearFacialForwarding();
    block_.Clear();
    attachItemList_.clear();

    Engine::Transform* self = transform();
    boneRoot_ = FindChildNode(self, AvatarDef::BONE_ROOT);
    boneHeadRoot_ = FindChildNode(boneRoot_.Get(), AvatarDef::BONE_HEAD_ROOT);
    boneHead_ = FindChildNode(boneRoot_.Get(), AvatarDef::BONE_HEAD);
    boneBodyRoot_ = FindChildNode(boneRoot_.Get(), AvatarDef::BONE_BODY_ROOT);
    boneBody_ = FindChildNode(boneRoot_.Get(), AvatarDef::BONE_BODY);
    meshRoot_ = FindChildNode(self, AvatarDef::MESH_ROOT);
    itemsRoot_ = FindChildNode(self, AvatarDef::STORAGE);
    if (boneHeadRoot_) defaultHeadPosition_ = boneHeadRoot_->localPosition();
    if (Engine::Transform* mask = FindChildNode(boneHead_.Get(), AvatarDef::HEAD_OUTLINE_MASK))
        defaultHeadOutlineMask_ = mask->gameObject()->GetComponent<Engine::SpriteMask>();
    ResetCustomFaceParts();
    // The earlier subscription is disposed before a new one is made, so running Init again does
    // not leave two handlers for one direction change.
    directionSubscription_.Dispose();
    directionSubscription_ = direction_.Subscribe([this](AvatarDef::Direction dir) { OnDirectionChanged(dir); });
    ForgetDrawingBudget();
    drawingBudgetCallback_ = Engine::Camera::AddPreCull([this](Engine::Camera& camera) { ApplyDrawingBudget(camera); });
}

// Takes ownership in every case: an item that is refused, or of which no node fits a bone, is
// destroyed here and does not enter attachItemList_. A null item is ignored.
void Avatar::AttachItem(std::unique_ptr<AvatarItem> item) {
    if (!item) return;
    if (!ItemExclusiveCheck(*item)) {
        item->DestroyItem();
        return;
    }
    const pb::ItemCategory category = item->ItemCategory();
    // The new hair is not in the list yet, so these flags come from the items already worn. They
    // are applied while its nodes still hang under its own root; the ApplyHideFlag at the end
    // repeats this under the avatar's bones, with the hair's own hide parts counted.
    if (category == pb::HAIR) {
        RecomputeHideFlags();
        if (Engine::GameObject* root = item->RootObject()) {
            SetActiveByPrefixAvatar(root->transform(), "hairF", IsPartShown(HidePart::HairF));
            SetActiveByPrefixAvatar(root->transform(), "hairB", IsPartShown(HidePart::HairB));
        }
    }
    // Must come before AttachNormalItem. That call moves nodes out of the item's root, and
    // AttachFaceline searches below this root for the outline mask.
    if (category == pb::FACELINE) AttachFaceline(*item);
    if (!AttachNormalItem(*item)) {
        item->DestroyItem();
        return;
    }

    // The reference is taken before the pointer is moved into the list, which leaves `item` empty.
    // It stays valid even when the vector grows, because the item itself lives on the heap.
    AvatarItem& attached = *item;
    attached.RootObject()->transform()->SetParent(itemsRoot_.Get(), false);
    attachItemList_.push_back(std::move(item));
    ApplyItemDirection(attached.RootObject()->transform());
    // Compared by name: while the avatar uses the default shader, the new item keeps the one it
    // came with.
    if (CurrentShader() && CurrentShader()->name() != AvatarDef::DEFAULT_SHADER_NAME)
        attached.OverwriteDefaultColorTranslateShader(CurrentShader());
    SetItemColor(attached);
    // The eyebrow takes its colours from the hair, so the arrival of either one can change the
    // result.
    if (category == pb::HAIR || category == pb::EYEBROW) SetEyebrowColor();
    if (category == pb::HAIR) {
        attached.SetHairBrightnessShader();
        SetCustomHairBrightness(hairBrightness_);
    }
    if (category == pb::EYE) {
        attached.SetColorTintShader();
        SetCustomColorTint(colorTint_);
    }
    // Face parts get their sorting orders item by item. For the others, an item's order depends on
    // what else is worn on the same mesh, so all of them are sorted again.
    if (IsFacePartAvatar(category)) {
        attached.UpdateFacePartsSortingOrder(sortingOrderOffset_, isEyebrowOnHair_);
        Engine::GameObject* bone = attached.RootBone();
        SetCustomFacePartsTarget(ToCustomFacePartsType(category), bone ? bone->transform() : nullptr);
        attached.SetSafeActive(safeActiveSelf_);
    } else {
        RefreshItemSortingOrder();
        attached.SetSafeActive(safeActiveSelf_);
        attached.PlayPause(pause_);
    }
    // Last, because only now is the item in the list and its own hide parts count.
    ApplyHideFlag();
}

// More than a test: for a replacing category it detaches the worn items of that category. A second
// DRESS removes the first, while a second HAIR_ACC is worn beside it.
bool Avatar::ItemExclusiveCheck(AvatarItem& item) {
    const pb::ItemCategory category = item.ItemCategory();
    if (ReplacesAvatar(category)) {
        RemoveItemWithType(category);
        return true;
    }
    return StacksAvatar(category);
}

void Avatar::RemoveItemWithType(pb::ItemCategory category) {
    // Collected first, because DetachItem erases from attachItemList_ and would invalidate a loop
    // running over it.
    std::vector<AvatarItem*> same;
    for (const auto& item : attachItemList_)
        if (item->ItemCategory() == category) same.push_back(item.get());
    for (AvatarItem* item : same) DetachItem(item);
}

// Moves each item node that bears a bone's name under the avatar's bone of that name, and returns
// whether anything was moved. It must run before the item's root is put under itemsRoot_;
// afterwards the search for a target could find the item's own nodes.
bool Avatar::AttachNormalItem(AvatarItem& item) {
    Engine::GameObject* itemRoot = item.RootObject();
    if (!itemRoot || !transform()) return false;
    Engine::Transform* itemTop = itemRoot->transform();
    bool moved = false;
    for (std::string_view boneName : AvatarDef::BoneNameList) {
        // One item can have several nodes with the same bone name. A moved node has left the
        // item's tree, so the next search finds the following one, and the loop ends when none is
        // left.
        for (;;) {
            Engine::Transform* node = FindChildNode(itemTop, boneName, true);
            Engine::Transform* target = FindChildNode(transform(), boneName);
            // A target inside the item itself (an item built under the avatar) would never settle.
            if (!node || !target || IsWithinAvatar(target, itemTop)) break;
            node->SetParent(target, false);
            item.AddAttachObject(node->gameObject());
            moved = true;
            if (node->gameObject()->name() == AvatarDef::BONE_EYE) {
                // Stored with its item so that DetachItem can find and drop the entry by owner.
                eyeShadowBones_.emplace_back(&item, node);
                ApplyEyeShadow(node);
            }
        }
    }
    return moved;
}

// Picks one active renderer, puts its sprite on the avatar's head mesh and switches the source off
// so that it is not drawn as well. The lowest number in a name wins: of "face3" and "face1" it is
// "face1". A numbered name beats one without a number, the earlier of two equal numbers stays, and
// without any number the first active renderer is used.
void Avatar::AttachFaceline(AvatarItem& item) {
    Engine::SpriteRenderer* picked = nullptr;
    std::optional<std::int32_t> pickedNumber;
    Engine::SpriteRenderer* first = nullptr;
    for (const auto& ref : item.CachedRenderers()) {
        Engine::SpriteRenderer* renderer = ref.Get();
        if (!renderer || !renderer->gameObject()->activeInHierarchy()) continue;
        if (!first) first = renderer;
        const auto number = FirstNumberOfAvatar(NameOfAvatar(*renderer));
        if (number && (!pickedNumber || *number < *pickedNumber)) {
            picked = renderer;
            pickedNumber = number;
        }
    }
    if (!picked) picked = first;
    if (picked) {
        if (Engine::Transform* head = FindChildNode(meshRoot_.Get(), AvatarDef::BONE_HEAD_ROOT))
            if (auto* headRenderer = head->gameObject()->GetComponent<Engine::SpriteRenderer>())
                headRenderer->SetSprite(picked->sprite());
        picked->gameObject()->SetActive(false);
    }
    if (Engine::GameObject* root = item.RootObject()) {
        // An item that brings its own outline mask takes over from the default one, which stays
        // off until DetachItem removes the faceline.
        if (auto* mask = root->GetComponentInChildren<Engine::SpriteMask>(false)) {
            headOutlineMask_ = mask;
            if (defaultHeadOutlineMask_) defaultHeadOutlineMask_->gameObject()->SetActive(false);
            SetHeadOutlineMaskSortingOrder();
        }
    }
}

// Starts again from "shown" on each call instead of undoing single changes. A part hidden by two
// items therefore stays hidden until both are gone. Hide parts without an entry in hideFlags_ are
// ignored.
void Avatar::RecomputeHideFlags() {
    for (auto& [part, shown] : hideFlags_) shown = true;
    for (const auto& item : attachItemList_)
        for (HidePart part : item->HideParts())
            if (auto flag = hideFlags_.find(part); flag != hideFlags_.end()) flag->second = false;
}

void Avatar::ApplyHideFlag() {
    RecomputeHideFlags();
    // The contains test keeps operator[] from inserting a flag, which would start as false and so
    // hide the part.
    for (const auto& [part, mesh] : HideTargetInfoList)
        if (hideFlags_.contains(part)) SetMeshActive(mesh, hideFlags_[part]);
    for (std::string_view mesh : AlwaysHiddenMeshesAvatar) SetMeshActive(mesh, false);
}

void Avatar::SetMeshActive(std::string_view meshName, bool active) {
    // Hair meshes belong to items and hang under the bones, possibly several with one prefix, so
    // they are matched by prefix there. The other meshes are looked up by exact name in the
    // avatar's own mesh tree.
    if (meshName == "hairF" || meshName == "hairB") {
        SetActiveByPrefixAvatar(boneRoot_.Get(), meshName, active);
        return;
    }
    Engine::Transform* leftDown = FindChildNode(meshRoot_.Get(), AvatarDef::LEFT_DOWN);
    if (!leftDown) return;
    if (Engine::Transform* mesh = FindChildNode(leftDown, meshName)) mesh->gameObject()->SetActive(active);
    // Some nodes outside the mesh tree must follow their mesh: the shadow goes with "body", and
    // the eye and face bones go with "head".
    if (meshName == "body") {
        if (Engine::Transform* shadow = FindChildNode(itemsRoot_.Get(), "shadow")) shadow->gameObject()->SetActive(active);
    } else if (meshName == "head") {
        if (Engine::Transform* eye = FindChildNode(boneRoot_.Get(), AvatarDef::BONE_EYE, true))
            eye->gameObject()->SetActive(active);
        if (Engine::Transform* face = FindChildNode(boneRoot_.Get(), AvatarDef::BONE_FACE, true))
            face->gameObject()->SetActive(active);
    }
}

void Avatar::SetItemColor(AvatarItem& item) {
    std::array<Engine::Color, 4> src = AvatarDef::BodySrcColor();
    const auto own = item.SrcColor();
    // The item's colours replace the body's slot by slot. An item with two colours fills slots 0
    // and 1, and slots 2 and 3 keep the body's. Alpha is set to 1 whatever the item gives.
    for (std::size_t i = 0; i < src.size(); ++i) {
        if (i < own.size()) src[i] = own[i];
        src[i].a = 1;
    }
    const AvatarDef::Palette& dst = AvatarDef::GetBodyColorList(skinNo_);
    const Engine::GameObject* root = item.RootObject();
    const MultiTexture* multiTexture = root ? root->GetComponent<MultiTexture>() : nullptr;
    const Engine::Color none{0, 0, 0, 0};
    for (const auto& ref : item.CachedRenderers()) {
        Engine::SpriteRenderer* renderer = ref.Get();
        if (renderer && AvatarItem::IsColorMesh(NameOfAvatar(*renderer)))
            SetMeshColor(*renderer, true, src, none, dst, none, multiTexture);
    }
}

void Avatar::SetMeshColor(Engine::SpriteRenderer& renderer, bool translate, std::span<const Engine::Color, 4> src,
                          Engine::Color src5, std::span<const Engine::Color, 4> dst, Engine::Color dst5,
                          const MultiTexture* multiTexture) {
    const AvatarParamIds& ids = ShaderIdsOfAvatar();
    // block_ is one scratch block used for all renderers. Loading the renderer's current block
    // first keeps properties that were set elsewhere and are not written below.
    renderer.GetPropertyBlock(block_);
    if (const auto& sprite = renderer.sprite(); sprite && sprite->texture())
        block_.SetTexture(ids.mainTex, std::static_pointer_cast<Engine::Texture>(sprite->texture()->shared_from_this()));
    block_.SetInt(ids.trsActive, translate ? 1 : 0);
    for (std::size_t i = 0; i < 4; ++i) {
        block_.SetColor(ids.srcColor[i], src[i]);
        block_.SetColor(ids.dstColor[i], dst[i]);
    }
    block_.SetColor(ids.srcColor[4], src5);
    block_.SetColor(ids.dstColor[4], dst5);
    for (int id : ids.mulActive) block_.SetInt(id, 0);
    block_.SetInt(ids.blendSrcCol, BlendSrcAlphaAvatar);
    block_.SetInt(ids.blendDstCol, BlendOneMinusSrcAlphaAvatar);
    // Alpha is blended differently from colour: with additive blending, the target's alpha becomes
    // its old value times one minus the source's. A source alpha of 0.25 over a target of 1 leaves
    // 0.75.
    block_.SetInt(ids.blendSrcAlp, BlendZeroAvatar);
    block_.SetInt(ids.blendDstAlp, BlendOneMinusSrcAlphaAvatar);
    AvatarItem::SetMultiTexture(block_, multiTexture);
    renderer.SetPropertyBlock(block_);
}

// A number without a palette falls back to the default, and skinNo_ keeps the number really used.
// Items attached later read it in SetItemColor; those already worn are recoloured here.
void Avatar::SetSkin(std::int32_t skinNo) {
    const auto palettes = AvatarDef::BodyColorList();
    const bool known = std::any_of(palettes.begin(), palettes.end(), [skinNo](const auto& entry) { return entry.first == skinNo; });
    skinNo_ = known ? skinNo : AvatarDef::DEFAULT_BODY_COLOR;
    const AvatarDef::Palette& src = AvatarDef::BodySrcColor();
    const AvatarDef::Palette& dst = AvatarDef::GetBodyColorList(skinNo_);
    const Engine::Color none{0, 0, 0, 0};
    for (const auto& ref : bodyRenderers_) {
        Engine::SpriteRenderer* renderer = ref.Get();
        if (!renderer || !renderer->sprite() || NameOfAvatar(*renderer) == "shadow") continue;
        SetMeshColor(*renderer, true, src, none, dst, none, nullptr);
    }
    for (const auto& item : attachItemList_) SetItemColor(*item);
}

// Uses the first eyebrow and the first hair in the list, and does nothing without an eyebrow. The
// hair's colours replace the defaults slot by slot, so a hair with one colour leaves the second at
// its default.
void Avatar::SetEyebrowColor() {
    AvatarItem* eyebrow = nullptr;
    AvatarItem* hair = nullptr;
    for (const auto& item : attachItemList_) {
        if (!eyebrow && item->ItemCategory() == pb::EYEBROW) eyebrow = item.get();
        if (!hair && item->ItemCategory() == pb::HAIR) hair = item.get();
    }
    if (!eyebrow) return;
    std::array<Engine::Color, 2> colors = AvatarDef::EyebrowDefaultColor();
    if (hair) {
        const auto own = hair->EyebrowColor();
        for (std::size_t i = 0; i < colors.size() && i < own.size(); ++i) colors[i] = own[i];
    }
    eyebrow->SetEyebrowColor(colors);
}

void Avatar::RefreshBodyMeshSortingOrder() {
    for (const auto& ref : bodyRenderers_) {
        Engine::SpriteRenderer* renderer = ref.Get();
        if (!renderer || !renderer->sprite()) continue;
        renderer->SetSortingLayerID(0);
        // The sum is made in 64 bits, because adding a large offset in 32 bits could overflow
        // before SortingOrderOf sees it.
        renderer->SetSortingOrder(AvatarDef::SortingOrderOf(
            std::int64_t{AvatarDef::GetMeshSortingOrder(NameOfAvatar(*renderer))} + sortingOrderOffset_));
    }
}

void Avatar::RefreshFacePartsSortingOrder() {
    for (const auto& item : attachItemList_)
        if (IsFacePartAvatar(item->ItemCategory()))
            item->UpdateFacePartsSortingOrder(sortingOrderOffset_, isEyebrowOnHair_);
}

// Groups the renderers of all items other than face parts by base mesh name and then by priority,
// and numbers each list from 0. Take two items of equal priority, the older with renderers a1, a2
// and the newer with b1, b2 on one mesh. They are collected as b1, b2, a1, a2 and reversed to a2,
// a1, b2, b1. With a base of 100 and priority 0 they get 100 to 103, so the newer item lies on
// top.
void Avatar::RefreshItemSortingOrder() {
    struct Group {
        std::string baseName;
        std::int32_t number = 0;
        std::vector<std::pair<std::int32_t, std::vector<Engine::SpriteRenderer*>>> lists;
    };
    std::vector<Group> groups;
    for (auto it = attachItemList_.rbegin(); it != attachItemList_.rend(); ++it) {
        const AvatarItem& item = **it;
        if (IsFacePartAvatar(item.ItemCategory())) continue;
        const std::int32_t priority = item.ItemPriority();
        for (const auto& [key, renderers] : item.MeshNameToOrderedRenderersMap()) {
            std::string base = BaseMeshNameOfAvatar(key);
            auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.baseName == base; });
            if (group == groups.end()) {
                groups.push_back(Group{std::move(base), 0, {}});
                group = groups.end() - 1;
            }
            // One number serves the whole group: a later key with digits overwrites it, and a key
            // without digits leaves it alone.
            if (const auto number = FirstNumberOfAvatar(key)) group->number = *number;
            auto list = std::find_if(group->lists.begin(), group->lists.end(),
                                     [priority](const auto& entry) { return entry.first == priority; });
            if (list == group->lists.end()) {
                group->lists.emplace_back(priority, std::vector<Engine::SpriteRenderer*>{});
                list = group->lists.end() - 1;
            }
            // Renderers that are gone are added as null and skipped when orders are set, but they
            // still use up an index.
            for (const auto& renderer : renderers) list->second.push_back(renderer.Get());
        }
    }
    for (Group& group : groups) {
        const std::int64_t base = std::int64_t{AvatarDef::GetMeshSortingOrder(group.baseName)} + group.number;
        for (auto& [priority, renderers] : group.lists) {
            std::reverse(renderers.begin(), renderers.end());
            for (std::size_t index = 0; index < renderers.size(); ++index)
                if (renderers[index])
                    renderers[index]->SetSortingOrder(AvatarDef::SortingOrderOf(
                        base + priority + static_cast<std::int64_t>(index) + sortingOrderOffset_));
        }
    }
}

void Avatar::SetHeadOutlineMaskSortingOrder() {
    // The masks cover the orders from one above the head to one below "uparmLB". If those were 10
    // and 20 and the offset 100, the range would run from 111 to 119. It depends on the offset, so
    // SetSortingOrderOffset must call this again.
    const int back =
        AvatarDef::SortingOrderOf(std::int64_t{sortingOrderOffset_} + AvatarDef::GetMeshSortingOrder("head") + 1);
    const int front =
        AvatarDef::SortingOrderOf(std::int64_t{sortingOrderOffset_} + AvatarDef::GetMeshSortingOrder("uparmLB") - 1);
    for (Engine::SpriteMask* mask : {headOutlineMask_.Get(), defaultHeadOutlineMask_.Get()}) {
        if (!mask) continue;
        mask->SetIsCustomRangeActive(true);
        mask->SetBackSortingOrder(back);
        mask->SetFrontSortingOrder(front);
    }
}

// Null returns to the default shader. Unlike AttachItem, this passes the default on to the items
// too, since they may still carry the shader set before.
void Avatar::SetShader(const std::shared_ptr<Engine::Shader>& shader) {
    currentShader_ = shader ? shader : defaultShader_;
    SetBodyShader(currentShader_);
    if (!currentShader_) return;
    for (const auto& item : attachItemList_) item->OverwriteDefaultColorTranslateShader(currentShader_);
}

const std::shared_ptr<Engine::Shader>& Avatar::CurrentShader() const {
    return currentShader_ ? currentShader_ : defaultShader_;
}

void Avatar::SetBodyShader(const std::shared_ptr<Engine::Shader>& shader) {
    if (!shader) return;
    for (const auto& ref : bodyRenderers_) {
        Engine::SpriteRenderer* renderer = ref.Get();
        if (!renderer || !renderer->sprite() || NameOfAvatar(*renderer) == "shadow") continue;
        const std::shared_ptr<Engine::Material> shared = renderer->sharedMaterial();
        if (shared && shared->shader() && shared->shader()->name() == shader->name()) continue;
        // Renderers share one material copy per shader name, and a later return to that shader
        // uses the copy again. It is made from the material of the first renderer that needs it,
        // so the others take over those properties. DestroyOwned destroys the copies.
        auto cached = bodyMaterialCache_.find(shader->name());
        if (cached == bodyMaterialCache_.end()) {
            auto copy = shared ? Engine::Material::Create(*shared) : Engine::Material::Create(shader);
            copy->SetShader(shader);
            copy->SetName(shader->name());
            cached = bodyMaterialCache_.emplace(shader->name(), std::move(copy)).first;
        }
        renderer->SetSharedMaterial(cached->second);
    }
}

AvatarItem* Avatar::FindItem(std::string_view itemId) const {
    for (const auto& item : attachItemList_)
        if (item->ItemId() == itemId) return item.get();
    return nullptr;
}

// Hands ownership to the caller, or returns null for a pointer that is not in the list, null
// included. The pointer is moved out before the erase, which would otherwise delete the item.
std::unique_ptr<AvatarItem> Avatar::TakeItem(AvatarItem* item) {
    auto it = std::find_if(attachItemList_.begin(), attachItemList_.end(),
                           [item](const auto& owned) { return owned.get() == item; });
    if (it == attachItemList_.end()) return nullptr;
    std::unique_ptr<AvatarItem> taken = std::move(*it);
    attachItemList_.erase(it);
    return taken;
}

// The item leaves the list first, so that ApplyHideFlag no longer counts its hide parts and can
// show again what it alone was hiding. `taken` keeps it alive until the end for the steps that
// still need it.
void Avatar::DetachItem(AvatarItem* item) {
    std::unique_ptr<AvatarItem> taken = TakeItem(item);
    if (!taken) return;
    ApplyHideFlag();
    const pb::ItemCategory category = taken->ItemCategory();
    if (IsFacePartAvatar(category)) SetCustomFacePartsTarget(ToCustomFacePartsType(category), nullptr);
    // Reverses AttachFaceline: the default mask comes back on, and its sprite replaces the one the
    // faceline had put on the head mesh.
    if (category == pb::FACELINE) {
        headOutlineMask_ = nullptr;
        if (defaultHeadOutlineMask_) {
            defaultHeadOutlineMask_->gameObject()->SetActive(true);
            if (Engine::Transform* head = FindChildNode(meshRoot_.Get(), AvatarDef::BONE_HEAD_ROOT))
                if (auto* headRenderer = head->gameObject()->GetComponent<Engine::SpriteRenderer>())
                    headRenderer->SetSprite(defaultHeadOutlineMask_->sprite());
        }
    }
    // Both lists refer to items by plain pointer, so the entries must go before the item does.
    std::erase_if(eyeShadowBones_, [&](const auto& entry) { return entry.first == taken.get(); });
    std::erase(overBudgetItems_, taken.get());
    taken->DestroyItem();
}

// An unknown id gives a null item, which the pointer overload ignores.
void Avatar::DetachItem(std::string_view itemId) { DetachItem(FindItem(itemId)); }

void Avatar::DetachItem(std::span<const std::string> itemIds) {
    for (const std::string& id : itemIds) DetachItem(std::string_view(id));
}

void Avatar::DetachAllItems() {
    while (!attachItemList_.empty()) DetachItem(attachItemList_.back().get());
}

void Avatar::ReorderAllItems(std::span<const std::string> itemIds) {
    // Ids that are not listed get -1 and move to the front, keeping their order among themselves.
    // With a, b, c worn and the ids c, a given, the result is b, c, a, so a ends up on top where
    // mesh and priority are equal.
    auto position = [itemIds](const AvatarItem& item) -> std::ptrdiff_t {
        const auto at = std::find(itemIds.begin(), itemIds.end(), item.ItemId());
        return at == itemIds.end() ? -1 : at - itemIds.begin();
    };
    std::stable_sort(attachItemList_.begin(), attachItemList_.end(),
                     [&](const auto& a, const auto& b) { return position(*a) < position(*b); });
    RefreshItemSortingOrder();
}

// Swaps two items' places and does nothing if either id is not worn. The ids passed on are already
// in the new order, so with distinct ids the sort changes nothing and the call serves to renew the
// sorting orders.
void Avatar::ChangeAttachOrder(std::string_view itemId1, std::string_view itemId2) {
    auto find = [this](std::string_view id) {
        return std::find_if(attachItemList_.begin(), attachItemList_.end(),
                            [id](const auto& item) { return item->ItemId() == id; });
    };
    const auto first = find(itemId1);
    const auto second = find(itemId2);
    if (first == attachItemList_.end() || second == attachItemList_.end()) return;
    std::iter_swap(first, second);
    std::vector<std::string> ids;
    for (const auto& item : attachItemList_) ids.push_back(item->ItemId());
    ReorderAllItems(ids);
}

// The value is kept because AttachItem applies it to later items. The bone root stays active even
// when the avatar is hidden; the item nodes hanging there are switched through their items.
void Avatar::SetSafeActive(bool active) {
    safeActiveSelf_ = active;
    if (meshRoot_) meshRoot_->gameObject()->SetActive(active);
    if (itemsRoot_) itemsRoot_->gameObject()->SetActive(active);
    if (boneRoot_) boneRoot_->gameObject()->SetActive(true);
    for (const auto& item : attachItemList_) item->SetSafeActive(active);
    // The default mask comes on only when no faceline mask has replaced it, so the two are not
    // active together.
    if (defaultHeadOutlineMask_) defaultHeadOutlineMask_->gameObject()->SetActive(active && !headOutlineMask_);
    if (headOutlineMask_) headOutlineMask_->gameObject()->SetActive(active);
}

// The offset is stored before the refreshes, since all four read it from the member.
void Avatar::SetSortingOrderOffset(std::int32_t offset) {
    sortingOrderOffset_ = offset;
    RefreshBodyMeshSortingOrder();
    RefreshFacePartsSortingOrder();
    RefreshItemSortingOrder();
    SetHeadOutlineMaskSortingOrder();
}

void Avatar::SetEyebrowOnHair(bool isOn) {
    isEyebrowOnHair_ = isOn;
    RefreshFacePartsSortingOrder();
}

Engine::GameObject* Avatar::RootObject() const { return gameObject(); }

// A part without a flag counts as shown, which matches RecomputeHideFlags leaving such parts
// alone.
bool Avatar::IsPartShown(HidePart part) const {
    const auto flag = hideFlags_.find(part);
    return flag == hideFlags_.end() || flag->second;
}

void Avatar::OnDestroy() { DestroyOwned(); }

// The camera and direction callbacks are dropped first, so that neither reaches an avatar that is
// half taken down. The lists of plain item pointers are emptied along with the items they point
// to.
void Avatar::DestroyOwned() {
    ForgetDrawingBudget();
    directionSubscription_.Dispose();
    if (avatarAnimation_) avatarAnimation_->Dispose();
    DisposeFacialAnimation();
    for (const auto& [name, material] : bodyMaterialCache_) Engine::Object::Destroy(material.get());
    bodyMaterialCache_.clear();
    // The nodes go with the avatar's tree; the items' own material copies go with them.
    for (const auto& item : attachItemList_) item->DestroyItem();
    attachItemList_.clear();
    eyeShadowBones_.clear();
    overBudgetItems_.clear();
    // When called from OnDestroy the node is already being destroyed, and this test avoids asking
    // for it a second time.
    if (Engine::GameObject* node = gameObject(); node && !node->IsBeingDestroyed()) Engine::Object::Destroy(node);
}

}  // namespace Tamsine
