#pragma once

#include <functional>
#include <memory>
#include <optional>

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
namespace User {
class IReadOnlyAccount;
class IReadOnlyProfileModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::SecondTrial {

// What the second-avatar introduction starts from: the user's previous post (the one just
// posted, else the latest one on the server) and the new avatar's parked details. Main thread.
class SecondTrialModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    SecondTrialModel(ClientGetter getClient, const User::IReadOnlyAccount& account,
                     const Master::IBannedGiphyMaster& bannedGiphyMaster, const User::IReadOnlyProfileModel& profile);
    ~SecondTrialModel() override;
    SecondTrialModel(const SecondTrialModel&) = delete;
    SecondTrialModel& operator=(const SecondTrialModel&) = delete;

    // Takes the post of the solo post result argument, else of the collab result argument, else
    // asks the server for the user's latest post; true when the post taken has a picture. A
    // failed request, or none of the user's posts, answers false. Throws when the token is
    // cancelled.
    Engine::Task<bool> TrySetPreviousPostThumbInfo(const SceneArgs& args, Engine::CancellationToken cancellationToken = {});
    // The post the last call took; none when it found none.
    const std::shared_ptr<const pb::PostInfo>& PreviousPost() const { return previousPost; }

    // Keeps the new avatar's details for its thumbnails.
    void SetNextPostThumbCreateParams(pb::AddAvatarInfo info);
    const std::optional<pb::AddAvatarInfo>& NextPostThumbCreateParams() const { return nextPostThumbCreateParams; }

    // Forgets both; a request still on the way ends with false.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

private:
    Engine::Task<std::shared_ptr<const pb::PostInfo>> FetchLatestPost(Engine::CancellationToken cancellationToken);

    ClientGetter getClient;
    const User::IReadOnlyAccount& account;
    const Master::IBannedGiphyMaster& bannedGiphyMaster;
    const User::IReadOnlyProfileModel& profile;
    std::shared_ptr<const pb::PostInfo> previousPost;
    std::optional<pb::AddAvatarInfo> nextPostThumbCreateParams;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool disposed = false;
};

}  // namespace Tamsine::SecondTrial
