// TradeService's listing, trading, cancelling, expiry, history and receipt over a trades file,
// with items, diamonds and follows from the account seed.

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/AccountStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/TradeFile.h"
#include "localserver/TradeStore.h"
#include "proto/trade.grpc.pb.h"

// A namespace of its own: the unity build joins this file with other tests.
namespace TradeActionTests {
namespace {

using namespace LocalServer;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using Listed = pb::ListingResponse;
using Traded = pb::TradeResponse;
using Cancelled = pb::CancelTradeResponse;
using Received = pb::ReceiveTradeItemResponse;
using Filter = pb::GetTradeHistoryListRequest;
using Status = pb::TradeHistoryStatus;

// The instant the default-built manual clock stands at, so it is the server's "now" until a test
// advances the clock. Expected expiry and end times can therefore be compared exactly, without a
// tolerance.
const std::int64_t Start = ManualServerClock::DefaultUnixMilliseconds;
constexpr std::int64_t HourMs = 3600000;
constexpr std::int64_t DayMs = 24 * HourMs;

// The uid is "u-" plus the mid. As, WalletOf and ItemsOf build the same uid, so the prefix has to
// change in those places together. Diamond amounts are strings, which is also how WalletOf reads
// them back.
Json Account(const std::string& mid, const std::string& paid, const std::string& free, Json items,
             Json following = Json::array()) {
    return {{"uid", "u-" + mid},
            {"signin", {{"profile", {{"mid", mid}, {"name", "Name of " + mid}}},
                        {"wallet", {{"primaryPaidCoin", paid}, {"primaryFreeCoin", free}}}}},
            {"items", items},
            {"following", following}};
}

// Starting from an explicit array makes an empty map give [] rather than null. Rows come out
// sorted by id because the map is.
Json Items(const std::map<std::string, int>& counts) {
    Json items = Json::array();
    for (const auto& [id, count] : counts) items.push_back({{"id", id}, {"count", count}});
    return items;
}

// "me" holds 20 paid and 5 free diamonds, follows "fr" (who follows back) and "fo" (who does
// not); "poor" holds exactly one listing fee, "broke" less than a trade fee.
Json Seed() {
    // "rare" has a row with count 0, which lets the tests tell "owned zero times" from "no row at
    // all". "broke" has 4 diamonds against a trade fee of 5 but does own a wanted "hat", so the
    // balance alone stops its trade.
    return {{"accounts",
             {Account("me", "20", "5", Items({{"lamp", 2}, {"hat", 1}, {"banned", 1}, {"rare", 0}}), {"fr", "fo"}),
              Account("fr", "0", "0", Items({{"hat", 1}}), {"me"}), Account("fo", "0", "0", Items({})),
              Account("st", "0", "0", Items({})), Account("poor", "0", "10", Items({{"lamp", 3}})),
              Account("broke", "4", "0", Items({{"hat", 1}}))}}};
}

// Ids and times are written as strings, the form protobuf's JSON mapping uses for 64-bit integers.
// Without an explicit expiry the listing closes one day after Start.
Json Listing(std::int64_t id, const std::string& lister, const std::string& open, const std::string& item,
             std::vector<std::string> wanted, std::int64_t expire = Start + DayMs) {
    return {{"tradeId", std::to_string(id)}, {"listItemId", item},      {"tradeItemIdList", wanted},
            {"openType", open},              {"listingUser", {{"mid", lister}}}, {"expireTime", std::to_string(expire)}};
}

// The listed item is named after the id, so entry 24 holds "item24" and a test can tell which
// entry a received item came from.
Json Entry(std::int64_t id, const std::string& lister, const std::string& taker, const std::string& status,
           bool canReceive, std::int64_t end, const std::string& open = "PUBLIC") {
    Json entry = {{"tradeId", std::to_string(id)}, {"listItemId", "item" + std::to_string(id)},
                  {"tradeItemIdList", {"hat"}},    {"openType", open},
                  {"listingUser", {{"mid", lister}}}, {"status", status},
                  {"canReceive", canReceive},      {"tradeEndTime", std::to_string(end)}};
    // An empty taker leaves out both the taker and the given item, as befits a cancelled or
    // expired entry. A COMPLETED entry without a taker is refused by the file reader, which one
    // case below relies on.
    if (!taker.empty()) {
        entry["tradeUser"] = {{"mid", taker}};
        entry["tradeItemId"] = "hat";
    }
    // A PRIVATE entry names "fr" whoever the lister is. The case that needs one without a target
    // has to erase the member again.
    if (open == "PRIVATE") entry["targetUser"] = {{"mid", "fr"}};
    return entry;
}

// Listing 10 is my own; 11 has expired; history ids go up to 25, above every listing.
Json Trades() {
    // Seen by "me", these cover the audiences: 5 is open to all, 6 comes from a friend, 7 from a
    // user who does not follow back, 8 from one "me" does not follow, 9 is aimed at somebody else
    // and 12 comes from a followed user. Listing 11 expires exactly at Start, so it is closed from
    // the first call.
    Json listings = {
        Listing(5, "st", "PUBLIC", "bow", {"lamp", "hat", "rare"}),
        Listing(6, "fr", "FRIEND", "cup", {"hat"}),
        Listing(7, "fo", "FRIEND", "cup", {"hat"}),
        Listing(8, "st", "FOLLOWER", "cup", {"hat"}),
        Listing(9, "st", "PRIVATE", "cup", {"hat"}),
        Listing(10, "me", "PUBLIC", "lamp", {"hat"}),
        Listing(11, "st", "PUBLIC", "cup", {"hat"}, Start),
        Listing(12, "fo", "FOLLOWER", "cup", {"hat"}),
    };
    // Ids start at 5, so index 4 is listing 9. Inserting a listing above it would move the target
    // to the wrong row.
    listings[4]["targetUser"] = {{"mid", "fr"}};
    // End times are spread out for the ordering tests, except that 23 and 24 share one to force
    // the tie-break by id. Entries 21 and 24 are the two still to be received.
    Json history = {
        {"me",
         {Entry(21, "me", "st", "COMPLETED", true, Start - HourMs), Entry(22, "st", "me", "COMPLETED", false, Start - 2 * HourMs),
          Entry(23, "me", "", "CANCELED", false, Start - 3 * HourMs),
          Entry(24, "me", "", "EXPIRED", true, Start - 3 * HourMs, "PRIVATE"),
          Entry(25, "fo", "me", "COMPLETED", false, Start - HourMs / 2)}},
    };
    // There is no "fees" member here, so the info's 10 and 5 are what gets charged; one test adds
    // "fees" to override them. A page size of 20 keeps the lists on one page unless a test lowers
    // it.
    return {{"info",
             {{"listingFee", 10}, {"tradeFee", 5}, {"expireDays", 7}, {"privateExpireDays", 1}, {"listingLimit", 2}}},
            {"listings", listings},
            {"history", history},
            {"untradeable", {"banned", "cursed"}},
            {"page_size", 20}};
}

// Each test runs a real server and calls it over gRPC, then reads wallets and items straight from
// the account store, so a correct reply with wrong stored state still fails. StartWith must run
// first, because the helpers dereference the server and the stub.
class TradeActionTest : public ::testing::Test {
protected:
    // The changes are laid over Trades() before the file is parsed, so they pass through the same
    // checks as the rest of it.
    void StartWith(const Json& changes = Json::object()) {
        clock = std::make_shared<ManualServerClock>();
        server = LocalServerTesting::StartServer(clock);
        ApplySeedText(*server, Seed().dump());
        auto file = Trades();
        // A merge patch joins objects member by member but replaces arrays whole. {"page_size": 2}
        // keeps the eight listings, while a "listings" array drops them; a "history" object with
        // "me" replaces just that user's entries.
        file.merge_patch(changes);
        server->trades().Set(ReadTradeFileText(file.dump(), "trades"));
        trades = pb::TradeService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override {
        // The pointer is null when a test stops before StartWith has built the server.
        if (server) server->Shutdown();
    }

    // A gRPC client context serves a single call, so every helper asks for a new one. The token is
    // new as well: it is issued for three days, and one test moves the clock by seven, so no call
    // there depends on a token from before the jump.
    std::unique_ptr<grpc::ClientContext> As(const std::string& mid) {
        return LocalServerTesting::CallContext(server->tokens().IssueToken("u-" + mid, 72h).token);
    }

    // A refused listing is still an OK gRPC status; the refusal is in the result. The status check
    // here therefore catches transport and sign-in failures, and the caller judges the result.
    Listed::ResultType ListItem(const std::string& mid, const pb::ListingRequest& request, Listed* out = nullptr) {
        Listed reply;
        auto context = As(mid);
        EXPECT_TRUE(trades->Listing(context.get(), request, &reply).ok());
        // The whole message is replaced, so a reply object reused for a second call keeps no
        // wallet from the first.
        if (out) *out = reply;
        return reply.result();
    }
    Traded Take(const std::string& mid, std::int64_t id, int fee, const std::string& item) {
        pb::TradeRequest request;
        request.set_trade_id(id);
        request.set_fee(fee);
        request.set_trade_item_id(item);
        Traded reply;
        auto context = As(mid);
        EXPECT_TRUE(trades->Trade(context.get(), request, &reply).ok());
        return reply;
    }
    Cancelled Cancel(const std::string& mid, std::int64_t id) {
        pb::CancelTradeRequest request;
        request.set_trade_id(id);
        Cancelled reply;
        auto context = As(mid);
        EXPECT_TRUE(trades->CancelTrade(context.get(), request, &reply).ok());
        return reply;
    }
    Received Receive(const std::string& mid, std::int64_t id) {
        pb::ReceiveTradeItemRequest request;
        request.set_trade_id(id);
        Received reply;
        auto context = As(mid);
        EXPECT_TRUE(trades->ReceiveTradeItem(context.get(), request, &reply).ok());
        return reply;
    }
    // Unlike the other helpers this one can expect a failing status, for bad cursors and filters.
    // The status is checked in here, so such callers may ignore the returned reply.
    pb::GetTradeHistoryListResponse History(const std::string& mid, Filter::FilterType filter, const std::string& offset = {},
                                            grpc::StatusCode expected = grpc::StatusCode::OK) {
        Filter request;
        request.set_filter_type(filter);
        request.set_offset_id(offset);
        pb::GetTradeHistoryListResponse reply;
        auto context = As(mid);
        const auto status = trades->GetTradeHistoryList(context.get(), request, &reply);
        EXPECT_EQ(status.error_code(), expected) << status.error_message();
        return reply;
    }
    // Ids stay in the order the server sent them, so comparing with a list checks the order too.
    // The tests expect lowest id first here, the reverse of Searchable.
    std::vector<std::int64_t> MyListings(const std::string& mid) {
        pb::GetMyTradeListResponse reply;
        auto context = As(mid);
        EXPECT_TRUE(trades->GetMyTradeList(context.get(), {}, &reply).ok());
        std::vector<std::int64_t> ids;
        for (const auto& row : reply.trade_list()) ids.push_back(row.trade_id());
        return ids;
    }
    // An empty request means no narrowing and the default sort, which puts the newest listing
    // first. Just the first page is read.
    std::vector<std::int64_t> Searchable(const std::string& mid) {
        pb::GetTradeListResponse reply;
        auto context = As(mid);
        EXPECT_TRUE(trades->GetTradeList(context.get(), {}, &reply).ok());
        std::vector<std::int64_t> ids;
        for (const auto& row : reply.trade_list()) ids.push_back(row.trade_id());
        return ids;
    }

    // "PAID FREE" and every owned count, as the account store holds them.
    std::string WalletOf(const std::string& mid) {
        // The result is dereferenced unchecked, so the mid must be one from Seed().
        const auto signIn = server->accounts().SeededSignIn("u-" + mid);
        return signIn->wallet().primary_paid_coin() + " " + signIn->wallet().primary_free_coin();
    }
    // Tests index the returned map with [], which yields 0 for an id that is absent. A check
    // against 0 thus holds both for a row with count 0 and for no row.
    std::map<std::string, int> ItemsOf(const std::string& mid) {
        std::map<std::string, int> counts;
        for (const auto& item : server->accounts().OwnedItems("u-" + mid)) counts[item.id()] = item.count();
        return counts;
    }

    // The defaults make a PUBLIC listing with the fee the base file expects, so a test spells out
    // just the part it is about.
    static pb::ListingRequest Request(const std::string& item, std::vector<std::string> wanted, int fee = 10,
                                      pb::TradeOpenType::Enum open = pb::TradeOpenType::PUBLIC, const std::string& target = {}) {
        pb::ListingRequest request;
        request.set_listing_item_id(item);
        for (const auto& id : wanted) request.add_trade_item_id_list(id);
        request.set_open_type(open);
        request.set_target_mid(target);
        request.set_fee(fee);
        return request;
    }
    static std::vector<std::int64_t> IdsOf(const pb::GetTradeHistoryListResponse& reply) {
        std::vector<std::int64_t> ids;
        for (const auto& row : reply.trade_history_list()) ids.push_back(row.trade_id());
        return ids;
    }

    // Members are destroyed in reverse order: the stub goes before the server it talks to. The
    // clock is shared with the server, which is how Advance moves the server's time.
    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::TradeService::Stub> trades;
};

TEST_F(TradeActionTest, AListingRefusedChangesNothing) {
    StartWith();
    const auto longList = std::vector<std::string>{"a", "b", "c", "d", "e", "f"};
    // Where two checks could fail, the expected result fixes their order: a fee of 11 on an item
    // nobody owns answers UPDATED_FEE_PRICE, so the fee is compared before ownership. A PRIVATE
    // listing with an empty target is FAILED, while an unknown mid or the caller's own is
    // NOT_FOUND_USER.
    const struct {
        const char* name;
        const char* caller;
        pb::ListingRequest request;
        Listed::ResultType result;
    } cases[] = {
        {"another fee", "me", Request("lamp", {"hat"}, 9), Listed::UPDATED_FEE_PRICE},
        {"another fee comes before ownership", "me", Request("nothing", {"hat"}, 11), Listed::UPDATED_FEE_PRICE},
        {"not owned", "me", Request("nothing", {"hat"}), Listed::NOT_OWNED},
        {"owned zero times", "me", Request("rare", {"hat"}), Listed::NOT_OWNED},
        {"untradeable listed item", "me", Request("banned", {"hat"}), Listed::CAN_NOT_TRADE_ITEM},
        {"untradeable wanted item", "me", Request("lamp", {"hat", "cursed"}), Listed::CAN_NOT_TRADE_ITEM},
        {"unknown named user", "me", Request("lamp", {"hat"}, 10, pb::TradeOpenType::PRIVATE, "ghost"),
         Listed::NOT_FOUND_USER},
        {"named self", "me", Request("lamp", {"hat"}, 10, pb::TradeOpenType::PRIVATE, "me"), Listed::NOT_FOUND_USER},
        {"named user left empty", "me", Request("lamp", {"hat"}, 10, pb::TradeOpenType::PRIVATE), Listed::FAILED},
        {"no wanted item", "me", Request("lamp", {}), Listed::FAILED},
        {"six wanted items", "me", Request("lamp", longList), Listed::FAILED},
        {"an empty wanted id", "me", Request("lamp", {"hat", ""}), Listed::FAILED},
        {"no audience", "me", Request("lamp", {"hat"}, 10, pb::TradeOpenType::NONE), Listed::FAILED},
        {"an audience out of range", "me", Request("lamp", {"hat"}, 10, static_cast<pb::TradeOpenType::Enum>(9)),
         Listed::FAILED},
    };
    // The cases share one server without a restart, so anything a refusal took or added would show
    // up in the checks of the following cases as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Listed reply;
        EXPECT_EQ(ListItem(c.caller, c.request, &reply), c.result);
        EXPECT_FALSE(reply.has_wallet());
        EXPECT_EQ(WalletOf("me"), "20 5");
        // The seeded listing 10 also offers a lamp, but seeding it takes nothing from the account:
        // the count stays at the seeded 2. Cancelling that listing later brings it to 3.
        EXPECT_EQ(ItemsOf("me")["lamp"], 2);
        EXPECT_EQ(MyListings("me"), (std::vector<std::int64_t>{10}));
    }
}

TEST_F(TradeActionTest, AListingHoldsTheItemAndTheFeeForItsTerm) {
    StartWith();
    Listed reply;
    // Free diamonds go first. New ids count on from the file's highest, a history entry's 25.
    ASSERT_EQ(ListItem("me", Request("lamp", {"hat", "bow"}, 10, pb::TradeOpenType::PRIVATE, "fr"), &reply), Listed::SUCCESS);
    // The fee of 10 takes the 5 free diamonds and then 5 of the 20 paid ones, leaving 15 and 0.
    EXPECT_EQ(reply.wallet().primary_paid_coin(), "15");
    EXPECT_EQ(reply.wallet().primary_free_coin(), "0");
    EXPECT_EQ(WalletOf("me"), "15 0");
    // The item leaves the owner when it is listed, not when it is traded, so the same lamp cannot
    // be offered twice.
    EXPECT_EQ(ItemsOf("me")["lamp"], 1);
    EXPECT_EQ(MyListings("me"), (std::vector<std::int64_t>{10, 26}));

    pb::GetMyTradeListResponse mine;
    auto context = As("me");
    ASSERT_TRUE(trades->GetMyTradeList(context.get(), {}, &mine).ok());
    ASSERT_EQ(mine.trade_list_size(), 2);
    // This refers into "mine", which a later call in this test fills anew, so it must not be used
    // after that point.
    const auto& listed = mine.trade_list(1);
    EXPECT_EQ(listed.list_item_id(), "lamp");
    EXPECT_EQ(listed.trade_item_id_list_size(), 2);
    EXPECT_EQ(listed.listing_user().name(), "Name of me");
    EXPECT_EQ(listed.target_user().name(), "Name of fr");
    EXPECT_EQ(listed.expire_time(), Start + DayMs) << "a PRIVATE listing stays one day";
    EXPECT_FALSE(mine.trade_list(0).has_target_user());
    EXPECT_EQ(Searchable("fr").front(), 26) << "the named user finds it";
    // "st" does not see their own 5, 8 and 9, is no friend of "fr" or "fo" and follows nobody,
    // which leaves the public listing 10. The new 26 is missing because it names "fr".
    EXPECT_EQ(Searchable("st"), (std::vector<std::int64_t>{10})) << "nor anyone else";

    // The limit of two counts open listings only.
    EXPECT_EQ(ListItem("me", Request("lamp", {"hat"})), Listed::OVER_COUNT);
    // The wallet still had 15 paid diamonds, enough for the fee, so the limit is what refused this
    // listing, and it did so without holding the lamp.
    EXPECT_EQ(ItemsOf("me")["lamp"], 1);
    ASSERT_EQ(Cancel("me", 10).result(), Cancelled::SUCCESS);
    ASSERT_EQ(ListItem("me", Request("lamp", {"hat"})), Listed::SUCCESS);
    // The temporary context lives until the end of the full expression, and the blocking call has
    // returned by then.
    ASSERT_TRUE(trades->GetMyTradeList(As("me").get(), {}, &mine).ok());
    ASSERT_EQ(mine.trade_list_size(), 2);
    // Numbering goes on after 26; the id of the cancelled listing 10 is not used again.
    EXPECT_EQ(mine.trade_list(1).trade_id(), 27);
    EXPECT_EQ(mine.trade_list(1).expire_time(), Start + 7 * DayMs);
}

TEST_F(TradeActionTest, AnExactBalancePaysTheFeeAndTheNextListingLacksDiamonds) {
    StartWith();
    Listed reply;
    ASSERT_EQ(ListItem("poor", Request("lamp", {"hat"}), &reply), Listed::SUCCESS);
    EXPECT_EQ(WalletOf("poor"), "0 0");
    // "poor" has one open listing against a limit of two and still owns two lamps, so the empty
    // wallet is the reason. Lack of diamonds has no result of its own here and comes back as
    // FAILED.
    EXPECT_EQ(ListItem("poor", Request("lamp", {"hat"}), &reply), Listed::FAILED);
    EXPECT_FALSE(reply.has_wallet());
    EXPECT_EQ(ItemsOf("poor")["lamp"], 2);
    EXPECT_EQ(MyListings("poor").size(), 1u);
}

TEST_F(TradeActionTest, TheFileFeesAreWhatIsChargedAndExpected) {
    // The patch adds "fees" while the info keeps saying 10 and 5, so the two sources disagree and
    // the test can tell which one is charged.
    StartWith({{"fees", {{"listing", 3}, {"trade", 0}}}});
    EXPECT_EQ(ListItem("me", Request("lamp", {"hat"}, 10)), Listed::UPDATED_FEE_PRICE) << "the info's fee is stale";
    ASSERT_EQ(ListItem("me", Request("lamp", {"hat"}, 3)), Listed::SUCCESS);
    // The 3 come out of the 5 free diamonds. Had the info's 10 been charged, the wallet would read
    // "15 0".
    EXPECT_EQ(WalletOf("me"), "20 2");
    EXPECT_EQ(Take("me", 5, 5, "hat").result(), Traded::UPDATED_FEE_PRICE);
    // A fee of 0 is a real price: the caller must send 0, and the trade goes through without
    // touching the wallet.
    ASSERT_EQ(Take("me", 5, 0, "hat").result(), Traded::SUCCESS);
    EXPECT_EQ(WalletOf("me"), "20 2");
}

TEST_F(TradeActionTest, ATradeRefusedChangesNothing) {
    StartWith();
    // An unknown id, the caller's own listing, an expired one and one aimed at somebody else give
    // the same NOT_FOUND_TRADE, so the answer does not reveal which it was. A failed friend or
    // follower condition, in contrast, is named.
    const struct {
        const char* name;
        const char* caller;
        std::int64_t id;
        int fee;
        const char* item;
        Traded::ResultType result;
    } cases[] = {
        {"unknown", "me", 999, 5, "hat", Traded::NOT_FOUND_TRADE},
        {"own", "me", 10, 5, "hat", Traded::NOT_FOUND_TRADE},
        {"expired", "me", 11, 5, "hat", Traded::NOT_FOUND_TRADE},
        {"named to another user", "me", 9, 5, "hat", Traded::NOT_FOUND_TRADE},
        {"another fee", "me", 5, 4, "hat", Traded::UPDATED_FEE_PRICE},
        {"friends only, not followed back", "me", 7, 5, "hat", Traded::NOT_FRIEND},
        {"followers only, not following", "me", 8, 5, "hat", Traded::NOT_FOLLOWER},
        {"an item not wanted", "me", 6, 5, "lamp", Traded::FAILED},
        {"a wanted item owned zero times", "me", 5, 5, "rare", Traded::NOT_ENOUGH_ITEM_COUNT},
        {"a wanted item never owned", "fr", 5, 5, "lamp", Traded::NOT_ENOUGH_ITEM_COUNT},
        {"too few diamonds", "broke", 5, 5, "hat", Traded::FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Callers differ between cases, so the state to compare with is read for the caller at
        // hand just before the call.
        const auto before = WalletOf(c.caller);
        const auto items = ItemsOf(c.caller);
        const auto reply = Take(c.caller, c.id, c.fee, c.item);
        EXPECT_EQ(reply.result(), c.result);
        EXPECT_FALSE(reply.has_wallet());
        EXPECT_FALSE(reply.has_trade_history());
        EXPECT_TRUE(reply.item_list().empty());
        EXPECT_EQ(WalletOf(c.caller), before);
        EXPECT_EQ(ItemsOf(c.caller), items);
    }
    // Refused trades leave the listings open. "me" finds 12 as a follower, 6 as a friend and 5 as
    // anyone; 7, 8 and 9 fail on audience, 10 is their own and 11 has expired. For the same reason
    // 11 is absent from the list of "st".
    EXPECT_EQ(Searchable("me"), (std::vector<std::int64_t>{12, 6, 5}));
    EXPECT_EQ(MyListings("st"), (std::vector<std::int64_t>{5, 8, 9}));
}

TEST_F(TradeActionTest, ATradeSwapsTheItemsAndLeavesTheListerAnEntryToReceive) {
    StartWith();
    const auto reply = Take("me", 6, 5, "hat");
    ASSERT_EQ(reply.result(), Traded::SUCCESS);
    EXPECT_EQ(reply.wallet().primary_paid_coin(), "20");
    // The trade fee of 5 uses up the free diamonds, so the paid 20 stay whole.
    EXPECT_EQ(reply.wallet().primary_free_coin(), "0");
    ASSERT_EQ(reply.item_list_size(), 1);
    EXPECT_EQ(reply.item_list(0).item_id(), "cup");
    EXPECT_EQ(reply.item_list(0).amount(), 1);
    EXPECT_EQ(ItemsOf("me")["hat"], 0);
    EXPECT_EQ(ItemsOf("me")["cup"], 1);
    const auto& mine = reply.trade_history();
    EXPECT_EQ(mine.trade_id(), 6);
    EXPECT_EQ(mine.status(), Status::COMPLETED);
    // The taker's cup was credited within the call, so their entry has nothing left to receive.
    // The lister's entry for the same trade id does.
    EXPECT_FALSE(mine.can_receive());
    EXPECT_EQ(mine.trade_item_id(), "hat");
    EXPECT_EQ(mine.trade_end_time(), Start);
    EXPECT_EQ(mine.listing_user().name(), "Name of fr");
    EXPECT_EQ(mine.listing_user().follow_relation(), pb::FollowRelation::FRIEND);
    EXPECT_EQ(mine.trade_user().mid(), "me");

    EXPECT_EQ(Take("me", 6, 5, "hat").result(), Traded::NOT_FOUND_TRADE) << "taken once";
    EXPECT_TRUE(MyListings("fr").empty());

    // The lister's fee stays spent; the given item waits for them.
    const auto theirs = History("fr", Filter::NOT_RECEIVED);
    ASSERT_EQ(IdsOf(theirs), (std::vector<std::int64_t>{6}));
    EXPECT_EQ(theirs.trade_history_list(0).trade_user().name(), "Name of me");
    EXPECT_EQ(theirs.not_received_count(), 1);
    const auto got = Receive("fr", 6);
    ASSERT_EQ(got.result(), Received::SUCCESS);
    ASSERT_EQ(got.item_list_size(), 1);
    EXPECT_EQ(got.item_list(0).item_id(), "hat");
    EXPECT_EQ(got.not_received_count(), 0);
    // Receiving after a completed trade brings the item alone. An expired listing gives the held
    // fee back too, as a later test shows.
    EXPECT_EQ(got.wallet().primary_free_coin(), "0");
    EXPECT_EQ(ItemsOf("fr")["hat"], 2);
    EXPECT_EQ(Receive("fr", 6).result(), Received::FAILED) << "received once";
    EXPECT_EQ(Receive("me", 6).result(), Received::FAILED) << "the taker got theirs at once";

    // A follower may take a followers-only listing.
    EXPECT_EQ(Take("me", 12, 5, "hat").result(), Traded::NOT_ENOUGH_ITEM_COUNT);
    // "broke" owns a hat but has too few diamonds, so NOT_FOLLOWER also shows that the audience is
    // checked before the balance. "me" follows "fo" and got past that check above, failing just
    // because their single hat is gone.
    EXPECT_EQ(Take("broke", 12, 5, "hat").result(), Traded::NOT_FOLLOWER);
}

TEST_F(TradeActionTest, CancellingGivesBackTheItemAndExactlyTheHeldDiamonds) {
    StartWith();
    // The seeded listing holds the info's fee as free diamonds.
    const auto seeded = Cancel("me", 10);
    ASSERT_EQ(seeded.result(), Cancelled::SUCCESS);
    ASSERT_EQ(seeded.item_list_size(), 1);
    EXPECT_EQ(seeded.item_list(0).item_id(), "lamp");
    EXPECT_EQ(seeded.item_list(0).amount(), 1);
    // 5 free diamonds plus the listing fee of 10.
    EXPECT_EQ(seeded.wallet().primary_free_coin(), "15");
    EXPECT_EQ(ItemsOf("me")["lamp"], 3);
    EXPECT_EQ(Cancel("me", 10).result(), Cancelled::NOT_FOUND_TRADE);
    const auto history = History("me", Filter::LISTING);
    ASSERT_FALSE(history.trade_history_list().empty());
    const auto& cancelled = history.trade_history_list(0);
    // The cancelled listing becomes a history entry ending now. The latest seeded end is half an
    // hour before Start, so it comes first.
    EXPECT_EQ(cancelled.trade_id(), 10);
    EXPECT_EQ(cancelled.status(), Status::CANCELED);
    EXPECT_FALSE(cancelled.can_receive());
    EXPECT_EQ(cancelled.trade_end_time(), Start);

    // 15 free diamonds pay 10; the paid ones are untouched and the split comes back as it was.
    ASSERT_EQ(ListItem("poor", Request("lamp", {"hat"})), Listed::SUCCESS);
    ASSERT_EQ(ListItem("me", Request("lamp", {"hat"})), Listed::SUCCESS);
    // Listing again takes 10 of the 15 free diamonds, so 5 remain, and cancelling brings them back
    // to 15.
    EXPECT_EQ(WalletOf("me"), "20 5");
    const auto mine = MyListings("me");
    ASSERT_EQ(mine.size(), 1u);
    // The ids are looked up with MyListings instead of written out, since they depend on the order
    // in which the two listings were made.
    EXPECT_EQ(Cancel("poor", mine[0]).result(), Cancelled::NOT_FOUND_TRADE) << "another user's listing";
    EXPECT_EQ(Cancel("me", MyListings("poor")[0]).result(), Cancelled::NOT_FOUND_TRADE);
    EXPECT_EQ(Cancel("me", mine[0]).wallet().primary_free_coin(), "15");
    EXPECT_EQ(WalletOf("me"), "20 15");
    // The attempt by "me" did not close the listing of "poor", so its fee is still held.
    EXPECT_EQ(WalletOf("poor"), "0 0");
}

TEST_F(TradeActionTest, TwoCancelsOfOneListingAtOnceGiveBackOnce) {
    StartWith();
    // Sized before the threads start, so each thread writes its own element, the vector never
    // reallocates under them, and no lock is needed.
    std::vector<Cancelled::ResultType> results(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = Cancel("me", 10).result(); });
    // Joining comes before the counting, so the results are complete and no thread still uses the
    // locals it captured by reference.
    for (auto& thread : threads) thread.join();
    // One success is expected of eight calls. A second refund would show as 4 lamps or 25 free
    // diamonds below, even if the results looked right.
    EXPECT_EQ(std::count(results.begin(), results.end(), Cancelled::SUCCESS), 1);
    EXPECT_EQ(ItemsOf("me")["lamp"], 3);
    EXPECT_EQ(WalletOf("me"), "20 15");
}

TEST_F(TradeActionTest, AnExpiredListingWaitsWithItsItemAndFeeToBeReceived) {
    StartWith();
    ASSERT_EQ(ListItem("me", Request("lamp", {"hat"})), Listed::SUCCESS);
    const auto id = MyListings("me").back();
    // A public listing runs seven days, so this stops one millisecond short of the end. The seeded
    // listing 10, which had one day, has already closed.
    clock->Advance(std::chrono::milliseconds(7 * DayMs - 1));
    EXPECT_EQ(MyListings("me").back(), id) << "open until its expiry";
    // Now equals the expiry time, and the listing is closed: the term excludes its last instant.
    clock->Advance(1ms);
    EXPECT_TRUE(MyListings("me").empty());
    EXPECT_EQ(Take("fr", id, 5, "hat").result(), Traded::NOT_FOUND_TRADE);
    EXPECT_EQ(Cancel("me", id).result(), Cancelled::NOT_FOUND_TRADE);

    const auto waiting = History("me", Filter::NOT_RECEIVED);
    // Ordered by end time, newest first: the new listing ended after seven days, 10 after one, and
    // 21 and 24 before Start. Expired listings thus join the history by themselves.
    ASSERT_EQ(IdsOf(waiting), (std::vector<std::int64_t>{id, 10, 21, 24}));
    EXPECT_EQ(waiting.not_received_count(), 4);
    EXPECT_EQ(waiting.listing_count(), 0);
    const auto& expired = waiting.trade_history_list(0);
    EXPECT_EQ(expired.status(), Status::EXPIRED);
    EXPECT_EQ(expired.trade_end_time(), Start + 7 * DayMs);
    EXPECT_FALSE(expired.has_trade_user());

    const auto got = Receive("me", id);
    ASSERT_EQ(got.result(), Received::SUCCESS);
    ASSERT_EQ(got.item_list_size(), 1);
    EXPECT_EQ(got.item_list(0).item_id(), "lamp");
    EXPECT_EQ(got.not_received_count(), 3);
    // Listing took 5 free and 5 paid, leaving "15 0", and both parts return to where they came
    // from. A refund in free diamonds alone would give "15 10".
    EXPECT_EQ(WalletOf("me"), "20 5");
    EXPECT_EQ(ItemsOf("me")["lamp"], 2);
    EXPECT_EQ(Receive("me", id).result(), Received::FAILED);
    EXPECT_EQ(WalletOf("me"), "20 5");

    // The seeded expired entry gives back the info's fee with its item.
    ASSERT_EQ(Receive("me", 24).result(), Received::SUCCESS);
    // A seeded entry has no record here of how its fee was paid, and it comes back as 10 free
    // diamonds on top of the 5.
    EXPECT_EQ(WalletOf("me"), "20 15");
    EXPECT_EQ(ItemsOf("me")["item24"], 1);
    // "st" is the taker named in entry 21, but the entry stands in the history of "me", and that
    // decides who may receive it.
    EXPECT_EQ(Receive("st", 21).result(), Received::FAILED) << "another user's entry";
    EXPECT_EQ(Receive("me", 999).result(), Received::FAILED);
}

TEST_F(TradeActionTest, HistoryFiltersNewestEndFirstWithTheCountsOnEveryPage) {
    StartWith({{"page_size", 2}});
    // LISTING selects the entries where the caller was the lister, TRADE those where they were the
    // taker, and NOT_RECEIVED those that can still be received.
    const struct {
        Filter::FilterType filter;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {Filter::ALL, {25, 21, 22, 24, 23}},  // 24 and 23 end together: the higher id first
        {Filter::LISTING, {21, 24, 23}},
        {Filter::TRADE, {25, 22}},
        {Filter::NOT_RECEIVED, {21, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Filter::FilterType_Name(c.filter));
        std::vector<std::int64_t> ids;
        std::string offset;
        // The guard ends the loop if has_next stays true by mistake. Five entries at two per page
        // need three rounds.
        for (int guard = 0; guard < 10; ++guard) {
            const auto page = History("me", c.filter, offset);
            EXPECT_LE(page.trade_history_list_size(), 2);
            // The counts describe the user's whole state, not the page or filter: entries 21 and
            // 24 wait, and listing 10 is open.
            EXPECT_EQ(page.not_received_count(), 2);
            EXPECT_EQ(page.listing_count(), 1);
            for (auto id : IdsOf(page)) ids.push_back(id);
            if (!page.has_next()) break;
            offset = page.next_offset_id();
        }
        EXPECT_EQ(ids, c.ids);
    }
    EXPECT_TRUE(History("fo", Filter::ALL).trade_history_list().empty()) << "entries are their user's own";

    // Users as the caller sees them: the lister, the taker, the named user; none that is absent.
    const auto first = History("me", Filter::ALL);
    ASSERT_EQ(IdsOf(first), (std::vector<std::int64_t>{25, 21}));
    EXPECT_EQ(first.trade_history_list(0).listing_user().name(), "Name of fo");
    EXPECT_EQ(first.trade_history_list(1).trade_user().name(), "Name of st");
    const auto second = History("me", Filter::ALL, first.next_offset_id());
    ASSERT_EQ(IdsOf(second), (std::vector<std::int64_t>{22, 24}));
    EXPECT_EQ(second.trade_history_list(0).listing_user().name(), "Name of st");
    EXPECT_FALSE(second.trade_history_list(0).has_target_user());
    EXPECT_EQ(second.trade_history_list(1).target_user().name(), "Name of fr");
    EXPECT_FALSE(second.trade_history_list(1).has_trade_user());
    const auto third = History("me", Filter::ALL, second.next_offset_id());
    ASSERT_EQ(IdsOf(third), (std::vector<std::int64_t>{23}));
    EXPECT_FALSE(third.has_next());
    EXPECT_FALSE(third.trade_history_list(0).has_trade_user());

    // A cursor is an end time and an id joined by one colon. These lack a part, have one too many,
    // are not numbers or do not fit in 64 bits.
    for (const std::string bad : {"x", "21", "1:", ":21", "1:2:3", "a:21", "99999999999999999999:1"}) {
        SCOPED_TRACE(bad);
        History("me", Filter::ALL, bad, grpc::StatusCode::INVALID_ARGUMENT);
    }
    History("me", static_cast<Filter::FilterType>(4), {}, grpc::StatusCode::INVALID_ARGUMENT);
}

TEST_F(TradeActionTest, TheHistoryCursorHoldsItsPlaceWhenAnEntryLeavesTheFilter) {
    StartWith({{"page_size", 1}});
    const auto first = History("me", Filter::NOT_RECEIVED);
    ASSERT_EQ(IdsOf(first), (std::vector<std::int64_t>{21}));
    EXPECT_TRUE(first.has_next());
    ASSERT_EQ(Receive("me", 21).result(), Received::SUCCESS);
    EXPECT_EQ(ItemsOf("me")["hat"], 2) << "the lister receives the item given";
    // The cursor marks a position by end time and id, not a count of rows. With entry 21 gone,
    // skipping one row would pass over 24 and return nothing.
    const auto second = History("me", Filter::NOT_RECEIVED, first.next_offset_id());
    EXPECT_EQ(IdsOf(second), (std::vector<std::int64_t>{24}));
    EXPECT_FALSE(second.has_next());
    EXPECT_EQ(second.not_received_count(), 1);
}

// Times at the ends of the int64 range order and page like any other.
TEST_F(TradeActionTest, ExtremeTimesOrderAndPageThroughTheCursor) {
    const auto lowest = std::numeric_limits<std::int64_t>::min();
    const auto highest = std::numeric_limits<std::int64_t>::max();
    // Listing 31 expired at the lowest time, so it turns into a history entry ending then, while
    // 30 stays open. Comparing these two ends by subtraction would overflow.
    StartWith({{"page_size", 1},
               {"listings", {Listing(30, "me", "PUBLIC", "lamp", {"hat"}, highest),
                             Listing(31, "me", "PUBLIC", "lamp", {"hat"}, lowest)}},
               {"history", {{"me", {Entry(40, "me", "", "CANCELED", false, highest)}}}}});
    std::vector<std::int64_t> ids;
    std::vector<std::string> cursors;
    std::string offset;
    for (int guard = 0; guard < 5; ++guard) {
        const auto page = History("me", Filter::ALL, offset);
        for (auto id : IdsOf(page)) ids.push_back(id);
        // Stored before the has_next check, so the cursor of the last page is recorded too.
        cursors.push_back(page.next_offset_id());
        if (!page.has_next()) break;
        offset = page.next_offset_id();
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{40, 31}));
    EXPECT_EQ(cursors, (std::vector<std::string>{"9223372036854775807:40", "-9223372036854775808:31"}));
    EXPECT_EQ(MyListings("me"), (std::vector<std::int64_t>{30})) << "open until the end of time";
}

TEST_F(TradeActionTest, AScriptedReplyAnswersInsteadAndChangesNothing) {
    StartWith();
    auto forced = std::make_shared<pb::ListingResponse>();
    forced->set_result(Listed::INVALID_DEVICE);
    // The key is the full gRPC method path, package and service included.
    server->rpcScript().ForceNextReply("/pb.TradeService/Listing", forced);
    EXPECT_EQ(ListItem("me", Request("lamp", {"hat"})), Listed::INVALID_DEVICE);
    EXPECT_EQ(WalletOf("me"), "20 5");
    EXPECT_EQ(MyListings("me"), (std::vector<std::int64_t>{10}));
    // The same request succeeds once the scripted reply is used up, so the earlier answer did not
    // come from the service's own checks.
    EXPECT_EQ(ListItem("me", Request("lamp", {"hat"})), Listed::SUCCESS) << "once only";
}

TEST(TradeFileBook, ABadFeeUntradeableOrHistoryEntryIsNamed) {
    const auto entry = [] { return Entry(1, "me", "", "CANCELED", false, Start); };
    // Each file is wrong in one place, and the expected text is the path to it. 2147483648 is one
    // above the highest int32. The entry filed under "fo" names only "me", so it fails as a whole
    // rather than at one member.
    const struct {
        const char* name;
        Json file;
        const char* where;
    } cases[] = {
        {"fees not an object", {{"fees", 3}}, "trades.fees"},
        {"an unknown fee", {{"fees", {{"rent", 1}}}}, "trades.fees.rent"},
        {"a negative fee", {{"fees", {{"listing", -1}}}}, "trades.fees.listing"},
        {"a fee above int32", {{"fees", {{"trade", 2147483648LL}}}}, "trades.fees.trade"},
        {"a fractional fee", {{"fees", {{"trade", 1.5}}}}, "trades.fees.trade"},
        {"a negative info fee", {{"info", {{"tradeFee", -5}}}}, "trades.info.tradeFee"},
        {"untradeable not an array", {{"untradeable", "x"}}, "trades.untradeable"},
        {"an untradeable number", {{"untradeable", {1}}}, "trades.untradeable[0]"},
        {"an untradeable with a space", {{"untradeable", {"a b"}}}, "trades.untradeable[0]"},
        {"history not an object", {{"history", Json::array()}}, "trades.history"},
        {"a user's history not an array", {{"history", {{"me", 1}}}}, "trades.history.me"},
        {"an entry without status", {{"history", {{"me", {Entry(1, "me", "", "NONE", false, Start)}}}}},
         "trades.history.me[0].status"},
        {"a completed entry without taker", {{"history", {{"me", {Entry(1, "me", "", "COMPLETED", true, Start)}}}}},
         "trades.history.me[0].tradeUser.mid"},
        {"an entry of other users", {{"history", {{"fo", {entry()}}}}}, "trades.history.fo[0]"},
        {"a repeated trade id", {{"history", {{"me", {entry(), entry()}}}}}, "trades.history.me[1].tradeId"},
        {"a private entry without target",
         {{"history", {{"me", {[] {
               // Entry gives a PRIVATE entry its target, so it has to be taken out again here.
               auto e = Entry(1, "me", "", "EXPIRED", true, Start, "PRIVATE");
               e.erase("targetUser");
               return e;
           }()}}}}},
         "trades.history.me[0].targetUser.mid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadTradeFileText(c.file.dump(), "trades");
            // Reached only when nothing was thrown. The catch is written out, instead of using
            // EXPECT_THROW, because the message is checked as well.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    // One trade id may stand in two users' histories: the lister's and the taker's entry.
    const Json history = {{"me", {Entry(1, "me", "st", "COMPLETED", true, Start)}},
                          {"st", {Entry(1, "me", "st", "COMPLETED", false, Start)}}};
    // An id may not repeat within one user's list, as a case above shows, but may across users.
    // The listing fee is an explicit 0; the trade fee is given neither in "fees" nor in the info
    // and is 0 as well.
    const auto both = ReadTradeFileText(Json({{"history", history}, {"fees", {{"listing", 0}}}}).dump(), "trades");
    EXPECT_EQ(both.history.size(), 2u);
    EXPECT_EQ(both.ChargedListingFee(), 0);
    EXPECT_EQ(both.ChargedTradeFee(), 0);
}

}  // namespace
}  // namespace TradeActionTests
