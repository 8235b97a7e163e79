#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::UI {

// The notification top screen. So far only its tabs: the screen itself comes with the
// notification feature.
class NotificationTopView {
public:
    enum class TabType : std::int32_t { Activity = 0, News = 1, Schedule = 2 };
    ENGINE_ENUM_IN_CLASS(TabType, Activity, News, Schedule)
};

}  // namespace Tamsine::UI
