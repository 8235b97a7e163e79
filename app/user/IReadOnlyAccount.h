#pragma once

#include <cstdint>
#include <string>

#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::User {

// The signed-in user's account facts, as the rest of the app reads them. The properties are shared
// handles: the pin count is the one the post-pin screens change.
class IReadOnlyAccount {
public:
    virtual ~IReadOnlyAccount() = default;
    // The account's mid; an empty held value is first reloaded from the stored entry.
    virtual std::string Mid() const = 0;
    // The stored public user id, read at every call; empty when absent.
    virtual std::string UserId() const = 0;
    // The stored user name, read at every call; empty when absent.
    virtual std::string UserName() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::string> MidProperty() const = 0;
    // The language code sent with sign-up and sign-in.
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::string> LangProperty() const = 0;
    virtual Engine::Rx::ReactiveProperty<std::int32_t> PostPinCountProperty() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<bool> InitialTrialProperty() const = 0;
};

}  // namespace Tamsine::User
