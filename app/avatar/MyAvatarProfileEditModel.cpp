#include "app/avatar/MyAvatarProfileEditModel.h"

#include <utility>

#include "app/user/AvatarData.h"
#include "framework/net/AvatarServiceRpcClient.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RpcResult.h"

namespace Tamsine {

MyAvatarProfileEditModel::MyAvatarProfileEditModel(GetClient getClient,
                                                   ClientUser::ClientUserAvatarModel& userAvatarModel)
    : getClient(std::move(getClient)), userAvatarModel(userAvatarModel) {}

const ClientUser::IReadOnlyClientUserAvatarModel& MyAvatarProfileEditModel::UserAvatarModel() const {
    return userAvatarModel;
}

Engine::Task<pb::UpdateAvatarNameResponse::ResultType> MyAvatarProfileEditModel::UpdateAvatarName(
    std::int64_t avatarId, std::string name) {
    // Only the user's own avatars are renamed: anything else never reaches the server.
    std::shared_ptr<ClientUser::AvatarData> avatar = userAvatarModel.GetAvatar(avatarId);
    if (!avatar) co_return pb::UpdateAvatarNameResponse::NONE;
    std::shared_ptr<Brivel::Net::IGrpcClient> client = getClient ? getClient() : nullptr;
    if (!client) co_return pb::UpdateAvatarNameResponse::NONE;
    pb::UpdateAvatarNameRequest request;
    request.set_avatar_id(avatar->AvatarId());
    request.set_name(name);
    // The model may be gone when the answer comes: the stream is held here, nothing else of it is used.
    auto edited = avatarNameEditSubject;
    Engine::Task<Brivel::Net::RpcResult<pb::UpdateAvatarNameResponse>> sending =
        client->AvatarService().UpdateAvatarNameAsync(std::move(request), nullptr);
    auto result = co_await sending;
    if (result.HasError() || !result.Result) co_return pb::UpdateAvatarNameResponse::NONE;
    const auto resultType = result.Result->result_type();
    if (resultType == pb::UpdateAvatarNameResponse::SUCCESS) {
        avatar->SetName(name);
        edited.OnNext(avatar);
    }
    co_return resultType;
}

}  // namespace Tamsine
