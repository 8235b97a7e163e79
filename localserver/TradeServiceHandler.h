#pragma once

#include "localserver/ServiceContext.h"
#include "proto/trade.grpc.pb.h"

namespace LocalServer {

// pb.TradeService over the trade store, for the calling account; every call needs a valid access
// token. GetTradeInfo answers the store's rules and counts. GetTradeList answers the open listings
// (expiring after now) of other users whose audience admits the caller: PUBLIC always, FRIEND when
// the two follow each other, FOLLOWER when the caller follows the lister, PRIVATE when the caller
// is the target. `only_can_trade` keeps listings wanting an item the caller owns twice or more,
// and when neither the wish list nor item ids narrow the search, only the newest
// trade_ok_search_range of them (0: no cap); `only_wish_list_item` keeps listed items on the
// caller's wish list; `item_id_list` keeps listings of those items. Newest trade id first for DESC
// and NONE, oldest first for ASC, pages of the store's page size after the trade id in `offset_id`
// (not a number: INVALID_ARGUMENT); `next_offset_id` is the last id sent. Users come as the caller
// sees them. The other calls are not served. A reply queued with RpcScript::ForceNextReply under
// the method's path answers in place of its own.
class TradeServiceHandler final : public pb::TradeService::Service {
public:
    explicit TradeServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetTradeInfo(grpc::ServerContext* context, const google::protobuf::Empty* request,
                              pb::GetTradeInfoResponse* response) override;
    grpc::Status GetTradeList(grpc::ServerContext* context, const pb::GetTradeListRequest* request,
                              pb::GetTradeListResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
