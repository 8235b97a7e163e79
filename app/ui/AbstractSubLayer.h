#pragma once

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "framework/ui/AbstractSubLayer.h"

namespace Tamsine {

// The base of the app's screens: the framework's sub-layer keyed by the app's layers and kinds.
class AbstractSubLayer : public Brivel::UI::AbstractSubLayer<LayerType, SubLayerType> {};

}  // namespace Tamsine
