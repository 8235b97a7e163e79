#pragma once

#include <string>

#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Transform;
}

namespace Tamsine::UI {

class ExTmpText;

// The rate-bonus line of a shop: "BONUS x1.5" and the time left, in the caution colour within a
// day of the end. It counts down once a second and hides itself once the bonus has ended; only a
// new Setup brings it back (shown by the screen).
class ShopDetailBonusInfo : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Shop/ShopDetailBonusInfo";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> bonusRateText;
    Engine::ObjectRef<ExTmpText> bonusRemainTimeText;
    PaletteColorProperty defaultTextColor;
    PaletteColorProperty cautionTextColor;

    // bonusRate a multiplier (1.5 is half as much again), bonusExpireDate the end in UTC.
    void Setup(float bonusRate, Engine::DateTime bonusExpireDate);

    // Whether the time left shows in the caution colour.
    bool ShowsCaution() const { return caution; }

    // "BONUS x1.5", "BONUS x2.0".
    static std::string RateText(float bonusRate);
    // "あと" and the time left to the date on the server clock ("あと0秒" once past).
    static std::string RemainText(Engine::DateTime bonusExpireDate);

    // A line of that size: the rate on the left, the time left on the right.
    static ShopDetailBonusInfo* Build(Engine::Transform* parent, Engine::Vector2 size);
    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void ShowRemain();
    void Tick();

    Engine::DateTime expireDate{};
    bool caution = false;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
