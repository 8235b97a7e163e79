#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/coord/view/ICoordAdjust.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class GameObject;
class Slider;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class ExToggle;

// The face and hair adjust panel ("UI/Coord/CoordAdjust", CoordAdjust 37): six tabs (Hair, Eye,
// Eyebrow, Nose, Lip, Faceline), each showing only its own sliders and toggle. The panel reports
// what the user moves; the presenter applies it to the avatar.
class CoordAdjust final : public CoordViewBase, public ICoordAdjust {
public:
    static constexpr std::size_t TabCount = 6;
    static constexpr std::array<pb::ItemCategory, TabCount> TabCategories{pb::HAIR, pb::EYE,     pb::EYEBROW,
                                                                          pb::NOSE, pb::LIP, pb::FACELINE};

    // Set by the template; each slider and the toggle sit in a row of their own (their parent).
    Engine::ObjectRef<Engine::Slider> size, position, distance, hairBrightness, headRotate, headScale, colorTint;
    Engine::ObjectRef<ExToggle> eyebrowOption;
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<ExButton> bgButton;
    std::array<Engine::ObjectRef<ExButton>, TabCount> categoryButtons;
    std::array<Engine::ObjectRef<ExTmpText>, TabCount> categoryLabels;
    std::array<Engine::ObjectRef<Engine::GameObject>, TabCount> categorySelectors;
    PaletteColorProperty blackColor, grayColor;

    // Raised by the panel's controls when the user changes them.
    Engine::Rx::Subject<float> sizeSubject, positionSubject, distanceSubject, hairBrightnessSubject, headRotateSubject,
        headScaleSubject, colorTintSubject;
    Engine::Rx::Subject<bool> eyebrowOptionSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> buttonSubject;

    // Builds the panel's template at its path unless one is registered there.
    static void RegisterTemplate();
    // The tab of a category: Eye 1, Eyebrow 2, Nose 3, Lip 4, Faceline 5; any other 0.
    static std::int32_t GetCategoryIndex(pb::ItemCategory category);

    CoordAdjust();
    ~CoordAdjust() override;

    void Setup(pb::ItemCategory category, ChangeCategory changeCategory, GetAdjust getAdjust, bool eyebrowOption,
               GetHeadRotate getHeadRotate, float hairBrightness, float headScale, float colorTint) override;
    void SetCategory(pb::ItemCategory category);
    // Selects a category as its tab does.
    void SelectCategory(pb::ItemCategory category) { SetCategory(category); }

    // Each: the control's value now, then every change the user makes.
    Engine::Rx::Observable<float> SizeObservable() override;
    Engine::Rx::Observable<float> PositionObservable() override;
    Engine::Rx::Observable<float> DistanceObservable() override;
    Engine::Rx::Observable<float> HairBrightnessObservable() override;
    Engine::Rx::Observable<float> HeadRotateObservable() override;
    Engine::Rx::Observable<float> HeadScaleObservable() override;
    Engine::Rx::Observable<float> ColorTintObservable() override;
    Engine::Rx::Observable<bool> EyebrowOptionObservable() override;
    Engine::Rx::Observable<Engine::Rx::Unit> ButtonObservable() override { return buttonSubject; }

    // The tab whose mark shows, -1 before the first SetCategory.
    std::int32_t MarkedTab() const;
    // Whether the control's row is shown.
    static bool RowShown(const Engine::Component* control);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Rx::Observable<float> CurrentThenChanges(const Engine::ObjectRef<Engine::Slider>& slider,
                                                            const Engine::Rx::Subject<float>& changes);
    void WireSlider(const Engine::ObjectRef<Engine::Slider>& slider, Engine::Rx::Subject<float> subject);

    ChangeCategory changeCategory;
    GetAdjust getAdjust;
    GetHeadRotate getHeadRotate;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
