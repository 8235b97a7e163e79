#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "proto/avatar.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::ClientUser {
class ClientUserAvatarModel;
class IReadOnlyAvatarData;
class IReadOnlyClientUserAvatarModel;
}  // namespace Tamsine::ClientUser

namespace Tamsine {

// Renames the signed-in user's avatars on the server and, once the server accepts, in the avatar
// model. Main thread.
class MyAvatarProfileEditModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // The avatar model is borrowed and must outlive the model.
    MyAvatarProfileEditModel(GetClient getClient, ClientUser::ClientUserAvatarModel& userAvatarModel);

    // NONE without a call for an avatar that is not the user's, and NONE when the call fails (the
    // connection reports the error); otherwise the server's answer. Never throws.
    Engine::Task<pb::UpdateAvatarNameResponse::ResultType> UpdateAvatarName(std::int64_t avatarId, std::string name);

    // The avatars the server renamed, after the model took the new name.
    Engine::Rx::Observable<std::shared_ptr<const ClientUser::IReadOnlyAvatarData>> AvatarNameEditObs() const {
        return avatarNameEditSubject;
    }
    const ClientUser::IReadOnlyClientUserAvatarModel& UserAvatarModel() const;

    void Dispose() {}

private:
    GetClient getClient;
    ClientUser::ClientUserAvatarModel& userAvatarModel;
    Engine::Rx::Subject<std::shared_ptr<const ClientUser::IReadOnlyAvatarData>> avatarNameEditSubject;
};

}  // namespace Tamsine
