#pragma once

#include "localserver/ServiceContext.h"
#include "proto/shop.grpc.pb.h"

namespace LocalServer {

// pb.ShopService over the shop store, for the calling account; every call needs a valid access
// token. GetShopList answers the shops not yet ended in the order they were added and whether
// ended ones exist; GetClosedShopList pages the ended ones by end time; GetShopDetail answers
// SUCCESS with the shop's detail (ended shops too), CLOSED without detail for a withdrawn shop and
// NOT_FOUND for an id the store lacks. Purchase refuses, in this order: a shop unknown, ended or
// withdrawn CLOSED; a full gauge whose reward is not taken EXIST_PURCHASE_BONUS; a price other
// than the sale's discount price (1 for a choice ticket) UPDATED_PRICE; for diamonds, too few
// NOT_ENOUGH_CURRENCY; for tickets, a ticket not the caller's INVALID_TICKET, of another type
// INVALID_TICKET_TYPE, expired EXPIRED_TICKET, fewer valid ones of its type than the price
// NOT_ENOUGH_CURRENCY; a chosen item outside the shop NOT_EXISTS_RARITY_ITEM. A sale it does not
// know or sell answers NONE. ReceiveSpinGaugeReward needs a full gauge, an item of the shop and
// the detail's shop_sch_id (else FAILED; an ended or withdrawn shop CLOSED). A reply queued with
// RpcScript::ForceNextReply under the method's path answers in place of its own and changes nothing.
class ShopServiceHandler final : public pb::ShopService::Service {
public:
    explicit ShopServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetShopList(grpc::ServerContext* context, const pb::GetShopListRequest* request,
                             pb::GetShopListResponse* response) override;
    grpc::Status GetClosedShopList(grpc::ServerContext* context, const pb::GetClosedShopListRequest* request,
                                   pb::GetClosedShopListResponse* response) override;
    grpc::Status GetShopDetail(grpc::ServerContext* context, const pb::GetShopDetailRequest* request,
                               pb::GetShopDetailResponse* response) override;
    grpc::Status Purchase(grpc::ServerContext* context, const pb::ShopPurchaseRequest* request,
                          pb::ShopPurchaseResponse* response) override;
    grpc::Status ReceiveSpinGaugeReward(grpc::ServerContext* context, const pb::ReceiveShopSpinGaugeRewardRequest* request,
                                        pb::ReceiveShopSpinGaugeRewardResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
