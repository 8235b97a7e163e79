#pragma once

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "framework/ui/AbstractSafeAreaFitter.h"

namespace Tamsine {

// The framework's safe-area fitter over the app's layers and screens.
class SafeAreaFitter : public Brivel::UI::AbstractSafeAreaFitter<LayerType, SubLayerType> {};

}  // namespace Tamsine
