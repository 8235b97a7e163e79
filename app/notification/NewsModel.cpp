#include "app/notification/NewsModel.h"

#include "framework/net/GrpcClient.h"
#include "framework/net/NewsServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Notification {

Engine::Task<std::optional<pb::NewsInfo>> NewsModel::LoadNewsInfo(std::string newsId) {
    if (disposed) co_return std::nullopt;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return std::nullopt;
    pb::GetNewsDetailRequest request;
    request.set_news_id(std::move(newsId));
    // The token lets Dispose end the wait; the model may be gone by the time the answer comes.
    const Engine::CancellationToken token = allCts.Token();
    Engine::Task<Brivel::Net::RpcResult<pb::GetNewsDetailResponse>> sending = client->NewsService().GetNewsDetailAsync(
        std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                                             Brivel::Net::ErrorNotifyRule::Open, token));
    auto result = co_await sending;
    if (token.IsCancellationRequested() || result.HasError() || !result.Result) co_return std::nullopt;
    if (result.Result->result() != pb::GetNewsDetailResponse::SUCCESS || !result.Result->has_news_info())
        co_return std::nullopt;
    co_return result.Result->news_info();
}

void NewsModel::Dispose() {
    if (disposed) return;
    disposed = true;
    allCts.Cancel();
}

}  // namespace Tamsine::Notification
