/*
 * Puts the shop store behind gRPC. A call is first authenticated, then gives way to a queued
 * reply, and otherwise goes to the ShopStore with the current time in Unix milliseconds; the
 * token's subject is the account where the answer depends on one. Purchase and
 * ReceiveSpinGaugeReward, which change state, also ask the script before they do anything.
 * Refusals by the shop travel in the response's result field under status OK, so another status
 * means a failed authentication or a queued reply of the wrong type.
 */
#include "localserver/ShopServiceHandler.h"

#include <optional>
#include <string>

#include "localserver/AccountStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/ShopStore.h"

namespace LocalServer {
namespace {

// A whole reply a test or tool queued under the method's path (RpcScript::ForceNextReply), which
// is answered in place of the store's and changes nothing; nothing when none is queued.
std::optional<grpc::Status> ForcedReplyOfShops(RpcScript& script, const std::string& method,
                                               google::protobuf::Message& response) {
    // The key is the full gRPC path, for example "/pb.ShopService/Purchase".
    const auto forced = script.TakeForcedReply("/pb.ShopService/" + method);
    if (!forced) return std::nullopt;
    // CopyFrom needs two messages of the same type. A mismatch becomes an INTERNAL status, which
    // shows a wrongly queued reply to the caller.
    if (forced->GetDescriptor() != response.GetDescriptor())
        return grpc::Status(grpc::StatusCode::INTERNAL, "the forced reply does not fit " + method);
    response.CopyFrom(*forced);
    return grpc::Status::OK;
}

}  // namespace

grpc::Status ShopServiceHandler::GetShopList(grpc::ServerContext* context, const pb::GetShopListRequest* request,
                                             pb::GetShopListResponse* response) {
    // Comes first, so a call without a valid token does not reach the queued replies.
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto forced = ForcedReplyOfShops(context_.script, "GetShopList", *response)) return *forced;
    // The list does not depend on the account. Without a store the response stays empty and the
    // call still succeeds.
    if (context_.shops) *response = context_.shops->ShopList(context_.clock.NowUnixMilliseconds(), request->shop_mode());
    return grpc::Status::OK;
}

grpc::Status ShopServiceHandler::GetClosedShopList(grpc::ServerContext* context, const pb::GetClosedShopListRequest* request,
                                                   pb::GetClosedShopListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto forced = ForcedReplyOfShops(context_.script, "GetClosedShopList", *response)) return *forced;
    // Without a store this is an empty page with has_next false, so a paging client stops.
    if (context_.shops) *response = context_.shops->ClosedShops(*request, context_.clock.NowUnixMilliseconds());
    return grpc::Status::OK;
}

grpc::Status ShopServiceHandler::GetShopDetail(grpc::ServerContext* context, const pb::GetShopDetailRequest* request,
                                               pb::GetShopDetailResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto forced = ForcedReplyOfShops(context_.script, "GetShopDetail", *response)) return *forced;
    // Without a store every id is unknown, which is the answer the store gives for an id it lacks.
    if (!context_.shops) {
        response->set_result(pb::GetShopDetailResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    *response = context_.shops->DetailFor(auth.token->subject, request->shop_id(), context_.clock.NowUnixMilliseconds());
    return grpc::Status::OK;
}

grpc::Status ShopServiceHandler::Purchase(grpc::ServerContext* context, const pb::ShopPurchaseRequest* request,
                                          pb::ShopPurchaseResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // A scripted failure spends nothing.
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // Asked after the script, so a call with a scripted answer does not take the queued reply.
    if (auto forced = ForcedReplyOfShops(context_.script, "Purchase", *response)) return *forced;
    // Matches what the store answers for a shop it does not know.
    if (!context_.shops) {
        response->set_result(pb::ShopPurchaseResponse::CLOSED);
        return grpc::Status::OK;
    }
    *response = context_.shops->Purchase(auth.token->subject, *request, context_.clock.NowUnixMilliseconds(), context_.accounts);
    return grpc::Status::OK;
}

grpc::Status ShopServiceHandler::ReceiveSpinGaugeReward(grpc::ServerContext* context,
                                                        const pb::ReceiveShopSpinGaugeRewardRequest* request,
                                                        pb::ReceiveShopSpinGaugeRewardResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // Asked before the store is touched: a scripted answer leaves the gauge full and the caller's
    // items as they were.
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfShops(context_.script, "ReceiveSpinGaugeReward", *response)) return *forced;
    // As in the store, an unknown shop is FAILED here, while Purchase calls it CLOSED.
    if (!context_.shops) {
        response->set_result(pb::ReceiveShopSpinGaugeRewardResponse::FAILED);
        return grpc::Status::OK;
    }
    *response = context_.shops->ReceiveReward(auth.token->subject, *request, context_.clock.NowUnixMilliseconds(),
                                              context_.accounts);
    return grpc::Status::OK;
}

}  // namespace LocalServer
