#pragma once

#include "app/notification/ActivityFixedNoticeCell.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of a reached achievement; a tap opens the achievement screen.
class ActivityListAchievementItem : public ActivityFixedNoticeCell<ActivityListAchievementItem> {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> openAchievementButton;
};

}  // namespace Tamsine::UI::Notification
