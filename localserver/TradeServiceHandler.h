#pragma once

#include <string>

#include "localserver/ServiceContext.h"
#include "proto/trade.grpc.pb.h"

namespace LocalServer {

// pb.TradeService over the trade store and the accounts' items and diamonds, for the calling
// account; every call needs a valid access token. GetTradeInfo answers the store's rules and
// counts. GetTradeList answers the open listings (expiring after now) of other users whose
// audience admits the caller: PUBLIC always, FRIEND when the two follow each other, FOLLOWER when
// the caller follows the lister, PRIVATE when the caller is the target. `only_can_trade` keeps
// listings wanting an item the caller owns twice or more, and when neither the wish list nor item
// ids narrow the search, only the newest trade_ok_search_range of them (0: no cap);
// `only_wish_list_item` keeps listed items on the caller's wish list; `item_id_list` keeps listings
// of those items. Newest trade id first for DESC and NONE, oldest first for ASC, pages of the
// store's page size after the trade id in `offset_id` (not a number: INVALID_ARGUMENT);
// `next_offset_id` is the last id sent. Users come as the caller sees them.
//
// The server judges every fee, count, audience and ownership; a refusal changes nothing.
// - Listing (first refusal that applies): FAILED for a malformed request (no or more than five
//   wanted items, an id that is not 1 to 256 visible ASCII, an audience outside PUBLIC..PRIVATE);
//   UPDATED_FEE_PRICE when `fee` is not the listing fee charged; OVER_COUNT at listing_limit open
//   listings; NOT_OWNED without the listed item; CAN_NOT_TRADE_ITEM when it or a wanted item is
//   untradeable; NOT_FOUND_USER for a PRIVATE target that is no known user or the caller; FAILED
//   for too few diamonds. SUCCESS holds one of the item and the fee (free diamonds first) and
//   opens the listing for expire_days, or private_expire_days for PRIVATE, answering the wallet.
// - Trade: NOT_FOUND_TRADE for an unknown, closed or own listing or one named to another user;
//   UPDATED_FEE_PRICE for another fee; NOT_FRIEND or NOT_FOLLOWER when the audience does not
//   admit the caller; FAILED when `trade_item_id` is not wanted; NOT_ENOUGH_ITEM_COUNT when the
//   caller owns none of it; FAILED for too few diamonds. SUCCESS gives one of it for one of the
//   listed item at once (`item_list`), charges the fee, answers the caller's COMPLETED entry and
//   gives the lister a COMPLETED entry whose given item waits to be received.
// - GetMyTradeList: the caller's open listings, oldest trade id first.
// - CancelTrade: the caller's own open listing, else NOT_FOUND_TRADE; the item and the held fee
//   come back at once and a CANCELED entry is kept.
// - A listing at or past its expiry becomes its lister's EXPIRED entry holding item and fee.
// - ReceiveTradeItem: FAILED unless the caller has the entry with something to receive.
// - GetTradeHistoryList: ALL, LISTING (the caller listed), TRADE (the caller took),
//   NOT_RECEIVED; newest end first (then higher trade id), pages of the page size after the
//   "END:ID" cursor of `offset_id`, with the caller's not-received and open listing counts on
//   every page. Another cursor text or an unknown filter: INVALID_ARGUMENT.
// A reply queued with RpcScript::ForceNextReply under the method's path answers in place of its
// own, and a scripted failure does nothing.
class TradeServiceHandler final : public pb::TradeService::Service {
public:
    explicit TradeServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetTradeInfo(grpc::ServerContext* context, const google::protobuf::Empty* request,
                              pb::GetTradeInfoResponse* response) override;
    grpc::Status GetTradeList(grpc::ServerContext* context, const pb::GetTradeListRequest* request,
                              pb::GetTradeListResponse* response) override;
    grpc::Status Listing(grpc::ServerContext* context, const pb::ListingRequest* request,
                         pb::ListingResponse* response) override;
    grpc::Status GetMyTradeList(grpc::ServerContext* context, const google::protobuf::Empty* request,
                                pb::GetMyTradeListResponse* response) override;
    grpc::Status Trade(grpc::ServerContext* context, const pb::TradeRequest* request, pb::TradeResponse* response) override;
    grpc::Status CancelTrade(grpc::ServerContext* context, const pb::CancelTradeRequest* request,
                             pb::CancelTradeResponse* response) override;
    grpc::Status GetTradeHistoryList(grpc::ServerContext* context, const pb::GetTradeHistoryListRequest* request,
                                     pb::GetTradeHistoryListResponse* response) override;
    grpc::Status ReceiveTradeItem(grpc::ServerContext* context, const pb::ReceiveTradeItemRequest* request,
                                  pb::ReceiveTradeItemResponse* response) override;

private:
    bool KnownUser(const std::string& mid) const;
    // The history row's users as the caller sees them: the lister, the taker when there is one and
    // the named user of a PRIVATE listing.
    void SeeUsers(pb::TradeHistoryInfo& row, const std::string& uid, const std::string& callerMid) const;

    ServiceContext& context_;
};

}  // namespace LocalServer
