#pragma once

namespace Tamsine::User {

// The signed-in user's notice labels: the marks the side menu, the shop and trade show on their
// entries. It holds no label yet; the features that set labels fill it.
class UserNoticeLabelModel {
public:
    UserNoticeLabelModel() = default;
    UserNoticeLabelModel(const UserNoticeLabelModel&) = delete;
    UserNoticeLabelModel& operator=(const UserNoticeLabelModel&) = delete;
};

}  // namespace Tamsine::User
