#include "app/ui/coord/CoordAdjust.h"

#include <utility>

namespace Tamsine::UI {

CoordAdjust::CoordAdjust() = default;
CoordAdjust::~CoordAdjust() = default;

void CoordAdjust::Setup(pb::ItemCategory category, ChangeCategory onChange, GetAdjust getAdjust, bool eyebrowOption,
                        GetHeadRotate getHeadRotate, float hairBrightness, float headScale, float colorTint) {
    changeCategory = std::move(onChange);
    Record("Setup", category, eyebrowOption, hairBrightness, headScale, colorTint);
    SelectCategory(category);
}

void CoordAdjust::SelectCategory(pb::ItemCategory category) {
    Record("SelectCategory", category);
    if (changeCategory) changeCategory(category);
}

}  // namespace Tamsine::UI
