/*
 * Builds the facial content from one recipe, a height curve on the eye node, varied by length,
 * blink time and looping. MakeClip picks the variant for a type; MakeResolver collects the clips
 * into the table, and MakeHeadController puts two of them into the states whose clips
 * FacialAnimation later replaces. Register hands both makers to the engine's built-in objects, and
 * HeadController registers before it loads.
 */
#include "app/avatar/animation/AvatarFacialAnimations.h"

#include <cstdint>

#include "app/avatar/animation/AvatarFacialAnimationResolver.h"
#include "app/avatar/animation/FacialAnimation.h"
#include "app/avatar/animation/FacialStateMachine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/scene/Transform.h"

namespace Tamsine {
namespace {

constexpr float WaitLengthOfFacialClips = 2.0f;
constexpr float ExpressionLengthOfFacialClips = 1.0f;
constexpr float NoneLengthOfFacialClips = 1.0f;
// A blink closes over 0.1 s and opens over the next 0.1 s.
constexpr float BlinkHalfOfFacialClips = 0.1f;
// Has to lie more than 0.1 s from either end of its clip, or the curve's keys would no longer be
// in ascending order.
constexpr float WaitBlinkAtOfFacialClips = 1.7f;
constexpr float ExpressionBlinkAtOfFacialClips = 0.5f;

// Eyes open over the whole clip, closed to BlinkScale at `blinkAt` when it is positive.
Engine::AnimationCurve EyeHeightOfFacialClips(float length, float blinkAt) {
    // NONE passes 0 and so gets a flat curve at height 1.
    if (blinkAt <= 0) return Engine::AnimationCurve::Constant(0, length, 1);
    // For WAIT the keys fall at 0, 1.6, 1.7, 1.8 and 2 s with heights 1, 1, 0.1, 1, 1; for an
    // expression at 0, 0.4, 0.5, 0.6 and 1 s. Height is 1 at both ends, so a loop restarts without
    // a jump.
    return Engine::AnimationCurve{{0, 1},
                                  {blinkAt - BlinkHalfOfFacialClips, 1},
                                  {blinkAt, AvatarFacialAnimations::BlinkScale},
                                  {blinkAt + BlinkHalfOfFacialClips, 1},
                                  {length, 1}};
}

std::shared_ptr<Engine::AnimationClip> EyeClipOfFacialClips(std::string name, float length, float blinkAt,
                                                            bool loop) {
    auto clip = Engine::AnimationClip::Create(std::move(name));
    clip->SetCurve<Engine::Transform>(std::string(AvatarFacialAnimations::EyeBone), "m_LocalScale.y",
                                      EyeHeightOfFacialClips(length, blinkAt));
    clip->SetLooping(loop);
    return clip;
}

// The range 1 to 20 also contains WAIT (9), which is why MakeClip tests for WAIT before it asks
// here.
bool HasExpressionClipOfFacialClips(AvatarFacialAnimationType type) {
    const auto number = static_cast<std::int32_t>(type);
    return number >= static_cast<std::int32_t>(AvatarFacialAnimationType::LOOK_AROUND) &&
           number <= static_cast<std::int32_t>(AvatarFacialAnimationType::LEFT_WINK_SMILE);
}

}  // namespace

// NONE and WAIT take their names from the slot names, because FacialAnimation finds the slots to
// replace by exactly these strings. The general form would give "Facial_9_WAIT", which does not
// match the slot "Facial_9_Wait"; NOTICE_SMILE becomes "Facial_2_NOTICE_SMILE".
std::string AvatarFacialAnimations::ClipName(AvatarFacialAnimationType type) {
    if (type == AvatarFacialAnimationType::NONE) return FacialAnimation::VariableClipNames[0];
    if (type == AvatarFacialAnimationType::WAIT) return FacialAnimation::VariableClipNames[1];
    const auto name = Engine::Enums::NameOf(type);
    return "Facial_" + std::to_string(static_cast<std::int32_t>(type)) + "_" + std::string(name.value_or("?"));
}

std::shared_ptr<Engine::AnimationClip> AvatarFacialAnimations::MakeClip(AvatarFacialAnimationType type) {
    // Must stay ahead of the range test, which would make WAIT a 1 s clip that does not loop.
    if (type == AvatarFacialAnimationType::WAIT)
        return EyeClipOfFacialClips(ClipName(type), WaitLengthOfFacialClips, WaitBlinkAtOfFacialClips, true);
    if (type == AvatarFacialAnimationType::NONE)
        return EyeClipOfFacialClips(ClipName(type), NoneLengthOfFacialClips, 0, false);
    if (HasExpressionClipOfFacialClips(type))
        return EyeClipOfFacialClips(ClipName(type), ExpressionLengthOfFacialClips, ExpressionBlinkAtOfFacialClips,
                                    false);
    return nullptr;
}

std::shared_ptr<AvatarFacialAnimationResolver> AvatarFacialAnimations::MakeResolver() {
    auto resolver = std::make_shared<AvatarFacialAnimationResolver>(std::string(Path));
    // Of the 26 types, 0 to 20 yield a clip and the rest are left out, so the table holds 21
    // entries. Each member comes once, which keeps the resolver's duplicate check satisfied.
    for (const auto& member : Engine::Enums::Members<AvatarFacialAnimationType>())
        if (auto clip = MakeClip(member.value)) resolver->animationClips.push_back({member.value, std::move(clip)});
    return resolver;
}

std::shared_ptr<Engine::AnimatorController> AvatarFacialAnimations::MakeHeadController() {
    auto controller = Engine::AnimatorController::Create(std::string(HeadControllerPath));
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    // States and clips pair up by index with the arrays in FacialAnimation. Its first clip goes to
    // index 1, so that it leaves the default state added here.
    machine.AddState(FacialAnimation::VariableStateNames[0], MakeClip(AvatarFacialAnimationType::NONE));
    machine.AddState(FacialAnimation::VariableStateNames[1], MakeClip(AvatarFacialAnimationType::WAIT));
    machine.AddStateMachineBehaviour<FacialStateMachine>();
    return controller;
}

std::shared_ptr<Engine::AnimatorController> AvatarFacialAnimations::HeadController() {
    Register();
    return Engine::BuiltInObjects::Load<Engine::AnimatorController>(HeadControllerPath);
}

// Each path is checked on its own, so a repeated call leaves what is already registered in place.
void AvatarFacialAnimations::Register() {
    if (!Engine::BuiltInObjects::IsRegistered(Path))
        Engine::BuiltInObjects::Register<AvatarFacialAnimationResolver>(std::string(Path), &MakeResolver);
    if (!Engine::BuiltInObjects::IsRegistered(HeadControllerPath))
        Engine::BuiltInObjects::Register<Engine::AnimatorController>(std::string(HeadControllerPath),
                                                                     &MakeHeadController);
}

}  // namespace Tamsine
