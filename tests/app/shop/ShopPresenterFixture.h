/*
 * Runs a shop presenter against a real local server over gRPC, with client and server clocks both
 * set to the same instant. SetUp builds the chain from the server through the client, the database
 * and the models to the presenter, and TearDown takes it apart from the presenter backwards. Tests
 * act through the presenter or by taps, then let frames pass with Settle, Until or Wait so that
 * network answers are taken in. They read the outcome from the open layers, from the calls the
 * server recorded and from the lists that the fixture's callbacks fill. A purse has to be set on
 * both sides at once, which SetPurse does.
 */
#pragma once

// The item shop presenter over the shop model, the layer facade and the local server under the
// test clock: open shops "Aurora" (S1), "Borealis" (S2) and "Full" (a spin-gauge reward waiting),
// each with three model posts; five ended shops e1..e5 one hour apart (pages of two); a withdrawn
// shop "gone". Tracked events and the thumbnails asked for are recorded.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/config/WebUrlConfiguration.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/Presenter.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/master/WebUrlRepository.h"
#include "app/notification/push/LocalPushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/shop/ClosedShopSortTab.h"
#include "app/ui/shop/ClosedShopSortToggle.h"
#include "app/ui/shop/GachaDetailView.h"
#include "framework/ui/LayoutGroup.h"
#include "app/ui/shop/ClosedShopView.h"
#include "app/ui/shop/ShopListView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialToastObject.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/ui/NativeText.h"
#include "localserver/ItemDetailStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/ShopStore.h"
#include "proto/shop.pb.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/RowItemMaster.h"

namespace ShopPresenterTesting {

using Json = nlohmann::json;
using Tamsine::UserEvent;
using ShopPresenter = Tamsine::ItemShop::Presenter;

// Full gRPC method names. The server's script records, holds and releases calls under these
// strings, so each must match the service and method exactly.
constexpr const char* ListMethod = "/pb.ShopService/GetShopList";
constexpr const char* DetailMethod = "/pb.ShopService/GetShopDetail";
constexpr const char* ClosedMethod = "/pb.ShopService/GetClosedShopList";
constexpr const char* UnwishMethod = "/pb.UserItemService/Unwish";
constexpr const char* PurchaseMethod = "/pb.ShopService/Purchase";
// Given both to the server as its test token and to the client as its own, so the two must stay
// the same.
constexpr const char* TokenOfPresenter = "shop-presenter-token";
// The uid of the seeded account; SetPurse edits the purse under the same id.
constexpr const char* Self = "test-user";
// 2026-01-01 00:00 UTC, the server's and the client's clock.
constexpr std::int64_t T0 = 1767225600000;
// In milliseconds, like T0: 60 * 60 * 1000.
constexpr std::int64_t Hour = 3600000;

// A model post whose picture shows one avatar wearing the items.
inline Json ModelPost(const std::string& postId, const std::vector<std::string>& items) {
    // One avatar wears everything, so the items all go into a single fashion list, in the order
    // given.
    Json fashion = Json::array();
    for (const std::string& item : items) fashion.push_back({{"id", item}});
    return {{"postId", postId},
            {"commentCount", "4"},
            {"likeState", {{"count", "7"}, {"isLiked", false}}},
            {"imageList", {{{"shopSoloV2", {{"avatarList", {{{"fashionList", fashion}}}}}}}}}};
}

// Avatar slots [A], [B], [C] and room slot [S]; the model posts wear A, then B, then A and C.
inline Json Detail(const std::string& shopId, const std::string& name, std::int64_t start, std::int64_t end) {
    // The shop has four items in all, A, B and C for the avatar and S for the room, which is the 4
    // that tests pass as the item count. Sale, post and schedule ids are derived from the shop id,
    // so S1 sells under "S1-coin". Callers may overwrite single keys, such as saleList or
    // spinGauge, in the returned object.
    return {{"shopId", shopId},
            {"shopType", "GACHA"},
            {"shopName", name},
            {"startTime", std::to_string(start)},
            {"endTime", std::to_string(end)},
            {"saleList",
             {{{"saleId", shopId + "-coin"}, {"saleType", "PRIMARY_COIN"}, {"spinCount", 1}, {"price", 300},
               {"discountPrice", 300}}}},
            {"avatarRarityList",
             {{{"rarity", "SSR"},
               {"rate", "3%"},
               {"shopItemList", {{{"itemList", {"A"}}}, {{"itemList", {"B"}}}, {{"itemList", {"C"}}}}}}}},
            {"roomRarityList", {{{"rarity", "N"}, {"rate", "97%"}, {"shopItemList", {{{"itemList", {"S"}}}}}}}},
            {"modelPostList",
             {ModelPost("post-" + shopId + "-0", {"A"}), ModelPost("post-" + shopId + "-1", {"B"}),
              ModelPost("post-" + shopId + "-2", {"A", "C"})}},
            {"spinGauge", {{"isEnable", true}, {"currentCount", 7}, {"maxCount", 100}}},
            {"shopSchId", "sch-" + shopId}};
}

// A ticket of the user's book.
struct Ticket {
    // The id is what the client sends as ticket_id, and the expiry is in milliseconds on the same
    // scale as T0.
    std::string id;
    pb::ShopTicketType::Enum type;
    std::int64_t expiry;
};

// Lets every GIF id through, so no shop content is filtered out by this master.
class NoBannedGifsOfShops final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

class NoThemesOfShops final : public Tamsine::Master::IThemeMaster {
public:
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> All() const override { return {}; }
};

class ShopPresenterFixture : public SocialTesting::SocialServerFixture {
protected:
    // The order follows the dependencies: the server must run before its address is read, the seed
    // must be in before the presenter asks for shops, and the presenter comes last because it is
    // given pointers to nearly everything else.
    void SetUp() override {
        // The client's clock is set to the same T0 as the server's manual clock below; otherwise
        // the two sides could disagree on which shops and tickets have ended.
        Tamsine::TimeUtility::UpdateServerTime(T0);
        // Item rows for the ids that Detail lists, with S as the only room item.
        for (const char* id : {"A", "B", "C"}) Put(id, pb::AVATAR);
        Put("S", pb::SCENE);
        LocalServer::ServerOptions options;
        options.testToken = TokenOfPresenter;
        options.clock = std::make_shared<LocalServer::ManualServerClock>(T0);
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                         Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<UserServerFixtures::WallTimeOfUserFixture>(),
                                                         nullptr);
        // The renewal callback answers false, so the client gets no other token than this one.
        core->UpdateToken(TokenOfPresenter, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        SeedShops();
        // The running test's name is part of the database name, which keeps stored event counts,
        // tutorial steps and timestamps of one test apart from those of another.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>(
            std::string("shop-presenter-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        push = std::make_unique<Tamsine::LocalPushService>(db->LocalPushCacheAccessor());
        tickets = std::make_unique<Tamsine::User::UserTicketModel>(*push, db->NotificationDataAccessor());
        activity = std::make_unique<Tamsine::User::UserActivityModel>(db->ActivityTimestampAccessor());
        tutorial = std::make_unique<Tamsine::Tutorial::ShopTutorialModel>(db->TutorialDataAccessor());
        // The tracker is static and shared by the whole process, so whatever an earlier test left
        // in it is dropped before it is initialized again.
        Tamsine::UserEventTracker::ResetForTesting();
        Tamsine::UserEventTracker::Initialize(Tamsine::ClientBuildKey::Develop,
                                              std::make_shared<Tamsine::PushAnalyticsCore>("", false, false));
        // The observer captures this fixture and must be removed before the fixture goes away,
        // which TearDown does. The value is copied because a string_view may not outlive the call.
        Tamsine::UserEventTracker::SetEventObserver(
            [this](UserEvent event, std::string_view value) { events.push_back({event, std::string(value)}); });
        // The client is passed as a function that reads core at the time of each call, not as a
        // fixed pointer. The addresses of fixture members go in as well, so those members must
        // outlive the model.
        model = std::make_unique<Tamsine::ItemShop::Model>(
            [this] { return core; }, &master, nullptr, &bannedGifs, &inventory, &wishes, &wallets, tickets.get(),
            activity.get(), tutorial.get(), [this](const std::string& text) { messages.push_back(text); });
        // A stand-in renderer: it notes each picture asked for and makes none.
        thumbs = std::make_unique<Tamsine::ThumbTextureFactory>(
            "shop", false, 1,
            [this](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData& entry)
                -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                // The id is noted even though the texture is null, so a test can check which
                // pictures were asked for without any rendering.
                rendered.push_back(entry.id);
                co_return nullptr;
            });
        itemDetails = std::make_unique<Tamsine::ItemDetail::ItemDetailService>(
            [this] { return core; }, *layers, master, themes, wishes, inventory, db->TutorialDataAccessor());
        presenter = Make();
    }
    void TearDown() override {
        // The presenter goes first because it uses everything below. The frames after it let work
        // that is already queued finish while the models are still alive.
        presenter.reset();
        clock.AdvanceFrames(3);
        // The null checks matter when SetUp has ended early: googletest runs TearDown even then.
        if (thumbs) thumbs->Dispose();
        thumbs.reset();
        if (itemDetails) itemDetails->Dispose();
        clock.AdvanceFrames(3);
        itemDetails.reset();
        model.reset();
        StopServer();
        // Taken off before the fixture's event list is destroyed, since the tracker outlives the
        // fixture and would otherwise call into it.
        Tamsine::UserEventTracker::SetEventObserver({});
        Tamsine::UserEventTracker::ResetForTesting();
        // These three models were built on accessors of the database, so they go before it.
        tutorial.reset();
        activity.reset();
        tickets.reset();
        db.reset();
        // The time utility is static too; without the reset the next test would start at this
        // one's time.
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // Can be called again within a test for a second presenter on the same device. Event counts
    // and tickets come from the db and the models, which stay, while the guid is new. The web page
    // table is read here, so a test has to set webUrls first.
    std::unique_ptr<ShopPresenter> Make() {
        return std::make_unique<ShopPresenter>(Engine::Guid::NewGuid(), layers.get(), nullptr, &wallets, tickets.get(),
                                               *model, &wishes, thumbs.get(), webUrls.get(), &db->TrackEventCountAccessor(),
                                               itemDetails.get(), nullptr, nullptr, nullptr, nullptr);
    }

    void Put(const std::string& id, pb::ItemType type) {
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_type(type);
        // Every row gets the rarity SR, whatever rarity list of Detail the item stands in.
        row.set_rarity(pb::ItemRarity::SR);
        master.Put(row);
    }
    void SeedShops() {
        Json shops = Json::array();
        shops.push_back({{"detail", Detail("S1", "Aurora", T0 - Hour, T0 + 24 * Hour)}});
        shops.push_back({{"detail", Detail("S2", "Borealis", T0 - Hour, 0)}});
        for (int i = 1; i <= 5; ++i) {
            const std::string id = "e" + std::to_string(i);
            // The end moves closer to now as i grows: e1 ended (6 - 1) = 5 hours before T0, e5 one
            // hour before it. All five have ended, each at a different time, so sorting by end has
            // one clear order.
            shops.push_back({{"detail", Detail(id, "Ended " + id, T0 - 100 * Hour, T0 - (6 - i) * Hour)}});
        }
        shops.push_back({{"detail", Detail("gone", "Gone", T0 - Hour, T0 + Hour)}, {"withdrawn", true}});
        Json full = Detail("full", "Full", T0 - Hour, T0 + Hour);
        // Already at 100 of 100 with the reward flagged, so it can be claimed without a draw.
        full["spinGauge"] = {{"isEnable", true}, {"currentCount", 100}, {"maxCount", 100}, {"hasReward", true}};
        shops.push_back({{"detail", full}});
        const Json account = {{"uid", Self},
                              {"signin", {{"profile", {{"mid", Self}, {"name", "Self"}, {"playerCode", "self01"}}}}}};
        // An exception ends only this helper; SetUp goes on with the failure recorded.
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, Json{{"accounts", {account}}, {"shops", shops}}.dump()));
        // With five ended shops this gives pages of 2, 2 and 1, so paging has both full pages and
        // a short last one.
        server->shops().SetClosedPageSize(2);
    }

    // Frames with the network's answers taken in between.
    void Settle(int frames = 30) {
        // The predicate never holds, so each frame spends its whole 0.005 allowance on incoming
        // answers. Frames alone would not do, because the server answers in real time and not by
        // the test clock.
        for (int i = 0; i < frames; ++i) {
            clock.Advance();
            clock.PumpUntil([] { return false; }, 0.005);
        }
    }
    // Checks the condition before each frame and once more after the last, so nothing advances if
    // it already holds and an answer in the final frame still counts. The predicate may run twice
    // on success, so it should have no side effects.
    template <class Pred>
    bool Until(Pred done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) {
            clock.Advance();
            clock.PumpUntil([] { return false; }, 0.005);
        }
        return done();
    }
    // A timeout is a non-fatal failure that yields a default value, which is null for views, so
    // callers assert on the pointer before using it. For a task without a result only the waiting
    // remains.
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(Until([&] { return task.IsCompleted(); })) << "no answer in time";
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
    }

    Tamsine::UI::ShopListView* OpenList() {
        Tamsine::UI::ShopListView* list = Wait(presenter->OpenListAsync());
        Settle(3);
        return list;
    }
    std::vector<Tamsine::UI::Tutorial::TutorialOverlayPopup*> Hints() {
        std::vector<Tamsine::UI::Tutorial::TutorialOverlayPopup*> open;
        for (auto* hint : layers->GetAll<Tamsine::UI::Tutorial::TutorialOverlayPopup>(
                 Tamsine::LayerType::Middle, Tamsine::SubLayerType::TutorialOverlayPopup))
            if (!hint->Closed()) open.push_back(hint);
        return open;
    }
    static std::string HintText(Tamsine::UI::Tutorial::TutorialOverlayPopup& hint) {
        // Gives an empty string when the hint has no toast or the toast no text.
        Tamsine::UI::Tutorial::TutorialToastObject* toast = hint.toastPop.Get();
        return toast && toast->Text() ? toast->Text()->text() : std::string();
    }
    // Keeps the order in which the layers list the dialogs; the tests take the last one as the
    // topmost.
    std::vector<Tamsine::UI::DialogLayer*> Dialogs() {
        std::vector<Tamsine::UI::DialogLayer*> open;
        for (auto* dialog : layers->GetAll<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::Dialog))
            if (!dialog->Closed()) open.push_back(dialog);
        return open;
    }
    // The labels of the top dialog's buttons.
    std::vector<Tamsine::UI::ExButton*> DialogButtons(Tamsine::UI::DialogLayer& dialog) {
        std::vector<Tamsine::UI::ExButton*> buttons;
        // Looks at direct children only and skips those being destroyed, so buttons left from
        // earlier content are not counted. It returns the buttons themselves, ready to be tapped.
        for (Engine::Transform* child : dialog.contentRoot->children())
            if (!child->gameObject()->IsBeingDestroyed())
                if (auto* button = child->GetComponent<Tamsine::UI::ExButton>()) buttons.push_back(button);
        return buttons;
    }
    std::size_t Calls(const char* method) { return server->rpcScript().CallsOf(method).size(); }
    // (sort, offset) of each archive page asked for.
    std::vector<std::pair<int, std::string>> ClosedPagesAsked() {
        std::vector<std::pair<int, std::string>> pages;
        for (const auto& call : server->rpcScript().CallsOf(ClosedMethod)) {
            if (!call.request) continue;
            // A cast to a reference throws if the recorded request is of another type, so a
            // mismatch fails the test instead of being read as wrong values.
            const auto& request = dynamic_cast<const pb::GetClosedShopListRequest&>(*call.request);
            pages.emplace_back(request.sort_type(), request.offset_id());
        }
        return pages;
    }
    std::vector<std::string> ClosedIds() const {
        std::vector<std::string> ids;
        for (const auto& shop : model->ClosedShopModel().ShopList().Value()) ids.push_back(shop->shopId);
        return ids;
    }
    // The same purse on the server and in the client's models.
    void SetPurse(const std::string& paid, const std::string& free, const std::vector<Ticket>& owned) {
        // The presenter checks the client's wallet before it sends a draw, and the server checks
        // its own purse on arrival. Setting only one side would make them disagree. Coins and
        // tickets are replaced as a whole, so an empty list takes all tickets away.
        pb::Wallet wallet;
        wallet.set_primary_paid_coin(paid);
        wallet.set_primary_free_coin(free);
        pb::ShopTicketBook book;
        for (const Ticket& t : owned) {
            auto* ticket = book.add_ticket_list();
            ticket->set_ticket_id(t.id);
            ticket->set_ticket_type(t.type);
            ticket->set_expiry_time(t.expiry);
        }
        // Fails if the account cannot be edited and then returns before the client's models are
        // touched.
        ASSERT_TRUE(server->accounts().EditPurse(Self, [&](LocalServer::AccountStore::Purse& purse) {
            purse.wallet = wallet;
            purse.tickets = book;
        }));
        wallets.UpdateCoin(&wallet);
        tickets->UpdateTickets(&book);
    }
    // `count` tickets "{prefix}0".., ending one hour apart from T0 + 1 h.
    static std::vector<Ticket> Tickets(const std::string& prefix, pb::ShopTicketType::Enum type, int count) {
        // For example, the prefix "ssr" with count 10 gives ssr0 to ssr9, ending at T0 + 1 h up to
        // T0 + 10 h, so all of them are valid at T0. A count of 0 gives an empty book.
        std::vector<Ticket> made;
        for (int i = 0; i < count; ++i) made.push_back({prefix + std::to_string(i), type, T0 + (i + 1) * Hour});
        return made;
    }
    // A tap after the buttons' repeat guard has passed.
    void Tap(Engine::Button* button) {
        // The click itself is not followed by a frame, so what it starts is seen only after the
        // caller lets time pass.
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(button);
    }
    // Returns copies of all purchase requests since the server started, in the order recorded.
    // Tests that draw more than once compare the size with an earlier one.
    std::vector<pb::ShopPurchaseRequest> Purchases() {
        std::vector<pb::ShopPurchaseRequest> sent;
        for (const auto& call : server->rpcScript().CallsOf(PurchaseMethod))
            if (call.request) sent.push_back(dynamic_cast<const pb::ShopPurchaseRequest&>(*call.request));
        return sent;
    }
    std::vector<std::string> DialogTexts() {
        std::vector<std::string> texts;
        // A dialog without a message still adds an entry, so the list is as long as the number of
        // open dialogs.
        for (auto* dialog : Dialogs()) texts.push_back(dialog->message ? dialog->message->text() : "?");
        return texts;
    }
    std::vector<UserEvent> EventKinds() const {
        std::vector<UserEvent> kinds;
        for (const auto& event : events) kinds.push_back(event.first);
        return kinds;
    }

    // Many of these are handed on as raw pointers or references, so the order of declaration
    // matters: C++ destroys members in reverse, which lets later ones rely on earlier ones to the
    // end.
    TestSupport::RowItemMaster master;
    NoBannedGifsOfShops bannedGifs;
    NoThemesOfShops themes;
    // Looks items up in the master at the time of the call, so rows put in later by SetUp or a
    // test are found.
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    // core does not exist yet when the members are initialized; the lambda reads it at call time,
    // after SetUp has made it.
    Tamsine::UserWishModel wishes{[this] { return core; }};
    Tamsine::User::UserWalletModel wallets;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::LocalPushService> push;
    std::unique_ptr<Tamsine::User::UserTicketModel> tickets;
    std::unique_ptr<Tamsine::User::UserActivityModel> activity;
    std::unique_ptr<Tamsine::Tutorial::ShopTutorialModel> tutorial;
    // Texts that the model passes to its message callback, in order.
    std::vector<std::string> messages;
    std::vector<std::pair<UserEvent, std::string>> events;
    std::unique_ptr<Tamsine::ItemShop::Model> model;
    std::vector<std::string> rendered;
    std::unique_ptr<Tamsine::ThumbTextureFactory> thumbs;
    std::unique_ptr<Tamsine::ItemDetail::ItemDetailService> itemDetails;
    // The web page table the presenter is made with; none unless a test sets one before Make.
    std::unique_ptr<Tamsine::Master::WebUrlRepository> webUrls;
    std::unique_ptr<ShopPresenter> presenter;
    // Holds the recordings a test subscribes to the presenter's observables. It is declared last,
    // so it is the first member to be destroyed.
    Engine::CompositeDisposable subscriptions;
};

}  // namespace ShopPresenterTesting
