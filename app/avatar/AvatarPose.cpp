// The pose half of the avatar: facing, placement, head, face options, node search and the
// animation hooks. Placeholders keeping the assembly linkable until the pose lands here.
#include "app/avatar/Avatar.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

void Avatar::SetDirection(AvatarDef::Direction dir) { direction_.SetValue(dir); }
AvatarDef::Direction Avatar::GetDirection() const { return direction_.Value(); }
Engine::Rx::Observable<AvatarDef::Direction> Avatar::DirectionAsObservable() const { return direction_; }
void Avatar::ApplyReverseItems(bool) {}
void Avatar::SetFlipY() {}
void Avatar::PauseSpringBones() {}
void Avatar::ResumeSpringBones() {}

void Avatar::SetPosition(float, float, float) {}
Engine::Vector3 Avatar::GetPosition() const { return {}; }
Engine::Vector3 Avatar::GetLocalPosition() const { return {}; }
void Avatar::SetRotate(float, float, float) {}
Engine::Vector3 Avatar::GetRotateVec() const { return {}; }
float Avatar::GetRotateY() const { return 0; }
float Avatar::GetRotateZ() const { return 0; }
Engine::Quaternion Avatar::GetRotate() const { return Engine::Quaternion::identity(); }
void Avatar::SetScale(float) {}
void Avatar::SetScale(float, float) {}
void Avatar::SetScale(float, float, float) {}
float Avatar::GetScale() const { return 1; }
Engine::Vector3 Avatar::GetScaleVec() const { return {1, 1, 1}; }
void Avatar::SetHeadRotateZ(float) {}
float Avatar::GetHeadRotateZ() const { return 0; }
Engine::Vector3 Avatar::GetHeadPosition() const { return {}; }
Engine::Vector3 Avatar::GetEyeCenterPosition() const { return {}; }
Coord::ClientAvatarPosition Avatar::GetAvatarPosition() const { return {}; }

void Avatar::SetCustomEyeScale(std::int32_t) {}
void Avatar::SetCustomEyePositionY(std::int32_t) {}
void Avatar::SetCustomEyebrowPositionY(std::int32_t) {}
void Avatar::SetCustomNosePositionY(std::int32_t) {}
void Avatar::SetCustomLipPositionY(std::int32_t) {}
void Avatar::SetCustomEyeDistance(std::int32_t) {}
void Avatar::SetCustomHeadScale(std::int32_t) {}
void Avatar::SetCustomHairBrightness(std::int32_t brightness) { hairBrightness_ = brightness; }
void Avatar::SetCustomColorTint(std::int32_t tint) { colorTint_ = tint; }
std::array<std::int32_t, 3> Avatar::GetFacePartsOffset(AvatarDef::CustomFacePartsType) const { return {}; }
Coord::FaceParam Avatar::GetFaceParam() const { return {}; }
void Avatar::SetFaceParam(const Coord::FaceParam*) {}
AvatarDef::CustomFacePartsType Avatar::ToCustomFacePartsType(pb::ItemCategory category) {
    switch (category) {
        case pb::EYE: return AvatarDef::CustomFacePartsType::EYE;
        case pb::EYEBROW: return AvatarDef::CustomFacePartsType::EYEBROW;
        case pb::NOSE: return AvatarDef::CustomFacePartsType::NOSE;
        case pb::LIP: return AvatarDef::CustomFacePartsType::LIP;
        default: return AvatarDef::CustomFacePartsType::MAX;
    }
}
void Avatar::SetCustomFacePartsTarget(AvatarDef::CustomFacePartsType type, Engine::Transform* itemRootBone) {
    if (type == AvatarDef::CustomFacePartsType::MAX) return;
    customFaceParts_[static_cast<std::size_t>(type)].targetBone = itemRootBone;
}
const Avatar::CustomFacePartsInfo& Avatar::CustomFaceParts(AvatarDef::CustomFacePartsType type) const {
    return customFaceParts_.at(static_cast<std::size_t>(type));
}

bool Avatar::TryFindChildNode(Engine::Transform* root, std::string_view childName, Engine::Transform*& node,
                              bool contain) {
    node = nullptr;
    if (!root) return false;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        Engine::Transform* child = root->GetChild(i);
        const std::string& name = child->gameObject()->name();
        if (contain ? name.find(childName) != std::string::npos : name == childName) {
            node = child;
            return true;
        }
        if (TryFindChildNode(child, childName, node, contain)) return true;
    }
    return false;
}
Engine::Transform* Avatar::FindChildNode(Engine::Transform* root, std::string_view childName, bool contain) {
    Engine::Transform* node = nullptr;
    TryFindChildNode(root, childName, node, contain);
    return node;
}

void Avatar::SetupComponent(AnimationClipResolver animationClipResolver,
                            FacialAnimationClipResolver facialAnimationClipResolver, LoadClip loadClipAsync,
                            LoadObject loadObject) {
    animationClipResolver_ = std::move(animationClipResolver);
    facialAnimationClipResolver_ = std::move(facialAnimationClipResolver);
    loadClipAsync_ = std::move(loadClipAsync);
    loadObject_ = std::move(loadObject);
}

void Avatar::Update() {}

void Avatar::ResetCustomFaceParts() { customFaceParts_ = {}; }
void Avatar::ApplyCustomFaceParts(AvatarDef::CustomFacePartsType) {}
void Avatar::ApplyEyeShadow(Engine::Transform*) {}
void Avatar::OnDirectionChanged(AvatarDef::Direction) {}
void Avatar::ApplyItemDirection(Engine::Transform*) {}
void Avatar::SwitchReverseItems(Engine::Transform*, bool) {}
void Avatar::SetSpringRatio(float) {}

}  // namespace Tamsine
