// The spring bones' frame step, in microseconds: four avatars with eight spring bones each (two
// chains of four), ten scene colliders every bone tests against and one gusting wind volume. The
// step must not allocate; a counting allocator checks it.
//   BM_SpringStep       the step over the scene's components, and beside it, in every iteration,
//                       the floor below: reports floor_us and spring_vs_floor (ours / floor)
//   BM_SpringStepFloor  the same rules over plain arrays (no components, handles or transforms):
//                       what the step would cost with nothing but its arithmetic
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "app/avatar/spring/SpringBone.h"
#include "app/avatar/spring/SpringCollider.h"
#include "app/avatar/spring/SpringManager.h"
#include "app/avatar/spring/WindVolume.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

// These make 4 * 2 * 4 = 32 bones, and with ten colliders up to 320 bone-against-collider tests
// per step.
constexpr int AvatarsOfSpringBench = 4;
constexpr int ChainsOfSpringBench = 2;
constexpr int ChainLengthOfSpringBench = 4;
constexpr int CollidersOfSpringBench = 10;
constexpr float DeltaOfSpringBench = 1.0f / 60.0f;

// The heads sway, so the bones have something to follow.
float HeadAngleOfSpringBench(int frame) { return 10.0f * std::sin(0.1f * static_cast<float>(frame)); }

// The scene on components: per avatar an item root with its manager (the head), two chains of
// bones below it; the colliders and the wind volume at the scene's roots.
struct SpringSceneOfBench {
    // Declared first, so it exists before the constructor creates any object and is destroyed
    // after the other members.
    Engine::TestClock clock;
    std::vector<Engine::Transform*> heads;
    std::vector<Tamsine::SpringManager*> managers;
    std::vector<Tamsine::SpringCollider*> colliders;
    Tamsine::WindVolume* wind = nullptr;

    SpringSceneOfBench() {
        for (int a = 0; a < AvatarsOfSpringBench; ++a) {
            auto* item = Engine::GameObject::Create("item" + std::to_string(a));
            item->transform()->SetPosition({4.0f * static_cast<float>(a), 0, 0});
            auto* manager = item->AddComponent<Tamsine::SpringManager>();
            managers.push_back(manager);
            heads.push_back(item->transform());
            for (int c = 0; c < ChainsOfSpringBench; ++c) {
                Engine::Transform* parent = item->transform();
                for (int b = 0; b < ChainLengthOfSpringBench; ++b) {
                    auto* node =
                        Engine::GameObject::Create("sway" + std::to_string(c) + std::to_string(b), parent)->transform();
                    // A chain starts half a unit to the left or right of the head and one above
                    // it. Each further bone sits 0.7 along its parent's x axis.
                    node->SetLocalPosition(b == 0 ? Vector3(c == 0 ? -0.5f : 0.5f, 1, 0) : Vector3(0.7f, 0, 0));
                    // Only the first bone is turned, the others inherit it. At -120 degrees the x
                    // axis points down and to the left, at -60 down and to the right.
                    if (b == 0) node->SetLocalRotation(Quaternion::Euler(0, 0, c == 0 ? -120.0f : -60.0f));
                    auto* bone = node->gameObject()->AddComponent<Tamsine::SpringBone>();
                    bone->isColliderTarget = true;
                    bone->floatingForce = 0.2f;
                    // Parents are added before their children. SpringFloorOfBench copies this
                    // order and depends on it, both to find a bone's parent and to step the parent
                    // first.
                    manager->springBones.emplace_back(bone);
                    parent = node;
                }
            }
        }
        for (int i = 0; i < CollidersOfSpringBench; ++i) {
            auto* node = Engine::GameObject::Create("collider" + std::to_string(i));
            // The row runs from x = -1 to x = 13.4, beneath all four heads, which stand at 0, 4, 8
            // and 12.
            node->transform()->SetPosition({1.6f * static_cast<float>(i) - 1, -0.5f, 0});
            colliders.push_back(node->AddComponent<Tamsine::SpringCollider>());
        }
        wind = Engine::GameObject::Create("wind")->AddComponent<Tamsine::WindVolume>();
        wind->weight = 1;
        // A pause between gusts makes the run pass through the wind's pause and ramp branches as
        // well as its steady blowing.
        wind->periodIntervalAbs = 0.5f;
        // The first frame prepares the bones and managers.
        clock.Advance(DeltaOfSpringBench);
    }

    // Heads turn first, then the wind moves on, then the bones follow both. The floor's Step keeps
    // the same order, otherwise the two could not be compared. The manager run is called directly,
    // so the rest of the frame loop stays out of the timing.
    void Step(int frame) {
        const Quaternion sway = Quaternion::Euler(0, 0, HeadAngleOfSpringBench(frame));
        for (Engine::Transform* head : heads) head->SetLocalRotation(sway);
        wind->Advance(DeltaOfSpringBench);
        Tamsine::SpringManagerRun::Run(DeltaOfSpringBench);
    }
};

// The same scene and rules over plain arrays: bones in step order with their parent's index, the
// heads' and colliders' placements, the wind's state. The rules' own float operations (a division
// where they divide); what it leaves out is what the components add: handles, the transforms'
// matrices and walks up the parents, calls through the force providers. Taken from the component
// scene once that is prepared, so both start from the same state.
class SpringFloorOfBench {
public:
    explicit SpringFloorOfBench(const SpringSceneOfBench& scene) {
        for (Engine::Transform* head : scene.heads) heads_.push_back({head->position(), head->rotation()});
        for (std::size_t h = 0; h < scene.managers.size(); ++h) {
            // Index of this manager's first bone in the flat array. With eight bones per manager
            // the second starts at 8, so bones_[9] matches springBones[1] of that manager.
            const std::size_t first = bones_.size();
            for (const auto& ref : scene.managers[h]->springBones) {
                const Tamsine::SpringBone& b = *ref.Get();
                Bone bone;
                bone.head = static_cast<int>(h);
                bone.parent = -1;
                // Only bones already copied are searched, which suffices because parents come
                // first. A bone whose parent is not among them keeps -1 and hangs from the head.
                for (std::size_t i = first; i < bones_.size(); ++i)
                    if (b.transform()->parent() == scene.managers[h]->springBones[i - first].Get()->transform())
                        bone.parent = static_cast<int>(i);
                bone.localPosition = b.transform()->localPosition();
                // The component's stored rest rotation, not the transform's present one, which the
                // last step has already bent.
                bone.rest = b.localRotation;
                bone.curr = b.currTipPos;
                bone.prev = b.prevTipPos;
                bone.springLength = b.springLength;
                bone.radius = b.radius;
                bone.isColliderTarget = b.isColliderTarget;
                bone.stiffnessForce = b.stiffnessForce;
                bone.dragForce = b.dragForce;
                bone.springForce = b.springForce;
                bone.threshold = b.threshold;
                bone.floatingForce = b.floatingForce;
                bone.floatingTime = b.floatingTime;
                bone.floatingSinTheta = b.floatingSinTheta;
                bone.floatingRotPrev = b.floatingRotPrev;
                bone.windInfluence = b.windInfluence;
                bone.ratio = scene.managers[h]->dynamicRatio;
                bones_.push_back(bone);
            }
        }
        for (const Tamsine::SpringCollider* collider : scene.colliders)
            colliders_.push_back({collider->transform()->position(), collider->RadiusInternal});
        const Tamsine::WindVolume& w = *scene.wind;
        // Filled by position, so the values must stay in the order in which Wind declares its
        // fields. Several neighbours are floats, and swapping two of them would still compile.
        wind_ = {w.weight, w.strength, w.amplitude, w.period, w.spinPeriod, w.peakDistance, w.periodIntervalAbs,
                 w.periodIntervalRnd, w.positionalMultiplier, w.currentTime, w.timeFactor, w.spinTime, w.offsetVector,
                 w.isPeriodInterval, w.periodIntervalTime, w.periodIntervalTotal, w.periodFadeOutTime,
                 w.transform()->position(), w.transform()->rotation()};
    }

    void Step(int frame) {
        const Quaternion sway = Quaternion::Euler(0, 0, HeadAngleOfSpringBench(frame));
        for (Head& head : heads_) head.rotation = sway;
        AdvanceWind(DeltaOfSpringBench);
        // Taken after the wind has advanced and once for all bones, since nothing in it depends on
        // a bone's place.
        const WindOfStep wind = WindOfThisStep();
        // Runs in array order, so a child reads the placement its parent received in this same
        // step.
        for (Bone& bone : bones_) StepBone(bone, wind, DeltaOfSpringBench);
    }

    std::size_t BoneCount() const { return bones_.size(); }
    Vector3 Tip(std::size_t bone) const { return bones_[bone].curr; }
    Quaternion Rotation(std::size_t bone) const { return bones_[bone].rotation; }

private:
    struct Head {
        Vector3 position;
        Quaternion rotation;
    };
    struct Bone {
        int head = 0;
        int parent = -1;  // -1: the head
        Vector3 localPosition;
        Quaternion rest;
        Vector3 curr, prev;
        float springLength = 0;
        float radius = 0, stiffnessForce = 0, dragForce = 0;
        bool isColliderTarget = false;
        Vector3 springForce;
        float threshold = 0, floatingForce = 0, floatingTime = 1, floatingSinTheta = 0, floatingRotPrev = 0;
        float windInfluence = 1, ratio = 1;
        // The world placement after this frame's step.
        Vector3 position;
        Quaternion rotation;
    };
    struct Collider {
        Vector3 position;
        float radius = 0;
    };
    struct Wind {
        float weight, strength, amplitude, period, spinPeriod, peakDistance, periodIntervalAbs, periodIntervalRnd;
        float positionalMultiplier, currentTime, timeFactor, spinTime;
        Vector3 offsetVector;
        bool isPeriodInterval;
        float periodIntervalTime, periodIntervalTotal, periodFadeOutTime;
        Vector3 position;
        Quaternion rotation;
    };

    // Adds t to x and takes off one period at most, so t has to be shorter than p: 0.9 + 0.2 with
    // a period of 1 gives 0.1.
    static float Wrap(float x, float t, float p) { return x + t >= p ? x + t - p : x + t; }

    // The wind cycles through a gust, a pause in which the force dies away, and a ramp back to
    // full force. This method moves the timers, and WindOfThisStep turns them into a strength.
    void AdvanceWind(float t) {
        Wind& w = wind_;
        // Without weight or with hardly any period the whole state stands still. The check also
        // keeps the divisions by the period below from meeting zero.
        if (w.weight <= 0.0001f || w.period <= 0.001f) return;
        w.peakDistance = std::max(w.peakDistance, 0.0001f);
        w.positionalMultiplier = Tamsine::WindVolume::PI2 / w.peakDistance;
        if (w.isPeriodInterval) {
            w.periodIntervalTime += t;
            if (w.periodIntervalTime >= w.periodIntervalTotal) {
                w.isPeriodInterval = false;
                // Despite its name this timer runs while the force returns: it starts full when
                // the pause ends, and the force is whole again once it has run out.
                w.periodFadeOutTime = w.period * Tamsine::WindVolume::fadeRate;
            }
            // The phase and the offset do not move during a pause, nor in the step that ends it.
            return;
        }
        if (w.periodFadeOutTime > 0) w.periodFadeOutTime -= t;
        // With both interval settings at zero there is no pause, and one period follows the other
        // directly.
        if (w.periodIntervalAbs + w.periodIntervalRnd > std::numeric_limits<float>::denorm_min() &&
            w.currentTime + t >= w.period) {
            w.periodIntervalTime = 0;
            // The floor and the scene each make their own draw. The length has no effect on the
            // force in this step, because periodIntervalTime is still 0 and the fade has not
            // begun.
            w.periodIntervalTotal = w.periodIntervalAbs + w.periodIntervalRnd * Engine::Random::value();
            w.currentTime = Wrap(w.currentTime, t, w.period);
            // A pause is entered only if its fade has a length, since WindOfThisStep divides by
            // that product. Otherwise the ramp starts at once.
            w.isPeriodInterval = Tamsine::WindVolume::fadeRate * w.periodIntervalTotal > 0;
            if (!w.isPeriodInterval) w.periodFadeOutTime = w.period * Tamsine::WindVolume::fadeRate;
            return;
        }
        w.currentTime = Wrap(w.currentTime, t, w.period);
        w.timeFactor = Tamsine::WindVolume::PI2 * w.currentTime / w.period;
        Vector3 wobble = w.rotation * Vector3::up();
        // With a spin period the wobble circles in the plane of the wind's right and up axes,
        // starting at right. Without one it stays on the up axis, and the test avoids dividing by
        // a period near zero.
        if (std::abs(w.spinPeriod) > 0.001f) {
            w.spinTime = Wrap(w.spinTime, t, w.spinPeriod);
            const float a = Tamsine::WindVolume::PI2 * w.spinTime / w.spinPeriod;
            wobble = std::cos(a) * (w.rotation * Vector3::right()) + std::sin(a) * (w.rotation * Vector3::up());
        }
        w.offsetVector = w.amplitude * wobble;
    }

    // The plain forms of the quaternion operations the step needs, inlined.
    [[gnu::always_inline]] static Vector3 Rotate(Quaternion q, Vector3 v) {
        // Needs a unit quaternion and saves building a matrix. For a quarter turn about z and v =
        // (1, 0, 0), t is (0, 1.414, 0), the w term adds (0, 1, 0) and the last cross product (-1,
        // 0, 0), giving (0, 1, 0).
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    // The product applies b first and a second, so a parent's world rotation goes on the left and
    // a local one on the right.
    [[gnu::always_inline]] static Quaternion Mul(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // The same as rotating (1, 0, 0) by a unit q, written out with the zero terms left away. A
    // quarter turn about z gives (0, 1, 0).
    [[gnu::always_inline]] static Vector3 AxisX(Quaternion q) {
        return {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)};
    }
    [[gnu::always_inline]] static Quaternion Normalized(Quaternion q) {
        const float m = std::sqrt(Quaternion::Dot(q, q));
        if (m < Engine::Mathf::Epsilon) return Quaternion::identity();
        return {q.x / m, q.y / m, q.z / m, q.w / m};
    }
    // A vector too short to have a direction becomes zero, and FromTo tests for exactly that.
    [[gnu::always_inline]] static Vector3 Normalized(Vector3 v) {
        const float m = v.magnitude();
        return m > 1e-5f ? v / m : Vector3::zero();
    }
    [[gnu::always_inline]] static Quaternion FromTo(Vector3 from, Vector3 to) {
        from = Normalized(from);
        to = Normalized(to);
        if (from.sqrMagnitude() == 0 || to.sqrMagnitude() == 0) return Quaternion::identity();
        const float d = Vector3::Dot(from, to);
        // For opposite directions the cross product vanishes and s goes to zero, so the formula
        // below has no axis to turn about. The engine's own function handles this case.
        if (d <= -1.0f + 1e-6f) return Quaternion::FromToRotation(from, to);
        const Vector3 c = Vector3::Cross(from, to);
        // s is twice the cosine of half the angle. From x to y, d is 0, s is 1.414 and the result
        // is (0, 0, 0.707, 0.707), a quarter turn about z.
        const float s = std::sqrt((1.0f + d) * 2.0f);
        return Normalized(Quaternion{c.x / s, c.y / s, c.z / s, s * 0.5f});
    }
    // The z Euler angle in degrees, 0..360, of a unit q.
    [[gnu::always_inline]] static float RollDegrees(Quaternion q) {
        const float sinX = -2.0f * (q.y * q.z - q.w * q.x);
        // Looking straight up or down leaves roll and yaw inseparable, so the roll is given as 0.
        // Written as a negation, the test catches a NaN too.
        if (!(std::abs(sinX) < 0.99999f)) return 0;
        const float z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
                        Engine::Mathf::Rad2Deg;
        // atan2 answers between -180 and 180, so a roll of -120 comes out as 240.
        return z < 0 ? z + 360.0f : z;
    }
    [[gnu::always_inline]] static Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
        // q and -q are the same rotation. Flipping b when the two lie in opposite halves makes the
        // blend take the shorter way.
        if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
        return Normalized(Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                     a.w + (b.w - a.w) * t});
    }

    // Per step: the wind's force on a bone at `at` is this factor times a unit direction.
    struct WindOfStep {
        float f = 0;
        Quaternion inverse;
        Vector3 forward;
    };

    WindOfStep WindOfThisStep() const {
        const Wind& w = wind_;
        WindOfStep step;
        // f stays 0 here, which WindForce takes as no wind before it looks at the other fields.
        if (w.weight * w.strength <= 0.0001f || w.period <= 0.001f) return step;
        step.f = w.weight * w.strength;
        if (w.isPeriodInterval) {
            // The force dies away over the first part of the pause and stays at zero for the rest.
            // Halfway through that part f is halved.
            const float quarter = Tamsine::WindVolume::fadeRate * w.periodIntervalTotal;
            step.f *= 1 - std::min(w.periodIntervalTime, quarter) / quarter;
        } else if (w.periodFadeOutTime > 0) {
            // The ramp after a pause: with the whole timer left the factor is 0, with half of it
            // left 0.5, and it reaches 1 as the timer runs out.
            step.f *= 1 - w.periodFadeOutTime / (Tamsine::WindVolume::fadeRate * w.period);
        }
        step.inverse = Quaternion::Inverse(w.rotation);
        step.forward = Rotate(w.rotation, Vector3::forward());
        return step;
    }

    [[gnu::always_inline]] Vector3 WindForce(const WindOfStep& step, Vector3 at, float influence) const {
        if (step.f == 0) return Vector3::zero();
        const Wind& w = wind_;
        // The place is taken in the wind's own frame, so the pattern of gusts turns and moves with
        // the volume.
        const Vector3 q = Rotate(step.inverse, at - w.position);
        // g lies between -1 and 1 and depends on place as well as time, so bones apart from each
        // other are not pushed in step.
        const float g = std::sin(w.timeFactor + std::sin(w.positionalMultiplier * q.x) +
                                 std::cos(w.positionalMultiplier * q.z));
        const Vector3 d = step.forward + w.offsetVector * g;
        const float length = d.magnitude();
        if (length <= 0.00001f) return Vector3::zero();
        const Vector3 u = d / length;
        // The z part is dropped after normalising, so the push stays in the xy plane and is weaker
        // than f when the wind blows partly along z.
        return {step.f * u.x * influence, step.f * u.y * influence, 0};
    }

    // Puts the tip back at springLength from the bone's base, keeping its direction. With a length
    // of 1, a tip two units above the base returns to one unit above. A tip on the base has no
    // direction and stays there.
    [[gnu::always_inline]] static void KeepLength(Bone& bone, Vector3 at) {
        const Vector3 d = bone.curr - at;
        const float length = d.magnitude();
        bone.curr = length > 0.00001f ? at + bone.springLength * (d / length) : at;
    }

    void StepBone(Bone& bone, const WindOfStep& wind, float t) {
        // A bone whose ratio does not exceed its threshold is left wholly as it was, its stored
        // placement included.
        if (bone.ratio == 0 || !(bone.ratio > bone.threshold)) return;
        const bool onHead = bone.parent < 0;
        const Vector3 parentPosition = onHead ? heads_[bone.head].position : bones_[bone.parent].position;
        const Quaternion parentRotation = onHead ? heads_[bone.head].rotation : bones_[bone.parent].rotation;
        // Each step starts from the rest pose under the parent's new rotation, so bends do not add
        // up from frame to frame. Only the tip positions and the floating state carry over.
        const Quaternion current = Mul(parentRotation, bone.rest);
        const Vector3 at = parentPosition + Rotate(parentRotation, bone.localPosition);
        const Vector3 force = WindForce(wind, at, bone.windInfluence);

        // Forces are tuned per frame at 60 frames a second: a t of 1/60 gives 1, a t of 1/30 gives
        // 2.
        const float s = 60 * t;
        const Vector3 axis = AxisX(current);
        const Vector3 old = bone.curr;
        // The speed is not stored but is the distance from prev to curr. Drag takes back a share
        // of it: after a move of 0.1 with a drag of 0.4 the tip goes on by 0.06, before the forces
        // are added.
        bone.curr = bone.curr + (bone.curr - bone.prev) + bone.dragForce * (bone.prev - bone.curr) +
                    s * (bone.stiffnessForce * axis + bone.springForce + 0.0025f * force);
        KeepLength(bone, at);
        // Both outcomes become a span, so the colliders are viewed and not copied, and a bone that
        // is no target loops over nothing.
        for (const Collider& collider : bone.isColliderTarget ? colliders_ : std::span<const Collider>()) {
            const float reach = bone.radius + collider.radius;
            // Contact is judged in x and y alone, while the push below goes along the full
            // direction from the collider's centre.
            const float dx = bone.curr.x - collider.position.x, dy = bone.curr.y - collider.position.y;
            if (dx * dx + dy * dy >= reach * reach) continue;
            const Vector3 away = bone.curr - collider.position;
            const float length = away.magnitude();
            bone.curr = collider.position + reach * (length > 0.00001f ? away / length : Vector3::zero());
            // Restoring the length can draw the tip partly back towards the collider. The next
            // collider tests the tip as it now stands, so their order matters.
            KeepLength(bone, at);
        }
        // The position from before the step, so the corrections for length and contact count as
        // movement in the next one.
        bone.prev = old;

        // The turn that brings the bone's x axis onto the line to its tip, flattened into the xy
        // plane.
        const Quaternion aim = FromTo(axis, {bone.curr.x - at.x, bone.curr.y - at.y, 0});
        Quaternion floating = Quaternion::identity();
        if (bone.floatingForce > 0) {
            // How far the bone's roll is from 90 degrees, brought into -180 to 180. A roll of 240
            // gives -150, while 300 gives -210 and so 150.
            float w = 90.0f - RollDegrees(current);
            if (w > 180) w -= 360;
            else if (w < -180) w += 360;
            constexpr float halfPi = std::numbers::pi_v<float> / 2;
            // The number of steps floatingTime spans: 1 second at 1/60 is 60, never less than one.
            // With t at 0 it is infinite, so the divisions below yield no change.
            const float n = t > 0 ? std::max(bone.floatingTime / t, 1.0f) : std::numeric_limits<float>::infinity();
            // While the bone holds still to within 8 degrees the angle climbs towards a quarter
            // turn. A larger swing cuts it to a tenth of that at most and takes one step off, so
            // the floating fades in anew: with 60 steps, 1.571 falls to 0.131.
            bone.floatingSinTheta = std::abs(w - bone.floatingRotPrev) < 8
                                        ? std::min(bone.floatingSinTheta + halfPi / n, halfPi)
                                        : std::max(std::min(bone.floatingSinTheta, halfPi / 10) - halfPi / n, 0.0f);
            bone.floatingRotPrev = w;
            // Half the turn, in radians, as a quaternion wants it. For w = 90, a full sine and a
            // floatingForce of 0.2 the bone turns by 18 degrees, so half is 9 degrees or 0.157.
            const float half = w * std::sin(bone.floatingSinTheta) * bone.floatingForce * Engine::Mathf::Deg2Rad * 0.5f;
            floating = {0, 0, std::sin(half), std::cos(half)};
        }
        // Floating acts first, in the bone's own frame, and the aim last, in world space. The
        // ratio then blends from the unbent pose at 0 to the full result at 1.
        bone.rotation = Nlerp(current, Mul(Mul(aim, current), floating), Engine::Mathf::Clamp01(bone.ratio));
        bone.position = at;
    }

    std::vector<Head> heads_;
    std::vector<Bone> bones_;
    std::vector<Collider> colliders_;
    Wind wind_{};
};

// The floor follows the components' rules: for a few seconds of frames, a floor taken from the
// scene and stepped beside it keeps every tip and bone within float rounding of the scene's. The
// two round differently, and a tip near a collider's edge or a long chain's end can amplify that
// for a step, so one bone step in a hundred may part further, but no step by more than a
// hundredth of the stiffness pull. Else the comparison would mean nothing.
std::string FloorDisagreementOfBench(SpringSceneOfBench& scene, int& frame) {
    // Gathered manager by manager as the floor's constructor does, so index b names the same bone
    // in both.
    std::vector<const Tamsine::SpringBone*> bones;
    for (const Tamsine::SpringManager* manager : scene.managers)
        for (const auto& ref : manager->springBones) bones.push_back(ref.Get());
    // Four seconds at 60 frames a second. With 32 bones that is 7680 bone steps, so 76 parted ones
    // pass and 77 do not.
    constexpr int frames = 240;
    int parted = 0;
    for (int i = 0; i < frames; ++i) {
        // A new floor every frame compares one step at a time. Kept running, the two would pile up
        // their rounding, and a real difference in the rules could not be told from it.
        SpringFloorOfBench floor(scene);
        if (bones.size() != floor.BoneCount()) return "the floor has other bones";
        // Counted in the caller's variable, so the benchmark goes on with the head's sway where
        // the check left off.
        ++frame;
        scene.Step(frame);
        floor.Step(frame);
        for (std::size_t b = 0; b < bones.size(); ++b) {
            const float apart = Vector3::Distance(bones[b]->currTipPos, floor.Tip(b));
            const float turned = Quaternion::Angle(bones[b]->transform()->rotation(), floor.Rotation(b));
            // Negated comparisons also fail when a distance or an angle is NaN.
            if (!(apart < 1e-3f) || !(turned < 0.1f))
                return "the floor parts from the step at frame " + std::to_string(frame) + ", bone " +
                       std::to_string(b) + ": " + std::to_string(apart) + " units apart";
            if (!(apart < 5e-5f)) ++parted;
        }
    }
    if (parted * 100 > frames * static_cast<int>(bones.size()))
        return "the floor parts from the step in " + std::to_string(parted) + " bone steps";
    return {};
}

double Microseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_SpringStep(benchmark::State& state) {
    SpringSceneOfBench scene;
    int frame = 0;
    if (const std::string error = FloorDisagreementOfBench(scene, frame); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Copied after the check, so both start the timed loop from the same state. From here on each
    // carries its own.
    SpringFloorOfBench floor(scene);

    using Clock = std::chrono::steady_clock;
    Clock::duration floorTotal{};
    Clock::duration oursTotal{};
    // Read after the scene, the floor and the check have done their allocating. The difference
    // covers everything in the loop, the floor's step included.
    const std::uint64_t allocatedBefore = Engine::AllocationCounter::TotalAllocatedBytes();
    // Timed by hand, each step on its own: pausing the benchmark's timer asks the system for the
    // process's time, and that call would sit between the two steps in every iteration.
    for (auto _ : state) {
        ++frame;
        const auto start = Clock::now();
        scene.Step(frame);
        const auto middle = Clock::now();
        floor.Step(frame);
        // Keeps the floor's arithmetic from being optimised away, as its results are otherwise
        // unused here.
        benchmark::DoNotOptimize(floor.Tip(0));
        const auto end = Clock::now();
        oursTotal += middle - start;
        floorTotal += end - middle;
        // Only the component step counts as the iteration's time. The floor's share is reported
        // through the counters.
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const std::uint64_t allocated = Engine::AllocationCounter::TotalAllocatedBytes() - allocatedBefore;
    state.counters["allocated bytes"] = benchmark::Counter(static_cast<double>(allocated));
    if (allocated != 0) state.SkipWithError("the spring step allocated");
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double oursUs = Microseconds(oursTotal) / runs, floorUs = Microseconds(floorTotal) / runs;
    state.counters["floor_us"] = floorUs;
    // A step of 6 microseconds beside a floor of 2 gives 3. The ratio is 0 when the floor took no
    // measurable time.
    state.counters["spring_vs_floor"] = floorUs > 0 ? oursUs / floorUs : 0;
    benchmark::DoNotOptimize(scene.heads.front()->GetChild(0)->rotation());
}
BENCHMARK(BM_SpringStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SpringStepFloor(benchmark::State& state) {
    SpringSceneOfBench scene;
    int frame = 0;
    // The same check as in BM_SpringStep, so the floor's time is not reported when it has stopped
    // following the components' rules.
    if (const std::string error = FloorDisagreementOfBench(scene, frame); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    SpringFloorOfBench floor(scene);
    for (auto _ : state) {
        // Nothing but the floor runs in this loop, so the library's own timer serves and no manual
        // timing is needed.
        floor.Step(++frame);
        benchmark::DoNotOptimize(floor.Tip(0));
    }
}
BENCHMARK(BM_SpringStepFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
