/*
 * Keeps account facts in two places: the preference store, and reactive properties that observers
 * follow. Updates of the mid and the language write the store first and the property second, so an
 * observer that reads the store finds the new value. The user id and name live in the store alone,
 * the trial flag in its property alone.
 */
#include "app/user/AccountModel.h"

#include "app/utility/device/UserPrefs.h"

namespace Tamsine::User {

AccountModel::AccountModel(UserPrefs& localData) : localData_(localData) {}

// After Clear the held mid is empty, so this answers the stored one, without putting it back into
// the property.
std::string AccountModel::Mid() const {
    const std::string held = midProperty_.Value();
    return held.empty() ? localData_.GetString(LocalSaveKey::Mid) : held;
}

std::string AccountModel::UserId() const { return localData_.GetString(LocalSaveKey::UserId); }

std::string AccountModel::UserName() const { return localData_.GetString(LocalSaveKey::UserName); }

void AccountModel::UpdateInfo(const std::string& mid, const std::string& langCode) {
    localData_.SetString(LocalSaveKey::Mid, mid);
    midProperty_.SetValue(mid);
    UpdateLanguage(langCode);
}

void AccountModel::UpdateLanguage(const std::string& code) {
    localData_.SetString(LocalSaveKey::Language, code);
    langProperty_.SetValue(code);
}

void AccountModel::UpdateUserId(const std::string& userId) { localData_.SetString(LocalSaveKey::UserId, userId); }

void AccountModel::UpdateUserName(const std::string& userName) {
    localData_.SetString(LocalSaveKey::UserName, userName);
}

void AccountModel::UpdateInitialTrial(bool isTrial) { initialTrialProperty_.SetValue(isTrial); }

void AccountModel::Clear() {
    midProperty_.SetValue("");
    langProperty_.SetValue(localData_.GetString(LocalSaveKey::Language));
    postPinCountProperty_.SetValue(0);
    initialTrialProperty_.SetValue(false);
}

}  // namespace Tamsine::User
