#pragma once

#include "app/ui/layer/AbstractSubLayer.h"

namespace Tamsine::UI {

// One rental shop's screen with its items and spins.
class ShopDetailView : public AbstractSubLayer {};

}  // namespace Tamsine::UI
