/*
 * Owns one client user, rebuilds it whole on a profile update and edits it in place for a new name
 * or thumbnail.
 */
#include "app/user/UserProfileModel.h"

namespace Tamsine::User {

std::vector<std::shared_ptr<ClientUser::AvatarData>> UserProfileModel::OwnAvatars() const {
    if (!myself_) return {};
    return myself_->BasicModel().avatar.AvatarList().Items();
}

void UserProfileModel::UpdateProfile(const pb::UserProfile& prof, const std::vector<pb::EquippedItem>& roomItems) {
    // Built before Clear, so the old model stays in place if construction throws.
    auto fresh = std::make_unique<ClientUser::ClientUserModel>(prof, roomItems, nullptr, nullptr, nullptr, true);
    Clear();
    myself_ = std::move(fresh);
}

void UserProfileModel::UpdateUserName(const std::string& userName) {
    if (myself_) myself_->BasicModel().name.SetValue(userName);
}

void UserProfileModel::UpdateThumbUrl(const std::string& url) {
    if (myself_) myself_->BasicModel().SetThumb(url, nullptr);
}

void UserProfileModel::Clear() {
    if (!myself_) return;
    // The member is already null while Dispose runs, so code reached from there finds no user.
    auto old = std::move(myself_);
    old->Dispose();
}

}  // namespace Tamsine::User
