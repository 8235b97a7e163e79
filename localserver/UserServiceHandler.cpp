#include "localserver/UserServiceHandler.h"

#include <algorithm>
#include <string>

#include "localserver/AccountStore.h"
#include "localserver/ChatStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "localserver/UserCard.h"

namespace LocalServer {
namespace {

grpc::Status TooLongIdOfUser() {
    return {grpc::StatusCode::RESOURCE_EXHAUSTED,
            "a mid or cursor may hold at most " + std::to_string(UserServiceHandler::MaxIdBytes) + " bytes"};
}

// A user the caller may block: one that exists and is not the caller.
bool OtherUserOfCaller(const ServiceContext& context, const std::string& callerMid, const std::string& mid) {
    if (mid.empty() || mid == callerMid) return false;
    return context.accounts.UidOfMid(mid) || context.social->UserExists(mid);
}

}  // namespace

grpc::Status UserServiceHandler::BlockUser(grpc::ServerContext* context, const pb::BlockUserRequest* request,
                                           pb::BlockUserResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto& mid = request->target_user_mid();
    if (mid.size() > MaxIdBytes) return TooLongIdOfUser();
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    if (!OtherUserOfCaller(context_, callerMid, mid)) {
        response->set_result(pb::BlockUserResponse::NOT_FOUND_USER);
        return grpc::Status::OK;
    }
    const auto result = static_cast<pb::BlockUserResponse::ResultType>(context_.social->Block(
        uid, callerMid, mid, SocialKeyOfMid(context_, mid), context_.clock.NowUnixMilliseconds()));
    if (result == pb::BlockUserResponse::SUCCESS && context_.chats) context_.chats->Withhold(callerMid, mid, true);
    response->set_result(result);
    return grpc::Status::OK;
}

grpc::Status UserServiceHandler::UnblockUser(grpc::ServerContext* context, const pb::UnblockUserRequest* request,
                                             pb::UnblockUserResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto& mid = request->target_user_mid();
    if (mid.size() > MaxIdBytes) return TooLongIdOfUser();
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    if (!OtherUserOfCaller(context_, callerMid, mid)) {
        response->set_result(pb::UnblockUserResponse::NOT_FOUND_USER);
        return grpc::Status::OK;
    }
    const auto result = static_cast<pb::UnblockUserResponse::ResultType>(context_.social->Unblock(uid, mid));
    if (result == pb::UnblockUserResponse::SUCCESS && context_.chats) context_.chats->Withhold(callerMid, mid, false);
    response->set_result(result);
    return grpc::Status::OK;
}

grpc::Status UserServiceHandler::GetBlockedUserList(grpc::ServerContext* context,
                                                    const pb::GetBlockedUserListRequest* request,
                                                    pb::GetBlockedUserListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (request->offset_id().size() > MaxIdBytes) return TooLongIdOfUser();
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto blocks = context_.social->BlocksNewestFirst(uid);
    auto from = blocks.begin();
    if (!request->offset_id().empty()) {
        from = std::find_if(blocks.begin(), blocks.end(),
                            [&](const BlockRecord& record) { return record.id == request->offset_id(); });
        // A cursor the list lacks (that user was unblocked meanwhile): nothing further.
        if (from == blocks.end()) return grpc::Status::OK;
        ++from;
    }
    const auto size = static_cast<std::size_t>(context_.social->BlockPage());
    const auto to = static_cast<std::size_t>(blocks.end() - from) > size ? from + static_cast<std::ptrdiff_t>(size)
                                                                          : blocks.end();
    for (auto it = from; it != to; ++it) {
        auto& info = *response->add_user_list();
        info.set_id(it->id);
        *info.mutable_profile() = CardAsSeenBy(context_, uid, callerMid, it->mid);
    }
    response->set_has_next(to != blocks.end());
    return grpc::Status::OK;
}

}  // namespace LocalServer
