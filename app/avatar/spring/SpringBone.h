#pragma once

#include <string>
#include <vector>

#include "app/avatar/spring/ObjectPeek.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Transform;
}

namespace Tamsine {

class SpringCollider;
class SpringManager;

// One swaying bone: a virtual tip follows a damped, stiffened verlet step at a fixed distance from
// the bone, is pushed out of colliders, and the bone turns towards it. Its manager steps it.
class SpringBone : public Engine::MonoBehaviour {
public:
    float radius = 0.3f;
    bool isUseEachBoneForceSettings = false;
    float stiffnessForce = 0.1f;
    float dragForce = 0.4f;
    Engine::Vector3 springForce{0, -0.0001f, 0};
    std::vector<Engine::ObjectRef<SpringCollider>> colliders;
    bool isColliderTarget = false;
    float threshold = 0.01f;
    bool isAnimated = false;
    float floatingForce = 0;
    float floatingTime = 1;
    float floatingSinTheta = 0;
    float floatingRotPrev = 0;
    float windInfluence = 1;
    float springLength = 0;
    Engine::Quaternion localRotation = Engine::Quaternion::identity();
    Engine::ObjectRef<Engine::Transform> trs;
    Engine::Vector3 currTipPos = Engine::Vector3::zero();
    Engine::Vector3 prevTipPos = Engine::Vector3::zero();
    Engine::ObjectRef<Engine::Transform> org;
    Engine::ObjectRef<SpringManager> managerRef;

    // The next spring bone down the chain: the second active one on this node and below, when
    // there is one (and then stored), else the stored one.
    SpringBone* Child();
    void SetChild(SpringBone* child);
    // The child as stored, without the search.
    SpringBone* StoredChild() const { return child_.Get(); }
    // A template's path from this node to the child, taken up when the bone wakes.
    std::string childPath;
    // The tip at rest in the bone's own space: along X up to the child, or one unit.
    Engine::Vector3 localEndPosition();
    Engine::Vector3 endPosition();

    // The bone's world position, as transform()->position() gives it (the same arithmetic, so the
    // same bits), without working out the bone's own matrix: its rotation has no part in it, and
    // the step turns the bone right after.
    Engine::Vector3 BonePosition() const;

    // The tip back at rest, at the bone's current length.
    void ResetParams();
    // One step with the frame's duration and an external force.
    void UpdateSpring(Engine::Vector3 externalForce);
    // Same, with a duration of `t` seconds.
    void UpdateSpring(Engine::Vector3 externalForce, float t);

    // The spring manager on `node` or on its nearest ancestor; none when no ancestor has one.
    static SpringManager* GetParentSpringManager(Engine::Transform* node);

    // Before the first step: the scene's colliders (when colliding), then the reset. Run once, at
    // the start of the first spring step after the bone wakes.
    void Prepare();
    bool IsPrepared() const { return prepared_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // `tip` at the spring's length from the bone, along the line from the bone to it.
    Engine::Vector3 KeptLength(Engine::Vector3 tip, Engine::Vector3 bonePosition) const;
    void KeepLength(Engine::Vector3 bonePosition);
    void PushOutOfColliders(Engine::Vector3 bonePosition);
    // `rotation` is the bone's world rotation at the start of the step.
    Engine::Quaternion FloatingTurn(float t, Engine::Quaternion rotation);

    Engine::ObjectRef<SpringBone> child_;
    bool prepared_ = false;
    // The handles the step reads every frame, one peek each.
    ObjectPeek<Engine::Transform> orgPeek_;
    ObjectPeek<SpringManager> managerPeek_;
    std::vector<ObjectPeek<SpringCollider>> colliderPeeks_;
};

}  // namespace Tamsine
