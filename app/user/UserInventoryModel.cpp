#include "app/user/UserSubModels.h"

#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RpcResult.h"
#include "framework/net/UserItemServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::ClientUser {

AvatarData::AvatarData(const pb::UserAvatarInfo& info) : AvatarId(info.avatar_id()) {
    SetThumbUrl(info.thumb_url());
    for (const auto& item : info.fashion_list()) FashionInfo.EquippedItems.Add(item);
}

}  // namespace Tamsine::ClientUser

namespace Tamsine::User {

void UserProfileModel::UpdateProfile(const pb::UserProfile& profile) {
    auto& avatars = MyselfClientUserModel.Avatars;
    avatars.Clear();
    for (const auto& info : profile.avatars()) avatars.Add(std::make_shared<ClientUser::AvatarData>(info));
}

Engine::Task<void> UserInventoryModel::LoadAsync(Engine::CancellationToken cancellationToken) {
    auto alive = alive_;
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) throw Engine::InvalidOperationException("There is no session to load the inventory from.");
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(cancellationToken);
    Engine::Task<Brivel::Net::RpcResult<pb::OwnedItemResponse>> loading =
        core->UserItemService().OwnedItemsAsync(google::protobuf::Empty(), args);
    auto result = co_await loading;
    if (result.HasError()) throw *result.Error;
    if (!*alive) co_return;
    items_.assign(result.Result->items().begin(), result.Result->items().end());
}

}  // namespace Tamsine::User
