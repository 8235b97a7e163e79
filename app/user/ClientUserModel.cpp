/*
 * Builds one user's model from a full profile or from a summary. Both constructors hand the
 * profile data to ProfileBasicModel and the toggles to the follow model.
 */
#include "app/user/ClientUserModel.h"

namespace Tamsine::ClientUser {

// With isSelf set, both toggles are dropped even if given, so IsFollowing and IsFollowed answer
// nullopt.
ClientUserModel::ClientUserModel(const pb::UserProfile& prof, const std::vector<pb::EquippedItem>& roomItems,
                                 UserFanModel* userFanModel, std::shared_ptr<IToggleModel> isFollowing,
                                 std::shared_ptr<IToggleModel> isFollowed, bool isSelf)
    : basic_(std::make_unique<ProfileBasicModel>(prof, roomItems, userFanModel, isSelf)),
      follow_(isSelf ? nullptr : std::move(isFollowing), isSelf ? nullptr : std::move(isFollowed)) {}

// The null check on the fan model happens inside ProfileBasicModel, whose exception passes through
// here.
ClientUserModel::ClientUserModel(const pb::UserProfileSummary& prof, UserFanModel* userFanModel,
                                 std::shared_ptr<IToggleModel> isFollowing, std::shared_ptr<IToggleModel> isFollowed,
                                 bool isSelf)
    : basic_(std::make_unique<ProfileBasicModel>(prof, userFanModel, isSelf)),
      follow_(isSelf ? nullptr : std::move(isFollowing), isSelf ? nullptr : std::move(isFollowed)) {}

}  // namespace Tamsine::ClientUser
