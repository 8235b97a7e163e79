#pragma once

#include "app/notification/ActivityFixedNoticeCell.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of an item on the wish list the user has come to own; a tap opens the wish list.
class ActivityListWishItem : public ActivityFixedNoticeCell<ActivityListWishItem> {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> openWishButton;
};

}  // namespace Tamsine::UI::Notification
