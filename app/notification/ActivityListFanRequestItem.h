#pragma once

#include "app/notification/ActivityFixedNoticeCell.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of waiting requests to join the user's fan club; a tap opens the fan club.
class ActivityListFanRequestItem : public ActivityFixedNoticeCell<ActivityListFanRequestItem> {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> openMyFanClubButton;
};

}  // namespace Tamsine::UI::Notification
