#pragma once

#include <string>

#include "app/user/IClearable.h"
#include "app/user/IReadOnlyAccount.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine {
class UserPrefs;
}

namespace Tamsine::User {

// The signed-in user's account as the preference store keeps it: the language code and the mid
// follow the stored entries at every Clear.
class AccountModel final : public IReadOnlyAccount, public IClearable {
public:
    explicit AccountModel(UserPrefs& localData);

    std::string Mid() const override;
    std::string UserId() const override;

    Engine::Rx::ReadOnlyReactiveProperty<std::string> LangProperty() const { return langProperty_; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> MidProperty() const { return midProperty_; }

    // Stores the mid and the language code and sets both properties.
    void UpdateInfo(const std::string& mid, const std::string& langCode);
    void UpdateLanguage(const std::string& code);

    // Re-reads the stored language code and mid.
    void Clear() override;

private:
    UserPrefs& localData_;
    Engine::Rx::ReactiveProperty<std::string> langProperty_;
    Engine::Rx::ReactiveProperty<std::string> midProperty_;
};

}  // namespace Tamsine::User
