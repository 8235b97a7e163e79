// UserItemService.GetWishList over the seeded accounts: any user's list by mid in the order wished,
// the wished items that user owns, the seed's cap, and the users the server does not know.

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/useritem.grpc.pb.h"

namespace WishListServiceTesting {

using namespace LocalServer;
using Json = nlohmann::json;
using Strings = std::vector<std::string>;

// Given to the server as an option and sent by Get unless a test passes another. It stands for an
// account of its own with the mid "test-user", not for one of the seeded accounts.
constexpr const char* testToken = "wish-list-token";

// The wish list belongs inside the signin data while the owned items stand beside it, so wishing
// for an item and owning it are seeded independently.
Json Account(const std::string& uid, const std::string& mid, const Strings& wishes, const Json& items) {
    return {{"uid", uid}, {"signin", {{"profile", {{"mid", mid}}}, {"wishList", wishes}}}, {"items", items}};
}

// The caller is the test token's user, so reading the seeded lists also shows that a user may read
// the lists of others.
class WishListServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock and the test token are options of the server, so they are filled in before it
        // is constructed.
        ServerOptions options;
        options.clock = std::make_shared<ManualServerClock>();
        options.testToken = testToken;
        server = std::make_unique<Server>(options);
        server->Start();
        items = pb::UserItemService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    void Seed(const Json& limits) {
        // "ann" owns w1 and w4 (and once owned w5, now 0); "bo" wishes nothing.
        const Json accounts = {Account("ann", "mid-ann", {"w3", "w1", "w5", "w2", "w4"},
                                       {{{"id", "w1"}, {"count", 1}}, {{"id", "w4"}, {"count", 2}},
                                        {{"id", "w5"}, {"count", 0}}, {{"id", "other"}, {"count", 1}}}),
                               Account("bo", "mid-bo", {}, Json::array())};
        Json seed = {{"accounts", accounts}, {"users", {"mid-person"}}};
        // A null argument leaves the "limits" key out of the seed altogether, which is how the
        // test without a cap is set up.
        if (!limits.is_null()) seed["limits"] = limits;
        // The ASSERT macros return from the function they stand in and so need it to be void. A
        // bad seed is reported here, but the calling test goes on.
        ASSERT_NO_THROW(ApplySeedText(*server, seed.dump()));
    }
    // The status is kept in lastStatus so that the reply can be returned. After a failed call the
    // reply is simply unfilled, so a test looks at lastStatus before it relies on the fields.
    pb::GetWishListResponse Get(const std::string& mid, bool excludeAcquired, const std::string& token = testToken) {
        auto context = LocalServerTesting::CallContext(token);
        pb::GetWishListRequest request;
        request.set_mid(mid);
        request.set_exclude_acquired_list(excludeAcquired);
        pb::GetWishListResponse reply;
        lastStatus = items->GetWishList(context.get(), request, &reply);
        return reply;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::UserItemService::Stub> items;
    grpc::Status lastStatus;
};

TEST_F(WishListServiceTest, AnswersAnyUsersListInOrderWithTheWishedItemsThatUserOwns) {
    Seed({{"wish", 100}});
    struct Case {
        const char* mid;
        bool excludeAcquired;
        Strings wishes;
        Strings acquired;
    };
    // For ann, w1 and w4 are acquired, w5 is not because its count is 0, and "other" is left out
    // because she does not wish for it. Excluding the acquired items shortens the wish list from
    // five to three but leaves the acquired list as it was.
    const Case cases[] = {
        {"mid-ann", false, {"w3", "w1", "w5", "w2", "w4"}, {"w1", "w4"}},
        {"mid-ann", true, {"w3", "w5", "w2"}, {"w1", "w4"}},
        {"mid-bo", false, {}, {}},
        // A seeded person has no account and no list; nor has a mid nobody holds.
        {"mid-person", false, {}, {}},
        {"mid-nobody", true, {}, {}},
        {"", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mid) + (c.excludeAcquired ? " excluding" : ""));
        const auto reply = Get(c.mid, c.excludeAcquired);
        ASSERT_TRUE(lastStatus.ok()) << lastStatus.error_message();
        EXPECT_EQ(Strings(reply.wish_item_list().begin(), reply.wish_item_list().end()), c.wishes);
        EXPECT_EQ(Strings(reply.acquired_list().begin(), reply.acquired_list().end()), c.acquired);
        // The cap comes from the seed's limits and not from the user, so it is answered even for a
        // mid nobody holds.
        EXPECT_EQ(reply.max_wish_count(), 100);
    }
}

TEST_F(WishListServiceTest, FollowsTheCallersWishesAndAnswersNoCapWithoutALimit) {
    Seed(Json());
    EXPECT_EQ(Get("mid-ann", false).max_wish_count(), 0);
    // The test token's own list, changed by Wish, is read under its mid.
    auto context = LocalServerTesting::CallContext(testToken);
    pb::WishRequest wish;
    // The request names no user: the wish goes to the account of the token, which had no seeded
    // list.
    wish.set_item_id("w9");
    pb::WishResponse wished;
    ASSERT_TRUE(items->Wish(context.get(), wish, &wished).ok());
    const auto reply = Get("test-user", false);
    EXPECT_EQ(Strings(reply.wish_item_list().begin(), reply.wish_item_list().end()), Strings{"w9"});
}

TEST_F(WishListServiceTest, RefusesACallWithoutAToken) {
    Seed({{"wish", 100}});
    // The reply is ignored on purpose, as only the status of the refused call matters.
    Get("mid-ann", false, "");
    EXPECT_EQ(lastStatus.error_code(), grpc::StatusCode::UNAUTHENTICATED);
}

}  // namespace WishListServiceTesting
