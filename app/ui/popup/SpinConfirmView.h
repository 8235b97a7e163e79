#pragma once

#include "app/ui/layer/AbstractSubLayer.h"

namespace Tamsine::UI {

// The shop's question before a spin is bought.
class SpinConfirmView : public AbstractSubLayer {};

}  // namespace Tamsine::UI
