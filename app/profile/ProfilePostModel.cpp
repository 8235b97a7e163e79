#include "app/profile/ProfilePostModel.h"

#include <utility>

#include "app/user/IReadOnlyAccount.h"
#include "app/user/ProfileBasicModel.h"

namespace Tamsine::Profile {

ProfilePostModel::ProfilePostModel(ClientGetter getClient, const ClientUser::IReadOnlyProfileBasicModel* ownBasicProfile,
                                   UserFollowModel* followModel, UserFanModel* fanModel,
                                   IReadOnlyFavoritePostModel* favoritePostModel, AwsFileUploader* uploader,
                                   const User::IReadOnlyAccount* account,
                                   Engine::Rx::Subject<PostEvent> postEventSubject,
                                   SaveData::ICoordDraftAccessor* coordDraftAccessor,
                                   SaveData::TrackEventCountAccessor* trackEventCountAccessor,
                                   const IMasterHandler* masterHandler, MessageCallback onMessage)
    : Model(followModel, fanModel, favoritePostModel, account, std::move(getClient), std::move(postEventSubject),
            coordDraftAccessor, trackEventCountAccessor, masterHandler, std::move(onMessage)),
      ownBasicProfile(ownBasicProfile),
      uploader(uploader) {}

ProfilePostModel::~ProfilePostModel() = default;

void ProfilePostModel::SetCurrentMid(const std::string& mid) {
    if (mid == currentMid) return;
    Model::Clear();
    currentMid = mid;
}

const ClientUser::IReadOnlyProfileBasicModel* ProfilePostModel::CurrentProfileModel() const {
    if (currentMid.empty() || !ownBasicProfile) return nullptr;
    return ownBasicProfile->Mid() == currentMid ? ownBasicProfile : nullptr;
}

bool ProfilePostModel::IsSelf() const {
    if (currentMid.empty()) return false;
    if (account) return account->Mid() == currentMid;
    return ownBasicProfile && ownBasicProfile->Mid() == currentMid;
}

void ProfilePostModel::Clear() {
    currentMid.clear();
    Model::Clear();
}

void ProfilePostModel::Dispose() {
    currentMid.clear();
    Model::Dispose();
}

Engine::Task<void> ProfilePostModel::MoreLoadInternalAsync(Engine::CancellationToken) { co_return; }

Engine::Task<void> ProfilePostModel::ReloadInternalAsync(Engine::CancellationToken) { co_return; }

}  // namespace Tamsine::Profile
