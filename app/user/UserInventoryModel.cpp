#include "app/user/UserSubModels.h"

#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RpcResult.h"
#include "framework/net/UserItemServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::User {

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
