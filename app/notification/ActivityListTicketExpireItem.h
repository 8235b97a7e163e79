#pragma once

#include "app/notification/ActivityFixedNoticeCell.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of a shop ticket that expires today; a tap opens the shop list.
class ActivityListTicketExpireItem : public ActivityFixedNoticeCell<ActivityListTicketExpireItem> {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> openShopListButton;
};

}  // namespace Tamsine::UI::Notification
