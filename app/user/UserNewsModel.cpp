/*
 * Holds the queue of notices and reports each one read as it is taken. Registering fills the
 * queue; dequeuing moves the front out and passes its id to RequestRead, which sends without
 * waiting.
 */
#include "app/user/UserNewsModel.h"

#include "engine/tasks/Task.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/NewsServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace App::Scripts::User {

void UserNewsModel::RegisterForcePopNews(const std::vector<pb::NewsInfo>& newsInfos) {
    queue_.assign(newsInfos.begin(), newsInfos.end());
}

bool UserNewsModel::TryDequeueForcePopNews(pb::NewsInfo& newsInfo) {
    if (queue_.empty()) return false;
    newsInfo = std::move(queue_.front());
    queue_.pop_front();
    // The id comes from newsInfo because the queue's own element has been moved from and popped by
    // now.
    RequestRead(newsInfo.id());
    return true;
}

void UserNewsModel::RequestRead(const std::string& newsId) {
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) return;
    pb::ReadNewsRequest request;
    request.set_news_id(newsId);
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                                 Brivel::Net::ErrorNotifyRule::Ignore);
    Engine::Task<Brivel::Net::RpcResult<pb::ReadNewsResponse>> sending =
        core->NewsService().ReadNewsAsync(std::move(request), args);
    // The answer is dropped, so a failed report neither puts the notice back nor reaches the
    // caller.
    sending.Forget();
}

}  // namespace App::Scripts::User
