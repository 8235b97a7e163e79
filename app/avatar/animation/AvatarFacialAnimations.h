#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/avatar/animation/AvatarFacialAnimationType.h"

namespace Engine {
class AnimationClip;
class AnimatorController;
}  // namespace Engine

namespace Tamsine {

class AvatarFacialAnimationResolver;

// The built-in facial content, authored in code: the clip table "Avatar/Common/AvatarFacialAnimations"
// and the head bone's controller. The clips blink by squashing "b_eye" under the head: WAIT loops
// over 2 s with a blink at 1.7 s, NONE holds the eyes open for 1 s, types 1 to 20 last 1 s with a
// blink at 0.5 s; the other types have no clip.
class AvatarFacialAnimations {
public:
    static constexpr std::string_view Path = "Avatar/Common/AvatarFacialAnimations";
    static constexpr std::string_view HeadControllerPath = "Avatar/Common/AvatarFacialController";
    // The node the clips animate, below the head bone.
    static constexpr std::string_view EyeBone = "b_eye";
    // The eyes' height at the middle of a blink.
    static constexpr float BlinkScale = 0.1f;

    // The clip's name: "Facial_<number>_<name>", "Facial_9_Wait" and "Facial_0_None" for the two
    // the head controller starts with.
    static std::string ClipName(AvatarFacialAnimationType type);
    // A new clip of that type; null for a type without one.
    static std::shared_ptr<Engine::AnimationClip> MakeClip(AvatarFacialAnimationType type);
    // A new clip table with every clip.
    static std::shared_ptr<AvatarFacialAnimationResolver> MakeResolver();
    // A new head controller: "VariableAction1" playing "Facial_0_None" (the default state) and
    // "VariableAction2" playing "Facial_9_Wait", with the loop-end behaviour on its layer so that
    // it hears both.
    static std::shared_ptr<Engine::AnimatorController> MakeHeadController();
    // The head controller every body shares, a built-in object under HeadControllerPath.
    static std::shared_ptr<Engine::AnimatorController> HeadController();
    // Registers the clip table and the head controller, once.
    static void Register();
};

}  // namespace Tamsine
