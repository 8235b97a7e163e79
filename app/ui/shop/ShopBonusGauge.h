#pragma once

#include <memory>
#include <string>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Animator;
class RectTransform;
class RuntimeAnimatorController;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExTmpText;

// A shop's spin gauge: the fill bar, the count against the maximum as text, and the colour look
// (normal, rate bonus, full) played by its animator. It only shows what it is given.
class ShopBonusGauge : public Engine::MonoBehaviour {
public:
    enum class ColorType { Normal = 0, Bonus = 1, Max = 2 };
    ENGINE_ENUM_IN_CLASS(ColorType, Normal, Bonus, Max)

    static constexpr const char* TemplatePath = "UI/Shop/ShopBonusGauge";
    // The count-up's length in seconds.
    static constexpr float ProgressAnimationSeconds = 0.6666f;
    // The stand-in controller's full-gauge states last this long.
    static constexpr float FullGaugeSeconds = 0.5f;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> fillRect;
    Engine::ObjectRef<ExTmpText> progressText;
    Engine::ObjectRef<Engine::Animator> gaugeAnimator;

    // Bonus look while the flag is true, normal otherwise. A flag true now is followed until it
    // turns false (the look then falls back to normal); a flag false now is not followed.
    void Setup(Engine::Rx::ReadOnlyReactiveProperty<bool> hasBonus);
    // Stops following any flag and shows the full look.
    void SetupAsMax();
    // The bar at progress / maxProgress of its full width (empty for a maximum of 0 or below) and
    // the count text.
    void SetProgress(float progress, float maxProgress);
    // Counts the gauge up from start to end; when end fills the gauge the full-gauge state of the
    // look plays with it. Gives true when the gauge was destroyed before the end, false otherwise;
    // never fails with a cancellation. A later call stops an earlier one's count-up.
    Engine::Task<bool> StartProgressAnimation(float startProgress, float endProgress, float maxProgress);

    // The bar's full width: its template width, read on first use.
    float DefaultFillWidth();
    ColorType CurrentColorType() const { return currentColorType; }
    // The full-gauge state the last count-up played; empty when it played none.
    const std::string& LastFullGaugeState() const { return lastFullGaugeState; }

    // "3/10", "12.5/30", "7/7.5": each number with one decimal when it has a fraction.
    static std::string ProgressText(float progress, float maxProgress);
    // "SetNormal", "SetBonus", "SetMax".
    static const char* TriggerName(ColorType type);
    // "BonusGaugeMAXAnim" for the bonus look, "GaugeMAXAnim" for the others.
    static const char* FullGaugeStateName(ColorType type);

    // The stand-in controller: the looks on their own layer (states "Normal", "Bonus", "Max" behind
    // the three triggers), the full-gauge states on layer 0 over the gauge's flash.
    static std::shared_ptr<Engine::RuntimeAnimatorController> CreateController();
    // A gauge of that size: the bar's frame, its fill in the three looks, the flash and the text.
    static ShopBonusGauge* Build(Engine::Transform* parent, Engine::Vector2 size);
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    static Engine::Task<bool> Animate(Engine::ObjectRef<ShopBonusGauge> self, float start, float end, float max);
    void ApplyLook(ColorType type);
    void ShowStep(float value, float end, float max);
    void ShowFill(float progress, float max);

    float defaultFillWidth = 0;
    ColorType currentColorType = ColorType::Normal;
    Engine::Disposable bonusSubscription;
    Engine::Tween runningTween;
    std::string lastFullGaugeState;
    bool destroying = false;
};

}  // namespace Tamsine::UI
