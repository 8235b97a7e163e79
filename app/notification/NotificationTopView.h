#pragma once

#include <cstdint>

#include "app/notification/ActivityListContent.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {

// The notification top screen: its tabs and the activity list it holds.
class NotificationTopView : public Engine::MonoBehaviour {
public:
    enum class TabType : std::int32_t { Activity = 0, News = 1, Schedule = 2 };
    ENGINE_ENUM_IN_CLASS(TabType, Activity, News, Schedule)

    // Set by the template.
    Engine::ObjectRef<Notification::ActivityListContent> activityList;

    // Null until the template has set it.
    Notification::ActivityListContent* ActivityList() const { return activityList.Get(); }
};

}  // namespace Tamsine::UI
