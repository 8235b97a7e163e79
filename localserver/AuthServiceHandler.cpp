#include "localserver/AuthServiceHandler.h"

#include <chrono>

#include "localserver/AccountStore.h"
#include "localserver/RpcScript.h"
#include "localserver/TokenIssuer.h"

namespace LocalServer {

grpc::Status AuthServiceHandler::RefreshAccessToken(grpc::ServerContext* context,
                                                    const pb::RefreshAccessTokenRequest* request,
                                                    pb::RefreshAccessTokenResponse* response) {
    // A scripted failure replaces the answer: no token is issued for it.
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto uid = context_.accounts.UidOfRefreshToken(request->refresh_token());
    if (!uid) {
        response->set_result(pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN);
        return grpc::Status::OK;
    }
    const auto issued = context_.tokens.IssueToken(*uid, AccessTokenLifetime);
    response->set_result(pb::RefreshAccessTokenResponse::SUCCESS);
    auto* token = response->mutable_access_token();
    token->set_token(issued.token);
    token->set_expire_at(
        std::chrono::duration_cast<std::chrono::milliseconds>(issued.expiresAt.time_since_epoch()).count());
    return grpc::Status::OK;
}

}  // namespace LocalServer
