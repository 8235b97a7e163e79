#pragma once

#include "app/coord/view/ICoordAdjust.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The face and hair adjust panel ("UI/Coord/CoordAdjust", CoordAdjust 37).
class CoordAdjust final : public CoordViewBase, public ICoordAdjust {
public:
    // Raised by the panel's controls.
    Engine::Rx::Subject<float> sizeSubject, positionSubject, distanceSubject, hairBrightnessSubject, headRotateSubject,
        headScaleSubject, colorTintSubject;
    Engine::Rx::Subject<bool> eyebrowOptionSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> buttonSubject;

    CoordAdjust();
    ~CoordAdjust() override;

    void Setup(pb::ItemCategory category, ChangeCategory changeCategory, GetAdjust getAdjust, bool eyebrowOption,
               GetHeadRotate getHeadRotate, float hairBrightness, float headScale, float colorTint) override;
    // Selects a category as its button does.
    void SelectCategory(pb::ItemCategory category);

    Engine::Rx::Observable<float> SizeObservable() override { return sizeSubject; }
    Engine::Rx::Observable<float> PositionObservable() override { return positionSubject; }
    Engine::Rx::Observable<float> DistanceObservable() override { return distanceSubject; }
    Engine::Rx::Observable<float> HairBrightnessObservable() override { return hairBrightnessSubject; }
    Engine::Rx::Observable<float> HeadRotateObservable() override { return headRotateSubject; }
    Engine::Rx::Observable<float> HeadScaleObservable() override { return headScaleSubject; }
    Engine::Rx::Observable<float> ColorTintObservable() override { return colorTintSubject; }
    Engine::Rx::Observable<bool> EyebrowOptionObservable() override { return eyebrowOptionSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ButtonObservable() override { return buttonSubject; }

private:
    ChangeCategory changeCategory;
};

}  // namespace Tamsine::UI
