#pragma once

#include "app/ui/layer/AbstractSubLayer.h"

namespace Tamsine::UI::News {

// The pop-up of one news item over the notification screen; hidden in place while a screen it
// opened (its comments) covers it.
class NewsPopUpView : public AbstractSubLayer {};

}  // namespace Tamsine::UI::News
