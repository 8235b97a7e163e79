// The stand-in body clips of the built-in table "Avatar/Common/AvatarAnimations".

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/avatar/AvatarBody.h"
#include "app/avatar/animation/AvatarAnimationResolver.h"
#include "app/avatar/animation/AvatarAnimationTypeExtension.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/scene/Transform.h"

namespace Tamsine {
namespace {
// Named, so that files built together never clash.
namespace StandInBodyClips {

using Engine::AnimationClip;
using Engine::AnimationCurve;
using Engine::AnimationEvent;
using Engine::Keyframe;
using Engine::Transform;

// Each path runs through the parents of its bone, so moving b_root carries the body, the head and
// the arm with it.
constexpr const char* RootPath = "bone/b_root";
constexpr const char* BodyPath = "bone/b_root/b_body";
constexpr const char* HeadPath = "bone/b_root/b_body/head/b_head";
constexpr const char* UpperArmLPath = "bone/b_root/b_body/b_uparmL";

// BonePosition must know b_root, since its result is dereferenced directly.
float RootRestY() { return AvatarBody::BonePosition("b_root")->y; }

// amplitude × (1 − cos πt) over [0, length], keyed every quarter second with its exact slopes.
AnimationCurve CosineRise(float base, float amplitude, float length) {
    std::vector<Keyframe> keys;
    const float pi = std::numbers::pi_v<float>;
    // A length of 2 gives nine keys, from 0 to 2. The small tolerance keeps the last key when
    // rounding puts the length just under a quarter step; a length between steps ends at the step
    // before it.
    for (int i = 0; i * 0.25f <= length + 1e-6f; ++i) {
        const float t = static_cast<float>(i) * 0.25f;
        // This is the derivative of the value curve. With amplitude 0.1 the curve is at base + 0.1
        // with slope about 0.314 at 0.5 s, and at base + 0.2 with slope 0 at 1 s, so the peak is
        // twice the amplitude. At 2 s value and slope are back at their start, which lets a clip
        // of that length loop without a jump.
        const float slope = amplitude * pi * std::sin(pi * t);
        keys.emplace_back(t, base + amplitude * (1 - std::cos(pi * t)), slope, slope);
    }
    return AnimationCurve(std::move(keys));
}

// Out from `from` to `peak` at the middle and back, eased both ways.
AnimationCurve OutAndBack(float length, float from, float peak) {
    // For Action1 this gives 0 at 0 s, 60 at 0.75 s and 0 again at 1.5 s, so the bone ends where
    // it began.
    return AnimationCurve({Keyframe(0, from), Keyframe(length / 2, peak), Keyframe(length, from)});
}

std::shared_ptr<AnimationClip> MakeClip(std::string name, bool loop) {
    auto clip = AnimationClip::Create(std::move(name));
    clip->SetLooping(loop);
    return clip;
}

// Holding the body root where the idle leaves it also gives the clip its length.
void HoldRoot(AnimationClip& clip, float length) {
    // This sets the same property that Idle and Action2 animate, so those two set their own curve
    // and do not call this.
    clip.SetCurve<Transform>(RootPath, "m_LocalPosition.y", AnimationCurve::Constant(0, length, RootRestY()));
}

AnimationEvent Event(float time, std::string function) { return AnimationEvent(time, std::move(function)); }
AnimationEvent StringEvent(float time, std::string function, std::string parameter) {
    AnimationEvent event(time, std::move(function));
    event.stringParameter = std::move(parameter);
    return event;
}
AnimationEvent IntEvent(float time, std::string function, int parameter) {
    AnimationEvent event(time, std::move(function));
    event.intParameter = parameter;
    return event;
}

std::string NameOf(AvatarAnimationType type) { return std::string(AvatarAnimationTypeExtension::ToName(type)); }

std::shared_ptr<AnimationClip> Idle() {
    auto clip = MakeClip(NameOf(AvatarAnimationType::IDLE), true);
    // The body root rises 0.2 above its rest height after one second and is back after two.
    clip->SetCurve<Transform>(RootPath, "m_LocalPosition.y", CosineRise(RootRestY(), 0.1f, 2));
    return clip;
}

std::shared_ptr<AnimationClip> SharingIdle() {
    auto clip = MakeClip("Sharing_Idle", true);
    HoldRoot(*clip, 2);
    // The head turns from 0 to 4 degrees and back within the two seconds the root is held.
    clip->SetCurve<Transform>(HeadPath, "localEulerAnglesRaw.z", CosineRise(0, 2, 2));
    return clip;
}

std::shared_ptr<AnimationClip> Action1() {
    auto clip = MakeClip(NameOf(AvatarAnimationType::ACTION1), false);
    HoldRoot(*clip, 1.5f);
    clip->SetCurve<Transform>(UpperArmLPath, "localEulerAnglesRaw.z", OutAndBack(1.5f, 0, 60));
    // The attach event and the DelObject event below both carry the number 1; keep them in step.
    // The removal at 1.4 s lies inside the 1.5 s clip.
    clip->AddEvent(StringEvent(0.5f, "AddObject", "1@b_handL@Avatar/Attach/Star"));
    clip->AddEvent(Event(0.5f, "smileEye"));
    clip->AddEvent(IntEvent(1.4f, "DelObject", 1));
    return clip;
}

std::shared_ptr<AnimationClip> Action2() {
    auto clip = MakeClip(NameOf(AvatarAnimationType::ACTION2), false);
    clip->SetCurve<Transform>(RootPath, "m_LocalPosition.y", OutAndBack(1, RootRestY(), RootRestY() + 0.3f));
    // The flip falls at 0.5 s, the top of the hop, where the root is 0.3 above rest.
    clip->AddEvent(Event(0.5f, "FlipDirectionLR"));
    return clip;
}

std::shared_ptr<AnimationClip> Action3() {
    auto clip = MakeClip(NameOf(AvatarAnimationType::ACTION3), false);
    HoldRoot(*clip, 1);
    clip->SetCurve<Transform>(BodyPath, "localEulerAnglesRaw.z", OutAndBack(1, 0, 10));
    // The pause and the resume belong together, and both times must stay within the one-second
    // clip for the springs to start again.
    clip->AddEvent(Event(0.2f, "PauseSpring"));
    clip->AddEvent(Event(0.8f, "ResumeSpring"));
    return clip;
}

std::shared_ptr<AnimationClip> Action4() {
    auto clip = MakeClip(NameOf(AvatarAnimationType::ACTION4), false);
    HoldRoot(*clip, 1);
    clip->SetCurve<Transform>(HeadPath, "localEulerAnglesRaw.z", OutAndBack(1, 0, -15));
    // Sent at 0.9 s, when the head has almost returned from its -15 degree tilt at 0.5 s.
    clip->AddEvent(StringEvent(0.9f, "Direction", "left_down"));
    return clip;
}

std::shared_ptr<AvatarAnimationResolver> MakeResolver() {
    auto resolver = std::make_shared<AvatarAnimationResolver>();
    resolver->SetName(std::string(AvatarAnimationResolver::Path));
    // The clips are built anew on each call, so two resolvers made here share none.
    resolver->animationClips = {
        {AvatarAnimationType::IDLE, Idle()},       {AvatarAnimationType::SHARING_IDLE, SharingIdle()},
        {AvatarAnimationType::ACTION1, Action1()}, {AvatarAnimationType::ACTION2, Action2()},
        {AvatarAnimationType::ACTION3, Action3()}, {AvatarAnimationType::ACTION4, Action4()},
    };
    return resolver;
}

}  // namespace StandInBodyClips
}  // namespace

void AvatarAnimationResolver::Register() {
    // Makes repeated calls harmless: whatever is already registered under the path stays.
    if (Engine::BuiltInObjects::IsRegistered(Path)) return;
    // The maker function is handed over rather than a finished resolver, so its clips are built
    // when it is called.
    Engine::BuiltInObjects::Register<AvatarAnimationResolver>(std::string(Path), &StandInBodyClips::MakeResolver);
}

}  // namespace Tamsine
