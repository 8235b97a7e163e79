#pragma once

#include <string>

namespace Tamsine::Login::Model {

// On the app's message broker: the preference store switched to another user key.
struct ChangeUserEvent {
    std::string UserKey;
};

// On the app's message broker: the local data of the current user key was deleted.
struct DeleteUserEvent {};

}  // namespace Tamsine::Login::Model
