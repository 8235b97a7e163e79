/*
 * Sends the shop requests under one shared cancellation source and reduces each result to a reply
 * or nothing. A call takes the client, copies the token, awaits the request and passes the result
 * through Answer. After the await it uses only locals, so it can end after the object is gone. The
 * source is never renewed, which makes Dispose final.
 */
#include "app/itemshop/ItemShopNetWork.h"

#include <utility>

#include "app/itemshop/DetailData.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::ItemShop {

namespace {

using Brivel::Net::RpcResult;

// A reply that came without error is still dropped when the token was cancelled meanwhile. The
// reply is copied out, since the result is const.
template <class Response>
std::optional<Response> Answer(const RpcResult<Response>& result, const Engine::CancellationToken& token) {
    if (result.HasError() || !result.Result || token.IsCancellationRequested()) return std::nullopt;
    return *result.Result;
}

}  // namespace

ItemShopNetWork::ItemShopNetWork(ClientGetter getClient) : getClient(std::move(getClient)) {}

ItemShopNetWork::~ItemShopNetWork() { Dispose(); }

// Null stands for disposed, no getter and no connection alike; callers end with nothing in each
// case.
std::shared_ptr<Brivel::Net::IGrpcClient> ItemShopNetWork::Client() const {
    if (cts.IsCancellationRequested() || !getClient) return nullptr;
    return getClient();
}

std::shared_ptr<const Brivel::Net::RequestArgs> ItemShopNetWork::Args() const {
    // The loading mark, retries and the error dialog: the user waits on each of these calls.
    return std::make_shared<const Brivel::Net::RequestArgs>(cts.Token());
}

Engine::Task<std::optional<pb::GetShopListResponse>> ItemShopNetWork::GetShopListAsync() {
    const auto client = Client();
    if (!client) co_return std::nullopt;
    // Copied before the await, because cts is a member and may no longer exist when the call
    // resumes.
    const Engine::CancellationToken token = cts.Token();
    Engine::Task<RpcResult<pb::GetShopListResponse>> sending =
        client->ShopService().GetShopListAsync(pb::GetShopListRequest{}, Args());
    const auto result = co_await sending;
    co_return Answer(result, token);
}

Engine::Task<std::optional<pb::GetShopDetailResponse>> ItemShopNetWork::GetGachaDetailAsync(std::string shopId) {
    const auto client = Client();
    if (!client) co_return std::nullopt;
    const Engine::CancellationToken token = cts.Token();
    pb::GetShopDetailRequest request;
    request.set_shop_id(std::move(shopId));
    Engine::Task<RpcResult<pb::GetShopDetailResponse>> sending =
        client->ShopService().GetShopDetailAsync(std::move(request), Args());
    const auto result = co_await sending;
    auto answer = Answer(result, token);
    // The caller cannot tell a refusal from a failed call here.
    if (answer && answer->result() != pb::GetShopDetailResponse::SUCCESS) co_return std::nullopt;
    co_return answer;
}

// An empty answer does not prove that nothing was bought: a reply arriving after Dispose is
// dropped too.
Engine::Task<std::optional<pb::ShopPurchaseResponse>> ItemShopNetWork::GetPurchaseAsync(pb::ShopPurchaseRequest req) {
    const auto client = Client();
    if (!client) co_return std::nullopt;
    const Engine::CancellationToken token = cts.Token();
    Engine::Task<RpcResult<pb::ShopPurchaseResponse>> sending =
        client->ShopService().PurchaseAsync(std::move(req), Args());
    const auto result = co_await sending;
    co_return Answer(result, token);
}

// Not a coroutine on purpose of lifetime: the schedule id is copied into the request before this
// returns, so detailData need not outlive the call.
Engine::Task<std::optional<pb::ReceiveShopSpinGaugeRewardResponse>> ItemShopNetWork::ReceiveShopSpinBonusAsync(
    std::string shopId, std::string itemId, const DetailData& detailData) {
    pb::ReceiveShopSpinGaugeRewardRequest request;
    request.set_shop_id(std::move(shopId));
    request.set_item_id(std::move(itemId));
    request.set_shop_sch_id(detailData.scheduleId);
    return ReceiveCore(std::move(request));
}

// The request is taken by value, so the coroutine owns it while it waits.
Engine::Task<std::optional<pb::ReceiveShopSpinGaugeRewardResponse>> ItemShopNetWork::ReceiveCore(
    pb::ReceiveShopSpinGaugeRewardRequest request) {
    const auto client = Client();
    if (!client) co_return std::nullopt;
    const Engine::CancellationToken token = cts.Token();
    Engine::Task<RpcResult<pb::ReceiveShopSpinGaugeRewardResponse>> sending =
        client->ShopService().ReceiveSpinGaugeRewardAsync(std::move(request), Args());
    const auto result = co_await sending;
    co_return Answer(result, token);
}

// The check makes repeats harmless, as when the destructor follows an explicit Dispose.
void ItemShopNetWork::Dispose() {
    if (!cts.IsCancellationRequested()) cts.Cancel();
}

}  // namespace Tamsine::ItemShop
