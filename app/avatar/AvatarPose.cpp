// The pose half of the avatar: facing and the left/right variants, placement, head, face options,
// the node search and the animation hooks.
#include <cmath>
#include <string>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/animation/AvatarAnimation.h"
#include "app/avatar/spring/SpringManager.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

namespace {

using PoseFacePart = AvatarDef::CustomFacePartsType;

// Degrees into 0 up to (not including) 360.
float WrapDegreesOfPose(float degrees) {
    // fmod keeps the sign of its input, so -30 comes back as -30 and is lifted to 330 by the next
    // line.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float; it is folded to 0 here to
    // keep the upper bound exclusive.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// The nearest whole degree, halves to the even neighbour; a full turn reads as 0, so float noise
// just below 360 never counts as turned.
float WholeDegreesOfPose(float degrees) {
    const float whole = std::nearbyint(WrapDegreesOfPose(degrees));
    return whole >= 360.0f ? 0.0f : whole;
}

// Accepts null, so a FindChildNode result can be passed straight in and an absent node is simply
// skipped.
void SetActiveOfPose(Engine::Transform* node, bool active) {
    if (node) node->gameObject()->SetActive(active);
}

// True when the node's name prefix belongs to a body part that is currently not shown.
// SwitchReverseItems asks this first, so that turning the avatar does not bring a hidden head or
// hair node back.
bool HiddenByFlagOfPose(const std::string& name, const Avatar& avatar) {
    if (name.starts_with("head")) return !avatar.IsPartShown(HidePart::Head);
    if (name.starts_with("hairF")) return !avatar.IsPartShown(HidePart::HairF);
    if (name.starts_with("hairB")) return !avatar.IsPartShown(HidePart::HairB);
    return false;
}

}  // namespace

// ---- Facing ----

void Avatar::SetDirection(AvatarDef::Direction dir) {
    // Without a root bone nothing is stored, and GetDirection goes on returning the former
    // direction.
    if (!gameObject()) return;
    Engine::Transform* bone = FindChildNode(transform(), AvatarDef::BONE_ROOT);
    if (!bone) return;
    SetActiveOfPose(FindChildNode(meshRoot_.Get(), AvatarDef::LEFT_DOWN), true);
    SetActiveOfPose(FindChildNode(bone, AvatarDef::LEFT_DOWN), true);
    // Set last, so that an observer of the direction finds the left-down nodes already active.
    direction_.SetValue(dir);
}

AvatarDef::Direction Avatar::GetDirection() const { return direction_.Value(); }

Engine::Rx::Observable<AvatarDef::Direction> Avatar::DirectionAsObservable() const { return direction_; }

// Turns the whole avatar for a new direction with the springs at ratio 0, so the jump in rotation
// and scale is not taken as movement. The order matters: SetScale writes z from facingFactor_,
// which therefore has to be updated first, and the springs resume only once the item variants are
// switched.
void Avatar::OnDirectionChanged(AvatarDef::Direction dir) {
    if (!gameObject()) return;
    SetSpringBonesRatio(0);
    facingFactor_ = AvatarDef::IsRight(dir) ? -1.0f : 1.0f;
    const Engine::Vector3 rotate = GetRotateVec();
    // GetRotateVec negates z and SetRotate negates it again, so the tilt survives the turn,
    // rounded to whole degrees.
    SetRotate(rotate.x, facingFactor_ < 0 ? 180.0f : 0.0f, rotate.z);
    // The x scale is used for both axes, so a y scale that differed from it is lost on a change of
    // direction.
    const float scale = transform()->localScale().x;
    SetScale(scale, scale);
    if (Engine::Transform* items = itemsRoot_.Get())
        for (Engine::Transform* item : items->children()) ApplyItemDirection(item);
    SetSpringBonesRatio(1);
}

// Shows one of an item's two mesh variants. The right one needs both a right-facing direction and
// an existing right-down node; otherwise the left one is shown, so an item authored without a
// right variant stays visible either way.
void Avatar::ApplyItemDirection(Engine::Transform* itemRoot) {
    Engine::Transform* mesh = FindChildNode(itemRoot, AvatarDef::MESH_ROOT);
    if (!mesh) return;
    Engine::Transform* leftDown = FindChildNode(mesh, AvatarDef::LEFT_DOWN);
    Engine::Transform* rightDown = FindChildNode(mesh, AvatarDef::RIGHT_DOWN);
    const bool right = rightDown && AvatarDef::IsRight(GetDirection());
    SetActiveOfPose(rightDown, right);
    SetActiveOfPose(leftDown, !right);
}

void Avatar::ApplyReverseItems(bool isReverse) { SwitchReverseItems(boneRoot_.Get(), isReverse); }

// Adds a half turn about the avatar's own y axis. direction_ and facingFactor_ keep their values,
// so the z scale does not change sign here; the left/right bone nodes follow the angle read back
// after the turn.
void Avatar::SetFlipY() {
    if (!gameObject()) return;
    transform()->Rotate({0, 180, 0}, Engine::Space::Self);
    SwitchReverseItems(boneRoot_.Get(), GetRotateVec().y != 0);
}

// Walks the subtree under the node and activates the variant that fits: left-down nodes when not
// turned, right-down nodes when turned. The left suffix is tested first, so a name holding both
// counts as left. The node passed in is not tested itself.
void Avatar::SwitchReverseItems(Engine::Transform* node, bool turned) {
    if (!node) return;
    for (Engine::Transform* child : node->children()) {
        const std::string& name = child->gameObject()->name();
        if (!HiddenByFlagOfPose(name, *this)) {
            if (name.find(AvatarDef::SUFFIX_LEFT_DOWN) != std::string::npos)
                child->gameObject()->SetActive(!turned);
            else if (name.find(AvatarDef::SUFFIX_RIGHT_DOWN) != std::string::npos)
                child->gameObject()->SetActive(turned);
        }
        // Outside the hidden check on purpose of reach: nodes below a hidden one are still visited
        // and judged by their own names.
        SwitchReverseItems(child, turned);
    }
}

void Avatar::PauseSpringBones() { SetSpringBonesRatio(0); }

void Avatar::ResumeSpringBones() { SetSpringBonesRatio(1); }

// Each item's spring manager sits on its root, a direct child of the items root. A ratio above 0
// starts the bones from their rest tips, so nothing springs from where they were paused or turned.
void Avatar::SetSpringBonesRatio(float ratio) {
    Engine::Transform* items = itemsRoot_.Get();
    if (!items) return;
    for (Engine::Transform* item : items->children()) {
        auto* manager = item->gameObject()->GetComponent<SpringManager>();
        if (!manager) continue;
        manager->dynamicRatio = ratio;
        if (ratio > 0) manager->ResetBoneParams();
    }
}

// ---- Placement ----

void Avatar::SetPosition(float x, float y, float z) {
    if (gameObject()) transform()->SetLocalPosition({x, y, z});
}

// World position, whereas SetPosition writes the local one; GetLocalPosition is the call that
// reads back what was set.
Engine::Vector3 Avatar::GetPosition() const { return gameObject() ? transform()->position() : Engine::Vector3{}; }

Engine::Vector3 Avatar::GetLocalPosition() const {
    return gameObject() ? transform()->localPosition() : Engine::Vector3{};
}

// z is negated on the way in and again in GetRotateVec on the way out. The bone variants are
// walked only if the whole-degree y angle changed, so repeating an angle leaves them alone, and a
// y angle other than 0 counts as turned. Going from 0 to 180 shows the right-down nodes; going
// back to 0 shows the left-down ones.
void Avatar::SetRotate(float x, float y, float z) {
    if (!gameObject()) return;
    const float before = GetRotateVec().y;
    transform()->SetLocalRotation(Engine::Quaternion::Euler(x, y, -z));
    const float after = GetRotateVec().y;
    if (after != before) SwitchReverseItems(boneRoot_.Get(), after != 0);
}

// x and y come out as 0 to 359, z as -359 to 0. After SetRotate(0, 0, 30) the Euler z is 330, so z
// reads -330 rather than 30; passing that back to SetRotate gives the same rotation.
Engine::Vector3 Avatar::GetRotateVec() const {
    if (!gameObject()) return {};
    const Engine::Vector3 euler = transform()->localRotation().eulerAngles();
    // 0 - z rather than -z: an unrotated avatar reads 0, not -0.
    return {WholeDegreesOfPose(euler.x), WholeDegreesOfPose(euler.y), 0.0f - WholeDegreesOfPose(euler.z)};
}

float Avatar::GetRotateY() const { return GetRotateVec().y; }

float Avatar::GetRotateZ() const { return GetRotateVec().z; }

Engine::Quaternion Avatar::GetRotate() const {
    return gameObject() ? transform()->localRotation() : Engine::Quaternion::identity();
}

void Avatar::SetScale(float scale) { SetScale(scale, scale); }

// z is not the caller's to choose: it carries the facing. A half turn about y negates depth, and
// the negative factor negates it again, so children keep their front-to-back order when the avatar
// faces right.
void Avatar::SetScale(float x, float y) {
    if (gameObject()) transform()->SetLocalScale({x, y, facingFactor_ * SCALE_Z});
}

// The third argument is ignored, because z is derived from facingFactor_.
void Avatar::SetScale(float x, float y, float) { SetScale(x, y); }

float Avatar::GetScale() const { return GetScaleVec().x; }

Engine::Vector3 Avatar::GetScaleVec() const { return gameObject() ? transform()->localScale() : Engine::Vector3{}; }

// Unlike SetRotate, the angle is used with its sign as given, and the head's x and y rotation
// become 0.
void Avatar::SetHeadRotateZ(float z) {
    if (Engine::Transform* head = boneHeadRoot_.Get()) head->SetLocalRotation(Engine::Quaternion::Euler(0, 0, z));
}

// Returns -180 up to but not including 180, or 0 without a head bone. For 330, adding 180 gives
// 510, the remainder by 360 is 150, and subtracting 180 leaves -30.
float Avatar::GetHeadRotateZ() const {
    Engine::Transform* head = boneHeadRoot_.Get();
    if (!head) return 0;
    const float angle = WrapDegreesOfPose(head->localEulerAngles().z);
    return std::fmod(angle + 180.0f, 360.0f) - 180.0f;
}

Engine::Vector3 Avatar::GetHeadPosition() const {
    if (Engine::Transform* head = boneHead_.Get()) return head->position();
    return GetPosition();
}

// Falls back from the eye root to the head bone and from there to the avatar's own position, all
// in world space.
Engine::Vector3 Avatar::GetEyeCenterPosition() const {
    if (Engine::Transform* eyeRoot = FindChildNode(boneRoot_.Get(), AvatarDef::EYE_ROOT)) return eyeRoot->position();
    return GetHeadPosition();
}

// A snapshot built from the local position, the x scale and whole-degree angles. The two z angles
// have different ranges: RotateZ is -359 to 0 as GetRotateVec gives it, HeadRotateZ is -180 to
// 180.
Coord::ClientAvatarPosition Avatar::GetAvatarPosition() const {
    Coord::ClientAvatarPosition position;
    const Engine::Vector3 local = GetLocalPosition();
    const Engine::Vector3 rotate = GetRotateVec();
    position.Scale = GetScaleVec().x;
    position.X = local.x;
    position.Y = local.y;
    position.RotateY = rotate.y;
    position.RotateZ = rotate.z;
    position.Offset = sortingOrderOffset_;
    position.HeadRotateZ = GetHeadRotateZ();
    return position;
}

// ---- Face options ----

void Avatar::SetCustomEyeScale(std::int32_t step) {
    // The step is kept beside the scale derived from it, because GetFaceParam reports steps. With
    // no eye bone set, both wait in the entry until SetCustomFacePartsTarget applies them.
    CustomFacePartsInfo& eye = customFaceParts_[static_cast<std::size_t>(PoseFacePart::EYE)];
    eye.scaleOffset = step;
    const float scale = EYE_BASE_SCALE + EYE_SCALE_ADJUST * static_cast<float>(step);
    eye.adjustScale = {scale, scale, 1};
    ApplyCustomFaceParts(PoseFacePart::EYE);
}

namespace {

// The step moves the part along its bone's local x axis. adjustPosition.y is left untouched.
void SetPositionStepOfPose(Avatar::CustomFacePartsInfo& part, std::int32_t step, float adjust) {
    part.offsetY = step;
    part.adjustPosition.x = adjust * static_cast<float>(step);
    part.adjustPosition.z = 0;
}

}  // namespace

// Moves the eyeshadow bones too, since ApplyCustomFaceParts re-applies them after the eye.
void Avatar::SetCustomEyePositionY(std::int32_t step) {
    SetPositionStepOfPose(customFaceParts_[static_cast<std::size_t>(PoseFacePart::EYE)], step, EYE_POSITION_ADJUST);
    ApplyCustomFaceParts(PoseFacePart::EYE);
}

void Avatar::SetCustomEyebrowPositionY(std::int32_t step) {
    SetPositionStepOfPose(customFaceParts_[static_cast<std::size_t>(PoseFacePart::EYEBROW)], step,
                          EYEBROW_POSITION_ADJUST);
    ApplyCustomFaceParts(PoseFacePart::EYEBROW);
}

void Avatar::SetCustomNosePositionY(std::int32_t step) {
    SetPositionStepOfPose(customFaceParts_[static_cast<std::size_t>(PoseFacePart::NOSE)], step, NOSE_POSITION_ADJUST);
    ApplyCustomFaceParts(PoseFacePart::NOSE);
}

void Avatar::SetCustomLipPositionY(std::int32_t step) {
    SetPositionStepOfPose(customFaceParts_[static_cast<std::size_t>(PoseFacePart::LIP)], step, LIP_POSITION_ADJUST);
    ApplyCustomFaceParts(PoseFacePart::LIP);
}

// Only the step is stored; ApplyCustomFaceParts turns it into opposite shifts of the two eyes.
void Avatar::SetCustomEyeDistance(std::int32_t step) {
    customFaceParts_[static_cast<std::size_t>(PoseFacePart::EYE)].adjustEyeDistance = step;
    ApplyCustomFaceParts(PoseFacePart::EYE);
}

void Avatar::SetCustomHeadScale(std::int32_t step) {
    if (Engine::Transform* head = boneHeadRoot_.Get()) {
        const float scale = 1 + HEAD_SCALE_ADJUST * static_cast<float>(step);
        head->SetLocalScale({scale, scale, 1});
        // Starts from the default position on each call, so repeated calls do not add up. Only a
        // smaller head is shifted: step -2 moves x by -2 * HEAD_POSITION_ADJUST, while step 2
        // stays at the default.
        Engine::Vector3 position = defaultHeadPosition_;
        if (step < 0) position.x = defaultHeadPosition_.x + HEAD_POSITION_ADJUST * static_cast<float>(step);
        head->SetLocalPosition(position);
    }
    // Recorded even without a head bone, so GetFaceParam still returns the chosen step.
    headScale_ = step;
}

// Reaches the front and back hair meshes of the attached hair items. The value is stored even if
// no hair is attached, which keeps GetFaceParam complete.
void Avatar::SetCustomHairBrightness(std::int32_t brightness) {
    for (const auto& item : attachItemList_) {
        if (item->ItemCategory() != pb::HAIR) continue;
        item->SetBrightness("hairF", brightness);
        item->SetBrightness("hairB", brightness);
    }
    hairBrightness_ = brightness;
}

void Avatar::SetCustomColorTint(std::int32_t tint) {
    for (const auto& item : attachItemList_) {
        if (item->ItemCategory() != pb::EYE) continue;
        item->SetColorTint(AvatarDef::EYE_MESH_L, tint);
        item->SetColorTint(AvatarDef::EYE_MESH_R, tint);
    }
    colorTint_ = tint;
}

// Order is scale, position, distance, the same order in which SetFaceParam reads EyeOffset. MAX
// throws, through CustomFaceParts.
std::array<std::int32_t, 3> Avatar::GetFacePartsOffset(AvatarDef::CustomFacePartsType type) const {
    const CustomFacePartsInfo& part = CustomFaceParts(type);
    return {part.scaleOffset, part.offsetY, part.adjustEyeDistance};
}

// Built from the stored steps and not from the transforms, so it gives the full record even while
// some parts have no target bone.
Coord::FaceParam Avatar::GetFaceParam() const {
    return Coord::FaceParam(GetFacePartsOffset(PoseFacePart::EYE), CustomFaceParts(PoseFacePart::EYEBROW).offsetY,
                            CustomFaceParts(PoseFacePart::NOSE).offsetY, CustomFaceParts(PoseFacePart::LIP).offsetY,
                            isEyebrowOnHair_, hairBrightness_, headScale_, colorTint_);
}

void Avatar::SetFaceParam(const Coord::FaceParam* faceParam) {
    if (!faceParam) return;
    // A saved record may come from anyone's post; the editor's own steps are always in range.
    Coord::FaceParam face = *faceParam;
    // Clamps the local copy; the caller's record keeps its own values.
    face.ClampToEditorRange();
    // Stored only: the eyebrows' drawing order follows at the next SetEyebrowOnHair or offset.
    isEyebrowOnHair_ = face.IsEyebrowOnHair;
    SetCustomEyeScale(face.EyeOffset[0]);
    SetCustomEyePositionY(face.EyeOffset[1]);
    SetCustomEyeDistance(face.EyeOffset[2]);
    SetCustomEyebrowPositionY(face.EyebrowOffset);
    SetCustomNosePositionY(face.NoseOffset);
    SetCustomLipPositionY(face.LipOffset);
    SetCustomHairBrightness(face.HairBrightness);
    SetCustomHeadScale(face.HeadScale);
    SetCustomColorTint(face.EyeColorTint);
}

// MAX means that the category has no adjustable face part. SetCustomFacePartsTarget and
// ApplyCustomFaceParts ignore it, while CustomFaceParts throws.
AvatarDef::CustomFacePartsType Avatar::ToCustomFacePartsType(pb::ItemCategory category) {
    switch (category) {
        case pb::EYE: return PoseFacePart::EYE;
        case pb::EYEBROW: return PoseFacePart::EYEBROW;
        case pb::NOSE: return PoseFacePart::NOSE;
        case pb::LIP: return PoseFacePart::LIP;
        default: return PoseFacePart::MAX;
    }
}

const Avatar::CustomFacePartsInfo& Avatar::CustomFaceParts(AvatarDef::CustomFacePartsType type) const {
    if (type == PoseFacePart::MAX) throw Engine::ArgumentOutOfRangeException("type", "Not an adjustable face part.");
    return customFaceParts_[static_cast<std::size_t>(type)];
}

// Drops the target bones together with the steps. No transform is written, so bones keep their
// current position and scale.
void Avatar::ResetCustomFaceParts() { customFaceParts_ = {}; }

// Takes over the root bone of a new item and applies the steps already chosen to it. A null bone
// detaches the part but keeps its steps.
void Avatar::SetCustomFacePartsTarget(AvatarDef::CustomFacePartsType type, Engine::Transform* itemRootBone) {
    if (type == PoseFacePart::MAX) return;
    CustomFacePartsInfo& part = customFaceParts_[static_cast<std::size_t>(type)];
    part.targetBone = itemRootBone;
    if (type == PoseFacePart::EYE && itemRootBone) {
        Engine::Transform* left = FindChildNode(itemRootBone, AvatarDef::LEFT_EYE);
        Engine::Transform* right = FindChildNode(itemRootBone, AvatarDef::RIGHT_EYE);
        // The rest positions must be read before ApplyCustomFaceParts below moves the eyes. They
        // are the base for the eye distance, so the bone has to be handed in unshifted; an offset
        // already on it would be taken as rest.
        part.leftEyePosition = left ? left->localPosition() : Engine::Vector3{};
        part.rightEyePosition = right ? right->localPosition() : Engine::Vector3{};
    }
    ApplyCustomFaceParts(type);
}

// Writes absolute values computed from the stored entry, so calling it again with the same steps
// changes nothing.
void Avatar::ApplyCustomFaceParts(AvatarDef::CustomFacePartsType type) {
    if (type == PoseFacePart::MAX) return;
    const CustomFacePartsInfo& part = customFaceParts_[static_cast<std::size_t>(type)];
    Engine::Transform* target = part.targetBone.Get();
    if (!target) return;
    target->SetLocalPosition(part.adjustPosition);
    // Eyebrow, nose and lip scale as a whole. The eyes are scaled one by one below, so their size
    // does not alter the gap between them.
    if (type != PoseFacePart::EYE) {
        target->SetLocalScale(part.adjustScale);
        return;
    }
    // With step 2 the left eye sits at its rest x plus 2 * EYE_DISTANCE_ADJUST and the right eye
    // at its rest x minus the same amount.
    const float distance = EYE_DISTANCE_ADJUST * static_cast<float>(part.adjustEyeDistance);
    if (Engine::Transform* left = FindChildNode(target, AvatarDef::LEFT_EYE)) {
        left->SetLocalScale(part.adjustScale);
        left->SetLocalPosition(
            {part.leftEyePosition.x + distance, part.leftEyePosition.y, part.leftEyePosition.z});
    }
    if (Engine::Transform* right = FindChildNode(target, AvatarDef::RIGHT_EYE)) {
        right->SetLocalScale(part.adjustScale);
        right->SetLocalPosition(
            {part.rightEyePosition.x - distance, part.rightEyePosition.y, part.rightEyePosition.z});
    }
    // Reached for the eye only, as the other types have returned above.
    for (const auto& [item, bone] : eyeShadowBones_) ApplyEyeShadow(bone.Get());
}

// Eyeshadow follows the eye's position and size, not its distance.
void Avatar::ApplyEyeShadow(Engine::Transform* eyeShadowBone) {
    if (!eyeShadowBone) return;
    const CustomFacePartsInfo& eye = customFaceParts_[static_cast<std::size_t>(PoseFacePart::EYE)];
    eyeShadowBone->SetLocalPosition(eye.adjustPosition);
    Engine::Transform* left = FindChildNode(eyeShadowBone, AvatarDef::LEFT_EYE);
    Engine::Transform* right = FindChildNode(eyeShadowBone, AvatarDef::RIGHT_EYE);
    if (left) left->SetLocalScale(eye.adjustScale);
    if (right) right->SetLocalScale(eye.adjustScale);
    // An eyeshadow without separate eye nodes is scaled as one piece. If just one of them exists,
    // only that one is scaled.
    if (!left && !right) eyeShadowBone->SetLocalScale(eye.adjustScale);
}

// ---- Node search ----

bool Avatar::TryFindChildNode(Engine::Transform* root, std::string_view childName, Engine::Transform*& node,
                              bool contain) {
    // Cleared first, so a failed search leaves null and not the caller's earlier value.
    node = nullptr;
    if (!root) return false;
    for (Engine::Transform* child : root->children()) {
        const std::string& name = child->gameObject()->name();
        if (contain ? name.find(childName) != std::string::npos : name == childName) {
            node = child;
            return true;
        }
        // A child's whole subtree is searched before its next sibling, so with duplicate names the
        // first in depth-first order wins, even if another lies nearer the root. The root itself
        // is not a candidate.
        if (TryFindChildNode(child, childName, node, contain)) return true;
    }
    return false;
}

// Returns null for a null root as well as for no match, which lets callers pass an unresolved node
// without checking it.
Engine::Transform* Avatar::FindChildNode(Engine::Transform* root, std::string_view childName, bool contain) {
    Engine::Transform* node = nullptr;
    TryFindChildNode(root, childName, node, contain);
    return node;
}

// ---- Animation hooks ----

// The body and facial animations are made from these once they exist; the avatar keeps them so
// that the creator's call stays the same.
void Avatar::SetupComponent(AnimationClipResolver animationClipResolver,
                            FacialAnimationClipResolver facialAnimationClipResolver, LoadClip loadClipAsync,
                            LoadObject loadObject) {
    // The hooks are stored before the two setup calls, so they are in place when those run.
    animationClipResolver_ = std::move(animationClipResolver);
    facialAnimationClipResolver_ = std::move(facialAnimationClipResolver);
    loadClipAsync_ = std::move(loadClipAsync);
    loadObject_ = std::move(loadObject);
    SetupAvatarAnimation();
    SetupFacialAnimation();
}

// Advances the avatar animation one frame.
void Avatar::Update() {
    if (avatarAnimation_) avatarAnimation_->UpdateFrame();
}

}  // namespace Tamsine
