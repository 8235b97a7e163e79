#pragma once

#include <array>
#include <functional>

#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI {

// The face and hair adjust panel: six category buttons (Hair, Eye, Eyebrow, Nose, Lip, Faceline)
// and the sliders of the selected one.
class ICoordAdjust {
public:
    using ChangeCategory = std::function<void(pb::ItemCategory)>;
    // The (size, position, distance) steps of a category.
    using GetAdjust = std::function<std::array<std::int32_t, 3>(pb::ItemCategory)>;
    using GetHeadRotate = std::function<float()>;

    virtual ~ICoordAdjust() = default;

    // Sets the sliders without notifying, then selects `category`, which calls changeCategory.
    virtual void Setup(pb::ItemCategory category, ChangeCategory changeCategory, GetAdjust getAdjust,
                       bool eyebrowOption, GetHeadRotate getHeadRotate, float hairBrightness, float headScale,
                       float colorTint) = 0;

    // Slider values, the current value first.
    virtual Engine::Rx::Observable<float> SizeObservable() = 0;
    virtual Engine::Rx::Observable<float> PositionObservable() = 0;
    virtual Engine::Rx::Observable<float> DistanceObservable() = 0;
    virtual Engine::Rx::Observable<float> HairBrightnessObservable() = 0;
    virtual Engine::Rx::Observable<float> HeadRotateObservable() = 0;
    virtual Engine::Rx::Observable<float> HeadScaleObservable() = 0;
    virtual Engine::Rx::Observable<float> ColorTintObservable() = 0;
    virtual Engine::Rx::Observable<bool> EyebrowOptionObservable() = 0;
    // The close button.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> ButtonObservable() = 0;
};

}  // namespace Tamsine::UI
