#pragma once

#include "app/notification/ActivityFixedNoticeCell.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of direct messages; a tap opens the message list.
class ActivityListDirectMessageItem : public ActivityFixedNoticeCell<ActivityListDirectMessageItem> {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> openDirectMessageListButton;
};

}  // namespace Tamsine::UI::Notification
