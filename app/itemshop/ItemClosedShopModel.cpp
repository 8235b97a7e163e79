/*
 * Loads the closed shops page by page and publishes them through shopList. LoadListAsync clears
 * the list and opens a new cancellation source; MoreLoadListAsync continues under that source from
 * the last shop's id. Both fetch through LoadListDataAsync, which takes hasNext from the reply.
 * After an await each coroutine checks its copy of the alive flag first, since the model may be
 * gone by then.
 */
#include "app/itemshop/ItemClosedShopModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/ScopeExit.h"
#include "framework/core/R7Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::ItemShop {

ItemClosedShopModel::ItemClosedShopModel(ClientGetter getClient) : getClient(std::move(getClient)) {}

// A suspended load holds its own copy of the alive pointer, so lowering the flag here makes it
// leave on resuming without touching members.
ItemClosedShopModel::~ItemClosedShopModel() {
    Dispose();
    *alive = false;
}

// The returned handle can be disposed after the model is gone, so it looks at the flag before it
// writes through this.
Engine::Disposable ItemClosedShopModel::LoadingScope() {
    isLoadingList = true;
    const std::weak_ptr<bool> live = alive;
    return Engine::Disposable::Create([this, live] {
        if (auto l = live.lock(); l && *l) isLoadingList = false;
    });
}

Engine::Task<ItemClosedShopModel::Shops> ItemClosedShopModel::LoadListDataAsync(SortType sortType,
                                                                               std::string offsetShopId,
                                                                               Engine::CancellationToken ct) {
    const auto client = getClient ? getClient() : nullptr;
    if (!client) co_return Shops{};
    pb::GetClosedShopListRequest request;
    request.set_sort_type(sortType);
    request.set_offset_id(std::move(offsetShopId));
    const auto live = alive;
    // The archive is browsed in the background: no loading mark, no error dialog.
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                                 Brivel::Net::ErrorNotifyRule::Ignore, ct);
    Engine::Task<Brivel::Net::RpcResult<pb::GetClosedShopListResponse>> sending =
        client->ShopService().GetClosedShopListAsync(std::move(request), std::move(args));
    const auto result = co_await sending;
    // A page of a load that a newer one replaced is stale even when it came: only its own token
    // tells, the model's current source belongs to the newer load.
    if (!*live || result.HasError() || !result.Result || ct.IsCancellationRequested()) co_return Shops{};
    const pb::GetClosedShopListResponse& response = *result.Result;
    hasNext = response.has_next();
    const int count = std::min(response.shop_list_size(), MaxShopsOfPage);
    // Of a reply with 250 shops 200 are kept, and a following page is asked for from the id of the
    // 200th.
    if (response.shop_list_size() > MaxShopsOfPage)
        Brivel::R7Debug::LogWarning("closed shop page of " + std::to_string(response.shop_list_size()) +
                                    " shops: only the first " + std::to_string(MaxShopsOfPage) + " are kept");
    Shops page;
    page.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) page.push_back(std::make_shared<ListData>(response.shop_list(i), false));
    co_return page;
}

Engine::Task<void> ItemClosedShopModel::LoadListAsync(SortType sortType, Engine::CancellationToken ct) {
    if (disposed) co_return;
    // Cancel must come before emplace: loads under way hold tokens of the old source and learn
    // only from them that they are stale.
    if (cts) cts->Cancel();
    cts.emplace(Engine::CancellationTokenSource::CreateLinkedTokenSource({ct}));
    // A copy, because a later call may replace cts during the await.
    const Engine::CancellationToken token = cts->Token();
    // Observers see an empty list at once, and it stays empty if the first page fails.
    shopList.SetValue(Shops{});
    hasNext = false;
    const Engine::Disposable loading = LoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    currentSortType = sortType;
    const auto live = alive;
    Engine::Task<Shops> loadingPage = LoadListDataAsync(sortType, std::string(), token);
    Shops page = co_await loadingPage;
    if (!*live || token.IsCancellationRequested()) co_return;
    shopList.SetValue(std::move(page));
}

Engine::Task<void> ItemClosedShopModel::MoreLoadListAsync() {
    // Without cts no first page was ever asked for, so there is nothing to continue.
    if (disposed || isLoadingList || !hasNext || !cts) co_return;
    const Engine::Disposable loading = LoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    const Shops current = shopList.Value();
    // An empty offset asks for the first page, as LoadListAsync does, and would append shops
    // already listed.
    if (current.empty() || current.back()->shopId.empty()) co_return;
    const Engine::CancellationToken token = cts->Token();
    const auto live = alive;
    Engine::Task<Shops> loadingPage = LoadListDataAsync(currentSortType, current.back()->shopId, token);
    Shops page = co_await loadingPage;
    if (!*live || token.IsCancellationRequested() || page.empty()) co_return;
    // Read again after the await, so the page is added to the list as it is now.
    Shops shops = shopList.Value();
    shops.insert(shops.end(), page.begin(), page.end());
    shopList.SetValue(std::move(shops));
}

// The published list is left as it is; the disposed mark keeps later calls from opening a new
// source.
void ItemClosedShopModel::Dispose() {
    disposed = true;
    if (cts) cts->Cancel();
}

}  // namespace Tamsine::ItemShop
