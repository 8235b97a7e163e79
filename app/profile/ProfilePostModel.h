#pragma once

#include <string>

#include "app/post/Model.h"

namespace Tamsine {
class AwsFileUploader;
namespace ClientUser {
class IReadOnlyProfileBasicModel;
}
}  // namespace Tamsine

namespace Tamsine::Profile {

// The posts of the profile shown now, with that profile. Main thread.
class ProfilePostModel final : public Post::Model {
public:
    // As the post list base; the own profile and the uploader may be null.
    ProfilePostModel(ClientGetter getClient, const ClientUser::IReadOnlyProfileBasicModel* ownBasicProfile,
                     UserFollowModel* followModel, UserFanModel* fanModel,
                     IReadOnlyFavoritePostModel* favoritePostModel, AwsFileUploader* uploader,
                     const User::IReadOnlyAccount* account, Engine::Rx::Subject<PostEvent> postEventSubject,
                     SaveData::ICoordDraftAccessor* coordDraftAccessor,
                     SaveData::TrackEventCountAccessor* trackEventCountAccessor, const IMasterHandler* masterHandler,
                     MessageCallback onMessage);
    ~ProfilePostModel() override;

    // Makes that user the current profile and forgets the posts of the previous one.
    void SetCurrentMid(const std::string& mid);
    const std::string& CurrentMid() const { return currentMid; }
    // The current profile, or null: the signed-in user's own profile when it is the current one.
    const ClientUser::IReadOnlyProfileBasicModel* CurrentProfileModel() const;
    // Whether the current profile is the signed-in user.
    bool IsSelf() const;

    void Clear() override;
    void Dispose() override;

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken ct) override;
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken ct) override;

private:
    const ClientUser::IReadOnlyProfileBasicModel* const ownBasicProfile;
    [[maybe_unused]] AwsFileUploader* const uploader;
    std::string currentMid;
};

}  // namespace Tamsine::Profile
