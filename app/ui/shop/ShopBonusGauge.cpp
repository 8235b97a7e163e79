/*
 * Shows a count against a maximum as a bar width and a text, and drives an animator for the colour
 * look and the full-gauge flash. Setup and SetupAsMax pick the look and fire its trigger;
 * SetProgress places the bar at once, while StartProgressAnimation tweens it through ShowStep. The
 * look chosen last also decides which full-gauge state a count-up plays, so set the look before
 * starting one. CreateController and Build are a pair: the clips reach the built children by name,
 * and the triggers and states must match the names used by the methods.
 */
#include "app/ui/shop/ShopBonusGauge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/utility/animation/AnimatorExtension.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerLayer.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorStateMachine.h"
#include "engine/animation/AnimatorStateTransition.h"
#include "engine/animation/Keyframe.h"
#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::UI {

namespace {

// The trigger ids, computed once for the process.
int TriggerIdOfGauge(ShopBonusGauge::ColorType type) {
    // These strings must equal those of TriggerName, which names the controller's parameters; a
    // hash of any other name would address no parameter.
    static const int normal = Engine::Animator::StringToHash("SetNormal");
    static const int bonus = Engine::Animator::StringToHash("SetBonus");
    static const int max = Engine::Animator::StringToHash("SetMax");
    switch (type) {
        case ShopBonusGauge::ColorType::Bonus: return bonus;
        case ShopBonusGauge::ColorType::Max: return max;
        default: return normal;
    }
}

// A remainder against 1 tells whether there is a fraction: 12.5 leaves 0.5 and prints "12.5",
// while 3 leaves 0 and prints "3".
std::string CountTextOfGauge(float value) {
    return Engine::Format(std::fmod(value, 1.0f) != 0 ? "{0:0.0}" : "{0:0}", value);
}

// Indexed by the number of ColorType, as are the colours below. The names are also the children of
// fillRect that the look clips switch, so a rename here changes both sides together.
constexpr const char* FillOfGaugeLook[] = {"normal", "bonus", "max"};
constexpr Engine::Color FillColorOfGaugeLook[] = {
    {1.0f, 0.55f, 0.69f, 1},  // pink
    {1.0f, 0.65f, 0.19f, 1},  // orange
    {0.96f, 0.77f, 0.26f, 1},  // gold
};
constexpr Engine::Color FrameColorOfGauge{0.88f, 0.86f, 0.9f, 1};
constexpr Engine::Color FlashColorOfGauge{1, 1, 1, 0.6f};
constexpr Engine::Color InkOfGauge{0.2f, 0.2f, 0.2f, 1};
constexpr float TextWidthOfGauge = 200;
constexpr float InsetOfGauge = 4;

// Every clip writes all three children, not just its own: look 1 sets normal 0, bonus 1, max 0.
// Otherwise the fill of the look before could stay visible beside the new one.
std::shared_ptr<Engine::AnimationClip> LookClipOfGauge(int shown) {
    auto clip = Engine::AnimationClip::Create(std::string("Look.") + FillOfGaugeLook[shown]);
    for (int i = 0; i < 3; ++i)
        clip->SetCurve<Engine::GameObject>(std::string("fillRect/") + FillOfGaugeLook[i], "m_IsActive",
                                           Engine::AnimationCurve::Constant(0, 1.0f / 60, i == shown ? 1.0f : 0.0f));
    return clip;
}

// The flash over the bar, gone at the end; the bonus one also swells the count.
std::shared_ptr<Engine::AnimationClip> FullStateClipOfGauge(const char* name, bool swellsText) {
    // With 0.5 seconds the flash holds until 0.45 and is off at 0.5, while the scale peaks at 0.25
    // and is back at 1 when the clip ends.
    constexpr float end = ShopBonusGauge::FullGaugeSeconds;
    auto clip = Engine::AnimationClip::Create(name);
    clip->SetCurve<Engine::GameObject>("flash", "m_IsActive",
                                       Engine::AnimationCurve{{0, 1}, {end * 0.9f, 1}, {end, 0}});
    for (const char* axis : {"m_LocalScale.x", "m_LocalScale.y"}) {
        clip->SetCurve<Engine::Transform>("flash", axis, Engine::AnimationCurve{{0, 1}, {end / 2, 1.06f}, {end, 1}});
        if (swellsText)
            clip->SetCurve<Engine::Transform>("progressText", axis,
                                              Engine::AnimationCurve{{0, 1}, {end / 2, 1.2f}, {end, 1}});
    }
    return clip;
}

}  // namespace

// CreateController declares its parameters and transition conditions with these names, and
// TriggerIdOfGauge hashes the same ones; change them together.
const char* ShopBonusGauge::TriggerName(ColorType type) {
    switch (type) {
        case ColorType::Bonus: return "SetBonus";
        case ColorType::Max: return "SetMax";
        default: return "SetNormal";
    }
}

// The result must be a state that the animator has on its first layer; CreateController adds both.
const char* ShopBonusGauge::FullGaugeStateName(ColorType type) {
    return type == ColorType::Bonus ? "BonusGaugeMAXAnim" : "GaugeMAXAnim";
}

std::string ShopBonusGauge::ProgressText(float progress, float maxProgress) {
    return CountTextOfGauge(progress) + "/" + CountTextOfGauge(maxProgress);
}

void ShopBonusGauge::Setup(Engine::Rx::ReadOnlyReactiveProperty<bool> hasBonus) {
    // The old subscription goes first, so a gauge follows at most one flag however often it is set
    // up.
    bonusSubscription.Dispose();
    bonusSubscription = {};
    const bool bonus = hasBonus.Value();
    currentColorType = bonus ? ColorType::Bonus : ColorType::Normal;
    if (bonus) {
        const Engine::ObjectRef<ShopBonusGauge> self(this);
        // A reactive property hands its current value to a new subscriber; skipping it keeps Setup
        // from calling itself while it is still subscribing. When the flag turns false, the nested
        // call drops this subscription and, finding false, makes no new one.
        bonusSubscription = hasBonus.Skip(1).Subscribe([self, hasBonus](bool) {
            // Setup takes its argument by value, so its copy of the property survives when it
            // disposes the subscription that owns this lambda.
            if (ShopBonusGauge* gauge = self.Get()) gauge->Setup(hasBonus);
        });
    }
    ApplyLook(currentColorType);
}

void ShopBonusGauge::SetupAsMax() {
    // Unfollowed before the look changes, or a later turn of the flag would replace the full look.
    bonusSubscription.Dispose();
    bonusSubscription = {};
    currentColorType = ColorType::Max;
    ApplyLook(currentColorType);
}

void ShopBonusGauge::ApplyLook(ColorType type) {
    Engine::Animator* animator = gaugeAnimator.Get();
    // Without an animator nothing is triggered, but the callers have already stored
    // currentColorType, so CurrentColorType still answers correctly.
    if (!animator) return;
    // Only the latest look may still be pending: two set-ups in one frame end on the second.
    for (ColorType other : {ColorType::Normal, ColorType::Bonus, ColorType::Max})
        if (other != type) animator->ResetTrigger(TriggerIdOfGauge(other));
    animator->SetTrigger(TriggerIdOfGauge(type));
}

// The width must be read before ShowFill first resizes the bar, because afterwards the rect holds
// the shown width and not the full one. A width of 0 is not kept, so a bar that has no size yet is
// measured again on the next call.
float ShopBonusGauge::DefaultFillWidth() {
    if (defaultFillWidth <= 0) {
        if (Engine::RectTransform* rect = fillRect.Get()) defaultFillWidth = rect->rect().width();
    }
    return defaultFillWidth;
}

void ShopBonusGauge::ShowFill(float progress, float max) {
    Engine::RectTransform* rect = fillRect.Get();
    if (!rect) return;
    // A gauge without a positive maximum has nothing to fill.
    const float ratio = max > 0 ? progress / max : 0.0f;
    // The full width is fetched while the argument is worked out, so the first call measures the
    // untouched bar. At 3 of 10 and a full width of 312 the bar becomes 93.6 wide.
    RectTransformUtil::SetWidth(*rect, ratio * DefaultFillWidth());
}

void ShopBonusGauge::SetProgress(float progress, float maxProgress) {
    ShowFill(progress, maxProgress);
    if (ExTmpText* text = progressText.Get()) text->SetText(ProgressText(progress, maxProgress));
}

// The bar follows the exact value while the text moves in whole steps. Counting to 12.5, a value
// of 11.7 shows "11", and from 12 on the fraction appears, as in "12.3".
void ShopBonusGauge::ShowStep(float value, float end, float max) {
    ShowFill(value, max);
    // Whole numbers until the last whole step, which shows the fraction.
    const float shown = std::trunc(value) != std::trunc(end) ? std::trunc(value) : value;
    if (ExTmpText* text = progressText.Get()) text->SetText(ProgressText(shown, max));
}

// Animate is static and gets a reference instead of this, because it may resume after the gauge is
// gone and must be able to notice that.
Engine::Task<bool> ShopBonusGauge::StartProgressAnimation(float startProgress, float endProgress, float maxProgress) {
    return Animate(Engine::ObjectRef<ShopBonusGauge>(this), startProgress, endProgress, maxProgress);
}

Engine::Task<bool> ShopBonusGauge::Animate(Engine::ObjectRef<ShopBonusGauge> self, float start, float end, float max) {
    const Engine::CancellationToken token = self->GetCancellationTokenOnDestroy();
    // Two running tweens would both write the bar and the text, so the earlier one stops before
    // the start value is placed.
    if (self->runningTween) self->runningTween.Kill();
    self->SetProgress(start, max);
    // The getter returns the fixed start, so the tween does not depend on what the bar shows. The
    // link ties the tween's life to the gauge.
    self->runningTween =
        Engine::Tweens::To([start] { return start; },
                           [self, end, max](float value) {
                               if (ShopBonusGauge* gauge = self.Get()) gauge->ShowStep(value, end, max);
                           },
                           end, ProgressAnimationSeconds)
            .SetEase(Engine::Ease::OutQuad)
            .SetLink(self.Get());
    // A local copy, since a later call puts its own tween into runningTween and this call must
    // wait for the one it started.
    const Engine::Tween tween = self->runningTween;
    // Only a gauge with a maximum can be filled.
    std::optional<Engine::Task<void>> full;
    // Cleared on every call, so a count-up that does not fill the gauge leaves no state name from
    // an earlier one.
    self->lastFullGaugeState.clear();
    // denorm_min is the smallest positive float, so the test holds just when nothing is left to
    // fill: 10 of 10 leaves 0 and passes, 12 of 10 passes, and 9.5 of 10 leaves 0.5 and does not.
    if (max > 0 && max - end < std::numeric_limits<float>::denorm_min()) {
        self->lastFullGaugeState = FullGaugeStateName(self->currentColorType);
        full = AnimatorExtension::PlayAsync(self->gaugeAnimator.Get(), self->lastFullGaugeState, 1, 0, 0, 1, token);
    }
    try {
        Engine::Task<void> tweening = tween.ToTask();
        co_await tweening;
        // The full-gauge state is waited for after the count-up, so the caller goes on only when
        // both are over.
        if (full) co_await *full;
    } catch (const Engine::OperationCanceledException&) {
        // A cancellation from either wait becomes a plain true, so callers need no handler for it.
        co_return true;
    }
    // The gauge's own end kills the tween while the gauge is still being destroyed.
    co_return !self || self->destroying;
}

void ShopBonusGauge::OnDestroy() {
    // Set before the tween is killed: the kill can let a waiting Animate go on while its reference
    // still finds the gauge, and this flag is then what makes it report true.
    destroying = true;
    bonusSubscription.Dispose();
    if (runningTween) runningTween.Kill();
}

std::shared_ptr<Engine::RuntimeAnimatorController> ShopBonusGauge::CreateController() {
    auto controller = Engine::AnimatorController::Create("ShopBonusGauge");
    for (ColorType type : {ColorType::Normal, ColorType::Bonus, ColorType::Max})
        controller->AddParameter(TriggerName(type), Engine::AnimatorControllerParameterType::Trigger);

    // This layer comes first and so has index 0. Keeping the looks on a second layer lets a flash
    // play without leaving the current look.
    auto& full = controller->AddLayer("Base Layer").stateMachine();
    full.AddState("Idle");
    full.AddState("GaugeMAXAnim", FullStateClipOfGauge("GaugeMAXAnim", false));
    full.AddState("BonusGaugeMAXAnim", FullStateClipOfGauge("BonusGaugeMAXAnim", true));

    auto& lookLayer = controller->AddLayer("Look");
    auto& looks = lookLayer.stateMachine();
    const char* stateOfLook[] = {"Normal", "Bonus", "Max"};
    for (ColorType type : {ColorType::Normal, ColorType::Bonus, ColorType::Max}) {
        const int index = static_cast<int>(type);
        // The position in stateOfLook, the clip's child and the trigger all come from the same
        // enum number, so a new look needs an entry in each of the three-element arrays.
        auto& state = looks.AddState(stateOfLook[index], LookClipOfGauge(index));
        // Starting from any state, one transition per look is enough to reach it from both others.
        looks.AddAnyStateTransition(state).AddCondition(Engine::AnimatorConditionMode::If, 0, TriggerName(type));
    }
    return controller;
}

ShopBonusGauge* ShopBonusGauge::Build(Engine::Transform* parent, Engine::Vector2 size) {
    using namespace TemplatePlacement;
    Engine::GameObject* root = Centered("ShopBonusGauge", parent, size);
    auto* gauge = root->AddComponent<ShopBonusGauge>();
    // The text takes 200 of the width and the bar the rest, but never less than 9, which leaves a
    // fill of at least 1 between the two insets. A width of 520 gives a bar of 320 and a fill of
    // 312.
    const float barWidth = std::max(size.x - TextWidthOfGauge, 2 * InsetOfGauge + 1);

    Engine::GameObject* frame = PlaceTopLeft("frame", root->transform(), 0, 0, barWidth, size.y);
    Panel(frame, FrameColorOfGauge, false);
    Engine::GameObject* fill = Engine::GameObject::CreateUI("fillRect", root->transform());
    auto* fillRect = RectOf(fill);
    // Anchors and pivot sit at the left middle, so changing the width moves only the right edge
    // and the bar grows from the left.
    fillRect->SetAnchorMin({0, 0.5f});
    fillRect->SetAnchorMax({0, 0.5f});
    fillRect->SetPivot({0, 0.5f});
    fillRect->SetAnchoredPosition({InsetOfGauge, 0});
    fillRect->SetSizeDelta({barWidth - 2 * InsetOfGauge, size.y - 2 * InsetOfGauge});
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* look = Stretched(FillOfGaugeLook[i], fill->transform());
        Panel(look, FillColorOfGaugeLook[i], false);
        // Starts on the normal look, in line with the initial currentColorType, before any trigger
        // has been fired.
        look->SetActive(i == 0);
    }
    gauge->fillRect = Engine::ObjectRef<Engine::RectTransform>(fillRect);

    // Added after the fill, so it is drawn over it. The name and the place directly under the root
    // are the path that the full-gauge clips use.
    Engine::GameObject* flash = PlaceTopLeft("flash", root->transform(), 0, 0, barWidth, size.y);
    Panel(flash, FlashColorOfGauge, false);
    flash->SetActive(false);

    Engine::GameObject* label =
        PlaceTopLeft("progressText", root->transform(), barWidth + 16, 0, TextWidthOfGauge - 16, size.y);
    gauge->progressText = Engine::ObjectRef<ExTmpText>(PlainTextOn(
        label, static_cast<int>(std::max(12.0f, size.y * 0.6f)), InkOfGauge, Engine::TextAnchor::MiddleLeft, ""));

    // The animator sits on the root because clip paths such as "fillRect/normal" and
    // "progressText" are resolved from its own object.
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(CreateController());
    gauge->gaugeAnimator = Engine::ObjectRef<Engine::Animator>(animator);
    return gauge;
}

void ShopBonusGauge::RegisterTemplate() {
    // A template already registered under this path is kept, so repeated calls change nothing.
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(TemplatePath, [](Engine::Transform* parent) -> Engine::GameObject* {
        return Build(parent, {520, 44})->gameObject();
    });
}

}  // namespace Tamsine::UI
