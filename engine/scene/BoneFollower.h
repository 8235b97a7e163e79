#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {

class Transform;

// Keeps its node at a bone's pose times a bind offset, in place of a skinned mesh: whatever moves
// the bone (an animator, a script, a re-parenting) moves the node with it. Followers run in the
// frame's Animation phase after the animators, so a frame's drawing sees the frame's pose; a
// follower that is disabled, inactive or has lost its bone leaves its node where it is.
class BoneFollower : public MonoBehaviour {
public:
    BoneFollower();
    ~BoneFollower() override;

    Transform* bone() const { return bone_.Get(); }
    void SetBone(Transform* bone) { bone_ = bone; }
    // The node's pose in the bone's space.
    const Matrix4x4& bindOffset() const { return bindOffset_; }
    void SetBindOffset(const Matrix4x4& offset) { bindOffset_ = offset; }

    // Follows `bone` from the node's current pose: the offset becomes the node's pose in the
    // bone's space now.
    void Bind(Transform* bone);
    // Puts the node at the bone's pose times the offset now; nothing without a bone.
    void Follow();

    // The phase order of the followers' run (the animators run at 0).
    static constexpr int RunOrder = 200;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ObjectRef<Transform> bone_;
    Matrix4x4 bindOffset_ = Matrix4x4::identity();
};

}  // namespace Engine
