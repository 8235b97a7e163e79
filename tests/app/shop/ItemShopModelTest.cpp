// The item shop model against the local server: the shop list with its rental tutorial mark, the
// detail cache and the life of replaced details, the draws with diamonds, tickets and choice
// tickets and what they change, the spin-gauge reward, and calls without a server connection.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/itemshop/DetailData.h"
#include "app/itemshop/Model.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/notification/push/LocalPushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/shop.pb.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RowItemMaster.h"

namespace ItemShopModelTesting {
namespace {

using Json = nlohmann::json;
using Tamsine::ItemShop::DetailData;
using Tamsine::ItemShop::Model;
using Purchase = pb::ShopPurchaseResponse;

// The service paths double as keys into the server's RPC script: the tests count calls, read back
// requests, force replies and hold outcomes by these strings, so each must match the served method
// exactly.
constexpr const char* ListMethod = "/pb.ShopService/GetShopList";
constexpr const char* DetailMethod = "/pb.ShopService/GetShopDetail";
constexpr const char* PurchaseMethod = "/pb.ShopService/Purchase";
constexpr const char* RewardMethod = "/pb.ShopService/ReceiveSpinGaugeReward";
constexpr const char* TokenOfShops = "shop-fixture-token";
// The caller's uid, as the server names the test token's account.
constexpr const char* Self = "test-user";
// 2026-01-01 00:00 UTC, the server's and the client's clock.
constexpr std::int64_t T0 = 1767225600000;
// One hour in milliseconds, the unit of T0 and of the times in the seed data.
constexpr std::int64_t Hour = 3600000;

class NoBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// A model post whose first picture shows one avatar wearing A.
Json ModelPost(const std::string& postId, std::optional<Json> likeState) {
    // The brace depth matters here: nlohmann/json turns a list of string-keyed pairs into an
    // object, and one more pair of braces around it makes an array holding that object. With one
    // pair fewer, imageList, avatarList or fashionList would become an object instead of a list.
    Json post = {{"postId", postId},
                 {"commentCount", "4"},
                 {"imageList", {{{"shopSoloV2", {{"avatarList", {{{"fashionList", {{{"id", "A"}}}}}}}}}}}}};
    // Without a like state the key is left out entirely rather than written as null, which is the
    // case the post "silent" covers.
    if (likeState) post["likeState"] = *likeState;
    return post;
}

// Shop "gacha": avatar slots [A] and the twin [T1, T2], room slot [S]; a diamond sale of 10 draws
// for 300, a ticket sale of 10 SR tickets and a choice sale for CHOICE_SR; a gauge at 0.7 of 10.0.
Json GachaDetail(const std::string& shopId = "gacha") {
    // The clocks start at T0, inside the window from T0 - Hour to T0 + 24 hours, so the shop is
    // open. Times are strings, as protobuf's JSON form writes 64-bit integers. The gauge is seeded
    // in tenths: 7 of 100 is read back by the tests as 0.7. Each shopItemList entry is one slot,
    // and a slot with two ids is a twin.
    return {{"shopId", shopId},
            {"shopType", "GACHA"},
            {"shopName", "夏のガチャ"},
            {"startTime", std::to_string(T0 - Hour)},
            {"endTime", std::to_string(T0 + 24 * Hour)},
            {"shopBadge", {{"badgeType", "DISCOUNT"}, {"rate", 10}}},
            {"saleList",
             {{{"saleId", "coin"}, {"saleType", "PRIMARY_COIN"}, {"spinCount", 1}, {"price", 300}, {"discountPrice", 300}},
              {{"saleId", "ticket"}, {"saleType", "TICKET"}, {"spinCount", 1}, {"price", 10}, {"discountPrice", 10}},
              {{"saleId", "choice"}, {"saleType", "CHOICE_TICKET"}, {"spinCount", 1}, {"price", 1}, {"discountPrice", 1}}}},
            {"avatarRarityList",
             {{{"rarity", "SSR"}, {"rate", "3%"}, {"shopItemList", {{{"itemList", {"A"}}}, {{"itemList", {"T1", "T2"}}}}}}}},
            {"roomRarityList", {{{"rarity", "N"}, {"rate", "97%"}, {"shopItemList", {{{"itemList", {"S"}}}}}}}},
            {"modelPostList", {ModelPost("post-" + shopId, Json{{"count", "7"}, {"isLiked", false}})}},
            {"spinGauge", {{"isEnable", true}, {"currentCount", 7}, {"maxCount", 100}}},
            {"shopSchId", "sch-" + shopId}};
}

// Wraps a detail as one seeded shop. The keys under tickets are the sale ids of GachaDetail,
// giving each ticket sale its ticket type. Each inner array of draws is what one accepted purchase
// hands out, in order. Build these with Json::array: plain braces around {"T1", "T2"} would be
// read as an object with key T1 instead of a list holding one pair.
Json ShopEntry(Json detail, Json badges = Json::array(), Json draws = Json::array()) {
    return {{"detail", std::move(detail)},
            {"summary", {{"badgeList", std::move(badges)}}},
            {"tickets", {{"ticket", "SR"}, {"choice", "CHOICE_SR"}}},
            {"draws", std::move(draws)}};
}

// Builds one ticket of the seed book. The expiry is in milliseconds and written as a string, which
// Seed parses back for the client's copy.
Json Ticket(const std::string& id, const std::string& type, std::int64_t expiry) {
    return {{"ticketId", id}, {"itemId", "ticket_item"}, {"ticketType", type}, {"expiryTime", std::to_string(expiry)}};
}

// Holds real client models over a local database and a model wired to the local server. SetUp
// leaves model null: a test has to call Seed, which builds one, or Build directly before using it.
class ItemShopModelTest : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override {
        // TimeUtility is shared by the whole process, so TearDown resets it to keep this time from
        // leaking into other tests.
        Tamsine::TimeUtility::UpdateServerTime(T0);
        for (const char* id : {"A", "B", "T1", "T2"}) Put(id, pb::AVATAR);
        Put("S", pb::SCENE);
        StartServerAtT0(TokenOfShops);
        // Each test its own user: the tutorial record outlives the accessor.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>(
            std::string("item-shop-model-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        push = std::make_unique<Tamsine::LocalPushService>(db->LocalPushCacheAccessor());
        tickets = std::make_unique<Tamsine::User::UserTicketModel>(*push, db->NotificationDataAccessor());
        activity = std::make_unique<Tamsine::User::UserActivityModel>(db->ActivityTimestampAccessor());
        tutorial = std::make_unique<Tamsine::Tutorial::ShopTutorialModel>(db->TutorialDataAccessor());
    }
    // The server's clock stands at T0, as the client's.
    void StartServerAtT0(const std::string& token) {
        StartServer(token, std::make_shared<LocalServer::ManualServerClock>(T0));
    }
    // The model goes first because it was given raw pointers to the tutorial, activity and ticket
    // models. Those were built over accessors of db, so they are dropped before db is.
    void TearDown() override {
        model.reset();
        StopServer();
        tutorial.reset();
        activity.reset();
        tickets.reset();
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // Each row gets rarity SR, whatever rarity the shop lists the item under; in these rows just
    // the id and the type differ.
    void Put(const std::string& id, pb::ItemType type) {
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_type(type);
        row.set_rarity(pb::ItemRarity::SR);
        master.Put(row);
    }

    // The caller holds the wallet and the ticket book, on the server as in the client's models.
    void Seed(Json shops, Json ticketList = Json::array(), Json wallet = {{"primaryPaidCoin", "100"},
                                                                          {"primaryFreeCoin", "250"}}) {
        // The account goes under the test token's uid, so the server charges and credits the same
        // user that the client signs in as.
        const Json account = {
            {"uid", Self},
            {"signin",
             {{"profile", {{"mid", Self}, {"name", "Self"}, {"playerCode", "self01"}}},
              {"wallet", wallet},
              {"ticketBook", {{"ticketList", ticketList}}}}}};
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, Json{{"accounts", {account}}, {"shops", shops}}.dump()));
        pb::Wallet clientWallet;
        // The client's wallet is filled from the same JSON as the server's. Were the two to
        // differ, a balance check in the client could refuse a draw the server would accept, or
        // the other way round.
        clientWallet.set_primary_paid_coin(wallet.value("primaryPaidCoin", ""));
        clientWallet.set_primary_free_coin(wallet.value("primaryFreeCoin", ""));
        wallets.UpdateCoin(&clientWallet);
        pb::ShopTicketBook book;
        for (const Json& entry : ticketList) {
            auto* ticket = book.add_ticket_list();
            ticket->set_ticket_id(entry["ticketId"]);
            ticket->set_item_id(entry["itemId"]);
            // Enum_Parse leaves its output untouched for an unknown name, so a mistyped ticket
            // type ends as NONE and never holds an indeterminate value.
            pb::ShopTicketType::Enum type = pb::ShopTicketType::NONE;
            pb::ShopTicketType::Enum_Parse(entry["ticketType"].get<std::string>(), &type);
            ticket->set_ticket_type(type);
            ticket->set_expiry_time(std::stoll(entry["expiryTime"].get<std::string>()));
        }
        tickets->UpdateTickets(&book);
        // The factory reads core when it is called, not when the model is built.
        Build([this] { return core; });
    }
    // A fresh server and model for the next case of a table; the client's user models stay.
    void Restart() {
        // The model is dropped before its server stops. Restart seeds nothing and builds no model,
        // so Seed has to follow it. Seed overwrites the wallet and the tickets, but inventory
        // counts from an earlier case remain.
        model.reset();
        StopServer();
        StartServerAtT0(TokenOfShops);
    }
    // The badge is stamped one hour ahead of the client's clock, so it is newer than a reading
    // made by an earlier list load. Checking here that it is up gives the later checks, that a
    // load clears it and a draw does not, their meaning.
    void RaiseShopBadge() {
        pb::NotifySummary summary;
        auto* badge = summary.add_badge_list();
        badge->set_badge_type(pb::NotifyBadge::SHOP);
        badge->set_timestamp(Tamsine::TimeUtility::GetCurrentUnixTimestampMillis() + Hour);
        activity->UpdateNotifySummary(summary);
        ASSERT_TRUE(activity->HasUpdateBadge(pb::NotifyBadge::SHOP).Value());
    }
    // The third argument, a null pointer, is the absent avatar model, for which
    // GetCurrentUserAvatarId answers 0. When a model already exists, the new one is constructed
    // before the old one is destroyed.
    void Build(Model::ClientFactory getClient) {
        model = std::make_unique<Model>(std::move(getClient), &master, nullptr, &bannedGifs, &inventory, &wishes,
                                        &wallets, tickets.get(), activity.get(), tutorial.get(),
                                        [this](const std::string& text) { messages.push_back(text); });
    }

    // Pumps the fixture's clock until the task completes or the limit of 30 is reached. It uses
    // EXPECT because the fatal ASSERT macros need a void function. On a timeout it returns a
    // default T instead of asking an unfinished task for its result, so the caller's own
    // expectations fail next. The task is taken by value, so a stored one has to be moved in.
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30)) << "no answer in time";
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
    }
    // With force left at true this asks the server even when the detail is cached. A failure is
    // recorded but does not stop the test, so callers check the returned pointer before using it.
    std::shared_ptr<DetailData> Open(const std::string& shopId, bool force = true) {
        const auto [result, detail] = Wait(model->LoadGachaDetailAsync(shopId, force));
        EXPECT_EQ(result, pb::GetShopDetailResponse::SUCCESS) << shopId;
        return detail;
    }
    std::size_t Calls(const char* method) { return server->rpcScript().CallsOf(method).size(); }
    // Returns a copy of the latest request to the method, or a default request when there was
    // none, so an expectation of empty fields means something only when a call is known to have
    // been made. A request of another type makes the reference cast throw std::bad_cast.
    template <class Request>
    Request Sent(const char* method) {
        const auto calls = server->rpcScript().CallsOf(method);
        if (calls.empty() || !calls.back().request) return {};
        return dynamic_cast<const Request&>(*calls.back().request);
    }
    // Reads the client's own ticket book, not the server's, so it shows whether a response was
    // applied.
    std::vector<std::string> ValidTickets(pb::ShopTicketType::Enum type) { return tickets->GetValidTicketIds(type, 100); }
    // Gives one string per drawn group, with the ids of a group joined by a plus sign: a single A
    // gives "A", the twin gives "T1+T2". A draw without a value gives an empty list, and an item
    // without a master row shows as "?".
    static std::vector<std::string> IdsOf(const Model::Draw& draw) {
        std::vector<std::string> ids;
        if (!draw.first) return ids;
        for (const auto& group : *draw.first) {
            std::string slot;
            for (const auto& item : group.Items()) slot += (slot.empty() ? "" : "+") + (item.Master ? item.Master->ItemId() : "?");
            ids.push_back(slot);
        }
        return ids;
    }

    // Declared before inventory, whose lookup reads it, so it is constructed earlier and destroyed
    // later.
    TestSupport::RowItemMaster master;
    NoBannedGifs bannedGifs;
    // An item the user has never held is reported with a count of -1, not 0, which is why the
    // tests expect -1 before a first gain and 1 after it.
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tamsine::UserWishModel wishes;
    Tamsine::User::UserWalletModel wallets;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::LocalPushService> push;
    std::unique_ptr<Tamsine::User::UserTicketModel> tickets;
    std::unique_ptr<Tamsine::User::UserActivityModel> activity;
    std::unique_ptr<Tamsine::Tutorial::ShopTutorialModel> tutorial;
    std::vector<std::string> messages;
    std::unique_ptr<Model> model;
};

// The price of 10 is paid in tickets, so the cases sit around that limit: nine valid, none valid
// and exactly ten.
TEST_F(ItemShopModelTest, ATicketDrawNeedsPriceValidTicketsAndSendsTheOneExpiringFirst) {
    struct Case {
        const char* name;
        int valid;
        int expired;
        Purchase::ResultType result;
    };
    // The first two cases hold twelve SR tickets each, more than the price, so they would pass if
    // expired tickets were counted.
    const Case cases[] = {
        {"nine valid beside three expired", 9, 3, Purchase::NOT_ENOUGH_CURRENCY},
        {"only expired", 0, 12, Purchase::NOT_ENOUGH_CURRENCY},
        {"exactly ten", 10, 3, Purchase::SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json list = Json::array();
        // Listed latest first, so the book's order is not the expiry order.
        for (int i = c.valid; i >= 1; --i) list.push_back(Ticket("v" + std::to_string(i), "SR", T0 + i * Hour));
        for (int i = 1; i <= c.expired; ++i) list.push_back(Ticket("x" + std::to_string(i), "SR", T0 - i * Hour));
        // This SSR ticket expires at T0 plus half an hour, before v1 at T0 plus one hour. A choice
        // by expiry alone, ignoring the type, would send it instead of v1.
        list.push_back(Ticket("other", "SSR", T0 + Hour / 2));
        Restart();
        Seed(Json::array({ShopEntry(GachaDetail(), Json::array(), Json::array({{"A"}}))}), list);
        const auto draw = Wait(model->SpinGachaByTicket("gacha", "ticket", pb::ShopTicketType::SR, 10));
        EXPECT_EQ(draw.second, c.result);
        // For a refused case the Restart above also matters: the new server starts with an empty
        // call record, so zero calls refers to this case alone.
        if (c.result != Purchase::SUCCESS) {
            EXPECT_FALSE(draw.first.has_value());
            EXPECT_EQ(Calls(PurchaseMethod), 0u) << "refused before any call";
            continue;
        }
        ASSERT_EQ(Calls(PurchaseMethod), 1u);
        const auto sent = Sent<pb::ShopPurchaseRequest>(PurchaseMethod);
        EXPECT_EQ(sent.ticket_id(), "v1") << "the ticket that expires first";
        EXPECT_EQ(sent.price(), 10);
        EXPECT_TRUE(sent.item_id().empty());
        // Ten valid tickets less a price of ten leaves none, and the three expired ones do not
        // count as valid. The client held all ten until the response, so an empty list shows the
        // new book arrived.
        EXPECT_TRUE(ValidTickets(pb::ShopTicketType::SR).empty()) << "the server's book replaced the client's";
        EXPECT_EQ(ValidTickets(pb::ShopTicketType::SSR), std::vector<std::string>{"other"});
    }
}

// Two refusals are told apart: tickets of the asked type that have all expired, and no ticket of
// that type at all.
TEST_F(ItemShopModelTest, AChoiceTicketIsRefusedWithoutACallWhenNoneOfItsTypeIsValid) {
    struct Case {
        const char* name;
        Json tickets;
        Purchase::ResultType result;
    };
    // The ticket c2 expires at T0 itself and already counts as expired. In the second case a valid
    // CHOICE_N ticket does not help a CHOICE_SR sale. In the last case c3 and c4 are both valid;
    // c4 is listed second but expires an hour earlier, so it is the one to send.
    const Case cases[] = {
        {"all expired", Json::array({Ticket("c1", "CHOICE_SR", T0 - Hour), Ticket("c2", "CHOICE_SR", T0)}),
         Purchase::EXPIRED_TICKET},
        {"none of the type", Json::array({Ticket("n1", "CHOICE_N", T0 + Hour)}), Purchase::INVALID_TICKET},
        {"one valid", Json::array({Ticket("c3", "CHOICE_SR", T0 + 2 * Hour), Ticket("c4", "CHOICE_SR", T0 + Hour)}),
         Purchase::SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // No draws are scripted for this shop: the item comes from the id the user chose, which
        // the request has to carry.
        Seed(Json::array({ShopEntry(GachaDetail())}), c.tickets);
        const auto draw = Wait(model->UseChoiceTicket("gacha", "choice", pb::ShopTicketType::CHOICE_SR, "A", 1));
        EXPECT_EQ(draw.second, c.result);
        if (c.result != Purchase::SUCCESS) {
            EXPECT_EQ(Calls(PurchaseMethod), 0u);
            continue;
        }
        const auto sent = Sent<pb::ShopPurchaseRequest>(PurchaseMethod);
        EXPECT_EQ(sent.ticket_id(), "c4");
        EXPECT_EQ(sent.item_id(), "A");
        EXPECT_EQ(IdsOf(draw), std::vector<std::string>{"A"});
        // The inventory is shared by the three cases, so a count of 1 also shows that the two
        // refused ones granted nothing.
        EXPECT_EQ(inventory.GetOrDefault("A")->Count.Value(), 1);
    }
}

// One shop goes through a refusal, an accepted draw and a second refusal, with the same detail
// object observed throughout. What must stay put after a refusal is checked first, so the later
// changes can be put down to the accepted draw.
TEST_F(ItemShopModelTest, ADiamondDrawChangesTheUserAndTheCachedDetailAndARefusedOneNothing) {
    Seed(Json::array({ShopEntry(GachaDetail(), Json::array(), Json::array({{"A"}, {"S"}}))}),
         Json::array({Ticket("t1", "SR", T0 + Hour)}));
    const auto detail = Open("gacha");
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->saleInfos.size(), 3u);
    ASSERT_FLOAT_EQ(detail->spinGaugeBonusData.CurrentCount(), 0.7f);
    const auto dress = detail->avatarDataList.at(0).itemGroupData.at(0).GetItem(0);
    std::vector<int> dressCounts;
    Engine::CompositeDisposable subscriptions;
    // Subscribing delivers the current record at once, which is the -1 at the head of dressCounts.
    // The refused draw must add nothing to it.
    dress->UserItemData().Subscribe([&](const auto& record) { dressCounts.push_back(record->Count.Value()); })
        .AddTo(subscriptions);
    RaiseShopBadge();

    // Refused: the price the user saw is not the sale's.
    const auto refused = Wait(model->SpinGachaByPrimaryCoin("gacha", "coin", 200));
    EXPECT_EQ(refused.second, Purchase::UPDATED_PRICE);
    EXPECT_FALSE(refused.first.has_value());
    EXPECT_EQ(wallets.FreePrimaryCoin().Value().ToString(), "250");
    EXPECT_EQ(wallets.PaidPrimaryCoin().Value().ToString(), "100");
    EXPECT_EQ(ValidTickets(pb::ShopTicketType::SR), std::vector<std::string>{"t1"});
    EXPECT_EQ(inventory.GetOrDefault("A")->Count.Value(), -1);
    EXPECT_EQ(detail->spinGaugeBonusData.CurrentCount(), 0.7f);
    EXPECT_EQ(detail->badgeInfo.Value().badge_type(), pb::DISCOUNT);
    // The total is 0 although each unheld item reports -1, so unheld items are not summed into it.
    EXPECT_EQ(detail->allOwnedItemCountRp().Value(), 0);
    EXPECT_EQ(tutorial->GetShopListViewTutorialInfo().first, 0) << "a refused draw is no draw";
    const auto price = Sent<pb::ShopPurchaseRequest>(PurchaseMethod);
    EXPECT_TRUE(price.ticket_id().empty());
    EXPECT_TRUE(price.item_id().empty());

    // Accepted: 300 diamonds, the free ones first.
    const auto draw = Wait(model->SpinGachaByPrimaryCoin("gacha", "coin", 300));
    ASSERT_EQ(draw.second, Purchase::SUCCESS);
    // The first scripted draw comes out here, so the refused purchase before it did not use one
    // up.
    EXPECT_EQ(IdsOf(draw), std::vector<std::string>{"A"});
    EXPECT_TRUE(draw.first->at(0).Items().at(0).IsNew);
    // Of the 300, the free balance of 250 goes entirely and the paid one gives the remaining 50,
    // leaving 50 of its 100.
    EXPECT_EQ(wallets.FreePrimaryCoin().Value().ToString(), "0");
    EXPECT_EQ(wallets.PaidPrimaryCoin().Value().ToString(), "50");
    EXPECT_EQ(ValidTickets(pb::ShopTicketType::SR), std::vector<std::string>{"t1"}) << "the book as the server sent it";
    EXPECT_EQ(inventory.GetOrDefault("A")->Count.Value(), 1);
    // One accepted purchase moves the gauge by 1.0, from 0.7 to 1.7, and the old value is kept as
    // the previous count. With a maximum of 10.0 no reward is due yet.
    EXPECT_FLOAT_EQ(detail->spinGaugeBonusData.PreviousCount(), 0.7f);
    EXPECT_FLOAT_EQ(detail->spinGaugeBonusData.CurrentCount(), 1.7f);
    EXPECT_FALSE(detail->spinGaugeBonusData.HasReward());
    EXPECT_EQ(detail->allOwnedItemCountRp().Value(), 1);
    EXPECT_EQ(detail->saleInfos.size(), 3u);
    EXPECT_EQ(dressCounts, (std::vector<int>{-1, 1})) << "the slot re-published the drawn record";
    EXPECT_TRUE(activity->HasUpdateBadge(pb::NotifyBadge::SHOP).Value()) << "a draw leaves the badge alone";
    EXPECT_EQ(tutorial->GetShopListViewTutorialInfo().first, 1);

    // The next draw gives the room item; the tutorial's count stays at one.
    const auto room = Wait(model->SpinGachaByPrimaryCoin("gacha", "coin", 300));
    EXPECT_EQ(room.second, Purchase::NOT_ENOUGH_CURRENCY) << "50 diamonds left";
    EXPECT_EQ(tutorial->GetShopListViewTutorialInfo().first, 1);
}

// A twin is one slot with two places, so the drawn pair has to come back as one group while both
// items are counted and published separately.
TEST_F(ItemShopModelTest, ATwinDrawGivesOneGroupOfTwoAndRefreshesBothPlacesOfItsSlot) {
    Json detail = GachaDetail();
    detail["isGachaW"] = true;
    Seed(Json::array({ShopEntry(detail, Json::array(), Json::array({{"T1", "T2"}}))}));
    const auto shop = Open("gacha");
    ASSERT_NE(shop, nullptr);
    // A reference into the detail, valid while shop holds it; index 1 is the slot with T1 and T2.
    const auto& twin = shop->avatarDataList.at(0).itemGroupData.at(1);
    std::vector<std::string> published;
    Engine::CompositeDisposable subscriptions;
    for (int i = 0; i < 2; ++i)
        twin.GetItem(i)->UserItemData().Subscribe([&published, i](const auto& record) {
            published.push_back(std::to_string(i) + ":" + std::to_string(record->Count.Value()));
        }).AddTo(subscriptions);
    // Each subscription has already published the starting record, so the list is emptied to leave
    // just what the draw causes.
    published.clear();

    const auto draw = Wait(model->SpinGachaByPrimaryCoin("gacha", "coin", 300));
    ASSERT_EQ(draw.second, Purchase::SUCCESS);
    EXPECT_EQ(IdsOf(draw), std::vector<std::string>{"T1+T2"});
    EXPECT_TRUE(draw.first->at(0).IsMulti());
    // Each place publishes once, the first before the second, and each already with its new count.
    EXPECT_EQ(published, (std::vector<std::string>{"0:1", "1:1"}));
    EXPECT_EQ(shop->allOwnedItemCountRp().Value(), 2);
}

// Three shops carry the rental badge, but one has ended and of the other two only the first in the
// list may be marked. The steps share one model and tutorial record and build on each other, so
// their order matters.
TEST_F(ItemShopModelTest, TheListMarksTheFirstRentalShopOnlyAfterADrawAndUntilTheRentalWasOpened) {
    const Json rental = Json::array({{{"badgeType", "ENABLE_RENTAL"}}});
    Json ended = GachaDetail("ended");
    ended["endTime"] = std::to_string(T0 - Hour);
    Json lasting = GachaDetail("lasting");
    // An end time of 0 means the shop has no end, so it stays in the list although 0 lies far
    // before T0.
    lasting["endTime"] = "0";
    Seed(Json::array({ShopEntry(GachaDetail("plain")), ShopEntry(GachaDetail("rent1"), rental),
                      ShopEntry(ended, rental), ShopEntry(lasting, rental)}));
    // The function before changes the tutorial state, then marks gives the expected flag for each
    // listed shop: plain, rent1 and lasting. The ended shop has no entry.
    struct Step {
        const char* name;
        std::function<void()> before;
        std::vector<bool> marks;
    };
    const Step steps[] = {
        {"no draw yet", [] {}, {false, false, false}},
        {"after a draw", [this] { tutorial->IncrementPostCreateCount(); }, {false, true, false}},
        {"rental opened", [this] { tutorial->SetOpenRentalPostCreateOnce(); }, {false, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        // Each load clears the badge, so it is raised again in every step; otherwise the last
        // check would hold from the second step on whatever the load did.
        RaiseShopBadge();
        Wait(model->LoadListAsync());
        const auto shops = model->ShopList().Value();
        std::vector<std::string> ids;
        std::vector<bool> marks;
        for (const auto& shop : shops) {
            ids.push_back(shop->shopId);
            marks.push_back(shop->isRentalTutorial);
        }
        EXPECT_EQ(ids, (std::vector<std::string>{"plain", "rent1", "lasting"})) << "the ended shop is in no list";
        EXPECT_EQ(marks, step.marks);
        // The ended shop is missing from the list, but the model still reports that there is a
        // closed one.
        EXPECT_TRUE(model->ExsistClosedShop());
        EXPECT_FALSE(activity->HasUpdateBadge(pb::NotifyBadge::SHOP).Value()) << "the list load reads the badge";
    }
}

// The model keeps the latest detail of a shop in its cache, while a replaced one lives as long as
// someone outside holds it. LiveDetailCount follows both kinds, so it shows when an old detail
// really goes.
TEST_F(ItemShopModelTest, TheCacheAnswersWithoutACallAndAReplacedDetailGoesWithItsLastHolder) {
    Seed(Json::array({ShopEntry(GachaDetail()), ShopEntry(GachaDetail("other"))}));
    auto first = Open("gacha");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Calls(DetailMethod), 1u);
    EXPECT_EQ(model->LiveDetailCount(), 1);

    {
        // The block ends the life of cached, a second strong pointer to the first detail. If it
        // lived on, first.reset() below would not free the detail and the expiry check would fail.
        const auto [cachedResult, cached] = Wait(model->LoadGachaDetailAsync("gacha", false));
        EXPECT_EQ(cachedResult, pb::GetShopDetailResponse::SUCCESS);
        EXPECT_EQ(cached, first);
        EXPECT_EQ(Calls(DetailMethod), 1u) << "the cache answered";
    }

    auto second = Open("gacha", true);
    EXPECT_EQ(Calls(DetailMethod), 2u);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(model->GetShopDetail("gacha"), second);
    EXPECT_FALSE(first->IsDisposed()) << "a screen still holds the replaced detail";
    EXPECT_EQ(model->LiveDetailCount(), 2);
    // A weak pointer observes the old detail without keeping it alive, so it has to be taken
    // before first lets go.
    std::weak_ptr<DetailData> replaced = first;
    first.reset();
    EXPECT_TRUE(replaced.expired()) << "its last holder let it go";
    EXPECT_EQ(model->LiveDetailCount(), 1);

    // Dispose reaches every detail still alive, cached or held.
    auto other = Open("other");
    // The second forced load takes over the cache entry, so other is now a replaced detail held
    // just by this test. With second from the shop "gacha" that makes three alive.
    auto held = Open("other", true);
    EXPECT_EQ(model->LiveDetailCount(), 3);
    model->Dispose();
    EXPECT_TRUE(second->IsDisposed());
    EXPECT_TRUE(other->IsDisposed());
    EXPECT_TRUE(held->IsDisposed());
    // The test's three pointers still exist, so the count of 0 means that a disposed detail no
    // longer counts as live, even while it is held.
    EXPECT_EQ(model->LiveDetailCount(), 0);
    EXPECT_EQ(model->GetShopDetail("gacha"), nullptr);
}

// A missing model post, a withdrawn shop and an unknown id all end the same way: NONE, no detail
// and nothing cached. A post that merely lacks a like state is no such failure.
TEST_F(ItemShopModelTest, AShopDetailWithoutAModelPostOrRefusedIsNone) {
    Json bare = GachaDetail("bare");
    bare.erase("modelPostList");
    Json silent = GachaDetail("silent");
    silent["modelPostList"] = Json::array({ModelPost("post-silent", std::nullopt)});
    Json shut = GachaDetail("shut");
    Json entries = Json::array({ShopEntry(bare), ShopEntry(silent), ShopEntry(shut)});
    // The flag belongs to the shop entry, beside its detail, not inside the detail.
    entries[2]["withdrawn"] = true;
    Seed(entries);
    for (const char* shopId : {"bare", "shut", "unknown"}) {
        SCOPED_TRACE(shopId);
        const auto [result, detail] = Wait(model->LoadGachaDetailAsync(shopId, true));
        EXPECT_EQ(result, pb::GetShopDetailResponse::NONE);
        EXPECT_EQ(detail, nullptr);
        EXPECT_EQ(model->GetShopDetail(shopId), nullptr);
    }
    // A first post without a like state: not liked by anyone.
    const auto detail = Open("silent");
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->likeModel, nullptr);
    // The missing like state reads as not liked with a count of 0, while the comment count still
    // comes from the post's "4".
    EXPECT_FALSE(detail->likeModel->IsOn().Value());
    EXPECT_EQ(detail->likeCount.Value(), 0);
    EXPECT_EQ(detail->commentCount.Value(), 4);
    EXPECT_EQ(detail->postId, "post-silent");
}

// The attempts run from no cached detail through an item the shop does not offer to a valid one,
// and each failure has to leave the reward available for the next.
TEST_F(ItemShopModelTest, TheRewardNeedsACachedDetailAndAFullGauge) {
    Json detail = GachaDetail();
    // In tenths, 10 of 10 is a full gauge of 1.0, with the reward flagged as waiting.
    detail["spinGauge"] = {{"isEnable", true}, {"currentCount", 10}, {"maxCount", 10}, {"hasReward", true}};
    Seed(Json::array({ShopEntry(detail)}));

    const auto uncached = Wait(model->ReceiveShopSpinBonus("gacha", "A"));
    EXPECT_EQ(uncached.second, pb::ReceiveShopSpinGaugeRewardResponse::FAILED);
    EXPECT_EQ(Calls(RewardMethod), 0u) << "no detail, no call";

    const auto shop = Open("gacha");
    ASSERT_NE(shop, nullptr);
    // B has a master row but is in no slot of this shop, so being a known item is not enough.
    const auto notOfShop = Wait(model->ReceiveShopSpinBonus("gacha", "B"));
    EXPECT_EQ(notOfShop.second, pb::ReceiveShopSpinGaugeRewardResponse::FAILED);
    EXPECT_FALSE(notOfShop.first.has_value());
    EXPECT_TRUE(shop->spinGaugeBonusData.HasReward());

    // T2 is the second place of the twin slot, so an item there can be chosen alone and not just
    // the first of a pair.
    const auto reward = Wait(model->ReceiveShopSpinBonus("gacha", "T2"));
    ASSERT_EQ(reward.second, pb::ReceiveShopSpinGaugeRewardResponse::SUCCESS);
    ASSERT_TRUE(reward.first.has_value());
    EXPECT_EQ(reward.first->Master->ItemId(), "T2");
    const auto sent = Sent<pb::ReceiveShopSpinGaugeRewardRequest>(RewardMethod);
    // The caller passes the shop id, but the request names the schedule id found in the loaded
    // detail, which is why an uncached shop cannot claim.
    EXPECT_EQ(sent.shop_sch_id(), "sch-gacha");
    EXPECT_EQ(sent.item_id(), "T2");
    EXPECT_EQ(inventory.GetOrDefault("T2")->Count.Value(), 1);
    EXPECT_EQ(shop->allOwnedItemCountRp().Value(), 1) << "the twin slot's second place refreshed";
    EXPECT_FALSE(shop->spinGaugeBonusData.HasReward());
    EXPECT_FLOAT_EQ(shop->spinGaugeBonusData.PreviousCount(), 1.0f);
    EXPECT_FLOAT_EQ(shop->spinGaugeBonusData.CurrentCount(), 0.0f);

    // A success that names no reward item gives nothing.
    auto nameless = std::make_shared<pb::ReceiveShopSpinGaugeRewardResponse>();
    nameless->set_result(pb::ReceiveShopSpinGaugeRewardResponse::SUCCESS);
    nameless->mutable_spin_gauge()->set_is_enable(true);
    nameless->mutable_spin_gauge()->set_current_count(50);
    server->rpcScript().ForceNextReply(RewardMethod, nameless);
    const auto empty = Wait(model->ReceiveShopSpinBonus("gacha", "A"));
    EXPECT_EQ(empty.second, pb::ReceiveShopSpinGaugeRewardResponse::FAILED);
    EXPECT_FALSE(empty.first.has_value());
    EXPECT_EQ(inventory.GetOrDefault("A")->Count.Value(), -1);
    EXPECT_FLOAT_EQ(shop->spinGaugeBonusData.CurrentCount(), 0.0f) << "the gauge stays as it was";
}

TEST_F(ItemShopModelTest, AnOversizedListKeepsTwoHundredShopsWithOneWarning) {
    // No shop is needed on the server, but Seed also builds the model, so it cannot be left out.
    Seed(Json::array());
    auto big = std::make_shared<pb::GetShopListResponse>();
    for (int i = 0; i < Model::MaxShopsOfList + 30; ++i) {
        auto* shop = big->add_shop_list();
        shop->set_shop_id("s" + std::to_string(i));
        // The widest possible window keeps every shop open at any clock, so the limit is the one
        // reason for a shop to drop out.
        shop->set_start_time(INT64_MIN);
        shop->set_end_time(INT64_MAX);
    }
    server->rpcScript().ForceNextReply(ListMethod, big);
    Engine::Testing::LogCapture log;
    // Of 230 shops, s0 to s229, the first 200 stay in their order, so the last kept is s199. The
    // capture starts just before the load, and the single warning names the full number received
    // instead of one warning per dropped shop.
    Wait(model->LoadListAsync());
    ASSERT_EQ(model->ShopList().Value().size(), static_cast<std::size_t>(Model::MaxShopsOfList));
    EXPECT_EQ(model->ShopList().Value().back()->shopId, "s199");
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("shop list of 230 shops"));
}

// The account could pay for both draws, with 350 diamonds and a valid choice ticket, so the
// missing client is what stops them.
TEST_F(ItemShopModelTest, WithoutAServerConnectionEveryCallFailsAtOnce) {
    Seed(Json::array({ShopEntry(GachaDetail())}), Json::array({Ticket("c1", "CHOICE_SR", T0 + Hour)}));
    const auto cached = Open("gacha");
    // Replaces the working model by one whose factory yields no client. The new model starts with
    // an empty cache.
    Build([] { return std::shared_ptr<Brivel::Net::IGrpcClient>(); });
    // Clears the call made by Open above, so the count of 0 at the end covers the new model alone.
    server->rpcScript().Reset();

    // The tasks are checked without pumping the clock: they have to be complete on return, not
    // merely fail after a while.
    auto list = model->LoadListAsync();
    EXPECT_TRUE(list.IsCompleted());
    EXPECT_TRUE(model->ShopList().Value().empty());
    auto detail = model->LoadGachaDetailAsync("gacha", true);
    ASSERT_TRUE(detail.IsCompleted());
    EXPECT_EQ(detail.Result().first, pb::GetShopDetailResponse::NONE);
    EXPECT_EQ(detail.Result().second, nullptr);
    auto coin = model->SpinGachaByPrimaryCoin("gacha", "coin", 300);
    auto choice = model->UseChoiceTicket("gacha", "choice", pb::ShopTicketType::CHOICE_SR, "A", 1);
    for (auto* draw : {&coin, &choice}) {
        ASSERT_TRUE(draw->IsCompleted());
        EXPECT_EQ(draw->Result().second, Purchase::NONE);
        EXPECT_FALSE(draw->Result().first.has_value());
    }
    auto reward = model->ReceiveShopSpinBonus("gacha", "A");
    ASSERT_TRUE(reward.IsCompleted());
    EXPECT_EQ(reward.Result().second, pb::ReceiveShopSpinGaugeRewardResponse::FAILED);
    EXPECT_EQ(server->rpcScript().CallCount(), 0u);
    EXPECT_EQ(tutorial->GetShopListViewTutorialInfo().first, 0);
}

// The interesting moment is between the server receiving the purchase and the client getting the
// answer, so the reply is held there while the model is disposed.
TEST_F(ItemShopModelTest, ADisposeWhileADrawIsOnItsWayAppliesNothing) {
    Seed(Json::array({ShopEntry(GachaDetail(), Json::array(), Json::array({{"A"}}))}));
    const auto detail = Open("gacha");
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(PurchaseMethod, held);
    auto draw = model->SpinGachaByPrimaryCoin("gacha", "coin", 300);
    // Disposing before the request arrived would test a different case, so the test waits until
    // the server reports it as held.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(PurchaseMethod) > 0; }, 30));
    model->Dispose();
    server->rpcScript().Release(PurchaseMethod);
    // The task still completes after Dispose, so a waiting caller is not left hanging, and it
    // answers NONE whatever the late reply says.
    const auto result = Wait(std::move(draw));
    EXPECT_EQ(result.second, Purchase::NONE);
    EXPECT_EQ(inventory.GetOrDefault("A")->Count.Value(), -1);
    EXPECT_EQ(wallets.FreePrimaryCoin().Value().ToString(), "250");
    EXPECT_EQ(tutorial->GetShopListViewTutorialInfo().first, 0);
    EXPECT_TRUE(detail->IsDisposed());
    model.reset();
}

// The model is destroyed from inside a callback that its own draw triggers. The checks fix the
// order of the work: the inventory is updated before the slots publish, while the gauge and the
// tutorial's count come later and must be skipped.
TEST_F(ItemShopModelTest, AListenerThatEndsTheModelDuringADrawStopsWhatFollows) {
    Seed(Json::array({ShopEntry(GachaDetail(), Json::array(), Json::array({{"T1", "T2"}}))}));
    const auto detail = Open("gacha");
    ASSERT_NE(detail, nullptr);
    Engine::CompositeDisposable subscriptions;
    int published = 0;
    // The first place of the twin slot ends the model when it is refreshed.
    detail->avatarDataList.at(0).itemGroupData.at(1).GetItem(0)->UserItemData().Subscribe([&](const auto&) {
        // Subscribing already calls this once with the current record and sets published to 1, so
        // the model ends at the second call, the refresh by the draw. The test's own pointer to
        // detail keeps the slot alive through it.
        if (++published > 1) model.reset();
    }).AddTo(subscriptions);
    auto draw = model->SpinGachaByPrimaryCoin("gacha", "coin", 300);
    const auto result = Wait(std::move(draw));
    EXPECT_EQ(result.second, Purchase::SUCCESS) << "the server took the draw";
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(inventory.GetOrDefault("T1")->Count.Value(), 1);
    EXPECT_FLOAT_EQ(detail->spinGaugeBonusData.CurrentCount(), 0.7f) << "nothing is applied after the model ended";
    EXPECT_TRUE(detail->IsDisposed());
    EXPECT_EQ(tutorial->GetShopListViewTutorialInfo().first, 0);
}

// No Seed is needed, as nothing here calls the server.
TEST_F(ItemShopModelTest, WishInfosReadTheWishListOncePerItem) {
    Build([this] { return core; });
    wishes.AddWishInfo("A", true);
    // B is entered with false and T1 not at all, and both read as false. A is drawn twice but
    // gives a single entry in the map.
    wishes.AddWishInfo("B", false);
    std::vector<Tamsine::UserItemChange> drawn;
    for (const char* id : {"A", "B", "A", "T1"}) drawn.push_back({master.GetOrDefault(id), 1, T0, 0, true});
    EXPECT_EQ(model->GetWishInfos(drawn), (std::map<std::string, bool>{{"A", true}, {"B", false}, {"T1", false}}));
    EXPECT_EQ(model->GetCurrentUserAvatarId(), 0) << "no avatar model";
}

}  // namespace
}  // namespace ItemShopModelTesting
