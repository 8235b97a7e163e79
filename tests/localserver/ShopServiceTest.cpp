// ShopService.GetShopDetail over the seed's shops, the shop entries as the seed and a shop file
// hold them, and the shops' rental items worn in posts within their term.

#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>
#include <grpcpp/grpcpp.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "LocalServerFixture.h"
#include "PostCreateFixture.h"
#include "localserver/PostStore.h"
#include "localserver/SeedFile.h"
#include "localserver/ShopFile.h"
#include "localserver/ShopStore.h"
#include "proto/shop.grpc.pb.h"

namespace {

using namespace LocalServer;
using PostCreateTesting::ItemOf;
using Result = pb::NewPostResponse;
using Reply = pb::GetShopDetailResponse;

// Seed times are written as offsets from the instant the manual clock starts at, so each term
// begins and ends at an exact millisecond, whatever the real time is.
const std::int64_t Start = ManualServerClock::DefaultUnixMilliseconds;
constexpr std::int64_t ShopHourMs = 3600000;

// "gacha" sells dress and sofa items and rents shop_dress and shop_sofa for one more hour;
// "shut" is withdrawn; "forever" rents without an end time.
std::string GachaDetail() {
    // The same text feeds the seed and the expected message, so a field added here is checked in
    // the reply too. The 64-bit times are quoted because protobuf's JSON form writes int64 as a
    // string. The shop runs from an hour before Start to 24 hours after it, well beyond its
    // one-hour rental term, which lets a test end the rental while the shop stays open.
    return R"({"shopId": "gacha", "shopType": "GACHA", "shopName": "夏のガチャ", "startTime": ")" +
           std::to_string(Start - ShopHourMs) + R"(", "endTime": ")" + std::to_string(Start + 24 * ShopHourMs) +
           R"(", "avatarRarityList": [{"rarity": "SSR", "rate": "3.0",
                 "shopItemList": [{"itemList": ["shop_dress"]}, {"itemList": ["twin_a", "twin_b"]}]}],
               "roomRarityList": [{"rarity": "R", "shopItemList": [{"itemList": ["shop_sofa"]}]}],
               "rentalItemIdList": ["shop_dress", "shop_sofa"], "rentalEndTime": ")" +
           std::to_string(Start + ShopHourMs) + R"(", "isGachaW": true})";
}

std::string ShopSeed() {
    // "shut" has a rental term that is still running, so a refusal there comes from the withdrawal
    // and not from the time. The first entry leaves "withdrawn" out and the last one spells out
    // false; both count as open.
    return R"({"shops": [{"detail": )" + GachaDetail() + R"(},
        {"detail": {"shopId": "shut", "rentalItemIdList": ["shop_dress"], "rentalEndTime": ")" +
           std::to_string(Start + ShopHourMs) + R"("}, "withdrawn": true},
        {"detail": {"shopId": "forever", "rentalItemIdList": ["shop_dress"]}, "withdrawn": false}]})";
}

// The post-creation fixture's caller "me" and its rental shop "rent", with the shops above.
class ShopServiceTest : public PostCreateTesting::PostCreateTest {
public:
    void SetUp() override {
        // The base set-up has to come first: the seed is applied to its server, and the stub dials
        // that server's gRPC target.
        PostCreateTest::SetUp();
        ApplySeedText(*server, ShopSeed());
        shops = pb::ShopService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }

    // An empty token stands for the caller "me", so a call that really has no token can't be made
    // through this helper. A failed call is recorded as a test failure and still returns the
    // reply, which the caller then goes on to check.
    Reply Detail(const std::string& shopId, const std::string& token = {}) {
        pb::GetShopDetailRequest request;
        request.set_shop_id(shopId);
        Reply reply;
        auto context = LocalServerTesting::CallContext(token.empty() ? me : token);
        const auto status = shops->GetShopDetail(context.get(), request, &reply);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return reply;
    }

    // A post of avatar 1 wearing the shop's rented dress over the room's rented sofa.
    pb::NewPostRequest RentalPost(const std::string& shopId) {
        auto request = ValidPost();
        request.set_rental_shop_id(shopId);
        request.add_rental_item_id_list("shop_dress");
        auto* picture = request.mutable_post_image_list(0);
        *picture->mutable_avatar_list(0)->add_fashion_list() = ItemOf(pb::DRESS, "shop_dress");
        // Only "gacha" rents the sofa. Adding it for the other shops would put an item they don't
        // rent into the post, and a refusal could then no longer be pinned on the term.
        if (shopId == "gacha") {
            request.add_rental_item_id_list("shop_sofa");
            *picture->add_room_list() = ItemOf(pb::SPACE, "shop_sofa");
        }
        return request;
    }

    std::unique_ptr<pb::ShopService::Stub> shops;
};

TEST_F(ShopServiceTest, AShopAnswersItsDetailAsSeeded) {
    const auto reply = Detail("gacha");
    ASSERT_EQ(reply.result(), Reply::SUCCESS);
    pb::ShopDetail expected;
    ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(GachaDetail(), &expected).ok());
    std::string difference;
    google::protobuf::util::MessageDifferencer differencer;
    // The reporter has to be set before Compare, which writes the differences into the string as
    // it runs; the string must outlive that call.
    differencer.ReportDifferencesToString(&difference);
    EXPECT_TRUE(differencer.Compare(expected, reply.shop())) << difference;
    // The fields the app reads, spelled out.
    EXPECT_EQ(reply.shop().shop_id(), "gacha");
    // The fatal size check guards the index 1 read just below.
    ASSERT_EQ(reply.shop().rental_item_id_list_size(), 2);
    EXPECT_EQ(reply.shop().rental_item_id_list(1), "shop_sofa");
    EXPECT_EQ(reply.shop().rental_end_time(), Start + ShopHourMs);
    ASSERT_EQ(reply.shop().avatar_rarity_list(0).shop_item_list_size(), 2);
    EXPECT_EQ(reply.shop().avatar_rarity_list(0).shop_item_list(1).item_list(1), "twin_b");
    EXPECT_EQ(reply.shop().room_rarity_list(0).shop_item_list(0).item_list(0), "shop_sofa");
}

TEST_F(ShopServiceTest, AWithdrawnShopIsClosedAndAnUnknownOneNotFound) {
    // "rent" exists in the fixture only as a rental shop, so it shows that the two kinds of id are
    // looked up apart here. "forever" has no end time for itself or its rental and still answers
    // as open.
    const struct {
        const char* shopId;
        Reply::ResultType result;
    } cases[] = {{"shut", Reply::CLOSED},
                 {"nowhere", Reply::NOT_FOUND},
                 {"", Reply::NOT_FOUND},
                 // An id of the seed's rental_shops is no shop.
                 {"rent", Reply::NOT_FOUND},
                 {"forever", Reply::SUCCESS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shopId);
        const auto reply = Detail(c.shopId);
        EXPECT_EQ(reply.result(), c.result);
        EXPECT_EQ(reply.has_shop(), c.result == Reply::SUCCESS) << "only an open shop carries its detail";
    }
}

TEST_F(ShopServiceTest, ACallWithoutAValidTokenIsRefused) {
    for (const std::string token : {"", "not-a-token"}) {
        SCOPED_TRACE(token);
        pb::GetShopDetailRequest request;
        request.set_shop_id("gacha");
        Reply reply;
        auto context = LocalServerTesting::CallContext(token);
        // The stub is called directly, since Detail would swap the empty token for a valid one and
        // expects the call to succeed.
        EXPECT_EQ(shops->GetShopDetail(context.get(), request, &reply).error_code(), grpc::StatusCode::UNAUTHENTICATED);
        EXPECT_FALSE(reply.has_shop());
    }
}

TEST_F(ShopServiceTest, AShopsRentalItemsAreWornWithinItsTermOnly) {
    EXPECT_EQ(Post(RentalPost("gacha")).result(), Result::SUCCESS);

    auto other = RentalPost("gacha");
    // "twin_a" is in the shop's item lists but not in its rental list. The term is still running,
    // so the answer is NOT_VALID rather than RENTAL_EXPIRED.
    other.add_rental_item_id_list("twin_a");  // sold, not rented
    EXPECT_EQ(Post(other).result(), Result::NOT_VALID);
    // A withdrawn shop and one that names no end rent nothing.
    EXPECT_EQ(Post(RentalPost("shut")).result(), Result::RENTAL_EXPIRED);
    // An unset rentalEndTime reads as 0 in the message, and the post is answered as if the term
    // were over, not as if it were endless.
    EXPECT_EQ(Post(RentalPost("forever")).result(), Result::RENTAL_EXPIRED);

    // The end is exclusive. With a term ending at Start + 3600000, the clock at Start + 3599999
    // still allows the post, and one more millisecond brings it to the end itself, where the post
    // is refused.
    clock->Advance(std::chrono::milliseconds(ShopHourMs - 1));
    EXPECT_EQ(Post(RentalPost("gacha")).result(), Result::SUCCESS) << "the last millisecond of the term";
    clock->Advance(std::chrono::milliseconds(1));
    EXPECT_EQ(Post(RentalPost("gacha")).result(), Result::RENTAL_EXPIRED);
    EXPECT_EQ(Detail("gacha").result(), Reply::SUCCESS) << "the shop itself still answers";
}

// The first bad entry is named and no shop of the list is added.
TEST_F(ShopServiceTest, ASeedWithABadShopIsRefusedNamingTheEntry) {
    // This valid entry comes first in nearly every bad list, so if entries were added one by one
    // before the whole list was checked, "fresh" would be left behind and found by the checks
    // after the catch.
    const std::string good = R"({"detail": {"shopId": "fresh"}})";
    // Each case pairs the value of the "shops" member with a piece of text the error must contain,
    // mostly the path to the bad entry or field. The last three cover an id taken within the same
    // list, by a shop seeded in SetUp, and by the fixture's rental shop.
    const struct {
        std::string shops;
        const char* names;
    } bad[] = {
        {R"({"detail": {"shopId": "x"}})", "shops: is not an array"},
        {"[" + good + R"(, 7])", "shops[1]: is not an object"},
        {"[" + good + R"(, {"detail": {"shopId": "x"}, "open": true}])", "shops[1]: unknown member open"},
        {"[" + good + R"(, {"withdrawn": true}])", "shops[1]: has no detail"},
        {"[" + good + R"(, {"detail": {"shopId": "x", "shopColour": "red"}}])", "shops[1].detail"},
        {"[" + good + R"(, {"detail": {"shopId": "x", "rentalEndTime": "soon"}}])", "shops[1].detail"},
        {"[" + good + R"(, {"detail": {"shopId": "x"}, "withdrawn": "yes"}])", "shops[1].withdrawn"},
        {"[" + good + R"(, {"detail": {"shopId": "x"}, "trial": 1}])", "shops[1].trial"},
        {"[" + good + R"(, {"detail": {"shopName": "no id"}}])", "shops[1].detail.shopId"},
        {"[" + good + R"(, {"detail": {"shopId": "x y"}}])", "shops[1].detail.shopId"},
        {"[" + good + R"(, {"detail": {"shopId": "x", "rentalItemIdList": [""]}}])",
         "shops[1].detail.rentalItemIdList[0]"},
        {"[" + good + R"(, {"detail": {"shopId": "fresh"}, "withdrawn": true}])", "shops[1]: the shop id fresh is taken by shops[0]"},
        {"[" + good + R"(, {"detail": {"shopId": "gacha"}}])", "shops[1]: the shop id gacha is taken by a shop"},
        {"[" + good + R"(, {"detail": {"shopId": "rent"}}])", "shops[1]: the shop id rent is taken by a rental shop"},
    };
    // All cases run against one server, which works only because a refused seed leaves nothing
    // behind for the next case to clash with.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.shops);
        try {
            ApplySeedText(*server, R"({"shops": )" + c.shops + "}");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << error.what();
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(std::string(error.what()).rfind("seed: ", 0), 0u) << error.what();
        }
        // Both places are checked, because a shop's rental term is also reachable through the post
        // store, apart from the shop service.
        EXPECT_EQ(Detail("fresh").result(), Reply::NOT_FOUND);
        EXPECT_FALSE(server->posts().RentalShopOf("fresh"));
    }
}

TEST_F(ShopServiceTest, ARentalShopMayNotTakeAShopsId) {
    // This is the reverse of the "rent" case above: here the shop is there first and the rental
    // shop comes later.
    EXPECT_THROW(ApplySeedText(*server, R"({"rental_shops": [{"id": "gacha", "items": ["shop_hat"]}]})"),
                 std::runtime_error);
    // The shop's own term stands.
    EXPECT_EQ(server->posts().RentalShopOf("gacha")->endTimeMs, Start + ShopHourMs);
    // Neither id exists beforehand, so the clash lies between two members of one seed.
    EXPECT_THROW(ApplySeedText(*server, R"({"rental_shops": [{"id": "both", "items": ["a"]}],
                                            "shops": [{"detail": {"shopId": "both"}}]})"),
                 std::runtime_error);
}

TEST(ShopFileTest, AFileOfEntriesReadsAsTheSeedsMember) {
    // The text is the bare array, without the object and "shops" key that a seed wraps around it.
    // The second argument is the name that errors start with, in place of "seed".
    const auto shops = ReadShopEntriesText(
        R"([{"detail": {"shopId": "a", "rentalItemIdList": ["r1"], "rentalEndTime": "1767225600000"}},
            {"detail": {"shopId": "b"}, "withdrawn": true}])",
        "shops.json");
    ASSERT_EQ(shops.size(), 2u);
    EXPECT_EQ(shops[0].detail.shop_id(), "a");
    EXPECT_FALSE(shops[0].withdrawn);
    EXPECT_TRUE(shops[1].withdrawn);
    // The term is worked out from the entry alone, with no server or store: the end time and the
    // item ids come from its detail.
    const auto term = ShopStore::RentalTermOf(shops[0]);
    EXPECT_EQ(term.endTimeMs, 1767225600000);
    EXPECT_EQ(term.itemIds, std::vector<std::string>{"r1"});

    // The texts are an empty one, a cut-off array, something that isn't JSON, and valid JSON that
    // is an object instead of an array.
    for (const char* text : {"", "[{", "not json", R"({"detail": {}})"}) {
        SCOPED_TRACE(text);
        try {
            ReadShopEntriesText(text, "shops.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("shops.json: ", 0), 0u) << error.what();
        }
    }
}

}  // namespace

// Trial shops are listed for new accounts alone, and an ended one is closed to them.
TEST_F(ShopServiceTest, TrialShopsAreListedOnlyInTheTrialModeAndCloseWhenEnded) {
    // At Start, "first" has an hour left, "later" begins in an hour, "pulled" is withdrawn and
    // "old" ended an hour ago. They join the shops seeded in SetUp, which stay in place.
    ApplySeedText(*server, R"({"shops": [
        {"detail": {"shopId": "first", "shopName": "はじめて", "endTime": ")" + std::to_string(Start + ShopHourMs) + R"("}, "trial": true},
        {"detail": {"shopId": "later", "startTime": ")" + std::to_string(Start + ShopHourMs) + R"("}, "trial": true},
        {"detail": {"shopId": "pulled"}, "trial": true, "withdrawn": true},
        {"detail": {"shopId": "old", "endTime": ")" + std::to_string(Start - ShopHourMs) + R"("}, "trial": true}]})");
    // Returns the listed ids in reply order together with the flag for closed shops, so a
    // comparison also fixes the order.
    const auto listOf = [&](pb::ShopMode mode) {
        pb::GetShopListRequest request;
        request.set_shop_mode(mode);
        pb::GetShopListResponse reply;
        auto context = LocalServerTesting::CallContext(me);
        const auto status = shops->GetShopList(context.get(), request, &reply);
        EXPECT_TRUE(status.ok()) << status.error_message();
        std::vector<std::string> ids;
        for (const auto& shop : reply.shop_list()) ids.push_back(shop.shop_id());
        return std::make_pair(ids, reply.exist_closed_shop());
    };
    // A shop yet to start is listed: the app hides it until its time.
    EXPECT_EQ(listOf(pb::INITIAL_TRIAL).first, (std::vector<std::string>{"first", "later"}));
    // The flag stays false although "old" has ended.
    EXPECT_FALSE(listOf(pb::INITIAL_TRIAL).second);
    // "shut" is missing because it is withdrawn, and no trial shop appears.
    EXPECT_EQ(listOf(pb::NORMAL).first, (std::vector<std::string>{"gacha", "forever"}));
    // The ended trial shop is no ended shop of the normal list either.
    EXPECT_FALSE(listOf(pb::NORMAL).second);
    pb::GetClosedShopListRequest archive;
    pb::GetClosedShopListResponse ended;
    auto context = LocalServerTesting::CallContext(me);
    ASSERT_TRUE(shops->GetClosedShopList(context.get(), archive, &ended).ok());
    // The ended "old" and the withdrawn "pulled" and "shut" are all absent from the archive.
    EXPECT_EQ(ended.shop_list_size(), 0);

    const Reply open = Detail("first");
    EXPECT_EQ(open.result(), Reply::SUCCESS);
    EXPECT_EQ(open.shop().shop_name(), "はじめて");
    // The clock moves to Start + 2 hours, past the end of "first" and the start of "later", both
    // at Start + 1 hour.
    clock->Advance(std::chrono::milliseconds(2 * ShopHourMs));
    const Reply closed = Detail("first");
    EXPECT_EQ(closed.result(), Reply::CLOSED);
    // An ended trial shop still sends its detail along with CLOSED, whereas the withdrawn "shut"
    // is expected to send none.
    EXPECT_EQ(closed.shop().shop_id(), "first");
    EXPECT_EQ(Detail("pulled").result(), Reply::CLOSED);
    EXPECT_EQ(listOf(pb::INITIAL_TRIAL).first, (std::vector<std::string>{"later"}));
}
