#include "localserver/SocialServiceHandlers.h"

#include <cstdint>

#include <algorithm>

#include "localserver/NewsStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"

namespace LocalServer {
namespace {

std::int64_t ServerDayOfSocial(const ServiceContext& context) {
    return context.clock.NowUnixMilliseconds() / (24LL * 60 * 60 * 1000);
}

}  // namespace

grpc::Status SocialServiceHandler::Follow(grpc::ServerContext* context, const pb::FollowRequest* request,
                                          pb::FollowResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(static_cast<pb::FollowResponse::ResultType>(
        context_.social->Follow(auth.token->subject, request->mid(), ServerDayOfSocial(context_))));
    return grpc::Status::OK;
}

grpc::Status SocialServiceHandler::Unfollow(grpc::ServerContext* context, const pb::FollowRequest* request,
                                            pb::FollowResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(
        static_cast<pb::FollowResponse::ResultType>(context_.social->Unfollow(auth.token->subject, request->mid())));
    return grpc::Status::OK;
}

grpc::Status FanclubServiceHandler::RequestJoin(grpc::ServerContext* context,
                                                const pb::RequestJoinFanclubRequest* request,
                                                pb::RequestJoinFanclubResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(static_cast<pb::RequestJoinFanclubResponse::Result>(context_.social->RequestJoin(
        auth.token->subject, request->target_mid(), request->do_follow(), ServerDayOfSocial(context_))));
    return grpc::Status::OK;
}

grpc::Status FanclubServiceHandler::Leave(grpc::ServerContext* context, const pb::LeaveFanclubRequest* request,
                                          pb::LeaveFanclubResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(static_cast<pb::LeaveFanclubResponse::Result>(
        context_.social->Leave(auth.token->subject, request->target_mid())));
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::FavoritePost(grpc::ServerContext* context, const pb::FavoritePostRequest* request,
                                              pb::FavoritePostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(static_cast<pb::FavoritePostResponse::ResultType>(
        context_.social->Favorite(auth.token->subject, request->post_id())));
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::UnfavoritePost(grpc::ServerContext* context,
                                                const pb::UnfavoritePostRequest* request,
                                                pb::UnfavoritePostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(static_cast<pb::UnfavoritePostResponse::ResultType>(
        context_.social->Unfavorite(auth.token->subject, request->post_id())));
    return grpc::Status::OK;
}

grpc::Status ReportServiceHandler::report(grpc::ServerContext* context, const pb::ReportRequest* request,
                                          pb::ReportResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    auto& social = *context_.social;
    bool found = false;
    switch (request->report_case()) {
        case pb::ReportRequest::kComment:
            found = social.UserExists(request->comment().userid());
            break;
        case pb::ReportRequest::kUser:
            found = social.UserExists(request->user().userid());
            break;
        case pb::ReportRequest::kPost:
            found = social.PostExists(request->post().postid()) && social.UserExists(request->post().userid());
            break;
        case pb::ReportRequest::kDm:
            found = social.UserExists(request->dm().userid());
            break;
        default:
            break;
    }
    if (!found)
        response->set_result(pb::ReportResponse::NOT_FOUND);
    else if (!social.TakeReport(auth.token->subject, ServerDayOfSocial(context_)))
        response->set_result(pb::ReportResponse::OVER_DAILY_LIMIT);
    else
        response->set_result(pb::ReportResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status NewsServiceHandler::ReadNews(grpc::ServerContext* context, const pb::ReadNewsRequest* request,
                                          pb::ReadNewsResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    context_.social->RecordReadNews(auth.token->subject, request->news_id());
    response->set_result(pb::ReadNewsResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status NewsServiceHandler::GetNewsDetail(grpc::ServerContext* context, const pb::GetNewsDetailRequest* request,
                                               pb::GetNewsDetailResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    auto info = context_.news->PublishedNews(request->news_id(), context_.clock.NowUnixMilliseconds());
    if (!info) {
        response->set_result(pb::GetNewsDetailResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    const auto read = context_.social->ReadNews(auth.token->subject);
    info->set_is_read(std::find(read.begin(), read.end(), info->id()) != read.end());
    *response->mutable_news_info() = std::move(*info);
    response->set_result(pb::GetNewsDetailResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status NewsServiceHandler::GetSchedule(grpc::ServerContext* context, const google::protobuf::Empty*,
                                             pb::GetScheduleResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    for (auto& schedule : context_.news->PublishedSchedules(context_.clock.NowUnixMilliseconds()))
        *response->add_schedule_list() = std::move(schedule);
    return grpc::Status::OK;
}

}  // namespace LocalServer
