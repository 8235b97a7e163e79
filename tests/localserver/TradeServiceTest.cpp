// TradeService.GetTradeInfo and GetTradeList over a trades file, with follows, items and wishes
// from the account seed.

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/TradeFile.h"
#include "localserver/TradeStore.h"
#include "proto/trade.grpc.pb.h"

namespace {

using namespace LocalServer;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using TradeListRequest = pb::GetTradeListRequest;

// The manual clock starts at this instant, so a listing that expires at exactly this time is
// already closed when a test begins.
const std::int64_t StartOfTrades = ManualServerClock::DefaultUnixMilliseconds;
constexpr std::int64_t DayMsOfTrades = 86400000;

// Members of "extra" replace top-level members whole. Passing a "signin" would wipe out the
// profile built here, which is why the wish list is set afterwards, inside the finished account.
Json AccountOfTrades(const std::string& mid, Json extra = Json::object()) {
    Json account = {{"uid", "u-" + mid}, {"signin", {{"profile", {{"mid", mid}, {"name", "Name of " + mid}}}}}};
    for (auto& [key, value] : extra.items()) account[key] = value;
    return account;
}

// "me" owns two "want_a" and one "want_b", wishes for "wished" and follows "fr" (who follows back)
// and "fo" (who does not); "st" is a stranger.
Json SeedOfTrades() {
    Json me = AccountOfTrades("me", {{"items", {{{"id", "want_a"}, {"count", 2}}, {{"id", "want_b"}, {"count", 1}}}},
                                     {"following", {"fr", "fo"}}});
    me["signin"]["wishList"] = {"wished"};
    return {{"accounts",
             {me, AccountOfTrades("fr", {{"following", {"me"}}}), AccountOfTrades("fo"), AccountOfTrades("st")}}};
}

// The lister is given by mid alone, so a name in a reply must have come from the account seed.
Json ListingOfTrades(std::int64_t id, const std::string& lister, const std::string& open, const std::string& item,
                     std::vector<std::string> wanted = {}, std::int64_t expire = StartOfTrades + DayMsOfTrades) {
    Json listing = {{"tradeId", std::to_string(id)},
                    {"listItemId", item},
                    {"tradeItemIdList", wanted},
                    {"openType", open},
                    {"listingUser", {{"mid", lister}}},
                    {"expireTime", std::to_string(expire)}};
    return listing;
}

Json TradesOfTrades(int pageSize) {
    // "me" may see 1 and 11 (public), 3 (a friend's), 5 (from a followed user) and 7 (aimed at
    // them). Hidden are 2 and 4 (no mutual follow), 6 (not followed), 8 (aimed at "fr"), 9 (their
    // own) and 10 (expired at the start).
    Json listings = {
        ListingOfTrades(1, "st", "PUBLIC", "wished", {"want_a"}),
        ListingOfTrades(2, "st", "FRIEND", "x", {"want_a"}),
        ListingOfTrades(3, "fr", "FRIEND", "x", {"want_b"}),
        ListingOfTrades(4, "fo", "FRIEND", "x", {"want_a"}),
        ListingOfTrades(5, "fo", "FOLLOWER", "x", {"want_b", "none"}),
        ListingOfTrades(6, "st", "FOLLOWER", "x", {"want_a"}),
        ListingOfTrades(7, "st", "PRIVATE", "x", {"want_b"}),
        ListingOfTrades(8, "st", "PRIVATE", "x", {"want_a"}),
        ListingOfTrades(9, "me", "PUBLIC", "x", {"want_a"}),
        ListingOfTrades(10, "st", "PUBLIC", "x", {"want_a"}, StartOfTrades),
        ListingOfTrades(11, "st", "PUBLIC", "other", {"want_b", "want_a"}),
    };
    // Ids start at 1, so index 6 is listing 7 and index 7 is listing 8. A listing inserted earlier
    // would shift both targets.
    listings[6]["targetUser"] = {{"mid", "me"}};
    listings[7]["targetUser"] = {{"mid", "fr"}};
    // The result is set to FAILED on purpose as a contrast: the info test expects SUCCESS, so a
    // value in the file must not reach the caller.
    return {{"info",
             {{"listingFee", 30}, {"tradeFee", 10}, {"tradeOkSearchRange", 1}, {"listingCount", 2}, {"result", "FAILED"}}},
            {"listings", listings},
            {"page_size", pageSize}};
}

// A server is started per test and called over gRPC as "me". StartWith has to run before List,
// since it creates the server, the stub and the token.
class TradeServiceTest : public ::testing::Test {
protected:
    void StartWith(int pageSize) {
        clock = std::make_shared<ManualServerClock>();
        server = LocalServerTesting::StartServer(clock);
        ApplySeedText(*server, SeedOfTrades().dump());
        server->trades().Set(ReadTradeFileText(TradesOfTrades(pageSize).dump(), "trades"));
        trades = pb::TradeService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        // One token serves the whole test. It is issued for three days, and the longest clock jump
        // in these tests is one day.
        me = server->tokens().IssueToken("u-me", 72h).token;
    }
    void TearDown() override {
        if (server) server->Shutdown();
    }

    // The status is compared here, so tests of a refused request can ignore the reply. The context
    // is made anew because gRPC allows one call per context.
    pb::GetTradeListResponse List(const TradeListRequest& request, grpc::StatusCode expected = grpc::StatusCode::OK) {
        pb::GetTradeListResponse reply;
        auto context = LocalServerTesting::CallContext(me);
        const auto status = trades->GetTradeList(context.get(), request, &reply);
        EXPECT_EQ(status.error_code(), expected) << status.error_message();
        return reply;
    }

    static std::vector<std::int64_t> IdsOf(const pb::GetTradeListResponse& reply) {
        std::vector<std::int64_t> ids;
        for (const auto& row : reply.trade_list()) ids.push_back(row.trade_id());
        return ids;
    }

    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::TradeService::Stub> trades;
    std::string me;
};

TEST_F(TradeServiceTest, InfoAnswersTheFilesRulesForASignedInCaller) {
    StartWith(20);
    pb::GetTradeInfoResponse reply;
    auto context = LocalServerTesting::CallContext(me);
    ASSERT_TRUE(trades->GetTradeInfo(context.get(), {}, &reply).ok());
    EXPECT_EQ(reply.result(), pb::GetTradeInfoResponse::SUCCESS);
    EXPECT_EQ(reply.listing_fee(), 30);
    EXPECT_EQ(reply.trade_fee(), 10);
    EXPECT_EQ(reply.trade_ok_search_range(), 1);
    EXPECT_EQ(reply.listing_count(), 2);

    // Both a missing and an unknown token must be refused, by both methods. Each call needs its
    // own context.
    for (const std::string token : {"", "not-a-token"}) {
        auto anonymous = LocalServerTesting::CallContext(token);
        EXPECT_EQ(trades->GetTradeInfo(anonymous.get(), {}, &reply).error_code(), grpc::StatusCode::UNAUTHENTICATED);
        auto listAnonymous = LocalServerTesting::CallContext(token);
        pb::GetTradeListResponse list;
        EXPECT_EQ(trades->GetTradeList(listAnonymous.get(), {}, &list).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    }
}

// Audience, expiry, own listings, and each narrowing of the request.
TEST_F(TradeServiceTest, TheListKeepsWhatTheAudienceAndTheRequestAdmit) {
    StartWith(20);
    // "Tradeable" asks for a wanted item owned at least twice, so the single want_b does not
    // qualify 3, 5 or 7, and 1 and 11 remain. The range of 1 then keeps the newest, 11, even when
    // sorting ascending, so the cut comes before the sort. A wish list and chosen items must both
    // match: "other" is not wished for, so nothing is left.
    const struct {
        const char* name;
        bool canTrade;
        bool wish;
        std::vector<std::string> items;
        TradeListRequest::SortType sort;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {"everything newest first", false, false, {}, TradeListRequest::NONE, {11, 7, 5, 3, 1}},
        {"DESC", false, false, {}, TradeListRequest::DESC, {11, 7, 5, 3, 1}},
        {"ASC", false, false, {}, TradeListRequest::ASC, {1, 3, 5, 7, 11}},
        // Only want_a is owned twice; the range of 1 keeps the newest.
        {"tradeable within the range", true, false, {}, TradeListRequest::DESC, {11}},
        {"tradeable within the range, ASC", true, false, {}, TradeListRequest::ASC, {11}},
        // Narrowed searches are not capped.
        {"tradeable of chosen items", true, false, {"wished", "other"}, TradeListRequest::DESC, {11, 1}},
        {"tradeable on the wish list", true, true, {}, TradeListRequest::DESC, {1}},
        {"wish list", false, true, {}, TradeListRequest::DESC, {1}},
        {"chosen items", false, false, {"other", "nothing"}, TradeListRequest::DESC, {11}},
        {"wish list and chosen items", false, true, {"other"}, TradeListRequest::DESC, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeListRequest request;
        request.set_only_can_trade(c.canTrade);
        request.set_only_wish_list_item(c.wish);
        for (const auto& item : c.items) request.add_item_id_list(item);
        request.set_sort_type(c.sort);
        const auto reply = List(request);
        EXPECT_EQ(IdsOf(reply), c.ids);
        // At most five listings are visible and a page holds 20, so a further page would be an
        // error.
        EXPECT_FALSE(reply.has_next());
    }
}

TEST_F(TradeServiceTest, RowsCarryTheUsersAsTheCallerSeesThem) {
    StartWith(20);
    const auto reply = List({});
    ASSERT_EQ(reply.trade_list_size(), 5);
    const auto& newest = reply.trade_list(0);
    EXPECT_EQ(newest.listing_user().mid(), "st");
    EXPECT_EQ(newest.listing_user().name(), "Name of st");
    EXPECT_FALSE(newest.has_target_user());
    EXPECT_EQ(newest.expire_time(), StartOfTrades + DayMsOfTrades);
    // Wanted items keep the order of the file: want_b first, then want_a.
    ASSERT_EQ(newest.trade_item_id_list_size(), 2);
    EXPECT_EQ(newest.trade_item_id_list(1), "want_a");
    // Listing 7 comes second, after 11, and names the caller. Its target is filled in with the
    // seeded name, while the public listing above has none.
    const auto& aimed = reply.trade_list(1);
    EXPECT_EQ(aimed.trade_id(), 7);
    EXPECT_EQ(aimed.target_user().mid(), "me");
    EXPECT_EQ(aimed.target_user().name(), "Name of me");
}

TEST_F(TradeServiceTest, PagesFollowTheCursorInBothDirections) {
    StartWith(2);
    TradeListRequest request;
    request.set_sort_type(TradeListRequest::DESC);
    std::vector<std::vector<std::int64_t>> pages;
    std::vector<std::string> cursors;
    // The guard bounds the loop in case has_next never turns false; five listings at two per page
    // take three rounds.
    for (int guard = 0; guard < 10; ++guard) {
        const auto reply = List(request);
        pages.push_back(IdsOf(reply));
        cursors.push_back(reply.next_offset_id());
        if (!reply.has_next()) break;
        request.set_offset_id(reply.next_offset_id());
    }
    EXPECT_EQ(pages, (std::vector<std::vector<std::int64_t>>{{11, 7}, {5, 3}, {1}}));
    // A cursor is the id of the page's last row, and the final page carries one too although
    // nothing follows.
    EXPECT_EQ(cursors, (std::vector<std::string>{"7", "3", "1"}));

    // A cursor need not be a listing the caller sees; past the end the page is empty.
    TradeListRequest ascending;
    ascending.set_sort_type(TradeListRequest::ASC);
    // Listing 4 exists but is hidden from "me". The id serves as a bound, so the ascending page
    // goes on with the next visible ids, 5 and 7, and 11 is left for another page.
    ascending.set_offset_id("4");
    auto reply = List(ascending);
    EXPECT_EQ(IdsOf(reply), (std::vector<std::int64_t>{5, 7}));
    EXPECT_TRUE(reply.has_next());
    ascending.set_offset_id("11");
    reply = List(ascending);
    EXPECT_TRUE(reply.trade_list().empty());
    EXPECT_FALSE(reply.has_next());
    EXPECT_EQ(reply.next_offset_id(), "");

    // The whole text must be a number that fits in 64 bits: trailing letters and leading spaces
    // are refused, not skipped.
    for (const std::string bad : {"x", "7x", "99999999999999999999", " 7"}) {
        SCOPED_TRACE(bad);
        TradeListRequest wrong;
        wrong.set_offset_id(bad);
        List(wrong, grpc::StatusCode::INVALID_ARGUMENT);
    }
}

TEST_F(TradeServiceTest, ListingsOpenOnlyUntilTheirExpiry) {
    StartWith(20);
    // This moves the clock exactly to the expiry of the listings that were still open, and they
    // are closed at that very instant.
    clock->Advance(std::chrono::milliseconds(DayMsOfTrades));
    EXPECT_TRUE(List({}).trade_list().empty());
}

TEST(TradeFile, ABadFileNamesItsFirstBadEntry) {
    const auto good = [] { return ListingOfTrades(1, "st", "PUBLIC", "x", {"a"}); };
    // Each file has one fault, and the expected text is the path to it. A repeated id is reported
    // at the second listing, index 1. Page sizes 0 and 101 lie just outside the accepted range.
    const struct {
        const char* name;
        Json file;
        const char* where;
    } cases[] = {
        {"not an object", Json::array(), "trades: is not an object"},
        {"unknown member", {{"shops", Json::array()}}, "trades.shops"},
        {"page size 0", {{"page_size", 0}}, "trades.page_size"},
        {"page size above 100", {{"page_size", 101}}, "trades.page_size"},
        {"listing id 0", {{"listings", {ListingOfTrades(0, "st", "PUBLIC", "x")}}}, "trades.listings[0].tradeId"},
        {"listing id repeats", {{"listings", {good(), good()}}}, "trades.listings[1].tradeId"},
        {"no lister", {{"listings", {ListingOfTrades(1, "", "PUBLIC", "x")}}}, "trades.listings[0].listingUser.mid"},
        {"no listed item", {{"listings", {ListingOfTrades(1, "st", "PUBLIC", "")}}}, "trades.listings[0].listItemId"},
        {"six wanted items",
         {{"listings", {ListingOfTrades(1, "st", "PUBLIC", "x", {"a", "b", "c", "d", "e", "f"})}}},
         "trades.listings[0].tradeItemIdList"},
        {"audience NONE", {{"listings", {ListingOfTrades(1, "st", "NONE", "x")}}}, "trades.listings[0].openType"},
        {"private without target", {{"listings", {ListingOfTrades(1, "st", "PRIVATE", "x")}}},
         "trades.listings[0].targetUser.mid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadTradeFileText(c.file.dump(), "trades");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // This is a substring search, so text around the path may change freely, but a longer
            // path that begins with the expected one would match too.
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    // The JSON library's own parse error is not a std::runtime_error, so the reader has to turn
    // broken JSON into one for this to hold.
    EXPECT_THROW(ReadTradeFileText("{", "trades"), std::runtime_error);
    // Every member is optional: an empty object is a valid file with no listings and the default
    // page size.
    const auto empty = ReadTradeFileText("{}", "trades");
    EXPECT_EQ(empty.pageSize, TradeFile::DefaultPageSize);
    EXPECT_TRUE(empty.listings.empty());
}

}  // namespace
