#include "app/avatar/spring/SpringBone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/avatar/spring/SpringCollider.h"
#include "app/avatar/spring/SpringManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

namespace {

constexpr float MinLengthOfSpring = 0.00001f;
constexpr float HalfPiOfSpring = std::numbers::pi_v<float> / 2;
// A turn this large in one step counts as a jump, not as the bone holding its angle.
constexpr float FloatingJumpDegreesOfSpring = 8;

}  // namespace

void SpringBone::Awake() {
    trs = transform();
    localRotation = transform()->localRotation();
    managerRef = GetParentSpringManager(transform());
    if (!childPath.empty())
        if (Engine::Transform* node = Engine::DataNodePath::Resolve(transform(), childPath))
            child_ = node->gameObject()->GetComponent<SpringBone>();
}

void SpringBone::OnEnable() {
    if (!prepared_) SpringManagerRun::AwaitPreparation(this);
}

void SpringBone::OnDestroy() { SpringManagerRun::Forget(this); }

SpringManager* SpringBone::GetParentSpringManager(Engine::Transform* node) {
    for (; node; node = node->parent())
        if (auto* manager = node->gameObject()->GetComponent<SpringManager>()) return manager;
    return nullptr;
}

SpringBone* SpringBone::Child() {
    const auto bones = gameObject()->GetComponentsInChildren<SpringBone>(false);
    if (bones.size() >= 2) child_ = bones[1];
    return child_.Get();
}

void SpringBone::SetChild(SpringBone* child) { child_ = child; }

Engine::Vector3 SpringBone::localEndPosition() {
    SpringBone* child = Child();
    if (!child) return Engine::Vector3::right();
    const float x = transform()->InverseTransformPoint(child->transform()->position()).x;
    return {std::max(x, 0.0f), 0, 0};
}

Engine::Vector3 SpringBone::BonePosition() const {
    const Engine::Transform* node = transform();
    // The translation column of parent × TRS(local) is the parent's matrix applied to the local
    // position: the scale and rotation never reach it.
    const Engine::Transform* parent = node->parent();
    return parent ? parent->TransformPoint(node->localPosition()) : node->localPosition();
}

Engine::Vector3 SpringBone::endPosition() { return transform()->TransformPoint(localEndPosition()); }

void SpringBone::ResetParams() {
    const Engine::Vector3 end = endPosition();
    springLength = Engine::Vector3::Distance(transform()->position(), end);
    currTipPos = end;
    prevTipPos = end;
}

void SpringBone::Prepare() {
    prepared_ = true;
    if (isColliderTarget) {
        colliders.clear();
        for (SpringCollider* collider : SpringManager::FindComponentsOfType<SpringCollider>()) colliders.emplace_back(collider);
    }
    ResetParams();
}

void SpringBone::UpdateSpring(Engine::Vector3 externalForce) { UpdateSpring(externalForce, Engine::Time::deltaTime()); }

void SpringBone::UpdateSpring(Engine::Vector3 externalForce, float t) {
    Engine::Transform* node = transform();
    const float s = 60 * t;
    if (orgPeek_.Get(org) != node) org = node;
    const Engine::Vector3 position = BonePosition();
    if (!isAnimated) node->SetLocalRotation(localRotation);

    // Nothing below turns the bone or its parents before the result is set.
    const Engine::Quaternion current = node->rotation();
    const Engine::Vector3 stiffness = current * Engine::Vector3(stiffnessForce, 0, 0);
    const Engine::Vector3 old = currTipPos;
    currTipPos = currTipPos + (currTipPos - prevTipPos) + dragForce * (prevTipPos - currTipPos) +
                 s * (stiffness + springForce + 0.0025f * externalForce);
    KeepLength(position);
    if (isColliderTarget) PushOutOfColliders(position);
    prevTipPos = old;

    const Engine::Quaternion aim =
        Engine::Quaternion::FromToRotation(current * Engine::Vector3::right(),
                                           {currTipPos.x - position.x, currTipPos.y - position.y, 0});
    const Engine::Quaternion floating = FloatingTurn(t, current);
    SpringManager* manager = managerPeek_.Get(managerRef);
    // Content always puts a bone below its manager; a stray one springs in full.
    const float ratio = manager ? Engine::Mathf::Clamp01(manager->dynamicRatio) : 1.0f;
    node->SetRotation(Engine::Quaternion::Lerp(current, aim * current * floating, ratio));
}

Engine::Vector3 SpringBone::KeptLength(Engine::Vector3 tip, Engine::Vector3 bonePosition) const {
    const Engine::Vector3 d = tip - bonePosition;
    const float length = d.magnitude();
    return length > MinLengthOfSpring ? bonePosition + springLength * (d / length) : bonePosition;
}

void SpringBone::KeepLength(Engine::Vector3 bonePosition) { currTipPos = KeptLength(currTipPos, bonePosition); }

void SpringBone::PushOutOfColliders(Engine::Vector3 bonePosition) {
    // Grows only when the list does: a steady step allocates nothing.
    if (colliderPeeks_.size() < colliders.size()) colliderPeeks_.resize(colliders.size());
    // The tip in a local while the colliders are read: the calls that find their positions cannot
    // then make the loop store and reload it.
    Engine::Vector3 tip = currTipPos;
    ObjectPeek<SpringCollider>* peek = colliderPeeks_.data();
    for (const auto& ref : colliders) {
        const SpringCollider* collider = (peek++)->Get(ref);
        if (!collider) continue;
        const float reach = radius + collider->RadiusInternal;
        const Engine::Vector3 c = collider->transform()->position();
        const float dx = tip.x - c.x;
        const float dy = tip.y - c.y;
        if (dx * dx + dy * dy >= reach * reach) continue;
        const Engine::Vector3 away = tip - c;
        const float length = away.magnitude();
        const Engine::Vector3 n = length > MinLengthOfSpring ? away / length : Engine::Vector3::zero();
        tip = KeptLength(c + reach * n, bonePosition);
    }
    currTipPos = tip;
}

Engine::Quaternion SpringBone::FloatingTurn(float t, Engine::Quaternion rotation) {
    if (floatingForce <= 0) return Engine::Quaternion::identity();
    // z is within 0..360 (or NaN), so 90 - z is within -270..90: both already their own remainders
    // modulo 360.
    const float z = rotation.eulerAngleZ();
    float w = 90.0f - z;
    if (w > 180) w -= 360;
    else if (w < -180) w += 360;
    // A frame of no duration (time scale 0) gives an infinite n: θ holds.
    const float n = t > 0 ? std::max(floatingTime / t, 1.0f) : std::numeric_limits<float>::infinity();
    const float theta = std::abs(w - floatingRotPrev) < FloatingJumpDegreesOfSpring
                            ? std::min(floatingSinTheta + HalfPiOfSpring / n, HalfPiOfSpring)
                            : std::max(std::min(floatingSinTheta, HalfPiOfSpring / 10) - HalfPiOfSpring / n, 0.0f);
    floatingSinTheta = theta;
    floatingRotPrev = w;
    // AngleAxis about the unit z axis, as it works it out: the axis's components times the sine.
    const float half = w * std::sin(theta) * floatingForce * Engine::Mathf::Deg2Rad * 0.5f;
    const float sine = std::sin(half);
    return {0.0f * sine, 0.0f * sine, 1.0f * sine, std::cos(half)};
}

}  // namespace Tamsine
