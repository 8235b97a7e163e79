#include "engine/scene/BoneFollower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/PlayerLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// Every enabled follower, in the order they were enabled; a follower removed during a run leaves a
// hole closed when the run ends.
class BoneFollowerRun {
public:
    static BoneFollowerRun& Instance() {
        // Leaked on purpose: followers may be destroyed while statics are torn down.
        static auto* run = new BoneFollowerRun;
        return *run;
    }

    void Add(BoneFollower* follower) { followers_.push_back(follower); }
    void Remove(BoneFollower* follower) {
        if (running_)
            std::replace(followers_.begin(), followers_.end(), follower, static_cast<BoneFollower*>(nullptr));
        else
            std::erase(followers_, follower);
    }

private:
    BoneFollowerRun()
        : update_(PlayerLoop::Register(
              FramePhase::Animation, [this] { Run(); }, BoneFollower::RunOrder, PlayerLoopLifetime::Process)) {}

    void Run() {
        running_ = true;
        // Followers enabled by a hook during the run wait for the next frame.
        const std::size_t count = followers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            BoneFollower* follower = followers_[i];
            if (!follower || !follower->isActiveAndEnabled()) continue;
            try {
                follower->Follow();
            } catch (...) {
                Debug::LogException(std::current_exception(), follower);
            }
        }
        running_ = false;
        std::erase(followers_, nullptr);
    }

    std::vector<BoneFollower*> followers_;
    bool running_ = false;
    PlayerLoopRegistration update_;
};

Vector3 ColumnOfFollower(const Matrix4x4& m, int index) {
    Vector4 c = m.GetColumn(index);
    return {c.x, c.y, c.z};
}

}  // namespace

BoneFollower::BoneFollower() = default;
BoneFollower::~BoneFollower() = default;

void BoneFollower::OnEnable() { BoneFollowerRun::Instance().Add(this); }
void BoneFollower::OnDisable() { BoneFollowerRun::Instance().Remove(this); }

void BoneFollower::Bind(Transform* bone) {
    bone_ = bone;
    bindOffset_ = bone ? bone->worldToLocalMatrix() * transform()->localToWorldMatrix() : Matrix4x4::identity();
}

void BoneFollower::Follow() {
    Transform* target = bone_.Get();
    if (!target) return;
    Transform* node = transform();
    Matrix4x4 local = target->localToWorldMatrix() * bindOffset_;
    if (Transform* parent = node->parent()) local = parent->worldToLocalMatrix() * local;

    const Vector3 scale = local.lossyScale();
    node->SetLocalPosition(local.GetPosition());
    node->SetLocalScale(scale);
    // A flattened axis has no direction to read the rotation from; the old one stays.
    if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f || std::abs(scale.z) < 1e-6f) return;
    const Vector3 up = ColumnOfFollower(local, 1) / scale.y;
    const Vector3 forward = ColumnOfFollower(local, 2) / scale.z;
    node->SetLocalRotation(Quaternion::LookRotation(forward, up));
}

}  // namespace Engine
