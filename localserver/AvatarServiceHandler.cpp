/*
 * Answers the two avatar calls by handing the token's subject, the avatar id and the new value to
 * the account store and turning the store's outcome into the response's result type. Each call
 * authenticates first, then lets the script answer, and only then reaches the store, so a refused
 * or scripted call changes no avatar. An outcome other than Updated is still an OK call; the
 * reason travels in the response.
 */
#include "localserver/AvatarServiceHandler.h"

#include "localserver/AccountStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"

namespace LocalServer {

grpc::Status AvatarServiceHandler::UpdateAvatarName(grpc::ServerContext* context,
                                                    const pb::UpdateAvatarNameRequest* request,
                                                    pb::UpdateAvatarNameResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // The account comes from the token, not from the request. There is no default case: an outcome
    // added to the enum needs a case here, or result_type keeps its protobuf default.
    switch (context_.accounts.UpdateAvatarName(auth.token->subject, request->avatar_id(), request->name())) {
        case AvatarNameOutcome::Updated: response->set_result_type(pb::UpdateAvatarNameResponse::SUCCESS); break;
        case AvatarNameOutcome::NotFound: response->set_result_type(pb::UpdateAvatarNameResponse::NOT_FOUND); break;
        case AvatarNameOutcome::InvalidLength:
            response->set_result_type(pb::UpdateAvatarNameResponse::INVALID_LENGTH);
            break;
        case AvatarNameOutcome::NgWord: response->set_result_type(pb::UpdateAvatarNameResponse::NG_WORD); break;
    }
    return grpc::Status::OK;
}

grpc::Status AvatarServiceHandler::UpdateAvatarThumb(grpc::ServerContext* context,
                                                     const pb::UpdateAvatarThumbRequest* request,
                                                     pb::UpdateAvatarThumbResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    switch (context_.accounts.UpdateAvatarThumb(auth.token->subject, request->avatar_id(), request->thumb_url())) {
        case ThumbOutcome::Updated: response->set_result_type(pb::UpdateAvatarThumbResponse::SUCCESS); break;
        case ThumbOutcome::NotFound: response->set_result_type(pb::UpdateAvatarThumbResponse::NOT_FOUND); break;
        case ThumbOutcome::InvalidUrl: response->set_result_type(pb::UpdateAvatarThumbResponse::INVALID_URL); break;
    }
    return grpc::Status::OK;
}

}  // namespace LocalServer
