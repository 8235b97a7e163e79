#pragma once

namespace Tamsine::User {

// A part of the user model that the title clears.
class IClearable {
public:
    virtual ~IClearable() = default;
    virtual void Clear() = 0;
};

}  // namespace Tamsine::User
