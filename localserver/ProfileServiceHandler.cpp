#include "localserver/ProfileServiceHandler.h"

#include "localserver/ChatStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"

namespace LocalServer {

grpc::Status ProfileServiceHandler::GetLoginStatus(grpc::ServerContext* context, const pb::GetLoginStatusRequest* request,
                                                   pb::GetLoginStatusResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_login_status(context_.chats->LoginStatus(request->mid()));
    return grpc::Status::OK;
}

}  // namespace LocalServer
