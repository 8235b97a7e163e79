/*
 * Fetches a new account's trial shops and publishes them as a reactive list, then loads single
 * shop details on demand and caches the successful ones by shop id. Both loads get their client
 * from Client, which gives null after Dispose, and treat that like a failed call. After an await
 * they test the shared flag before using a member, because the model may be gone.
 */
#include "app/initialtrial/Model.h"

#include <algorithm>

#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/user/UserInventoryModel.h"
#include "engine/core/ScopeExit.h"
#include "framework/core/R7Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::InitialTrial {
namespace {

// The list a new account is offered is short; a longer answer is cut.
constexpr int MaxTrialShops = 200;

}  // namespace

Model::Model(ClientGetter getClient, IReadOnlyInventoryModel& inventoryModel, const Master::IItemMaster& itemMaster,
             const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : getClient(std::move(getClient)),
      inventoryModel(inventoryModel),
      itemMaster(itemMaster),
      bannedGiphyMaster(bannedGiphyMaster) {}

Model::~Model() {
    // Dispose alone leaves the flag true, since the members still exist; a call resumed then can
    // still set the empty list. Destruction puts them out of reach.
    Dispose();
    *alive = false;
}

std::shared_ptr<Brivel::Net::IGrpcClient> Model::Client() const {
    if (cts.IsCancellationRequested() || !getClient) return nullptr;
    return getClient();
}

Engine::Task<void> Model::LoadListAsync() {
    // The second caller does not wait for the running load, so the list may still be the old one
    // when its task ends.
    if (isLoadingList) co_return;
    isLoadingList = true;
    const auto live = alive;
    // The guard runs on each way out, exceptions included, and tests live because the model may be
    // destroyed before the coroutine ends.
    const Engine::ScopeExit loadEnd([this, live] {
        if (*live) isLoadingList = false;
    });
    const auto client = Client();
    if (!client) {
        shopList.SetValue(Shops{});
        co_return;
    }
    const Engine::CancellationToken token = cts.Token();
    pb::GetShopListRequest request;
    request.set_shop_mode(pb::INITIAL_TRIAL);
    // The loading mark, retries and the common error handling.
    Engine::Task<Brivel::Net::RpcResult<pb::GetShopListResponse>> sending =
        client->ShopService().GetShopListAsync(std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(token));
    const auto result = co_await sending;
    if (!*live) co_return;
    // A call cancelled meanwhile counts as failed even if its answer arrived.
    if (result.HasError() || !result.Result || token.IsCancellationRequested()) {
        shopList.SetValue(Shops{});
        co_return;
    }
    const pb::GetShopListResponse& response = *result.Result;
    // An answer of 250 shops gives 200 and a warning; one of 30 gives 30 and none.
    const int count = std::min(response.shop_list_size(), MaxTrialShops);
    if (response.shop_list_size() > count)
        Brivel::R7Debug::LogWarning("trial shop list of " + std::to_string(response.shop_list_size()) +
                                    " shops: only the first " + std::to_string(count) + " are kept");
    Shops shops;
    shops.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) shops.push_back(std::make_shared<ItemShop::ListData>(response.shop_list(i), false));
    shopList.SetValue(std::move(shops));
}

// The id is taken by value because it is needed as the cache key after the await.
Engine::Task<Model::Detail> Model::LoadDetailAsync(std::string shopId) {
    if (auto cached = GetShopDetail(shopId)) co_return Detail{pb::GetShopDetailResponse::SUCCESS, std::move(cached)};
    const auto client = Client();
    if (!client) co_return Detail{pb::GetShopDetailResponse::NONE, nullptr};
    const auto live = alive;
    const Engine::CancellationToken token = cts.Token();
    pb::GetShopDetailRequest request;
    request.set_shop_id(shopId);
    Engine::Task<Brivel::Net::RpcResult<pb::GetShopDetailResponse>> sending = client->ShopService().GetShopDetailAsync(
        std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(token));
    const auto result = co_await sending;
    if (!*live || result.HasError() || !result.Result || token.IsCancellationRequested())
        co_return Detail{pb::GetShopDetailResponse::NONE, nullptr};
    const pb::GetShopDetailResponse& response = *result.Result;
    // A shop without model posts counts as no record, even if the answer says SUCCESS.
    if (!response.has_shop() || response.shop().model_post_list_size() == 0)
        co_return Detail{pb::GetShopDetailResponse::NONE, nullptr};
    auto record =
        std::make_shared<const ShopDetailDisplayModel>(response.shop(), inventoryModel, itemMaster, bannedGiphyMaster);
    // An ended shop must keep answering CLOSED: a cached record would open it on the next tap.
    if (response.result() == pb::GetShopDetailResponse::SUCCESS) shopDetailCache[shopId] = record;
    // Results other than SUCCESS can carry a record too, so a caller must test the result and not
    // just the pointer.
    co_return Detail{response.result(), std::move(record)};
}

std::shared_ptr<const ShopDetailDisplayModel> Model::GetShopDetail(const std::string& shopId) const {
    // Unlike operator[], find adds no empty entry for an unknown id.
    const auto cached = shopDetailCache.find(shopId);
    return cached == shopDetailCache.end() ? nullptr : cached->second;
}

// The cancelled source doubles as the disposed mark that Client and IsDisposed read.
void Model::Dispose() { cts.Cancel(); }

}  // namespace Tamsine::InitialTrial
