#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/avatar/AvatarDef.h"
#include "app/avatar/HidePart.h"
#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/FaceParam.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SpriteMask.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class AnimationClip;
struct AnimationEvent;
class Camera;
class GameObject;
class Material;
class Shader;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Tamsine {

class AvatarAnimation;
class AvatarFacialAnim;
class AvatarItem;
class FacialAnimation;
class MultiTexture;
// Defined with the body and facial animations.
enum class AvatarAnimationType : std::int32_t;
enum class AvatarFacialAnimationType : std::int32_t;

// The component on an instantiated avatar body that dresses it: it moves each item's bones onto
// the body's, enforces which categories replace each other, hides body parts, colours the skin
// and eyebrows, gives every sprite renderer its drawing order, and poses the dressed figure
// (facing, placement, head, face options). It owns the attached items. Main thread.
//
// Avatar.cpp holds the assembly (items, hiding, colours, drawing orders, shaders, showing);
// AvatarPose.cpp the pose half (facing, placement, face options, node search, animation hooks).
class Avatar final : public Engine::MonoBehaviour {
public:
    using ItemList = std::vector<std::unique_ptr<AvatarItem>>;
    using AnimationClipResolver = std::function<std::shared_ptr<Engine::AnimationClip>(AvatarAnimationType)>;
    using FacialAnimationClipResolver =
        std::function<std::shared_ptr<Engine::AnimationClip>(AvatarFacialAnimationType)>;
    using LoadClip = std::function<Engine::Rx::Observable<std::shared_ptr<Engine::AnimationClip>>(const std::string&)>;
    using LoadObject = std::function<Engine::Rx::Observable<Engine::Template<Engine::GameObject>>(const std::string&)>;

    // Pose constants.
    static constexpr float SCALE_Z = 0.4f;
    static constexpr float EYE_BASE_SCALE = 1.0f;
    static constexpr float EYE_SCALE_ADJUST = 0.05f;
    static constexpr float EYE_POSITION_ADJUST = 0.025f;
    static constexpr float EYE_DISTANCE_ADJUST = 0.01f;
    static constexpr float EYEBROW_POSITION_ADJUST = 0.025f;
    static constexpr float NOSE_POSITION_ADJUST = 0.025f;
    static constexpr float LIP_POSITION_ADJUST = 0.025f;
    static constexpr float HEAD_SCALE_ADJUST = 0.08f;
    static constexpr float HEAD_POSITION_ADJUST = 0.01f;

    // Body part to the body mesh it shows or hides.
    static constexpr std::array<std::pair<HidePart, std::string_view>, 14> HideTargetInfoList{{
        {HidePart::ArmL, "armL"},   {HidePart::HandL, "handL"}, {HidePart::UpArmL, "uparmL"},
        {HidePart::Head, "head"},   {HidePart::Body, "body"},   {HidePart::LegL, "legL"},
        {HidePart::FootL, "footL"}, {HidePart::LegR, "legR"},   {HidePart::FootR, "footR"},
        {HidePart::ArmR, "armR"},   {HidePart::HandR, "handR"}, {HidePart::UpArmR, "uparmR"},
        {HidePart::HairF, "hairF"}, {HidePart::HairB, "hairB"},
    }};

    // The options of one face part; the target is the worn item's root bone.
    struct CustomFacePartsInfo {
        std::int32_t scaleOffset = 0;
        std::int32_t offsetY = 0;
        Engine::Vector3 adjustPosition{0, 0, 0};
        Engine::Vector3 adjustScale{1, 1, 1};
        std::int32_t adjustEyeDistance = 0;
        Engine::Vector3 leftEyePosition{0, 0, 0};
        Engine::Vector3 rightEyePosition{0, 0, 0};
        Engine::ObjectRef<Engine::Transform> targetBone;
    };

    Avatar();
    ~Avatar() override;

    // ---- Assembly (Avatar.cpp) ----

    // Prepares a freshly instantiated body: shaders, drawing orders, the bone and root nodes, the
    // head outline mask, the face options and the facing. Called once by the creator.
    void Init();

    // Takes ownership of the item and attaches it, or destroys it whole when its category is
    // refused or none of its bones matches the body's. Null does nothing.
    void AttachItem(std::unique_ptr<AvatarItem> item);
    // An item not attached to this avatar does nothing.
    void DetachItem(AvatarItem* item);
    // The first attached item with that id; nothing when none.
    void DetachItem(std::string_view itemId);
    void DetachItem(std::span<const std::string> itemIds);
    // From the last attached to the first.
    void DetachAllItems();
    // Sorts the items by their id's position in `itemIds` (stable; ids not given come first, in
    // their old order), then recomputes the item drawing orders.
    void ReorderAllItems(std::span<const std::string> itemIds);
    // Swaps the two attached items, then reorders by the resulting id order; nothing when either id
    // is not attached.
    void ChangeAttachOrder(std::string_view itemId1, std::string_view itemId2);

    // A skin number without a palette becomes skin 1.
    void SetSkin(std::int32_t skinNo);
    std::int32_t SkinNo() const { return skinNo_; }
    // Null means the default shader.
    void SetShader(const std::shared_ptr<Engine::Shader>& shader);
    // The last shader given to SetShader, else the default one.
    const std::shared_ptr<Engine::Shader>& CurrentShader() const;
    const std::shared_ptr<Engine::Shader>& DefaultShader() const { return defaultShader_; }
    // Shows or hides the whole avatar; its bones keep running.
    void SetSafeActive(bool active);
    void SetSortingOrderOffset(std::int32_t offset);
    std::int32_t SortingOrderOffset() const { return sortingOrderOffset_; }
    void SetEyebrowOnHair(bool isOn);

    const ItemList& AttachItemList() const { return attachItemList_; }
    Engine::GameObject* RootObject() const;
    Engine::Transform* BoneRoot() const { return boneRoot_.Get(); }
    Engine::Transform* BoneHeadRoot() const { return boneHeadRoot_.Get(); }
    Engine::Transform* BoneHead() const { return boneHead_.Get(); }
    Engine::Transform* BoneBodyRoot() const { return boneBodyRoot_.Get(); }
    Engine::Transform* BoneBody() const { return boneBody_.Get(); }
    Engine::Transform* MeshRoot() const { return meshRoot_.Get(); }
    Engine::Transform* ItemsRoot() const { return itemsRoot_.Get(); }
    Engine::SpriteMask* HeadOutlineMask() const { return headOutlineMask_.Get(); }
    Engine::SpriteMask* DefaultHeadOutlineMask() const { return defaultHeadOutlineMask_.Get(); }
    bool SafeActiveSelf() const { return safeActiveSelf_; }
    bool Pause() const { return pause_; }
    // Whether Head, HairF or HairB is shown by the items worn; other parts read as shown.
    bool IsPartShown(HidePart part) const;
    // Body materials made so far, one per shader.
    std::size_t BodyMaterialCount() const { return bodyMaterialCache_.size(); }

    // ---- Drawing budget (AvatarDrawingBudget.cpp) ----

    // What one avatar may draw into one picture, since downloaded items may hold any number of
    // sprites at any size: at most this many sprites and masks, covering at most this many times
    // the picture's pixels. The body counts first, then the items in attach order, each in its
    // hierarchy order; what does not fit is not drawn, and each item cut is warned of once.
    static constexpr std::size_t MaxDrawnRenderers = 256;
    static constexpr double MaxCoveredPictures = 16;
    // Marks what this camera will draw of the avatar: run before every camera draws.
    void ApplyDrawingBudget(const Engine::Camera& camera);

    // ---- Pose (AvatarPose.cpp) ----

    // Facing.
    void SetDirection(AvatarDef::Direction dir);
    AvatarDef::Direction GetDirection() const;
    // The current direction first, then each change.
    Engine::Rx::Observable<AvatarDef::Direction> DirectionAsObservable() const;
    float FacingFactor() const { return facingFactor_; }
    void ApplyReverseItems(bool isReverse);
    void SetFlipY();
    void PauseSpringBones();
    void ResumeSpringBones();
    // The dynamic ratio of every item's spring manager; above 0 the bones also start afresh.
    void SetSpringBonesRatio(float ratio);

    // Placement.
    void SetPosition(float x, float y, float z);
    Engine::Vector3 GetPosition() const;
    Engine::Vector3 GetLocalPosition() const;
    // Degrees; z is applied negated.
    void SetRotate(float x, float y, float z);
    Engine::Vector3 GetRotateVec() const;
    float GetRotateY() const;
    float GetRotateZ() const;
    Engine::Quaternion GetRotate() const;
    void SetScale(float scale);
    void SetScale(float x, float y);
    void SetScale(float x, float y, float z);
    float GetScale() const;
    Engine::Vector3 GetScaleVec() const;
    void SetHeadRotateZ(float z);
    // In -180 up to (not including) 180.
    float GetHeadRotateZ() const;
    Engine::Vector3 GetHeadPosition() const;
    // The head bone's position when the bone tree has no "eye_root".
    Engine::Vector3 GetEyeCenterPosition() const;
    Coord::ClientAvatarPosition GetAvatarPosition() const;

    // Face options, in whole steps (negative allowed).
    void SetCustomEyeScale(std::int32_t step);
    void SetCustomEyePositionY(std::int32_t step);
    void SetCustomEyebrowPositionY(std::int32_t step);
    void SetCustomNosePositionY(std::int32_t step);
    void SetCustomLipPositionY(std::int32_t step);
    void SetCustomEyeDistance(std::int32_t step);
    void SetCustomHeadScale(std::int32_t step);
    void SetCustomHairBrightness(std::int32_t brightness);
    void SetCustomColorTint(std::int32_t tint);
    // (scale step, vertical step, eye distance step).
    std::array<std::int32_t, 3> GetFacePartsOffset(AvatarDef::CustomFacePartsType type) const;
    Coord::FaceParam GetFaceParam() const;
    // Null changes nothing. Steps outside the editor's range are clamped into it, with a warning.
    void SetFaceParam(const Coord::FaceParam* faceParam);
    static AvatarDef::CustomFacePartsType ToCustomFacePartsType(pb::ItemCategory category);
    // Called on attach (the item's root bone) and detach (null).
    void SetCustomFacePartsTarget(AvatarDef::CustomFacePartsType type, Engine::Transform* itemRootBone);
    const CustomFacePartsInfo& CustomFaceParts(AvatarDef::CustomFacePartsType type) const;
    bool IsEyebrowOnHair() const { return isEyebrowOnHair_; }
    std::int32_t HairBrightness() const { return hairBrightness_; }
    std::int32_t ColorTint() const { return colorTint_; }
    std::int32_t HeadScale() const { return headScale_; }

    // Node search below `root` (excluded), depth first with children in order: the first node
    // named `childName`, or with `contain` whose name contains it. A null root finds nothing.
    static bool TryFindChildNode(Engine::Transform* root, std::string_view childName, Engine::Transform*& node,
                                 bool contain = false);
    static Engine::Transform* FindChildNode(Engine::Transform* root, std::string_view childName,
                                            bool contain = false);

    // Animation hooks: keeps the clip lookups and loaders for the body and facial animations.
    void SetupComponent(AnimationClipResolver animationClipResolver,
                        FacialAnimationClipResolver facialAnimationClipResolver, LoadClip loadClipAsync,
                        LoadObject loadObject);

    // Body animation (animation/AvatarAnimationHooks.cpp).
    // From its start, without blending, always restarting; then the facial animation that goes
    // with it, looping. Without a body animation the callback runs at once.
    void PlayAnimation(AvatarAnimationType animationType, bool isLoop, std::function<void()> onFinish);
    // Null until SetupComponent.
    AvatarAnimation* GetAvatarAnimation() const { return avatarAnimation_.get(); }
    // ---- Facial animation hooks (AvatarFacial.cpp) ----

    // The facial clip of that type from its start, without a completion callback.
    void PlayFacialAnimation(AvatarFacialAnimationType type, bool loop);
    // The facial clip once; `onFinish` runs when it ends (at once for a type without a clip).
    void PlayFacialAnimationOneShot(AvatarFacialAnimationType type, std::function<void()> onFinish);
    // The face-event hook: an animation event naming a face-part expression calls it on the
    // avatar's AvatarFacialAnim; other names are ignored.
    void AnimateFace(const Engine::AnimationEvent& animationEvent);
    // Null before SetupComponent.
    FacialAnimation* GetFacialAnimation() const { return facialAnimation_.get(); }
    // The first AvatarFacialAnim on the avatar node or below it, looked up once and kept.
    AvatarFacialAnim* GetAvatarFacialAnim();

protected:
    // The frame step of the avatar animation.
    void Update() override;
    void OnDestroy() override;

private:
    // Assembly (Avatar.cpp).
    bool ItemExclusiveCheck(AvatarItem& item);
    void RemoveItemWithType(pb::ItemCategory category);
    bool AttachNormalItem(AvatarItem& item);
    void AttachFaceline(AvatarItem& item);
    void RecomputeHideFlags();
    void ApplyHideFlag();
    void SetMeshActive(std::string_view meshName, bool active);
    void SetItemColor(AvatarItem& item);
    void SetMeshColor(Engine::SpriteRenderer& renderer, bool translate, std::span<const Engine::Color, 4> src,
                      Engine::Color src5, std::span<const Engine::Color, 4> dst, Engine::Color dst5,
                      const MultiTexture* multiTexture);
    void SetEyebrowColor();
    void RefreshBodyMeshSortingOrder();
    void RefreshFacePartsSortingOrder();
    void RefreshItemSortingOrder();
    void SetHeadOutlineMaskSortingOrder();
    void SetBodyShader(const std::shared_ptr<Engine::Shader>& shader);
    AvatarItem* FindItem(std::string_view itemId) const;
    std::unique_ptr<AvatarItem> TakeItem(AvatarItem* item);
    void DestroyOwned();
    void ForgetDrawingBudget();

    // Pose (AvatarPose.cpp).
    void ResetCustomFaceParts();
    void ApplyCustomFaceParts(AvatarDef::CustomFacePartsType type);
    // The eye options on an item's "b_eye" bone, at attach and whenever the eye changes.
    void ApplyEyeShadow(Engine::Transform* eyeShadowBone);
    void OnDirectionChanged(AvatarDef::Direction dir);
    // The facing variant of one item under the items root.
    void ApplyItemDirection(Engine::Transform* itemRoot);
    void SwitchReverseItems(Engine::Transform* node, bool turned);

    // Assembly state.
    ItemList attachItemList_;
    Engine::ObjectRef<Engine::Transform> boneRoot_;
    Engine::ObjectRef<Engine::Transform> boneHeadRoot_;
    Engine::ObjectRef<Engine::Transform> boneHead_;
    Engine::ObjectRef<Engine::Transform> boneBodyRoot_;
    Engine::ObjectRef<Engine::Transform> boneBody_;
    Engine::ObjectRef<Engine::Transform> meshRoot_;
    Engine::ObjectRef<Engine::Transform> itemsRoot_;
    Engine::ObjectRef<Engine::SpriteMask> defaultHeadOutlineMask_;
    Engine::ObjectRef<Engine::SpriteMask> headOutlineMask_;
    std::vector<Engine::ObjectRef<Engine::SpriteRenderer>> bodyRenderers_;
    // Head, HairF, HairB: true when shown.
    std::map<HidePart, bool> hideFlags_{{HidePart::Head, true}, {HidePart::HairF, true}, {HidePart::HairB, true}};
    std::int32_t skinNo_ = 0;
    std::int32_t sortingOrderOffset_ = 0;
    std::shared_ptr<Engine::Shader> defaultShader_;
    std::shared_ptr<Engine::Shader> currentShader_;
    std::map<std::string, std::shared_ptr<Engine::Material>, std::less<>> bodyMaterialCache_;
    Engine::MaterialPropertyBlock block_;
    // Each item's "b_eye" bone, in attach order.
    std::vector<std::pair<const AvatarItem*, Engine::ObjectRef<Engine::Transform>>> eyeShadowBones_;
    bool safeActiveSelf_ = true;
    bool pause_ = true;
    // The camera callback of the drawing budget, 0 until Init; the items already warned of.
    int drawingBudgetCallback_ = 0;
    std::vector<const AvatarItem*> overBudgetItems_;

    // Face options, applied again to items attached later.
    bool isEyebrowOnHair_ = false;
    std::int32_t hairBrightness_ = 0;
    std::int32_t colorTint_ = 0;
    std::int32_t headScale_ = 0;
    std::array<CustomFacePartsInfo, 4> customFaceParts_{};

    // Pose state.
    Engine::Rx::ReactiveProperty<AvatarDef::Direction> direction_{AvatarDef::Direction::LeftDown};
    Engine::Disposable directionSubscription_;
    float facingFactor_ = 1;
    Engine::Vector3 defaultHeadPosition_{0, 0, 0};

    // Animation hooks.
    AnimationClipResolver animationClipResolver_;
    FacialAnimationClipResolver facialAnimationClipResolver_;
    LoadClip loadClipAsync_;
    LoadObject loadObject_;

    // Body animation.
    void SetupAvatarAnimation();
    std::unique_ptr<AvatarAnimation> avatarAnimation_;
    // Facial animation hooks (AvatarFacial.cpp).
    void SetupFacialAnimation();
    void DisposeFacialAnimation();
    // The body's event receiver forwards face events to nothing: the face-event hook does that.
    void ClearFacialForwarding();
    std::unique_ptr<FacialAnimation> facialAnimation_;
    Engine::ObjectRef<AvatarFacialAnim> avatarFacialAnim_;
    bool avatarFacialAnimLookedUp_ = false;
};

}  // namespace Tamsine
