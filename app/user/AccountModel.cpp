#include "app/user/AccountModel.h"

#include "app/utility/UserPrefs.h"

namespace Tamsine::User {

AccountModel::AccountModel(UserPrefs& localData) : localData_(localData) { Clear(); }

std::string AccountModel::Mid() const {
    const std::string held = midProperty_.Value();
    return held.empty() ? localData_.GetString(LocalSaveKey::Mid) : held;
}

std::string AccountModel::UserId() const { return localData_.GetString(LocalSaveKey::UserId); }

void AccountModel::UpdateInfo(const std::string& mid, const std::string& langCode) {
    localData_.SetString(LocalSaveKey::Mid, mid);
    midProperty_.SetValue(mid);
    UpdateLanguage(langCode);
}

void AccountModel::UpdateLanguage(const std::string& code) {
    localData_.SetString(LocalSaveKey::Language, code);
    langProperty_.SetValue(code);
}

void AccountModel::Clear() {
    langProperty_.SetValue(localData_.GetString(LocalSaveKey::Language));
    midProperty_.SetValue(localData_.GetString(LocalSaveKey::Mid));
}

}  // namespace Tamsine::User
