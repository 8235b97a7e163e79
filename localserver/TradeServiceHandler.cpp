#include "localserver/TradeServiceHandler.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "localserver/AccountStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "localserver/TradeStore.h"
#include "localserver/UserCard.h"

namespace LocalServer {
namespace {

std::optional<grpc::Status> ForcedReplyOfTrades(RpcScript& script, const std::string& method,
                                                google::protobuf::Message& response) {
    const auto forced = script.TakeForcedReply("/pb.TradeService/" + method);
    if (!forced) return std::nullopt;
    if (forced->GetDescriptor() != response.GetDescriptor())
        return grpc::Status(grpc::StatusCode::INTERNAL, "the forced reply does not fit " + method);
    response.CopyFrom(*forced);
    return grpc::Status::OK;
}

std::optional<std::int64_t> TradeIdOfOffset(const std::string& text) {
    std::int64_t id = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, id);
    if (error != std::errc() || at != end) return std::nullopt;
    return id;
}

}  // namespace

grpc::Status TradeServiceHandler::GetTradeInfo(grpc::ServerContext* context, const google::protobuf::Empty*,
                                               pb::GetTradeInfoResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto forced = ForcedReplyOfTrades(context_.script, "GetTradeInfo", *response)) return *forced;
    if (context_.trades) *response = context_.trades->Snapshot().info;
    response->set_result(pb::GetTradeInfoResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status TradeServiceHandler::GetTradeList(grpc::ServerContext* context, const pb::GetTradeListRequest* request,
                                               pb::GetTradeListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto forced = ForcedReplyOfTrades(context_.script, "GetTradeList", *response)) return *forced;
    std::optional<std::int64_t> offset;
    if (!request->offset_id().empty()) {
        offset = TradeIdOfOffset(request->offset_id());
        if (!offset) return grpc::Status(grpc::StatusCode::INVALID_ARGUMENT, "offset_id is not a trade id");
    }
    if (!context_.trades) return grpc::Status::OK;

    const auto file = context_.trades->Snapshot();
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto nowMs = context_.clock.NowUnixMilliseconds();

    std::map<std::string, std::int64_t> owned;
    for (const auto& item : context_.accounts.OwnedItems(uid)) owned[item.id()] += item.count();
    std::set<std::string> wishes;
    std::set<std::string> following;
    if (context_.social) {
        for (auto& id : context_.social->Wishes(uid)) wishes.insert(std::move(id));
        following = context_.social->Following(uid);
    }
    const auto followsCaller = [&](const std::string& listerMid) {
        return context_.social && context_.social->Following(SocialKeyOfMid(context_, listerMid)).count(callerMid) > 0;
    };
    const auto admits = [&](const pb::TradeInfo& listing) {
        const auto& lister = listing.listing_user().mid();
        switch (listing.open_type()) {
        case pb::TradeOpenType::PUBLIC: return true;
        case pb::TradeOpenType::FRIEND: return following.count(lister) > 0 && followsCaller(lister);
        case pb::TradeOpenType::FOLLOWER: return following.count(lister) > 0;
        case pb::TradeOpenType::PRIVATE: return listing.target_user().mid() == callerMid;
        default: return false;
        }
    };
    const std::set<std::string> items(request->item_id_list().begin(), request->item_id_list().end());
    const auto canTrade = [&](const pb::TradeInfo& listing) {
        return std::any_of(listing.trade_item_id_list().begin(), listing.trade_item_id_list().end(),
                           [&](const std::string& id) {
                               const auto found = owned.find(id);
                               return found != owned.end() && found->second >= 2;
                           });
    };

    std::vector<const pb::TradeInfo*> kept;
    for (const auto& listing : file.listings) {
        if (listing.expire_time() <= nowMs) continue;
        if (listing.listing_user().mid() == callerMid) continue;
        if (!admits(listing)) continue;
        if (request->only_wish_list_item() && wishes.count(listing.list_item_id()) == 0) continue;
        if (!items.empty() && items.count(listing.list_item_id()) == 0) continue;
        if (request->only_can_trade() && !canTrade(listing)) continue;
        kept.push_back(&listing);
    }
    std::sort(kept.begin(), kept.end(), [](const pb::TradeInfo* a, const pb::TradeInfo* b) { return a->trade_id() > b->trade_id(); });
    const auto range = file.info.trade_ok_search_range();
    const bool narrowed = request->only_wish_list_item() || !items.empty();
    if (request->only_can_trade() && !narrowed && range > 0 && kept.size() > static_cast<std::size_t>(range))
        kept.resize(static_cast<std::size_t>(range));
    if (request->sort_type() == pb::GetTradeListRequest::ASC) std::reverse(kept.begin(), kept.end());

    const bool ascending = request->sort_type() == pb::GetTradeListRequest::ASC;
    auto next = kept.begin();
    if (offset)
        next = std::find_if(kept.begin(), kept.end(), [&](const pb::TradeInfo* listing) {
            return ascending ? listing->trade_id() > *offset : listing->trade_id() < *offset;
        });
    for (int sent = 0; next != kept.end() && sent < file.pageSize; ++next, ++sent) {
        auto& row = *response->add_trade_list() = **next;
        *row.mutable_listing_user() = CardAsSeenBy(context_, uid, callerMid, (*next)->listing_user().mid());
        if (row.open_type() == pb::TradeOpenType::PRIVATE)
            *row.mutable_target_user() = CardAsSeenBy(context_, uid, callerMid, (*next)->target_user().mid());
        else
            row.clear_target_user();
        response->set_next_offset_id(std::to_string(row.trade_id()));
    }
    response->set_has_next(next != kept.end());
    return grpc::Status::OK;
}

}  // namespace LocalServer
