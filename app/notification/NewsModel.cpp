#include "app/notification/NewsModel.h"

#include <utility>

#include "framework/net/GrpcClient.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Notification {

Engine::Task<std::optional<pb::NewsInfo>> NewsModel::LoadNewsInfo(std::string newsId) {
    std::shared_ptr<Brivel::Net::GrpcClient> client = !disposed && getClient ? getClient() : nullptr;
    if (!client) co_return std::nullopt;
    pb::GetNewsDetailRequest request;
    request.set_news_id(std::move(newsId));
    Engine::Task<Brivel::Net::RpcResult<pb::GetNewsDetailResponse>> sending =
        client->NewsService().GetNewsDetailAsync(std::move(request));
    Brivel::Net::RpcResult<pb::GetNewsDetailResponse> result = co_await sending;
    if (result.HasError() || !result.Result || result.Result->result() != pb::GetNewsDetailResponse::SUCCESS)
        co_return std::nullopt;
    co_return result.Result->news_info();
}

}  // namespace Tamsine::Notification
