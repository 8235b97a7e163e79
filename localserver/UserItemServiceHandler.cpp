#include "localserver/UserItemServiceHandler.h"

#include "localserver/AccountStore.h"
#include "localserver/ItemDetailStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/SocialStore.h"

namespace LocalServer {

bool UserItemServiceHandler::RefusedOnce(const std::string& itemId) {
    return context_.itemDetails && context_.itemDetails->TakeWishRefusal(itemId);
}

grpc::Status UserItemServiceHandler::OwnedItems(grpc::ServerContext* context, const google::protobuf::Empty*,
                                                pb::OwnedItemResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(pb::OwnedItemResponse::SUCCESS);
    for (auto& item : context_.accounts.OwnedItems(auth.token->subject)) *response->add_items() = std::move(item);
    return grpc::Status::OK;
}

grpc::Status UserItemServiceHandler::Wish(grpc::ServerContext* context, const pb::WishRequest* request,
                                          pb::WishResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (RefusedOnce(request->item_id())) {
        response->set_result(pb::WishResponse::FAILED);
        return grpc::Status::OK;
    }
    const bool taken = context_.social->Wish(auth.token->subject, request->item_id());
    response->set_result(taken ? pb::WishResponse::SUCCESS : pb::WishResponse::CAPACITY_FULL);
    return grpc::Status::OK;
}

grpc::Status UserItemServiceHandler::Unwish(grpc::ServerContext* context, const pb::WishRequest* request,
                                            pb::WishResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (RefusedOnce(request->item_id())) {
        response->set_result(pb::WishResponse::FAILED);
        return grpc::Status::OK;
    }
    context_.social->Unwish(auth.token->subject, request->item_id());
    response->set_result(pb::WishResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status UserItemServiceHandler::GetItemDetail(grpc::ServerContext* context,
                                                   const pb::GetItemDetailRequest* request,
                                                   pb::GetItemDetailResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    auto detail = context_.itemDetails ? context_.itemDetails->Find(request->item_id()) : std::nullopt;
    if (!detail) return grpc::Status(grpc::StatusCode::NOT_FOUND, "no such item");
    *response->mutable_detail() = std::move(*detail);
    return grpc::Status::OK;
}

}  // namespace LocalServer
