/*
 * Answers the trade calls of the gRPC service: browsing, listing, taking and cancelling trades,
 * and collecting what they yield. A call authenticates first, then gives way to a scripted reply
 * if there is one, and only then reads or changes the trade book. Calls that move items or
 * diamonds run inside the store's Change and edit the caller's purse within it, touching the book
 * only once the purse edit has succeeded. Stored rows name users by mid alone; the cards a client
 * sees are filled in on the way out.
 */
#include "localserver/TradeServiceHandler.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "localserver/AccountStore.h"
#include "localserver/ChatStore.h"
#include "localserver/Diamonds.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "localserver/TradeStore.h"
#include "localserver/UserCard.h"

namespace LocalServer {
namespace {

// Empty means there is no scripted reply and the handler should go on; any other status is
// returned by the caller as it stands. The types are compared first because CopyFrom must not be
// given a message of another type.
std::optional<grpc::Status> ForcedReplyOfTrades(RpcScript& script, const std::string& method,
                                                google::protobuf::Message& response) {
    const auto forced = script.TakeForcedReply("/pb.TradeService/" + method);
    if (!forced) return std::nullopt;
    if (forced->GetDescriptor() != response.GetDescriptor())
        return grpc::Status(grpc::StatusCode::INTERNAL, "the forced reply does not fit " + method);
    response.CopyFrom(*forced);
    return grpc::Status::OK;
}

// Reads a whole decimal int64 or nothing. "12" gives 12, while "12x" stops before the end of the
// text and is refused, as are an empty text, a leading space or plus sign, and a number out of
// range.
std::optional<std::int64_t> TradeIdOfOffset(const std::string& text) {
    std::int64_t id = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, id);
    if (error != std::errc() || at != end) return std::nullopt;
    return id;
}

// 24 * 60 * 60 * 1000 milliseconds.
constexpr std::int64_t DayMsOfTrades = 86400000;

using Listed = pb::ListingResponse;
using Traded = pb::TradeResponse;
using Cancelled = pb::CancelTradeResponse;
using Received = pb::ReceiveTradeItemResponse;
using HistoryFilter = pb::GetTradeHistoryListRequest;

// `days` after `nowMs`, kept within the int64 range.
std::int64_t ExpiryOfTrades(std::int64_t nowMs, std::int32_t days) {
    // Widened before multiplying: 30 days are already 2592000000 ms, more than an int32 holds,
    // while even the largest int32 count of days fits an int64.
    const std::int64_t term = static_cast<std::int64_t>(days) * DayMsOfTrades;
    // The limit is moved to the other side of the comparison, so that the test itself cannot
    // overflow. A sum past either end is held at that end.
    if (term > 0 && nowMs > std::numeric_limits<std::int64_t>::max() - term) return std::numeric_limits<std::int64_t>::max();
    if (term < 0 && nowMs < std::numeric_limits<std::int64_t>::min() - term) return std::numeric_limits<std::int64_t>::min();
    return nowMs + term;
}

// Finds a row with at least one piece left; rows whose count has dropped to 0 stay in the purse
// and are passed over. The result points into `items`, so it must not be used after something has
// been added to that vector.
pb::OwnedItem* OwnedOfTrades(std::vector<pb::OwnedItem>& items, const std::string& id) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const pb::OwnedItem& item) { return item.id() == id && item.count() >= 1; });
    return found == items.end() ? nullptr : &*found;
}

void AddAmountOfTrades(google::protobuf::RepeatedPtrField<pb::ItemIdAndAmount>& list, const std::string& id) {
    auto& item = *list.Add();
    item.set_item_id(id);
    item.set_amount(1);
}

// Applies the rules of a trades file's listing to a request, but also demands at least one wanted
// item. The target mid matters only for PRIVATE and is not looked at otherwise.
bool WellFormedListingOfTrades(const pb::ListingRequest& request) {
    if (!IsTradeFileId(request.listing_item_id())) return false;
    const auto wanted = request.trade_item_id_list_size();
    if (wanted < 1 || wanted > TradeFile::MaxWantedItems) return false;
    if (!std::all_of(request.trade_item_id_list().begin(), request.trade_item_id_list().end(), IsTradeFileId)) return false;
    const auto open = request.open_type();
    if (open < pb::TradeOpenType::PUBLIC || open > pb::TradeOpenType::PRIVATE) return false;
    return open != pb::TradeOpenType::PRIVATE || IsTradeFileId(request.target_mid());
}

// The history cursor: the end time and trade id of the last row sent.
struct HistoryCursorOfTrades {
    std::int64_t endMs = 0;
    std::int64_t tradeId = 0;
};

// A row that ended at 1700000000000 with trade id 42 gives "1700000000000:42".
std::string TextOfHistoryCursor(const pb::TradeHistoryInfo& row) {
    return std::to_string(row.trade_end_time()) + ":" + std::to_string(row.trade_id());
}

// Splits at the first colon, and both halves must be whole numbers. "5:6:7" fails because "6:7" is
// not a number, and a text without a colon fails at once.
std::optional<HistoryCursorOfTrades> HistoryCursorOfText(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto end = TradeIdOfOffset(text.substr(0, colon));
    const auto id = TradeIdOfOffset(text.substr(colon + 1));
    if (!end || !id) return std::nullopt;
    return HistoryCursorOfTrades{*end, *id};
}

// Newest end first, then the higher trade id.
bool EarlierInHistoryOfTrades(std::int64_t endA, std::int64_t idA, std::int64_t endB, std::int64_t idB) {
    // End 200 with id 1 comes before end 100 with id 9, which comes before end 100 with id 4.
    // Equal pairs give false, which std::sort requires and which keeps the cursor's own row from
    // being sent again.
    return endA != endB ? endA > endB : idA > idB;
}

bool AdmittedByFilterOfTrades(const pb::TradeHistoryInfo& entry, HistoryFilter::FilterType filter, const std::string& mid) {
    switch (filter) {
    case HistoryFilter::LISTING: return entry.listing_user().mid() == mid;
    case HistoryFilter::TRADE: return entry.trade_user().mid() == mid;
    case HistoryFilter::NOT_RECEIVED: return entry.can_receive();
    default: return true;  // ALL
    }
}

}  // namespace

// Looks for the mid among the accounts, then the social store, then the chat store, and stops at
// the first that knows it. The last two may be absent and are tested before use.
bool TradeServiceHandler::KnownUser(const std::string& mid) const {
    if (context_.accounts.UidOfMid(mid)) return true;
    if (context_.social && context_.social->UserExists(mid)) return true;
    return context_.chats && context_.chats->FindPerson(mid).has_value();
}

// Replaces the bare mids of a history row with the cards the caller should see. It works on a copy
// meant for the response, never on the book's own entry.
void TradeServiceHandler::SeeUsers(pb::TradeHistoryInfo& row, const std::string& uid, const std::string& callerMid) const {
    *row.mutable_listing_user() = CardAsSeenBy(context_, uid, callerMid, row.listing_user().mid());
    // A cancelled listing has no taker, so the field is cleared rather than sent as an empty card.
    if (!row.trade_user().mid().empty())
        *row.mutable_trade_user() = CardAsSeenBy(context_, uid, callerMid, row.trade_user().mid());
    else
        row.clear_trade_user();
    if (row.open_type() == pb::TradeOpenType::PRIVATE && !row.target_user().mid().empty())
        *row.mutable_target_user() = CardAsSeenBy(context_, uid, callerMid, row.target_user().mid());
    else
        row.clear_target_user();
}

grpc::Status TradeServiceHandler::GetTradeInfo(grpc::ServerContext* context, const google::protobuf::Empty*,
                                               pb::GetTradeInfoResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto forced = ForcedReplyOfTrades(context_.script, "GetTradeInfo", *response)) return *forced;
    if (context_.trades) *response = context_.trades->Snapshot().info;
    // Also covers the case without a trade store, where the rest of the response keeps its default
    // values.
    response->set_result(pb::GetTradeInfoResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status TradeServiceHandler::GetTradeList(grpc::ServerContext* context, const pb::GetTradeListRequest* request,
                                               pb::GetTradeListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto forced = ForcedReplyOfTrades(context_.script, "GetTradeList", *response)) return *forced;
    // Parsed before the store is looked at, so a malformed offset is an error even when there are
    // no trades to list.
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
    // Counts are summed by id, so an item spread over several rows of the purse is judged by its
    // total.
    for (const auto& item : context_.accounts.OwnedItems(uid)) owned[item.id()] += item.count();
    std::set<std::string> wishes;
    std::set<std::string> following;
    if (context_.social) {
        for (auto& id : context_.social->Wishes(uid)) wishes.insert(std::move(id));
        following = context_.social->Following(uid);
    }
    // The social store keys users differently from the trade book, so the lister's mid is
    // translated before the lookup.
    const auto followsCaller = [&](const std::string& listerMid) {
        return context_.social && context_.social->Following(SocialKeyOfMid(context_, listerMid)).count(callerMid) > 0;
    };
    // Decides whether the caller belongs to the listing's audience. FRIEND needs both sides to
    // follow each other, FOLLOWER only that the caller follows the lister. An audience of any
    // other value admits nobody.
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
                               // Two pieces are asked for, so one would remain after the trade. A
                               // caller with a single piece of a wanted item does not match this
                               // filter, although Trade itself needs only one.
                               return found != owned.end() && found->second >= 2;
                           });
    };

    // The pointers lead into the local snapshot `file`, which must therefore stay alive and
    // unchanged until the page is written.
    std::vector<const pb::TradeInfo*> kept;
    for (const auto& listing : file.listings) {
        // This call does not run Expire, so lapsed listings may still be in the snapshot and are
        // skipped here. One whose time equals the present counts as lapsed.
        if (listing.expire_time() <= nowMs) continue;
        if (listing.listing_user().mid() == callerMid) continue;
        if (!admits(listing)) continue;
        if (request->only_wish_list_item() && wishes.count(listing.list_item_id()) == 0) continue;
        // An empty set of items means no filter, not that nothing matches.
        if (!items.empty() && items.count(listing.list_item_id()) == 0) continue;
        if (request->only_can_trade() && !canTrade(listing)) continue;
        kept.push_back(&listing);
    }
    // The highest trade id goes first whichever order was asked for, because the cut below keeps
    // the front of the list.
    std::sort(kept.begin(), kept.end(), [](const pb::TradeInfo* a, const pb::TradeInfo* b) { return a->trade_id() > b->trade_id(); });
    const auto range = file.info.trade_ok_search_range();
    const bool narrowed = request->only_wish_list_item() || !items.empty();
    // The search range applies only when "can trade" is the main filter. With a range of 100 and
    // 250 matches, the 100 highest ids remain; a range of 0 or less means no cut. Reversing comes
    // afterwards, so both sort orders page through the same listings.
    if (request->only_can_trade() && !narrowed && range > 0 && kept.size() > static_cast<std::size_t>(range))
        kept.resize(static_cast<std::size_t>(range));
    if (request->sort_type() == pb::GetTradeListRequest::ASC) std::reverse(kept.begin(), kept.end());

    const bool ascending = request->sort_type() == pb::GetTradeListRequest::ASC;
    auto next = kept.begin();
    if (offset)
        next = std::find_if(kept.begin(), kept.end(), [&](const pb::TradeInfo* listing) {
            return ascending ? listing->trade_id() > *offset : listing->trade_id() < *offset;
        });
    // The next offset is overwritten with each row and so ends as the id of the last one sent. It
    // stays empty on an empty page.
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

grpc::Status TradeServiceHandler::Listing(grpc::ServerContext* context, const pb::ListingRequest* request,
                                          pb::ListingResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // When the script answers in place of the handler, the call ends here, before any purse or
    // listing is touched.
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfTrades(context_.script, "Listing", *response)) return *forced;
    // This is the answer when there is no trade store; otherwise the result of the change replaces
    // it.
    response->set_result(Listed::FAILED);
    if (!context_.trades) return grpc::Status::OK;

    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto nowMs = context_.clock.NowUnixMilliseconds();
    const bool wellFormed = WellFormedListingOfTrades(*request);
    const bool isPrivate = request->open_type() == pb::TradeOpenType::PRIVATE;
    // A private listing aimed at the caller counts as having no valid target, just like one aimed
    // at an unknown mid.
    const bool targetFound = !isPrivate || (request->target_mid() != callerMid && KnownUser(request->target_mid()));

    // The order of the checks decides which result a client sees when several apply: malformed
    // request, changed fee, listing limit, then the purse checks.
    const auto result = context_.trades->Change([&](TradeBook& book) {
        // Brought up to date first, so that the count against the listing limit below reflects the
        // present time.
        book.Expire(nowMs);
        if (!wellFormed) return Listed::FAILED;
        const auto fee = book.rules.ChargedListingFee();
        // The request carries the fee the client expects to pay. If it differs from the present
        // one, the call stops before anything is charged.
        if (request->fee() != fee) return Listed::UPDATED_FEE_PRICE;
        if (book.OpenListingCount(callerMid) >= book.rules.info.listing_limit()) return Listed::OVER_COUNT;
        // Keeps the increment further down from overflowing the signed id.
        if (book.lastTradeId == std::numeric_limits<std::int64_t>::max()) return Listed::FAILED;
        const auto& untradeable = book.rules.untradeable;
        // Worked out here but reported only inside the purse edit, after the ownership test: an
        // untradeable item the caller does not own gives NOT_OWNED.
        const bool refused = untradeable.count(request->listing_item_id()) > 0 ||
                             std::any_of(request->trade_item_id_list().begin(), request->trade_item_id_list().end(),
                                         [&](const std::string& id) { return untradeable.count(id) > 0; });
        // Stays FAILED if the diamonds cannot be spent, since none of the branches below then sets
        // it.
        auto outcome = Listed::FAILED;
        pb::Wallet held;
        // Fee and item leave the purse in the same edit. Spending comes last among the conditions,
        // so an earlier refusal costs nothing, and `held` keeps what was paid for a later refund.
        context_.accounts.EditPurse(uid, [&](AccountStore::Purse& purse) {
            auto* owned = OwnedOfTrades(purse.items, request->listing_item_id());
            if (!owned) {
                outcome = Listed::NOT_OWNED;
            } else if (refused) {
                outcome = Listed::CAN_NOT_TRADE_ITEM;
            } else if (!targetFound) {
                outcome = Listed::NOT_FOUND_USER;
            } else if (SpendDiamonds(purse.wallet, fee, &held) == DiamondSpend::Spent) {
                owned->set_count(owned->count() - 1);
                *response->mutable_wallet() = purse.wallet;
                outcome = Listed::SUCCESS;
            }
        });
        // Left before a trade id is taken, so a refused request does not use one up.
        if (outcome != Listed::SUCCESS) return outcome;

        TradeBook::Listing listing;
        auto& info = listing.info;
        // Incremented before use: with a last id of 41 the new listing becomes 42.
        info.set_trade_id(++book.lastTradeId);
        info.set_list_item_id(request->listing_item_id());
        *info.mutable_trade_item_id_list() = request->trade_item_id_list();
        info.set_open_type(request->open_type());
        info.mutable_listing_user()->set_mid(callerMid);
        if (isPrivate) info.mutable_target_user()->set_mid(request->target_mid());
        const auto& rules = book.rules.info;
        // Private listings have a term of their own. A term of 7 days adds 604800000 ms to the
        // present time.
        info.set_expire_time(ExpiryOfTrades(nowMs, isPrivate ? rules.private_expire_days() : rules.expire_days()));
        // The paid fee stays with the listing, because CancelTrade returns exactly this amount.
        listing.heldFee = held;
        book.listings.push_back(std::move(listing));
        return Listed::SUCCESS;
    });
    response->set_result(result);
    return grpc::Status::OK;
}

grpc::Status TradeServiceHandler::GetMyTradeList(grpc::ServerContext* context, const google::protobuf::Empty*,
                                                 pb::GetMyTradeListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto forced = ForcedReplyOfTrades(context_.script, "GetMyTradeList", *response)) return *forced;
    if (!context_.trades) return grpc::Status::OK;
    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto nowMs = context_.clock.NowUnixMilliseconds();
    // Goes through Change rather than a snapshot because Expire alters the book. The caller's
    // listings are copied out, so the cards can be filled in without touching the stored ones.
    auto own = context_.trades->Change([&](TradeBook& book) {
        book.Expire(nowMs);
        std::vector<pb::TradeInfo> kept;
        for (const auto& listing : book.listings)
            if (listing.info.listing_user().mid() == callerMid) kept.push_back(listing.info);
        return kept;
    });
    // Lowest trade id first, so the oldest listing leads, unlike the default order of
    // GetTradeList.
    std::sort(own.begin(), own.end(), [](const pb::TradeInfo& a, const pb::TradeInfo& b) { return a.trade_id() < b.trade_id(); });
    for (auto& listing : own) {
        *listing.mutable_listing_user() = CardAsSeenBy(context_, uid, callerMid, callerMid);
        if (listing.open_type() == pb::TradeOpenType::PRIVATE)
            *listing.mutable_target_user() = CardAsSeenBy(context_, uid, callerMid, listing.target_user().mid());
        else
            listing.clear_target_user();
        *response->add_trade_list() = std::move(listing);
    }
    return grpc::Status::OK;
}

grpc::Status TradeServiceHandler::Trade(grpc::ServerContext* context, const pb::TradeRequest* request,
                                        pb::TradeResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfTrades(context_.script, "Trade", *response)) return *forced;
    response->set_result(Traded::FAILED);
    if (!context_.trades) return grpc::Status::OK;

    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto nowMs = context_.clock.NowUnixMilliseconds();
    pb::TradeHistoryInfo taken;
    const auto result = context_.trades->Change([&](TradeBook& book) {
        book.Expire(nowMs);
        auto* listing = book.FindListing(request->trade_id());
        if (!listing) return Traded::NOT_FOUND_TRADE;
        // A copy, not a reference: `lister` points into it and the history entry is built from it,
        // independent of the listing that is erased at the end.
        const auto info = listing->info;
        const auto& lister = info.listing_user().mid();
        // The caller's own listing, and below a private one meant for somebody else, get the same
        // answer as an id that does not exist.
        if (lister == callerMid) return Traded::NOT_FOUND_TRADE;
        if (info.open_type() == pb::TradeOpenType::PRIVATE && info.target_user().mid() != callerMid)
            return Traded::NOT_FOUND_TRADE;
        if (request->fee() != book.rules.ChargedTradeFee()) return Traded::UPDATED_FEE_PRICE;
        if (info.open_type() == pb::TradeOpenType::FRIEND || info.open_type() == pb::TradeOpenType::FOLLOWER) {
            // The audience is tested again here, because a client can send any trade id and the
            // follows may have changed since the list was fetched. `following` is the caller
            // following the lister, `followed` the reverse.
            const bool following = context_.social && context_.social->Following(uid).count(lister) > 0;
            const bool followed =
                context_.social && context_.social->Following(SocialKeyOfMid(context_, lister)).count(callerMid) > 0;
            if (info.open_type() == pb::TradeOpenType::FRIEND && !(following && followed)) return Traded::NOT_FRIEND;
            if (info.open_type() == pb::TradeOpenType::FOLLOWER && !following) return Traded::NOT_FOLLOWER;
        }
        const auto& given = request->trade_item_id();
        // The item offered must be one the lister asked for.
        if (std::find(info.trade_item_id_list().begin(), info.trade_item_id_list().end(), given) ==
            info.trade_item_id_list().end())
            return Traded::FAILED;

        auto outcome = Traded::FAILED;
        context_.accounts.EditPurse(uid, [&](AccountStore::Purse& purse) {
            // Ownership is tested before the fee is spent, so a caller without the item keeps the
            // diamonds.
            auto* owned = OwnedOfTrades(purse.items, given);
            if (!owned) {
                outcome = Traded::NOT_ENOUGH_ITEM_COUNT;
                return;
            }
            if (SpendDiamonds(purse.wallet, book.rules.ChargedTradeFee()) != DiamondSpend::Spent) return;
            // The count must be lowered before the new item is added, since adding may move the
            // vector that `owned` points into.
            owned->set_count(owned->count() - 1);
            AccountStore::AddOwnedItems(purse.items, {info.list_item_id()}, nowMs);
            *response->mutable_wallet() = purse.wallet;
            outcome = Traded::SUCCESS;
        });
        if (outcome != Traded::SUCCESS) return outcome;

        TradeBook::Entry entry;
        auto& done = entry.info;
        done.set_trade_id(info.trade_id());
        done.set_list_item_id(info.list_item_id());
        *done.mutable_trade_item_id_list() = info.trade_item_id_list();
        done.set_open_type(info.open_type());
        done.mutable_listing_user()->set_mid(lister);
        done.mutable_trade_user()->set_mid(callerMid);
        // Copied only when present, so that reading the field does not leave an empty target in
        // the entry.
        if (info.has_target_user()) done.mutable_target_user()->set_mid(info.target_user().mid());
        done.set_status(pb::TradeHistoryStatus::COMPLETED);
        done.set_trade_item_id(given);
        done.set_trade_end_time(nowMs);
        // Copied before the flag below is set: the taker already has the listed item in the purse,
        // so the taker's entry has nothing left to receive.
        taken = done;
        // The lister's fee is spent on the trade; the given item waits for them.
        done.set_can_receive(true);
        book.history[lister].push_back(entry);
        // The lister's entry was stored as a copy, so the same object can now take the version
        // without the flag for the caller's history.
        entry.info = taken;
        book.history[callerMid].push_back(std::move(entry));
        // The distance from the start of the vector turns the pointer into an iterator. This must
        // come last, as erasing leaves `listing` invalid.
        book.listings.erase(book.listings.begin() + (listing - book.listings.data()));
        return Traded::SUCCESS;
    });
    response->set_result(result);
    if (result != Traded::SUCCESS) return grpc::Status::OK;
    // Read before `taken` is moved into the response below.
    AddAmountOfTrades(*response->mutable_item_list(), taken.list_item_id());
    SeeUsers(taken, uid, callerMid);
    *response->mutable_trade_history() = std::move(taken);
    return grpc::Status::OK;
}

grpc::Status TradeServiceHandler::CancelTrade(grpc::ServerContext* context, const pb::CancelTradeRequest* request,
                                              pb::CancelTradeResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfTrades(context_.script, "CancelTrade", *response)) return *forced;
    response->set_result(Cancelled::FAILED);
    if (!context_.trades) return grpc::Status::OK;

    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto nowMs = context_.clock.NowUnixMilliseconds();
    std::string returned;
    const auto result = context_.trades->Change([&](TradeBook& book) {
        book.Expire(nowMs);
        auto* listing = book.FindListing(request->trade_id());
        // Another user's listing is answered like a missing one, so only the lister can cancel.
        if (!listing || listing->info.listing_user().mid() != callerMid) return Cancelled::NOT_FOUND_TRADE;
        auto outcome = Cancelled::FAILED;
        context_.accounts.EditPurse(uid, [&](AccountStore::Purse& purse) {
            // The held fee goes back first. If the wallet cannot take it, the edit ends with the
            // item not returned and the listing still open.
            if (!AddDiamonds(purse.wallet, listing->heldFee)) return;
            AccountStore::AddOwnedItems(purse.items, {listing->info.list_item_id()}, nowMs);
            *response->mutable_wallet() = purse.wallet;
            outcome = Cancelled::SUCCESS;
        });
        if (outcome != Cancelled::SUCCESS) return outcome;

        // Unlike in Trade this is a reference into the listing, so everything needed from it has
        // to be copied before the erase below.
        const auto& info = listing->info;
        returned = info.list_item_id();
        TradeBook::Entry entry;
        auto& cancelled = entry.info;
        cancelled.set_trade_id(info.trade_id());
        cancelled.set_list_item_id(info.list_item_id());
        *cancelled.mutable_trade_item_id_list() = info.trade_item_id_list();
        cancelled.set_open_type(info.open_type());
        cancelled.mutable_listing_user()->set_mid(callerMid);
        if (info.has_target_user()) cancelled.mutable_target_user()->set_mid(info.target_user().mid());
        cancelled.set_status(pb::TradeHistoryStatus::CANCELED);
        cancelled.set_trade_end_time(nowMs);
        // The entry is stored without the receive flag, because the item and the fee are already
        // back in the purse.
        book.history[callerMid].push_back(std::move(entry));
        book.listings.erase(book.listings.begin() + (listing - book.listings.data()));
        return Cancelled::SUCCESS;
    });
    response->set_result(result);
    if (result == Cancelled::SUCCESS) AddAmountOfTrades(*response->mutable_item_list(), returned);
    return grpc::Status::OK;
}

grpc::Status TradeServiceHandler::GetTradeHistoryList(grpc::ServerContext* context,
                                                      const pb::GetTradeHistoryListRequest* request,
                                                      pb::GetTradeHistoryListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto forced = ForcedReplyOfTrades(context_.script, "GetTradeHistoryList", *response)) return *forced;
    // A protobuf enum field can carry a number that has no name, so the value is tested before it
    // is used as a filter.
    if (!HistoryFilter::FilterType_IsValid(request->filter_type()))
        return grpc::Status(grpc::StatusCode::INVALID_ARGUMENT, "filter_type is not known");
    std::optional<HistoryCursorOfTrades> cursor;
    if (!request->offset_id().empty()) {
        cursor = HistoryCursorOfText(request->offset_id());
        if (!cursor) return grpc::Status(grpc::StatusCode::INVALID_ARGUMENT, "offset_id is not a history cursor");
    }
    if (!context_.trades) return grpc::Status::OK;

    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto nowMs = context_.clock.NowUnixMilliseconds();
    int pageSize = TradeFile::DefaultPageSize;
    // The page size, both counts and the rows are taken in one change, so they describe the same
    // state of the book.
    auto rows = context_.trades->Change([&](TradeBook& book) {
        book.Expire(nowMs);
        pageSize = book.rules.pageSize;
        // Both counts cover all of the caller's trades, whatever the filter or the page.
        response->set_not_received_count(book.NotReceivedCount(callerMid));
        response->set_listing_count(book.OpenListingCount(callerMid));
        std::vector<pb::TradeHistoryInfo> kept;
        if (const auto found = book.history.find(callerMid); found != book.history.end())
            for (const auto& entry : found->second)
                if (AdmittedByFilterOfTrades(entry.info, request->filter_type(), callerMid)) kept.push_back(entry.info);
        return kept;
    });
    std::sort(rows.begin(), rows.end(), [](const pb::TradeHistoryInfo& a, const pb::TradeHistoryInfo& b) {
        return EarlierInHistoryOfTrades(a.trade_end_time(), a.trade_id(), b.trade_end_time(), b.trade_id());
    });
    auto next = rows.begin();
    if (cursor)
        next = std::find_if(rows.begin(), rows.end(), [&](const pb::TradeHistoryInfo& row) {
            return EarlierInHistoryOfTrades(cursor->endMs, cursor->tradeId, row.trade_end_time(), row.trade_id());
        });
    for (int sent = 0; next != rows.end() && sent < pageSize; ++next, ++sent) {
        auto& row = *response->add_trade_history_list() = *next;
        SeeUsers(row, uid, callerMid);
        // Rewritten for each row, so the last row sent becomes the cursor of the next page.
        response->set_next_offset_id(TextOfHistoryCursor(row));
    }
    response->set_has_next(next != rows.end());
    return grpc::Status::OK;
}

grpc::Status TradeServiceHandler::ReceiveTradeItem(grpc::ServerContext* context, const pb::ReceiveTradeItemRequest* request,
                                                   pb::ReceiveTradeItemResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (auto forced = ForcedReplyOfTrades(context_.script, "ReceiveTradeItem", *response)) return *forced;
    response->set_result(Received::FAILED);
    if (!context_.trades) return grpc::Status::OK;

    const auto& uid = auth.token->subject;
    const auto callerMid = MidOfCaller(context_, uid);
    const auto nowMs = context_.clock.NowUnixMilliseconds();
    std::string item;
    const auto result = context_.trades->Change([&](TradeBook& book) {
        book.Expire(nowMs);
        auto* entry = book.FindEntry(callerMid, request->trade_id());
        // The flag is what makes an item collectable only once: it is cleared below, and a second
        // call for the same trade fails here.
        if (!entry || !entry->info.can_receive()) return Received::FAILED;
        const auto& info = entry->info;
        // A completed trade gives its lister the item given for it; a returned listing gives back
        // the listed item with the fee it held.
        const bool gaveItem = info.status() == pb::TradeHistoryStatus::COMPLETED && info.listing_user().mid() == callerMid;
        item = gaveItem ? info.trade_item_id() : info.list_item_id();
        auto outcome = Received::FAILED;
        context_.accounts.EditPurse(uid, [&](AccountStore::Purse& purse) {
            // An entry made by Trade has no held fee, so this adds nothing for it. A refusal
            // leaves the purse and the entry as they were.
            if (!AddDiamonds(purse.wallet, entry->heldFee)) return;
            AccountStore::AddOwnedItems(purse.items, {item}, nowMs);
            *response->mutable_wallet() = purse.wallet;
            outcome = Received::SUCCESS;
        });
        if (outcome != Received::SUCCESS) return outcome;
        // Cleared only after the purse edit has succeeded, so that a failed attempt can be
        // repeated without losing the item or the fee.
        entry->info.set_can_receive(false);
        entry->heldFee.Clear();
        // Counted after the flag is cleared, so the item just collected is no longer included.
        response->set_not_received_count(book.NotReceivedCount(callerMid));
        return Received::SUCCESS;
    });
    response->set_result(result);
    if (result == Received::SUCCESS) AddAmountOfTrades(*response->mutable_item_list(), item);
    return grpc::Status::OK;
}

}  // namespace LocalServer
