#pragma once

#include <cstdint>
#include <string>

#include "app/user/IClearable.h"
#include "app/user/IReadOnlyAccount.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine {
class UserPrefs;
}

namespace Tamsine::User {

// The signed-in user's account. The mid, user id, user name and language code persist in the
// preference store and survive Clear; only the held mid, pin count and trial flag are reset by it.
class AccountModel final : public IReadOnlyAccount, public IClearable {
public:
    // The properties start empty, 0 and false; the owner clears the model to load the language.
    explicit AccountModel(UserPrefs& localData);

    std::string Mid() const override;
    std::string UserId() const override;
    std::string UserName() const override;
    Engine::Rx::ReadOnlyReactiveProperty<std::string> MidProperty() const override { return midProperty_; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> LangProperty() const override { return langProperty_; }
    Engine::Rx::ReactiveProperty<std::int32_t> PostPinCountProperty() const override { return postPinCountProperty_; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> InitialTrialProperty() const override { return initialTrialProperty_; }

    // Stores the mid, sets the held mid, then updates the language.
    void UpdateInfo(const std::string& mid, const std::string& langCode);
    // Stores the language code, then sets the property.
    void UpdateLanguage(const std::string& code);
    void UpdateUserId(const std::string& userId);
    void UpdateUserName(const std::string& userName);
    void UpdateInitialTrial(bool isTrial);

    // Empties the held mid, resets the pin count and trial flag and reloads the stored language.
    void Clear() override;

private:
    UserPrefs& localData_;
    Engine::Rx::ReactiveProperty<std::string> midProperty_;
    Engine::Rx::ReactiveProperty<std::string> langProperty_;
    Engine::Rx::ReactiveProperty<std::int32_t> postPinCountProperty_{0};
    Engine::Rx::ReactiveProperty<bool> initialTrialProperty_{false};
};

}  // namespace Tamsine::User
