#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/avatar/ThumbnailCreator.h"
#include "app/scenes/ISceneHandler.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/avatar.pb.h"
#include "proto/post.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
namespace Master {
class IBannedGiphyMaster;
}
namespace Post {
class PostThumbInfo;
}
namespace User {
class IReadOnlyAccount;
class UserProfileModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::SecondTrial {

// What the second-avatar introduction shows: the picture of the user's previous post, and the
// preview of the next one with the existing and the added avatar side by side in the added
// avatar's room. Main thread.
class SecondTrialModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    // The preview's placements: the existing avatar on the left facing away, the added one on
    // the right in the second avatar slot.
    static constexpr float PreviewScale = 1.2f;
    static constexpr float PreviewX = 2.0f;
    static constexpr float PreviewY = -0.8f;
    static constexpr float ExistingRotateY = 180.0f;

    // The profile model is the signed-in user's; the added avatar is registered in its list.
    SecondTrialModel(ClientGetter getClient, const User::IReadOnlyAccount& userAccountModel,
                     const Master::IBannedGiphyMaster& bannedGiphyMaster, User::UserProfileModel& profileModel);
    ~SecondTrialModel() override;
    SecondTrialModel(const SecondTrialModel&) = delete;
    SecondTrialModel& operator=(const SecondTrialModel&) = delete;

    // The post of the solo result argument, else of the collab result argument, else the user's
    // latest post on the server; true once its first picture is in PreviousPostThumbInfo. No
    // post, no picture, or a picture this client cannot read answers false.
    Engine::Task<bool> TrySetPreviousPostThumbInfo(SceneArgs args, Engine::CancellationToken cancellation = {});
    // The user's newest post; none without a client, on a failure, a cancellation or no post.
    Engine::Task<std::shared_ptr<const pb::PostInfo>> GetLatestPostInfoAsync(
        Engine::CancellationToken cancellation = {});

    // Zeroes the added avatar's item adjustments and placement (in the record itself), registers
    // it in the user's avatar list and builds the preview's parameters. Without another avatar
    // of the user the preview holds the added avatar alone.
    void SetNextPostThumbCreateParams(pb::AddAvatarInfo& avatarInfo);

    const std::shared_ptr<Post::PostThumbInfo>& PreviousPostThumbInfo() const { return previousPostThumbInfo; }
    // The existing avatar first, the added one second (the added one alone without another).
    const std::vector<ThumbnailCreator::CreateParameter>& NextPostAvatarThumbCreateParams() const {
        return nextPostAvatarThumbCreateParams;
    }
    const ThumbnailCreator::CreateRoomParameter& NextPostRoomThumbCreateParam() const {
        return nextPostRoomThumbCreateParam;
    }
    std::int64_t NewGetAvatarId() const { return newGetAvatarId; }
    std::int64_t NewGetAvatarNumber() const { return newGetAvatarNumber; }

    // Cancels the requests on the way.
    void Dispose() override;

private:
    ClientGetter getClient;
    const User::IReadOnlyAccount& userAccountModel;
    const Master::IBannedGiphyMaster& bannedGiphyMaster;
    User::UserProfileModel& profileModel;
    Engine::CancellationTokenSource cts;
    std::shared_ptr<Post::PostThumbInfo> previousPostThumbInfo;
    std::vector<ThumbnailCreator::CreateParameter> nextPostAvatarThumbCreateParams;
    ThumbnailCreator::CreateRoomParameter nextPostRoomThumbCreateParam;
    std::int64_t newGetAvatarId = 0;
    std::int64_t newGetAvatarNumber = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::SecondTrial
