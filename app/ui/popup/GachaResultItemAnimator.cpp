/*
 * Makes the animation clips of a result item in code and wires them into a controller, with state
 * names looked up by reveal and rarity. One rarity index selects the name in each table, and the
 * same names are used to add the states and to play them, so both sides agree. Within one reveal
 * the four rarities differ only in their state name, as they share the same curves. The curves
 * address the item's children by the stage and cover names, which the built hierarchy has to
 * match. Control runs from a view state to its open state on the trigger, then to the shared
 * opened state.
 */
#include "app/ui/popup/GachaResultItemAnimator.h"

#include <array>
#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorStateMachine.h"
#include "engine/animation/AnimatorStateTransition.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI {

namespace {

using Animator = GachaResultItemAnimator;

// N, R, SR, SSR.
constexpr std::array<pb::ItemRarity::Enum, 4> RaritiesOfResultItem = {pb::ItemRarity::N, pb::ItemRarity::R,
                                                                     pb::ItemRarity::SR, pb::ItemRarity::SSR};

// The entries stand in the order N, R, SR, SSR, which IndexOfRarity relies on; a reordered table
// would play another rarity's state. The tables are static, so references to their names stay
// valid after the call.
const std::array<std::string, 4>& NamesOfReveal(Animator::Reveal reveal) {
    static const std::array<std::string, 4> single = {"singleNormal1Start", "singleRare1Start", "singleSRare1Start",
                                                      "singleSSR1Start"};
    static const std::array<std::string, 4> view = {
        "consecutiveGachas_NsingleAnim_1View", "consecutiveGachas_RsingleAnim_1View",
        "consecutiveGachas_SRsingleAnim_1View", "consecutiveGachas_SSRsingleAnim_1View"};
    static const std::array<std::string, 4> open = {
        "consecutiveGachas_NsingleAnim_2Open", "consecutiveGachas_RsingleAnim_2Open",
        "consecutiveGachas_SRsingleAnim_2Open", "consecutiveGachas_SSRsingleAnim_2Open"};
    switch (reveal) {
        case Animator::Reveal::View: return view;
        case Animator::Reveal::Open: return open;
        default: return single;
    }
}

// SSR gives 3, the last entry of each table. NONE and unknown values give 0, so the index always
// fits the four entries.
std::size_t IndexOfRarity(pb::ItemRarity::Enum rarity) {
    switch (rarity) {
        case pb::ItemRarity::R: return 1;
        case pb::ItemRarity::SR: return 2;
        case pb::ItemRarity::SSR: return 3;
        default: return 0;
    }
}

// Both axes get the same curve, so the stage keeps its proportions while it scales.
void StageScaleOfResultItem(Engine::AnimationClip& clip, const Engine::AnimationCurve& curve) {
    for (const char* axis : {"m_LocalScale.x", "m_LocalScale.y"})
        clip.SetCurve<Engine::Transform>(Animator::StageNode, axis, curve);
}

void CoverShownOfResultItem(Engine::AnimationClip& clip, float end, bool shown) {
    // The flag is a float curve, 1 for shown and 0 for hidden, held flat from 0 to the clip's end
    // so that it does not change midway.
    clip.SetCurve<Engine::GameObject>(Animator::CoverNode, "m_IsActive",
                                      Engine::AnimationCurve::Constant(0, end, shown ? 1.0f : 0.0f));
}

// The uncovered stage at rest.
std::shared_ptr<Engine::AnimationClip> RestClipOfResultItem(const char* name) {
    auto clip = Engine::AnimationClip::Create(name);
    StageScaleOfResultItem(*clip, Engine::AnimationCurve::Constant(0, 1.0f / 60, 1));
    CoverShownOfResultItem(*clip, 1.0f / 60, false);
    // An open clip ends with the cover's x scale at 0. Rest clips write it back to 1, so the cover
    // has its full width when it is next shown.
    for (const char* axis : {"m_LocalScale.x", "m_LocalScale.y"})
        clip->SetCurve<Engine::Transform>(Animator::CoverNode, axis, Engine::AnimationCurve::Constant(0, 1.0f / 60, 1));
    return clip;
}

// The stage grows in with a small overshoot.
std::shared_ptr<Engine::AnimationClip> SingleClipOfResultItem(const std::string& name) {
    constexpr float end = Animator::SingleSeconds;
    auto clip = Engine::AnimationClip::Create(name);
    // With 0.4 s in all, the scale rises from 0 to 1.08 at 0.3 s and settles at 1 at 0.4 s.
    StageScaleOfResultItem(*clip, Engine::AnimationCurve{{0, 0}, {end * 0.75f, 1.08f}, {end, 1}});
    CoverShownOfResultItem(*clip, end, false);
    return clip;
}

// The covered stage grows in; the event lets the next item start while this one settles.
std::shared_ptr<Engine::AnimationClip> ViewClipOfResultItem(const std::string& name, bool withEvent) {
    constexpr float end = Animator::ViewSeconds;
    auto clip = Engine::AnimationClip::Create(name);
    // The scale reaches 1.1 at 0.3 * 0.8 = 0.24 s and is back at 1 at 0.3 s, just when the event
    // is due. The last key holds it there up to 0.6 s.
    StageScaleOfResultItem(*clip, Engine::AnimationCurve{{0, 0}, {Animator::ViewEventSeconds * 0.8f, 1.1f},
                                                         {Animator::ViewEventSeconds, 1}, {end, 1}});
    CoverShownOfResultItem(*clip, end, true);
    // Undoes the narrowing of an earlier open clip; otherwise a replayed item could show its cover
    // with no width.
    for (const char* axis : {"m_LocalScale.x", "m_LocalScale.y"})
        clip->SetCurve<Engine::Transform>(Animator::CoverNode, axis, Engine::AnimationCurve::Constant(0, end, 1));
    if (withEvent) {
        // The event names the invoker method to call and carries the key as its string. Listeners
        // compare that key, so it has to stay the shared constant.
        Engine::AnimationEvent event(Animator::ViewEventSeconds, "SendString");
        event.stringParameter = Animator::ViewEventKey;
        clip->AddEvent(std::move(event));
    }
    return clip;
}

// The cover turns away edge-on, showing the item under it.
std::shared_ptr<Engine::AnimationClip> OpenClipOfResultItem(const std::string& name) {
    constexpr float end = Animator::OpenSeconds;
    auto clip = Engine::AnimationClip::Create(name);
    // The stage swells to 1.06 at 0.25 s and returns to 1 at 0.5 s, while the cover narrows.
    StageScaleOfResultItem(*clip, Engine::AnimationCurve{{0, 1}, {end * 0.5f, 1.06f}, {end, 1}});
    CoverShownOfResultItem(*clip, end, true);
    // Only x shrinks: the cover is at half its width at 0.25 s and at none at 0.5 s. It stays
    // active throughout, and the opened state that follows switches it off.
    clip->SetCurve<Engine::Transform>(Animator::CoverNode, "m_LocalScale.x", Engine::AnimationCurve::Linear(0, 1, end, 0));
    clip->SetCurve<Engine::Transform>(Animator::CoverNode, "m_LocalScale.y", Engine::AnimationCurve::Constant(0, end, 1));
    return clip;
}

}  // namespace

const std::string& GachaResultItemAnimator::StateName(Reveal reveal, pb::ItemRarity::Enum rarity) {
    return NamesOfReveal(reveal)[IndexOfRarity(rarity)];
}

std::map<pb::ItemRarity::Enum, std::string> GachaResultItemAnimator::StateMap(Reveal reveal) {
    std::map<pb::ItemRarity::Enum, std::string> map;
    // NONE is added by hand because the rarity list holds only N to SSR. The map has five entries,
    // with NONE and N naming the same state.
    map.emplace(pb::ItemRarity::NONE, StateName(reveal, pb::ItemRarity::NONE));
    for (pb::ItemRarity::Enum rarity : RaritiesOfResultItem) map.emplace(rarity, StateName(reveal, rarity));
    return map;
}

// The result holds 2 + 4 * 3 = 14 states. Single states have no transitions, so they are entered
// by name and stay where they end.
std::shared_ptr<Engine::RuntimeAnimatorController> GachaResultItemAnimator::CreateController(bool viewEvents) {
    auto controller = Engine::AnimatorController::Create(viewEvents ? "GachaResultItem" : "GachaResultItemSilent");
    controller->AddParameter(OpenTrigger, Engine::AnimatorControllerParameterType::Trigger);
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    machine.AddState(IdleState, RestClipOfResultItem(IdleState));
    // Added before the loop because all four open states lead to it.
    Engine::AnimatorState& opened = machine.AddState(OpenedState, RestClipOfResultItem(OpenedState));
    for (pb::ItemRarity::Enum rarity : RaritiesOfResultItem) {
        const std::string& single = StateName(Reveal::Single, rarity);
        machine.AddState(single, SingleClipOfResultItem(single));

        const std::string& viewName = StateName(Reveal::View, rarity);
        const std::string& openName = StateName(Reveal::Open, rarity);
        Engine::AnimatorState& view = machine.AddState(viewName, ViewClipOfResultItem(viewName, viewEvents));
        Engine::AnimatorState& open = machine.AddState(openName, OpenClipOfResultItem(openName));
        Engine::AnimatorStateTransition& toOpen = view.AddTransition(open);
        toOpen.AddCondition(Engine::AnimatorConditionMode::If, 0, OpenTrigger);
        // No exit time means the trigger takes effect at once, even before the 0.6 s view clip has
        // run out. Zero duration switches without blending the two clips.
        toOpen.SetHasExitTime(false);
        toOpen.SetDuration(0);
        Engine::AnimatorStateTransition& toOpened = open.AddTransition(opened);
        toOpened.SetHasExitTime(true);
        // Exit time counts in clip lengths, so 1 means after the full 0.5 s. An earlier exit would
        // cut the cover off before it is edge-on.
        toOpened.SetExitTime(1);
        toOpened.SetDuration(0);
    }
    return controller;
}

}  // namespace Tamsine::UI
