#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/user/ClientUserModel.h"
#include "app/user/IClearable.h"
#include "proto/profile.pb.h"
#include "proto/useritem.pb.h"

namespace Tamsine::User {

class IReadOnlyProfileModel {
public:
    virtual ~IReadOnlyProfileModel() = default;
    // The signed-in user; null before sign-in and after Clear.
    virtual const ClientUser::IReadOnlyClientUserModel* MyselfClientUserModel() const = 0;
};

// The signed-in user's own client user, built from the sign-in response. Main thread.
class UserProfileModel final : public IReadOnlyProfileModel, public IClearable {
public:
    UserProfileModel() = default;
    ~UserProfileModel() override { Clear(); }
    UserProfileModel(const UserProfileModel&) = delete;
    UserProfileModel& operator=(const UserProfileModel&) = delete;

    const ClientUser::IReadOnlyClientUserModel* MyselfClientUserModel() const override { return myself_.get(); }
    // The writable form, for the owners of the own profile; null like MyselfClientUserModel.
    ClientUser::ClientUserModel* MyselfClientUser() { return myself_.get(); }
    // The own avatars in order; empty before sign-in.
    std::vector<std::shared_ptr<ClientUser::AvatarData>> OwnAvatars() const;

    // Replaces the own model (no fan model, no toggles, marked as self); the old one is disposed.
    void UpdateProfile(const pb::UserProfile& prof, const std::vector<pb::EquippedItem>& roomItems = {});
    void UpdateUserName(const std::string& userName);
    // The address without a picture; the picture held before is destroyed.
    void UpdateThumbUrl(const std::string& url);
    void Clear() override;

private:
    std::unique_ptr<ClientUser::ClientUserModel> myself_;
};

}  // namespace Tamsine::User
