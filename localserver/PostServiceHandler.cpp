// The post store's calls of pb.PostService; the favourites are in SocialServiceHandlers.cpp.
#include <cstdint>

#include "localserver/AccountStore.h"
#include "localserver/PostStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialServiceHandlers.h"
#include "localserver/SocialStore.h"
#include "localserver/UserCard.h"

namespace LocalServer {
namespace {

std::int64_t ServerDayOfPost(const ServiceContext& context) {
    return context.clock.NowUnixMilliseconds() / (24LL * 60 * 60 * 1000);
}

constexpr int JoinedOfLikeList = pb::FanclubJoinStatus::JOINED;

// One liker as the caller sees them, and whether they joined the post owner's fan club.
pb::LikeInfo LikeInfoFor(const ServiceContext& context, const std::string& callerUid, const std::string& callerMid,
                         const std::string& ownerMid, const LikeOfPost& like) {
    pb::LikeInfo info;
    info.set_like_time(like.likeTimeMs);
    *info.mutable_profile() = CardAsSeenBy(context, callerUid, callerMid, like.mid);
    info.set_fanclub_join_status(info.profile().fanclub_join_status());
    info.set_fan_of_post_owner(
        !ownerMid.empty() && like.mid != ownerMid &&
        context.social->FanclubStatus(SocialKeyOfMid(context, like.mid), ownerMid) == JoinedOfLikeList);
    return info;
}

}  // namespace

grpc::Status PostServiceHandler::GetLikeList(grpc::ServerContext* context, const pb::GetLikeListRequest* request,
                                             pb::GetLikeListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto page = context_.posts->LikesAfter(request->post_id(), request->offset_id());
    if (!page) return grpc::Status(grpc::StatusCode::NOT_FOUND, "no such post");
    const auto stored = context_.posts->Stored(request->post_id());
    const std::string owner = stored ? PostStore::OwnerOf(*stored) : std::string();
    const std::string& callerUid = auth.token->subject;
    const std::string callerMid = MidOfCaller(context_, callerUid);
    for (const auto& like : page->likes)
        *response->add_like_list() = LikeInfoFor(context_, callerUid, callerMid, owner, like);
    response->set_tail_id(page->tailId);
    response->set_has_next(page->hasNext);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::LikeToPost(grpc::ServerContext* context, const pb::LikeToPostRequest* request,
                                            pb::LikeToPostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(static_cast<pb::LikeToPostResponse::ResultType>(
        context_.posts->Like(MidOfCaller(context_, auth.token->subject), request->post_id(), ServerDayOfPost(context_),
                             context_.clock.NowUnixMilliseconds())));
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::UnlikeToPost(grpc::ServerContext* context, const pb::UnlikeToPostRequest* request,
                                              pb::UnlikeToPostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(static_cast<pb::UnlikeToPostResponse::ResultType>(
        context_.posts->Unlike(MidOfCaller(context_, auth.token->subject), request->post_id())));
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::GetPost(grpc::ServerContext* context, const pb::GetPostRequest* request,
                                         pb::GetPostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    auto post = context_.posts->PostFor(MidOfCaller(context_, auth.token->subject), request->post_id());
    if (!post) {
        response->set_result(pb::GetPostResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    post->set_is_favorite(context_.social->Favorites(auth.token->subject).count(request->post_id()) > 0);
    *response->mutable_post_info() = std::move(*post);
    response->set_result(pb::GetPostResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::GetPostImageList(grpc::ServerContext* context,
                                                  const pb::GetPostImageListRequest* request,
                                                  pb::GetPostImageListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    *response = context_.posts->ImagesAfter(request->post_id(), request->offset_id());
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::DeletePost(grpc::ServerContext* context, const pb::DeletePostRequest* request,
                                            pb::DeletePostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    std::int32_t pins = 0;
    response->set_result(static_cast<pb::DeletePostResponse::ResultType>(
        context_.posts->Delete(MidOfCaller(context_, auth.token->subject), request->post_id(), pins)));
    response->set_pin_count(pins);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::AddPinPost(grpc::ServerContext* context, const pb::AddPinPostRequest* request,
                                            pb::AddPinPostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    std::int32_t pins = 0;
    response->set_result(static_cast<pb::AddPinPostResponse::ResultType>(
        context_.posts->AddPin(MidOfCaller(context_, auth.token->subject), request->post_id(), pins)));
    response->set_pin_count(pins);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::RemovePinPost(grpc::ServerContext* context, const pb::RemovePinPostRequest* request,
                                               pb::RemovePinPostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    std::int32_t pins = 0;
    response->set_result(static_cast<pb::RemovePinPostResponse::ResultType>(
        context_.posts->RemovePin(MidOfCaller(context_, auth.token->subject), request->post_id(), pins)));
    response->set_pin_count(pins);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::AddPostBookmark(grpc::ServerContext* context, const pb::AddPostBookmarkRequest* request,
                                                 pb::AddPostBookmarkResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto forced = context_.script.TakeForcedResult(AddPostBookmarkMethod);
    const int result = forced ? *forced
                              : context_.posts->AddBookmark(MidOfCaller(context_, auth.token->subject), request->post_id());
    response->set_result(static_cast<pb::AddPostBookmarkResponse::ResultType>(result));
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::DelPostBookmark(grpc::ServerContext* context, const pb::DelPostBookmarkRequest* request,
                                                 pb::DelPostBookmarkResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto forced = context_.script.TakeForcedResult(DelPostBookmarkMethod);
    const int result = forced ? *forced
                              : context_.posts->DelBookmark(MidOfCaller(context_, auth.token->subject), request->post_id());
    response->set_result(static_cast<pb::DelPostBookmarkResponse::ResultType>(result));
    return grpc::Status::OK;
}

}  // namespace LocalServer
