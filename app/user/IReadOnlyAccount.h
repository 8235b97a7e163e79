#pragma once

#include <string>

namespace Tamsine::User {

// The signed-in user's account identifiers, as other parts of the app read them.
class IReadOnlyAccount {
public:
    virtual ~IReadOnlyAccount() = default;
    // The account's mid; an empty held value is first reloaded from the stored entry.
    virtual std::string Mid() const = 0;
    // The account's user id as stored; empty when absent.
    virtual std::string UserId() const = 0;
};

}  // namespace Tamsine::User
