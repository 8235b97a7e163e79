#include "localserver/AvatarServiceHandler.h"

#include "localserver/AccountStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"

namespace LocalServer {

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
