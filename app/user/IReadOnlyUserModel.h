#pragma once

namespace Tamsine::User {

class IReadOnlyAccount;

// The signed-in user's state as other parts of the app read it.
class IReadOnlyUserModel {
public:
    virtual ~IReadOnlyUserModel() = default;
    // Null while there is no account.
    virtual const IReadOnlyAccount* Account() const = 0;
};

}  // namespace Tamsine::User
