#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>

#include "LocalServerFixture.h"
#include "localserver/ItemDetailStore.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"
#include "proto/useritem.grpc.pb.h"

namespace ItemDetailTableTesting {

using namespace LocalServer;
using namespace std::chrono_literals;

constexpr const char* testToken = "item-detail-token";

class ItemDetailTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.clock = std::make_shared<ManualServerClock>();
        options.testToken = testToken;
        server = std::make_unique<Server>(options);
        server->Start();
        items = pb::UserItemService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    grpc::Status GetDetail(const std::string& itemId, pb::GetItemDetailResponse& reply,
                           const std::string& token = testToken) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        if (!token.empty()) context.AddMetadata("authorization", "Bearer " + token);
        pb::GetItemDetailRequest request;
        request.set_item_id(itemId);
        return items->GetItemDetail(&context, request, &reply);
    }

    pb::WishResponse::ResultType ChangeWish(const std::string& itemId, bool wish) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        context.AddMetadata("authorization", std::string("Bearer ") + testToken);
        pb::WishRequest request;
        request.set_item_id(itemId);
        pb::WishResponse reply;
        const grpc::Status status =
            wish ? items->Wish(&context, request, &reply) : items->Unwish(&context, request, &reply);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return reply.result();
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::UserItemService::Stub> items;
};

TEST_F(ItemDetailTableTest, AnswersEachKindOfRecordTheTableHolds) {
    pb::ItemShopInfo shop;
    shop.set_theme_name("Spring");
    shop.set_start_time(1700000000000);
    shop.set_shop_id("shop-9");
    shop.set_is_show_end_sale(true);
    server->itemDetails().PutShop("C1-A-001-dress", shop);
    server->itemDetails().PutExtra("C1-A-002-dress", "from the event");
    server->itemDetails().PutEmpty("C1-A-003-dress");

    pb::GetItemDetailResponse reply;
    ASSERT_TRUE(GetDetail("C1-A-001-dress", reply).ok());
    ASSERT_EQ(reply.detail().info_case(), pb::ItemDetail::kShop);
    EXPECT_EQ(reply.detail().item_id(), "C1-A-001-dress");
    EXPECT_EQ(reply.detail().shop().theme_name(), "Spring");
    EXPECT_EQ(reply.detail().shop().start_time(), 1700000000000);
    EXPECT_EQ(reply.detail().shop().end_time(), 0);
    EXPECT_EQ(reply.detail().shop().shop_id(), "shop-9");
    EXPECT_TRUE(reply.detail().shop().is_show_end_sale());

    reply.Clear();
    ASSERT_TRUE(GetDetail("C1-A-002-dress", reply).ok());
    ASSERT_EQ(reply.detail().info_case(), pb::ItemDetail::kExtra);
    EXPECT_EQ(reply.detail().extra().desc(), "from the event");

    reply.Clear();
    ASSERT_TRUE(GetDetail("C1-A-003-dress", reply).ok());
    EXPECT_TRUE(reply.has_detail());
    EXPECT_EQ(reply.detail().info_case(), pb::ItemDetail::INFO_NOT_SET);
    EXPECT_EQ(reply.detail().item_id(), "C1-A-003-dress");
}

TEST_F(ItemDetailTableTest, UnknownIdsAreNotFoundAndCallersNeedAValidToken) {
    server->itemDetails().PutEmpty("known");
    pb::GetItemDetailResponse reply;
    EXPECT_EQ(GetDetail("unknown", reply).error_code(), grpc::StatusCode::NOT_FOUND);
    EXPECT_EQ(GetDetail("", reply).error_code(), grpc::StatusCode::NOT_FOUND);
    EXPECT_EQ(GetDetail("known", reply, "").error_code(), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(GetDetail("known", reply, "forged").error_code(), grpc::StatusCode::UNAUTHENTICATED);

    server->itemDetails().Remove("known");
    EXPECT_EQ(GetDetail("known", reply).error_code(), grpc::StatusCode::NOT_FOUND);
}

TEST_F(ItemDetailTableTest, ARefusedWishChangeFailsOnceAndChangesNothing) {
    server->itemDetails().RefuseNextWishChange("item-1");
    EXPECT_EQ(ChangeWish("item-1", true), pb::WishResponse::FAILED);
    EXPECT_TRUE(server->social().Wishes("test-user").empty());
    EXPECT_EQ(ChangeWish("item-1", true), pb::WishResponse::SUCCESS);
    EXPECT_EQ(server->social().Wishes("test-user"), std::vector<std::string>{"item-1"});

    server->itemDetails().RefuseNextWishChange("item-1");
    EXPECT_EQ(ChangeWish("item-2", true), pb::WishResponse::SUCCESS) << "a refusal belongs to its item";
    EXPECT_EQ(ChangeWish("item-1", false), pb::WishResponse::FAILED);
    EXPECT_EQ(server->social().Wishes("test-user"), (std::vector<std::string>{"item-1", "item-2"}));
}

}  // namespace ItemDetailTableTesting
