// ShopService's lists, draws and gauge rewards over a shops file, for accounts whose diamonds and
// tickets their seeded sign-in answers hold.

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/AccountStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/ShopFile.h"
#include "localserver/ShopStore.h"
#include "proto/auth.pb.h"
#include "proto/shop.grpc.pb.h"

namespace {

using namespace LocalServer;
using Bought = pb::ShopPurchaseResponse;
using Rewarded = pb::ReceiveShopSpinGaugeRewardResponse;
using Closed = pb::GetClosedShopListRequest;

// The manual clock's starting time. Seeded times are offsets from it, so the tests do not depend
// on the real time of day.
const std::int64_t Now = ManualServerClock::DefaultUnixMilliseconds;
constexpr std::int64_t HourMs = 3600000;

// The quotes are part of the result, because protobuf JSON writes 64-bit integers as strings;
// callers paste it into the JSON as a complete value. At(0) is exactly the moment the server
// starts with.
std::string At(std::int64_t offsetMs) { return "\"" + std::to_string(Now + offsetMs) + "\""; }

// "buyer" holds 100 paid and 30.5 free diamonds, SR tickets expiring in 3, 1, 2 and 4 hours and
// one expired, an R ticket and a choice ticket; "other" holds one SR ticket of its own.
std::string AccountsSeed() {
    // The offset may be negative or zero: sr_old ended an hour before the start, and ch_old
    // expires at the starting moment itself, which already counts as expired.
    auto ticket = [](const std::string& id, const std::string& type, std::int64_t offsetMs) {
        return R"({"ticketId": ")" + id + R"(", "ticketType": ")" + type + R"(", "expiryTime": )" + At(offsetMs) + "}";
    };
    return R"({"accounts": [
        {"uid": "buyer", "signin": {"wallet": {"primaryPaidCoin": "100", "primaryFreeCoin": "30.5"},
            "ticketBook": {"ticketList": [)" +
           ticket("sr_3h", "SR", 3 * HourMs) + "," + ticket("sr_1h", "SR", HourMs) + "," + ticket("sr_2h", "SR", 2 * HourMs) +
           "," + ticket("sr_4h", "SR", 4 * HourMs) + "," + ticket("sr_old", "SR", -HourMs) + "," +
           ticket("r_1", "R", HourMs) + "," + ticket("ch_1", "CHOICE_SR", HourMs) + "," +
           ticket("ch_old", "CHOICE_SSR", 0) + R"(]}}},
        {"uid": "other", "signin": {"ticketBook": {"ticketList": [)" +
           ticket("theirs", "SR", HourMs) + R"(]}}}]})";
}

// "gacha" sells 10 draws for 50 diamonds, one for 5, three SR tickets' worth and a choice; its
// draws cycle through a hat, a twin pair and a sofa; its gauge fills to 20.0 with a 1.5 bonus for
// the next hour. "full" has a gauge whose reward waits.
std::string GachaEntry() {
    // What a purchase must send is discountPrice, so coin10 costs 50 and not 100. The gauge counts
    // in tenths: maxCount 200 is 20.0 and bonusRate 15 is a factor of 1.5. The "tickets" map says
    // which ticket type pays for a sale, and each inner list of "draws" is one prize, so the twins
    // are won together.
    return R"({"detail": {"shopId": "gacha", "shopName": "夏", "shopType": "GACHA", "startTime": )" + At(-HourMs) +
           R"(, "endTime": )" + At(24 * HourMs) + R"(, "shopSchId": "sch_1",
        "shopBadge": {"badgeType": "DISCOUNT", "rate": 50},
        "saleList": [
          {"saleId": "coin10", "saleType": "PRIMARY_COIN", "spinCount": 10, "price": 100, "discountPrice": 50},
          {"saleId": "coin1", "saleType": "PRIMARY_COIN", "spinCount": 1, "price": 5, "discountPrice": 5},
          {"saleId": "sr3", "saleType": "TICKET", "spinCount": 1, "price": 3, "discountPrice": 3},
          {"saleId": "pick", "saleType": "CHOICE_TICKET", "spinCount": 1, "price": 1, "discountPrice": 1},
          {"saleId": "silver", "saleType": "SECONDARY_COIN", "spinCount": 1, "price": 1, "discountPrice": 1}],
        "avatarRarityList": [{"rarity": "SR", "shopItemList": [{"itemList": ["hat"]}, {"itemList": ["twin_a", "twin_b"]}]}],
        "roomRarityList": [{"rarity": "R", "shopItemList": [{"itemList": ["sofa"]}]}],
        "spinGauge": {"isEnable": true, "maxCount": 200, "hasBonus": true, "bonusRate": 15, "bonusEndTime": )" +
           At(HourMs) + R"(}},
      "tickets": {"sr3": "SR", "pick": "CHOICE_SR"},
      "draws": [["hat"], ["twin_a", "twin_b"], ["sofa"]]})";
}

// Adds three shops, each unable to sell for a different reason. "full" has no end (0) but starts
// with its gauge at 50 of 50 and a reward waiting; "ended" closed one millisecond before the
// start; "gone" has no end time and is closed by its withdrawn flag alone.
std::string ShopsText() {
    return R"({"shops": [)" + GachaEntry() + R"(,
      {"detail": {"shopId": "full", "endTime": "0", "shopSchId": "sch_f",
        "saleList": [{"saleId": "c", "saleType": "PRIMARY_COIN", "spinCount": 1, "price": 1, "discountPrice": 1}],
        "avatarRarityList": [{"rarity": "N", "shopItemList": [{"itemList": ["cap"]}]}],
        "spinGauge": {"isEnable": true, "currentCount": 50, "maxCount": 50, "hasReward": true}}},
      {"detail": {"shopId": "ended", "endTime": )" + At(-1) + R"(, "saleList": [{"saleId": "c", "saleType": "PRIMARY_COIN",
        "spinCount": 1, "price": 1, "discountPrice": 1}]}},
      {"detail": {"shopId": "gone", "saleList": [{"saleId": "c", "saleType": "PRIMARY_COIN", "spinCount": 1,
        "price": 1, "discountPrice": 1}]}, "withdrawn": true}]})";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own server, seeded
// accounts, clock and draw position. The helpers act through the RPCs where a client would, and
// read the server's stores directly to check what was really kept.
class ShopPurchaseTest : public ::testing::Test {
public:
    void SetUp() override {
        // The server shares the fixture's clock, so a later clock->Advance moves the time by which
        // it judges shops, tickets and bonuses.
        server = LocalServerTesting::StartServer(clock);
        ApplySeedText(*server, AccountsSeed());
        // Goes through the same parser that ShopFileTest checks, so a mistake in the JSON above
        // throws here instead of leaving a shop out.
        const auto file = ReadShopFileText(ShopsText(), "shops.json");
        ShopStore::Install(server->shops(), server->posts(), file.shops, "shops");
        shops = pb::ShopService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    // Takes a token straight from the server's issuer, without a sign-in call. The helpers ask for
    // a new one per call, so a test may move the clock past the 24 hours without its later calls
    // failing on an old token.
    std::string TokenOf(const std::string& uid) { return server->tokens().IssueToken(uid, std::chrono::hours(24)).token; }

    // A refused purchase is still an OK call: the reason is in the reply's result, and the status
    // is expected to be OK either way. The price is what the client believes the sale costs, which
    // the server compares with its own.
    Bought Buy(const std::string& shopId, const std::string& saleId, int price, const std::string& ticketId = {},
               const std::string& itemId = {}, const std::string& uid = "buyer") {
        pb::ShopPurchaseRequest request;
        request.set_shop_id(shopId);
        request.set_sale_id(saleId);
        request.set_price(price);
        request.set_ticket_id(ticketId);
        request.set_item_id(itemId);
        Bought reply;
        // A gRPC ClientContext serves a single call, so each helper creates a fresh one.
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = shops->Purchase(context.get(), request, &reply);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return reply;
    }

    // Claims the prize of a full gauge, always as "buyer". The schedule id has to match the shop's
    // shopSchId, "sch_1" for "gacha", or the claim fails.
    Rewarded Reward(const std::string& shopId, const std::string& itemId, const std::string& schId) {
        pb::ReceiveShopSpinGaugeRewardRequest request;
        request.set_shop_id(shopId);
        request.set_item_id(itemId);
        request.set_shop_sch_id(schId);
        Rewarded reply;
        auto context = LocalServerTesting::CallContext(TokenOf("buyer"));
        EXPECT_TRUE(shops->ReceiveSpinGaugeReward(context.get(), request, &reply).ok());
        return reply;
    }

    // Reads the gauge back through GetShopDetail, as a client would see it, so a check does not
    // rest on the purchase reply alone.
    pb::ShopSpinGauge GaugeOf(const std::string& shopId, const std::string& uid = "buyer") {
        pb::GetShopDetailRequest request;
        request.set_shop_id(shopId);
        pb::GetShopDetailResponse reply;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        EXPECT_TRUE(shops->GetShopDetail(context.get(), request, &reply).ok());
        return reply.shop().spin_gauge();
    }

    // What a later sign-in answers.
    pb::SignInResponse SignInOf(const std::string& uid) { return *server->accounts().SeededSignIn(uid); }
    // Keeps the order of the book, so comparing two results also compares the order in which the
    // tickets are held.
    std::vector<std::string> TicketIds(const pb::ShopTicketBook& book) {
        std::vector<std::string> ids;
        for (const auto& ticket : book.ticket_list()) ids.push_back(ticket.ticket_id());
        return ids;
    }
    // Returns a fresh map by value, sorted by id. Comparisons therefore do not depend on the
    // store's order, and a test can keep one as a snapshot from before a call.
    std::map<std::string, int> Owned(const std::string& uid = "buyer") {
        std::map<std::string, int> counts;
        for (const auto& item : server->accounts().OwnedItems(uid)) counts[item.id()] = item.count();
        return counts;
    }
    // Turns each prize into one string and joins items won together with "+": a prize of twin_a
    // and twin_b becomes "twin_a+twin_b", while two separate draws stay two entries.
    static std::vector<std::string> Prizes(const Bought& reply) {
        std::vector<std::string> prizes;
        for (const auto& info : reply.shop_item_list()) {
            std::string prize;
            for (const auto& id : info.item_list()) prize += (prize.empty() ? "" : "+") + id;
            prizes.push_back(prize);
        }
        return prizes;
    }

    std::shared_ptr<ManualServerClock> clock = std::make_shared<ManualServerClock>();
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::ShopService::Stub> shops;
};

// Each row passes every check before its own and fails the ones after it too, so a check moved
// out of order answers another code.
TEST_F(ShopPurchaseTest, APurchaseIsRefusedByTheFirstCheckItFailsAndSpendsNothing) {
    // The deliberately wrong values show the order of the checks. In the "full" row the price is 9
    // where 1 is right, and the answer is still EXIST_PURCHASE_BONUS, so the waiting reward is
    // checked before the price. In the ch_old row type, expiry and chosen item are all wrong, and
    // the type answers first.
    const struct {
        const char* why;
        std::string shop, sale;
        int price;
        std::string ticket, item;
        Bought::ResultType result;
    } cases[] = {
        {"unknown shop", "nowhere", "coin1", 0, "", "", Bought::CLOSED},
        {"ended, at a wrong price", "ended", "c", 7, "", "", Bought::CLOSED},
        {"withdrawn", "gone", "c", 1, "", "", Bought::CLOSED},
        {"a reward waits, at a wrong price", "full", "c", 9, "", "", Bought::EXIST_PURCHASE_BONUS},
        {"the regular price, not the discount", "gacha", "coin10", 100, "", "", Bought::UPDATED_PRICE},
        {"a choice costs 1", "gacha", "pick", 0, "ch_1", "hat", Bought::UPDATED_PRICE},
        {"another's ticket, at a wrong price", "gacha", "sr3", 4, "theirs", "", Bought::UPDATED_PRICE},
        {"another account's ticket", "gacha", "sr3", 3, "theirs", "", Bought::INVALID_TICKET},
        {"no ticket sent", "gacha", "sr3", 3, "", "", Bought::INVALID_TICKET},
        {"an R ticket for SR", "gacha", "sr3", 3, "r_1", "", Bought::INVALID_TICKET_TYPE},
        {"a choice ticket of another rarity, expired", "gacha", "pick", 1, "ch_old", "nothing", Bought::INVALID_TICKET_TYPE},
        {"an expired SR ticket", "gacha", "sr3", 3, "sr_old", "", Bought::EXPIRED_TICKET},
        {"a choice outside the shop", "gacha", "pick", 1, "ch_1", "nothing", Bought::NOT_EXISTS_RARITY_ITEM},
        {"an unknown sale", "gacha", "none", 0, "", "", Bought::NONE},
        {"a sale the app does not buy", "gacha", "silver", 1, "", "", Bought::NONE},
    };
    // Taken before the first row and compared once after the last, so a charge made by any of the
    // refusals shows up.
    const auto before = SignInOf("buyer");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto reply = Buy(c.shop, c.sale, c.price, c.ticket, c.item);
        EXPECT_EQ(reply.result(), c.result);
        // A refusal leaves wallet and prizes out of the reply, so a client must not read a missing
        // wallet as an empty one.
        EXPECT_FALSE(reply.has_wallet());
        EXPECT_EQ(reply.shop_item_list_size(), 0);
    }
    // Compares the text of the whole sign-in answer, so a change in coins, tickets or any other
    // field of it is noticed.
    EXPECT_EQ(SignInOf("buyer").DebugString(), before.DebugString());
    EXPECT_TRUE(Owned().empty());
    EXPECT_EQ(GaugeOf("gacha").current_count(), 0);
}

TEST_F(ShopPurchaseTest, DiamondsAreSpentFreeFirstAndTheDrawsCycle) {
    // 50 is the discounted price of coin10. The account holds 130.5 diamonds in its two balances,
    // so neither the size of the price nor the half diamond gets in the way.
    const auto ten = Buy("gacha", "coin10", 50);
    ASSERT_EQ(ten.result(), Bought::SUCCESS);
    // 30.5 free, then 19.5 of the paid.
    EXPECT_EQ(ten.wallet().primary_free_coin(), "0");
    // 100 - 19.5 = 80.5. Balances travel as decimal text, so the half has to survive exactly, and
    // a zero is written "0".
    EXPECT_EQ(ten.wallet().primary_paid_coin(), "80.5");
    // With three prizes in the cycle, ten draws are three full rounds and one more hat.
    EXPECT_EQ(Prizes(ten), (std::vector<std::string>{"hat", "twin_a+twin_b", "sofa", "hat", "twin_a+twin_b", "sofa", "hat",
                                                     "twin_a+twin_b", "sofa", "hat"}));
    EXPECT_EQ(ten.shop_badge().rate(), 50);
    EXPECT_EQ(ten.sale_list_size(), 5);
    // A purchase paid with diamonds still returns the buyer's eight seeded tickets, the expired
    // ones among them.
    EXPECT_EQ(TicketIds(ten.ticket_book()).size(), 8u) << "the whole book comes back";

    const auto one = Buy("gacha", "coin1", 5);
    ASSERT_EQ(one.result(), Bought::SUCCESS);
    // The draw position carries over between purchases: counted from 0 this is draw 10, and 10 mod
    // 3 = 1 is the twin pair.
    EXPECT_EQ(Prizes(one), std::vector<std::string>{"twin_a+twin_b"}) << "the next draw after the tenth";
    EXPECT_EQ(one.wallet().primary_paid_coin(), "75.5");
    EXPECT_EQ(SignInOf("buyer").wallet().primary_paid_coin(), "75.5") << "a later sign-in tells what is left";
    // Eleven draws make hats 0, 3, 6 and 9, sofas 2, 5 and 8, and twins 1, 4, 7 and 10, hence 4, 3
    // and 4. Repeated wins raise the count of an item already owned.
    EXPECT_EQ(Owned(), (std::map<std::string, int>{{"hat", 4}, {"sofa", 3}, {"twin_a", 4}, {"twin_b", 4}}));

    // 75.5 left: one more ten-draw is 50 (and fills the gauge), the next is too much.
    EXPECT_EQ(Buy("gacha", "coin10", 50).result(), Bought::SUCCESS);
    // The gauge went from 150 to 165 and then to its cap of 200. While its reward waits, the next
    // purchase would answer EXIST_PURCHASE_BONUS, so it has to be claimed first for the lack of
    // diamonds to show.
    ASSERT_EQ(Reward("gacha", "hat", "sch_1").result(), Rewarded::SUCCESS);
    EXPECT_EQ(Buy("gacha", "coin10", 50).result(), Bought::NOT_ENOUGH_CURRENCY);
    // 75.5 - 50 = 25.5, still there after the refusal: a price that cannot be met in full takes
    // nothing.
    EXPECT_EQ(SignInOf("buyer").wallet().primary_paid_coin(), "25.5");
    // Draws are each account's own: another starts at the first prize (and has no diamonds).
    EXPECT_EQ(Buy("gacha", "coin1", 5, "", "", "other").result(), Bought::NOT_ENOUGH_CURRENCY);
}

TEST_F(ShopPurchaseTest, TicketsAreSpentFromTheOneSentThenSoonestExpiry) {
    // For a ticket sale the price is a number of tickets. The client names one, and the server
    // picks the other two from the valid tickets of the same type.
    const auto reply = Buy("gacha", "sr3", 3, "sr_4h");
    ASSERT_EQ(reply.result(), Bought::SUCCESS);
    // sr_4h as sent, then sr_1h and sr_2h; the expired one is never counted.
    EXPECT_EQ(TicketIds(reply.ticket_book()), (std::vector<std::string>{"sr_3h", "sr_old", "r_1", "ch_1", "ch_old"}));
    // The reply's book and the stored one must agree, or the client would show tickets that vanish
    // at the next sign-in.
    EXPECT_EQ(TicketIds(SignInOf("buyer").ticket_book()), TicketIds(reply.ticket_book()));
    EXPECT_EQ(reply.wallet().primary_paid_coin(), "100") << "diamonds untouched";
    // One valid SR ticket is left for a price of three.
    EXPECT_EQ(Buy("gacha", "sr3", 3, "sr_3h").result(), Bought::NOT_ENOUGH_CURRENCY);
    // The "other" account's own ticket is its own to spend.
    EXPECT_EQ(Buy("gacha", "sr3", 3, "theirs", "", "other").result(), Bought::NOT_ENOUGH_CURRENCY);
}

// Purchases sent at once are judged one after the other: four valid tickets pay for one draw of three.
TEST_F(ShopPurchaseTest, PurchasesAtOnceNeverSpendATicketTwice) {
    const std::vector<std::string> sent{"sr_1h", "sr_2h", "sr_3h", "sr_4h"};
    // Sized before the threads start: each thread writes its own element and the vector never
    // reallocates, so no lock is needed.
    std::vector<Bought::ResultType> results(sent.size());
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < sent.size(); ++i) tokens.push_back(TokenOf("buyer"));
    std::vector<std::thread> buyers;
    for (std::size_t i = 0; i < sent.size(); ++i)
        buyers.emplace_back([&, i] {
            pb::ShopPurchaseRequest request;
            request.set_shop_id("gacha");
            request.set_sale_id("sr3");
            request.set_price(3);
            request.set_ticket_id(sent[i]);
            Bought reply;
            auto context = LocalServerTesting::CallContext(tokens[i]);
            // Stores the result and leaves the judging to the main thread, which reads the vector
            // after joining.
            if (shops->Purchase(context.get(), request, &reply).ok()) results[i] = reply.result();
        });
    for (auto& buyer : buyers) buyer.join();
    // If sr_4h wins, for example, it also takes sr_1h and sr_2h and leaves sr_3h. The purchase
    // that sent sr_3h then lacks currency, and the other two name tickets already spent. Which one
    // wins depends on timing, so the loop below accepts either refusal.
    EXPECT_EQ(std::count(results.begin(), results.end(), Bought::SUCCESS), 1);
    for (const auto result : results)
        EXPECT_TRUE(result == Bought::SUCCESS || result == Bought::NOT_ENOUGH_CURRENCY || result == Bought::INVALID_TICKET)
            << result;
    // Eight seeded tickets less the three of the one success.
    EXPECT_EQ(TicketIds(SignInOf("buyer").ticket_book()).size(), 5u);
    // The single draw is the first of the cycle, a hat, so one item id is owned. A second success
    // would have added the twins.
    EXPECT_EQ(Owned().size(), 1u);
}

TEST_F(ShopPurchaseTest, AChoiceTicketGivesTheChosenPrizeWholeAndExpiresWithTime) {
    // Naming one half of the pair is enough: the server finds the prize that contains twin_b and
    // gives all of it.
    const auto twin = Buy("gacha", "pick", 1, "ch_1", "twin_b");
    ASSERT_EQ(twin.result(), Bought::SUCCESS);
    EXPECT_EQ(Prizes(twin), std::vector<std::string>{"twin_a+twin_b"});
    EXPECT_EQ(Owned(), (std::map<std::string, int>{{"twin_a", 1}, {"twin_b", 1}}));
    EXPECT_EQ(Buy("gacha", "pick", 1, "ch_1", "hat").result(), Bought::INVALID_TICKET) << "spent";

    // A ticket is valid while now is before its expiry.
    clock->Advance(std::chrono::milliseconds(HourMs - 1));
    // One millisecond of sr_1h is left, so it can still be sent. The other two are chosen by
    // soonest expiry, sr_2h and sr_3h, which leaves sr_4h as the last valid SR ticket.
    EXPECT_EQ(Buy("gacha", "sr3", 3, "sr_1h").result(), Bought::SUCCESS);
    // Now two hours after the start. sr_4h is still valid, but one ticket does not pay a price of
    // three.
    clock->Advance(std::chrono::milliseconds(HourMs + 1));
    EXPECT_EQ(Buy("gacha", "sr3", 3, "sr_4h").result(), Bought::NOT_ENOUGH_CURRENCY) << "sr_3h left, sr_2h expired";
    // A ticket that is no longer in the book answers INVALID_TICKET; EXPIRED_TICKET is for one
    // still held.
    EXPECT_EQ(Buy("gacha", "sr3", 3, "sr_2h").result(), Bought::INVALID_TICKET) << "spent by the draw before";
}

TEST_F(ShopPurchaseTest, TheGaugeFillsFasterDuringTheBonusAndStopsFullUntilTheRewardIsTaken) {
    // Ten draws under a 1.5 bonus: 100 tenths become 150.
    auto reply = Buy("gacha", "coin10", 50);
    ASSERT_EQ(reply.result(), Bought::SUCCESS);
    // Each draw adds 10 tenths, so 10 draws are 100, and 100 * 15 / 10 = 150.
    EXPECT_EQ(reply.spin_gauge().current_count(), 150);
    EXPECT_FALSE(reply.spin_gauge().has_reward());
    EXPECT_EQ(GaugeOf("gacha").current_count(), 150);
    EXPECT_EQ(GaugeOf("gacha", "other").current_count(), 0) << "each account fills its own";

    // A claim below the maximum fails even with the right item and schedule, and the gauge keeps
    // its 150.
    EXPECT_EQ(Reward("gacha", "hat", "sch_1").result(), Rewarded::FAILED) << "not full yet";

    clock->Advance(std::chrono::milliseconds(HourMs));  // the bonus ends
    reply = Buy("gacha", "coin1", 5);
    // The clock stands exactly on bonusEndTime, and the draw adds a plain 10, not 15: the end is
    // not part of the bonus.
    EXPECT_EQ(reply.spin_gauge().current_count(), 160);
    reply = Buy("gacha", "coin10", 50);
    // 160 + 100 would be 260. The surplus is dropped and not carried into the next gauge.
    EXPECT_EQ(reply.spin_gauge().current_count(), 200) << "capped at the maximum";
    EXPECT_TRUE(reply.spin_gauge().has_reward());
    EXPECT_EQ(Buy("gacha", "coin1", 5).result(), Bought::EXIST_PURCHASE_BONUS);
    EXPECT_TRUE(GaugeOf("gacha").has_reward());

    // The gauge is full by now, so each row can fail only by its own wrong value. "cap" is a real
    // item, but of the shop "full".
    const struct {
        const char* why;
        std::string item, schedule;
        Rewarded::ResultType result;
    } refused[] = {{"another schedule", "hat", "sch_old", Rewarded::FAILED},
                   {"no schedule", "hat", "", Rewarded::FAILED},
                   {"an item outside the shop", "cap", "sch_1", Rewarded::FAILED}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Reward("gacha", c.item, c.schedule).result(), c.result);
    }
    // Taken just before the claim, since the draws above have already won sofas; the reward must
    // add exactly one.
    const auto owned = Owned();
    const auto taken = Reward("gacha", "sofa", "sch_1");
    ASSERT_EQ(taken.result(), Rewarded::SUCCESS);
    EXPECT_EQ(taken.reward_item_id(), "sofa");
    // Claiming empties the gauge and clears its flag together, which is what lets purchases
    // through again.
    EXPECT_EQ(taken.spin_gauge().current_count(), 0);
    EXPECT_FALSE(taken.spin_gauge().has_reward());
    EXPECT_EQ(Owned()["sofa"], owned.at("sofa") + 1);
    EXPECT_EQ(Reward("gacha", "sofa", "sch_1").result(), Rewarded::FAILED) << "taken once";
    EXPECT_EQ(Buy("gacha", "coin1", 5).result(), Bought::SUCCESS) << "draws go on";

    EXPECT_EQ(Reward("full", "cap", "sch_f").result(), Rewarded::SUCCESS) << "a gauge seeded full";
    // An ended shop answers CLOSED but an unknown one FAILED, unlike Purchase, which answers
    // CLOSED for both.
    EXPECT_EQ(Reward("ended", "cap", "").result(), Rewarded::CLOSED);
    EXPECT_EQ(Reward("nowhere", "cap", "").result(), Rewarded::FAILED);
}

TEST_F(ShopPurchaseTest, EveryCallNeedsAValidToken) {
    // Covers a malformed token here and calls made without one below. Both end as a gRPC status
    // and not as a result code, so Buy, which expects an OK status, cannot be used.
    auto context = LocalServerTesting::CallContext("not-a-token");
    pb::ShopPurchaseRequest request;
    request.set_shop_id("gacha");
    request.set_sale_id("coin1");
    request.set_price(5);
    Bought reply;
    EXPECT_EQ(shops->Purchase(context.get(), request, &reply).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    auto listContext = LocalServerTesting::CallContext();
    pb::GetShopListResponse list;
    EXPECT_EQ(shops->GetShopList(listContext.get(), {}, &list).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    auto closedContext = LocalServerTesting::CallContext();
    pb::GetClosedShopListResponse closed;
    EXPECT_EQ(shops->GetClosedShopList(closedContext.get(), {}, &closed).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    // The refused purchase had a valid shop, sale and price, so an owned item here would mean it
    // ran before the token was checked.
    EXPECT_TRUE(Owned().empty());
}

// Replies the server would never make itself, for tests of clients: answered once, changing nothing.
TEST_F(ShopPurchaseTest, AForcedReplyIsAnsweredInsteadOfTheShopsOwnOnce) {
    auto forced = std::make_shared<Bought>();
    forced->set_result(Bought::SUCCESS);
    forced->add_shop_item_list()->add_item_list("made_up");
    // The reply is keyed by the full gRPC method path, so calls to other methods do not use it up.
    server->rpcScript().ForceNextReply("/pb.ShopService/Purchase", forced);
    const auto before = SignInOf("buyer");
    // This purchase would succeed by itself with a hat, so "made_up" shows that the forced reply
    // took the place of the shop's own work.
    EXPECT_EQ(Prizes(Buy("gacha", "coin1", 5)), std::vector<std::string>{"made_up"});
    EXPECT_EQ(SignInOf("buyer").DebugString(), before.DebugString());
    EXPECT_TRUE(Owned().empty());
    // It is the first prize of the cycle, so the forced answer did not move the draw position
    // either.
    EXPECT_EQ(Prizes(Buy("gacha", "coin1", 5)), std::vector<std::string>{"hat"}) << "the next one is the shop's";

    auto reward = std::make_shared<Rewarded>();
    reward->set_result(Rewarded::SUCCESS);
    server->rpcScript().ForceNextReply("/pb.ShopService/ReceiveSpinGaugeReward", reward);
    // The one real draw left the gauge at 15 of 200, so the shop itself would refuse this claim.
    // The second claim below shows that refusal.
    const auto taken = Reward("gacha", "hat", "sch_1");
    EXPECT_EQ(taken.result(), Rewarded::SUCCESS);
    // The forced message never set the field, so it arrives with its default: the server does not
    // fill in what a forced reply leaves out.
    EXPECT_EQ(taken.reward_item_id(), "");
    EXPECT_EQ(Reward("gacha", "hat", "sch_1").result(), Rewarded::FAILED);
}

// The lists over shops of every term: the open ones in file order, the ended ones paged.
class ShopListTest : public ShopPurchaseTest {
public:
    // Replaces the base SetUp without calling it, so none of the purchase shops exist here.
    // TearDown and the helpers are inherited, and these shops are installed from a file on disk,
    // not from parsed text.
    void SetUp() override {
        server = LocalServerTesting::StartServer(clock);
        ApplySeedText(*server, AccountsSeed());
        // "end" is already JSON text with its quotes, as At returns it. "more" goes after the
        // detail object, so it has to begin with a comma.
        auto shop = [](const std::string& id, const std::string& end, const std::string& more = "") {
            return R"({"detail": {"shopId": ")" + id + R"(", "shopName": "n_)" + id + R"(", "startTime": )" + At(-HourMs) +
                   R"(, "endTime": )" + end + R"(, "isGachaW": true})" + more + "}";
        };
        // The order is mixed on purpose: old_1b stands before old_1a with the same end time, so a
        // sort that merely kept file order for ties would be caught. "ends_now" ends exactly now
        // and "old_3" one millisecond ago, on either side of the limit. The summary's own shopId
        // must not replace the real one.
        const std::string text = R"({"closed_page_size": 2, "shops": [)" +
                                 shop("open_b", At(HourMs), R"(, "summary": {"newBadge": true, "hasWishItem": true,
                                      "shopId": "ignored", "badgeList": [{"badgeType": "LAST_DAY"}]})") +
                                 "," + shop("forever", "\"0\"") + "," + shop("ends_now", At(0)) + "," +
                                 R"({"detail": {"shopId": "soon", "startTime": )" + At(HourMs) + "}}," +
                                 shop("old_2", At(-2 * HourMs)) + "," + shop("old_1b", At(-3 * HourMs)) + "," +
                                 shop("old_1a", At(-3 * HourMs)) + "," + shop("old_0", At(-4 * HourMs)) + "," +
                                 shop("pulled", At(-HourMs), R"(, "withdrawn": true)") + "," + shop("old_3", At(-1)) + "]}";
        const auto path = std::filesystem::path(::testing::TempDir()) / "shop-list-shops.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before InstallFile reads it.
        std::ofstream(path) << text;
        ShopStore::InstallFile(server->shops(), server->posts(), path);
        shops = pb::ShopService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }

    // The offset is the last shop id the client has already received, and the page starts after
    // it; an empty one asks for the first page.
    pb::GetClosedShopListResponse ClosedPage(Closed::SortType sort, const std::string& offset) {
        pb::GetClosedShopListRequest request;
        request.set_sort_type(sort);
        request.set_offset_id(offset);
        pb::GetClosedShopListResponse reply;
        auto context = LocalServerTesting::CallContext(TokenOf("buyer"));
        EXPECT_TRUE(shops->GetClosedShopList(context.get(), request, &reply).ok());
        return reply;
    }

    // Every page of the sort, following has_next from the last id of each page.
    std::vector<std::string> AllClosed(Closed::SortType sort) {
        std::vector<std::string> ids;
        std::string offset;
        // The archive fills three pages, so ten is ample, and the limit ends the loop if has_next
        // never turned false.
        for (int page = 0; page < 10; ++page) {
            const auto reply = ClosedPage(sort, offset);
            EXPECT_LE(reply.shop_list_size(), 2);
            for (const auto& shop : reply.shop_list()) ids.push_back(shop.shop_id());
            if (!reply.has_next()) break;
            offset = ids.back();
        }
        return ids;
    }
};

TEST_F(ShopListTest, TheOpenListKeepsFileOrderWithShopsYetToStartAndAddsTheSummary) {
    pb::GetShopListResponse list;
    auto context = LocalServerTesting::CallContext(TokenOf("buyer"));
    ASSERT_TRUE(shops->GetShopList(context.get(), {}, &list).ok());
    std::vector<std::string> ids;
    for (const auto& shop : list.shop_list()) ids.push_back(shop.shop_id());
    // An end equal to now has not passed; an end of 0 is none.
    EXPECT_EQ(ids, (std::vector<std::string>{"open_b", "forever", "ends_now", "soon"}));
    // Tells the client that there is an archive to ask for, although none of the ended shops are
    // in this list.
    EXPECT_TRUE(list.exist_closed_shop());
    const auto& first = list.shop_list(0);
    EXPECT_EQ(first.shop_name(), "n_open_b");
    EXPECT_TRUE(first.is_gacha_w());
    EXPECT_TRUE(first.new_badge());
    EXPECT_TRUE(first.has_wish_item());
    ASSERT_EQ(first.badge_list_size(), 1);
    EXPECT_EQ(first.badge_list(0).badge_type(), pb::LAST_DAY);
    EXPECT_FALSE(first.has_model_post());
    // "forever" has no summary, so its badge stays off: one shop's summary does not reach the
    // next.
    EXPECT_FALSE(list.shop_list(1).new_badge());

    // Two days on, only the shops without an end are open.
    clock->Advance(std::chrono::hours(48));
    // The clock has moved past the 24 hours of the first token, so a new one is issued. The reply
    // object can be reused because protobuf clears a message before parsing into it.
    ASSERT_TRUE(shops->GetShopList(LocalServerTesting::CallContext(TokenOf("buyer")).get(), {}, &list).ok());
    ids.clear();
    for (const auto& shop : list.shop_list()) ids.push_back(shop.shop_id());
    // "soon" has started by now and was given no endTime, which counts as no end, just like the
    // "0" of "forever".
    EXPECT_EQ(ids, (std::vector<std::string>{"forever", "soon"}));
}

TEST_F(ShopListTest, TheArchivePagesEndedShopsByEndTimeWithTiesByShopId) {
    // Ends at -4, -3, -3 and -2 hours and -1 millisecond. "ends_now" is still open and "pulled" is
    // withdrawn, so neither belongs to the archive.
    const std::vector<std::string> ascending{"old_0", "old_1a", "old_1b", "old_2", "old_3"};
    EXPECT_EQ(AllClosed(Closed::ASC), ascending);
    // An exact reversal, ties included: descending puts old_1b before old_1a. Paging depends on
    // this fixed order, since the two tied shops fall on different sides of a page limit when
    // ascending and an unstable order could skip or repeat one.
    const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
    EXPECT_EQ(AllClosed(Closed::DESC), descending);
    // Without a chosen sort the archive comes newest end first.
    EXPECT_EQ(AllClosed(Closed::NONE), descending);

    // Two a page; the last page says no more.
    const auto first = ClosedPage(Closed::ASC, "");
    ASSERT_EQ(first.shop_list_size(), 2);
    EXPECT_TRUE(first.has_next());
    const auto last = ClosedPage(Closed::ASC, "old_2");
    ASSERT_EQ(last.shop_list_size(), 1);
    EXPECT_EQ(last.shop_list(0).shop_id(), "old_3");
    EXPECT_FALSE(last.has_next());
    // Continuing from the last id is a valid request with an empty page, not an error.
    EXPECT_EQ(ClosedPage(Closed::ASC, "old_3").shop_list_size(), 0);
    // An id not in the archive (an open or withdrawn shop) pages nothing.
    for (const char* offset : {"open_b", "pulled", "nowhere"}) {
        SCOPED_TRACE(offset);
        const auto page = ClosedPage(Closed::DESC, offset);
        EXPECT_EQ(page.shop_list_size(), 0);
        // An unknown offset must also say that nothing follows, or a client following has_next
        // would keep asking.
        EXPECT_FALSE(page.has_next());
    }
}

TEST(ShopFileTest, AShopsFileIsRefusedNamingTheBadEntry) {
    const std::string sale = R"({"saleId": "t", "saleType": "TICKET", "spinCount": 1, "price": 1, "discountPrice": 1})";
    // The faulty shop is always the second, which proves that the index in the message is the
    // entry's own. The default sale "t" is a TICKET sale, so entry("") is already faulty for want
    // of a ticket type.
    auto entry = [&](const std::string& more, const std::string& sales = "") {
        return R"({"shops": [{"detail": {"shopId": "ok"}}, {"detail": {"shopId": "x", "saleList": [)" +
               (sales.empty() ? sale : sales) + "]}" + more + "}]}";
    };
    // "names" is the start of the expected message. Rows that test draws or the summary also give
    // "t" a valid type, by its enum number 3, so that the missing ticket type is not what gets
    // reported.
    const struct {
        std::string text;
        const char* names;
    } bad[] = {
        {"[]", "f.json: is not an object"},
        {R"({"shops": [], "pageSize": 3})", "f.json: unknown member pageSize"},
        {R"({"closed_page_size": 0})", "f.json: closed_page_size"},
        {R"({"closed_page_size": 201})", "f.json: closed_page_size"},
        {entry(""), "f.json: shops[1].tickets: names no ticket type for the sale t"},
        {entry(R"(, "tickets": {"t": "MS_10"})"), "f.json: shops[1].tickets.t: MS_10 is not spent by a TICKET sale"},
        {entry(R"(, "tickets": {"t": "GOLD"})"), "f.json: shops[1].tickets.t: is no ticket type"},
        {entry(R"(, "tickets": {"t": "SR", "u": "SR"})"), "f.json: shops[1].tickets.u: is no sale of the shop"},
        {entry(R"(, "tickets": {"t": 3}, "draws": [[]])"), "f.json: shops[1].draws[0]"},
        {entry(R"(, "tickets": {"t": 3}, "draws": [["a", "b", "c", "d", "e"]])"), "f.json: shops[1].draws[0]"},
        {entry(R"(, "tickets": {"t": 3}, "draws": [["a b"]])"), "f.json: shops[1].draws[0][0]"},
        {entry(R"(, "tickets": {"t": 3}, "summary": {"colour": 1})"), "f.json: shops[1].summary"},
        {entry("", R"({"saleId": "c", "saleType": "PRIMARY_COIN", "spinCount": 1001})"),
         "f.json: shops[1].detail.saleList[0].spinCount"},
        {entry("", R"({"saleId": "c", "saleType": "PRIMARY_COIN", "discountPrice": -1})"),
         "f.json: shops[1].detail.saleList[0].discountPrice"},
        {entry("", R"({"saleId": "c"}, {"saleId": "c"})"), "f.json: shops[1].detail.saleList[1].saleId"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        try {
            ReadShopFileText(c.text, "f.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            // rfind with position 0 is a starts-with test: the message must begin with the file
            // and member, and may go on with more detail.
            EXPECT_EQ(std::string(error.what()).rfind(c.names, 0), 0u) << error.what();
        }
    }
    // The same entry with its ticket type reads.
    const auto file = ReadShopFileText(entry(R"(, "tickets": {"t": "SR"})"), "f.json");
    // Both entries are read, so the refusals above came from the faulty parts and not from the
    // shape of the text.
    ASSERT_EQ(file.shops.size(), 2u);
    EXPECT_EQ(file.shops[1].ticketTypes.at("t"), pb::ShopTicketType::SR);
    // The text gives no closed_page_size, so the default applies.
    EXPECT_EQ(file.closedPageSize, ShopFile::DefaultClosedPageSize);
    // A file that cannot be read throws the same exception type as one with bad content, so a
    // caller can handle both in one place.
    EXPECT_THROW(ReadShopFile(std::filesystem::path(::testing::TempDir()) / "no-such-shops.json"), std::runtime_error);
}

}  // namespace
