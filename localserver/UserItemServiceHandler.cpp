#include "localserver/UserItemServiceHandler.h"

#include "localserver/AccountStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"

namespace LocalServer {

grpc::Status UserItemServiceHandler::OwnedItems(grpc::ServerContext* context, const google::protobuf::Empty*,
                                                pb::OwnedItemResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(pb::OwnedItemResponse::SUCCESS);
    for (auto& item : context_.accounts.OwnedItems(auth.token->subject)) *response->add_items() = std::move(item);
    return grpc::Status::OK;
}

}  // namespace LocalServer
