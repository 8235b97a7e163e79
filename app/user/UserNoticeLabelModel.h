#pragma once

namespace Tamsine::User {

// The signed-in user's notice labels: the marks the side menu, the shop and trade show on their
// entries, one part shared by those presenters. It starts with no label.
class UserNoticeLabelModel {
public:
    UserNoticeLabelModel() = default;
    UserNoticeLabelModel(const UserNoticeLabelModel&) = delete;
    UserNoticeLabelModel& operator=(const UserNoticeLabelModel&) = delete;
};

}  // namespace Tamsine::User
