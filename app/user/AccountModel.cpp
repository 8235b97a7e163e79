#include "app/user/AccountModel.h"

#include "app/utility/UserPrefs.h"

namespace Tamsine::User {

AccountModel::AccountModel(UserPrefs& localData) : localData_(localData) { Clear(); }

std::string AccountModel::Mid() const {
    const std::string held = midProperty_.Value();
    return held.empty() ? localData_.GetString(LocalSaveKey::Mid) : held;
}

std::string AccountModel::UserId() const { return localData_.GetString(LocalSaveKey::UserId); }

void AccountModel::Clear() {
    langProperty_.SetValue(localData_.GetString(LocalSaveKey::Language));
    midProperty_.SetValue(localData_.GetString(LocalSaveKey::Mid));
}

}  // namespace Tamsine::User
