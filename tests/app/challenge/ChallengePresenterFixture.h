/*
 * Builds the client side of the challenge screen against a running local server, and gives tests
 * short ways to drive it and read it back. SetUp seeds the server, fills the client's item rows
 * and creates the models in dependency order, the presenter last; TearDown takes them down from
 * the presenter on. Tests act through Open and the tap helpers, which run frames on the shared
 * clock, and then read the request log, the open layers and the rows on screen. Wallet, tickets,
 * inventory and stored records outlive a single presenter, so a receipt's effects are still there
 * when a test makes another one.
 */
#pragma once

// The challenge presenter over the kit's layer facade and the local server: the signed-in
// "test-user" has a like ladder, a daily post challenge and a login ladder, with rewards waiting on
// both tabs, while the seeded tab infos show no badge at all, so the first receipt raises both.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application/DialogTrace.h"
#include "app/challenge/Model.h"
#include "app/challenge/Presenter.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/notification/push/LocalPushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/ChallengeTutorialModel.h"
#include "app/ui/challenge/ChallengeView.h"
#include "app/ui/challenge/LikeRewardContent.h"
#include "app/ui/challenge/LikeRewardItem.h"
#include "app/ui/challenge/LoopLoginRewardContent.h"
#include "app/ui/challenge/PostRewardContent.h"
#include "app/ui/challenge/PostRewardItem.h"
#include "app/ui/challenge/TitledRewardItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/popup/RewardEarnAnimationLayer.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/platform/Vibrator.h"
#include "engine/ui/ColorPaletteStore.h"
#include "localserver/MasterStore.h"
#include "localserver/SeedFile.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/RowItemMaster.h"
#include "tests/support/RowThemeMaster.h"

namespace ChallengePresenterTesting {

using Tamsine::Challenge::ChallengeTab;
using Tamsine::Challenge::Presenter;
using Tamsine::UI::Challenge::ChallengeView;

// These full gRPC paths select requests from the server's log, and the tests also use them to hold
// calls or queue errors. They have to match the service exactly: with a wrong path Loads() or
// Receipts() would find nothing.
inline constexpr const char* GetMethod = "/pb.ChallengeService/GetChallengeData";
inline constexpr const char* ReceiveMethod = "/pb.ChallengeService/ReceiveChallengeReward";
inline constexpr const char* PresenterToken = "challenge-presenter-token";
// 2026-01-01T00:00:00Z
inline constexpr std::int64_t PresenterNow = 1767225600000;

// L20 is the like step waiting for its reward (50 coins), P1 the post one (a dress), D1 the login
// one (2 tickets); L10 is taken already.
inline constexpr const char* PresenterSeed = R"({
  "accounts": [{"uid": "test-user", "signin": {"wallet": {"primaryPaidCoin": "3", "primaryFreeCoin": "7"}}}],
  "challenge": {"test-user": {
    "like": {"progress": 25, "cool_time_min": 60, "info_list": [
      {"id": "L10", "condition_num": 10, "status": "Complete", "item": {"item_id": "coin", "amount": 5}},
      {"id": "L20", "condition_num": 20, "status": "Reward", "item": {"item_id": "coin", "amount": 50}},
      {"id": "L30", "condition_num": 30, "item": {"item_id": "coin", "amount": 70}}]},
    "create": {"next_start_time": "1767243600000", "info_list": [
      {"id": "P1", "title": "コーデを投稿しよう", "condition_num": 1, "status": "Reward", "item": {"item_id": "dress-1", "amount": 1}}]},
    "login_list": [{"progress": 1, "info_list": [
      {"id": "D1", "condition_num": 1, "status": "Reward", "item": {"item_id": "ticket-n", "amount": 2}},
      {"id": "D2", "condition_num": 2, "item": {"item_id": "coin", "amount": 1}},
      {"id": "D3", "condition_num": 3, "item": {"item_id": "coin", "amount": 1}}]}],
    "tab_info_list": [{"tab": "POST"}, {"tab": "LOGIN"}]
  }}
})";

// A derived class can change seed before it calls this SetUp, since the text is applied to the
// server in there. A change made later has to go through Reseed.
class ChallengePresenterFixture : public SocialTesting::SocialServerFixture {
protected:
    // The order matters: the time is reset before it is set, the server is started before it is
    // seeded, and each model is built after the ones it is given.
    void SetUp() override {
        if (!Engine::ColorPaletteStore::SetActivePalette("Default")) ADD_FAILURE() << "no Default palette";
        Tamsine::TimeUtility::ResetAllForTesting();
        // With the clock fixed here, the seed's next_start_time lies 1767243600000 - 1767225600000
        // = 18000000 ms ahead, which is five hours, so the wait for the next post challenge does
        // not depend on the day the tests run.
        Tamsine::TimeUtility::UpdateServerTime(PresenterNow);
        Engine::Platform::Vibrator::Instance().Reset();
        Engine::Platform::Vibrator::Instance().SetHasVibrator(true);
        StartServer(PresenterToken);
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, seed));
        // The server gets an item table of its own, apart from the client's rows in items. It
        // holds coin and ticket-n, whose amounts the tests follow; dress-1 gets a row on the
        // client side alone.
        pb::MasterData master;
        master.set_name("item");
        auto* coin = master.mutable_item()->add_data_list();
        coin->set_item_id("coin");
        coin->set_category(pb::ItemCategory::COIN);
        auto* ticket = master.mutable_item()->add_data_list();
        ticket->set_item_id("ticket-n");
        ticket->set_category(pb::ItemCategory::TICKET);
        ticket->set_rarity(pb::ItemRarity::N);
        server->master().PutTable(master);
        // An id that is neither coin nor ticket-n falls through to DRESS, so an item of another
        // category added to this list needs its own branch.
        for (const auto* id : {"coin", "ticket-n", "dress-1"}) {
            pb::ItemMaster::Data row;
            row.set_item_id(id);
            row.set_name(std::string("Item ") + id);
            row.set_category(std::string(id) == "coin"       ? pb::ItemCategory::COIN
                             : std::string(id) == "ticket-n" ? pb::ItemCategory::TICKET
                                                             : pb::ItemCategory::DRESS);
            items.Put(row);
        }
        // The client starts from the same 3 paid and 7 free coins as the seeded account. The total
        // of 10 is what a receipt counts up from, and the 50 coins of L20 bring it to 60.
        wallet.UpdateCoin("3", "7");
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("challenge-presenter-user");
        push = std::make_unique<Tamsine::LocalPushService>(db->LocalPushCacheAccessor());
        tickets = std::make_unique<Tamsine::User::UserTicketModel>(*push, db->NotificationDataAccessor());
        // The lambdas capture this and read core when they are called, so the model uses whatever
        // core the fixture holds at that moment and not one fixed at construction.
        inventory = std::make_unique<Tamsine::UserInventoryModel>(
            [this] { return core; }, [this](const std::string& id) { return items.GetOrDefault(id); });
        model = std::make_unique<Tamsine::Challenge::Model>([this] { return core; }, wallet, *tickets, *inventory,
                                                            *push, db->NotificationDataAccessor());
        itemDetail = std::make_unique<Tamsine::ItemDetail::ItemDetailService>(
            [this] { return core; }, *layers, items, themes, wish, *inventory, db->TutorialDataAccessor());
        tutorial = std::make_unique<Tamsine::Tutorial::ChallengeTutorialModel>(db->TutorialDataAccessor());
        presenter = MakePresenter();
    }
    // The presenter goes first because it was given the layers, models and services below it. The
    // database goes last, since push, tickets, model, itemDetail and tutorial were all built with
    // accessors taken from it.
    void TearDown() override {
        presenter.reset();
        itemDetail->Dispose();
        itemDetail.reset();
        tutorial.reset();
        model.reset();
        inventory.reset();
        tickets.reset();
        push.reset();
        StopServer();
        db.reset();
        Engine::Platform::Vibrator::Instance().Reset();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // The new presenter gets a fresh Guid but the same models. In "presenter = MakePresenter()"
    // the new one is constructed before the old one is destroyed, so for a moment both exist over
    // the same layers; the tests close the old screen first.
    std::unique_ptr<Presenter> MakePresenter() {
        return std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, *model, wallet, *tickets, *itemDetail,
                                           *tutorial);
    }

    // Frames, with the server's answers let in between, until done() holds; false when it never did.
    bool Settle(const std::function<bool()>& done, double seconds = 30) {
        // The condition is checked before a frame is run, so one that already holds costs no
        // frame, and again right after it, so the wait stops at the first frame that fulfils it.
        return clock.PumpUntil(
            [&] {
                if (done()) return true;
                clock.Advance();
                return done();
            },
            seconds);
    }
    template <class T>
    T Finish(Engine::Task<T> task) {
        // A task that does not end in time is recorded as a failure without stopping the test, and
        // the caller gets T{}. For a screen pointer that is null, the same value an opening that
        // was closed or failed gives, so the message tells the two apart.
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no end in time";
        if constexpr (std::is_void_v<T>) {
            if (task.IsCompleted()) task.Result();
        } else {
            return task.IsCompleted() ? task.Result() : T{};
        }
    }
    // Lets the answers on their way arrive and the frames they start run, until no page is
    // being set up.
    void Idle() {
        // Fifteen rounds of 0.02 seconds give answers about 0.3 seconds to come in, with one frame
        // after each round. The condition never holds on purpose, so each round uses its full
        // time. This is what lets a test claim that nothing more was sent or opened.
        for (int i = 0; i < 15; ++i) {
            clock.PumpUntil([] { return false; }, 0.02);
            clock.Advance();
        }
        // The result is dropped, so a loading indicator that stays up does not fail here. Tests
        // that care check LoadingCount() themselves.
        Settle([&] { return layers->LoadingCount() == 0; });
    }
    ChallengeView* Open(ChallengeTab tab) {
        // Finish ends with the opening task; Idle then lets later loads and page set-up happen, so
        // a count of Loads() taken after Open includes them. The result is null when the opening
        // ends without a screen.
        ChallengeView* view = Finish(presenter->OpenChallenge(tab));
        Idle();
        return view;
    }

    // The tab of each GetChallengeData request so far, in order.
    std::vector<ChallengeTab> Loads() const {
        std::vector<ChallengeTab> tabs;
        // Requests the server is still holding are in the log as well, as are those it answers
        // with an error. The cast relies on the request's tab numbers being equal to those of
        // ChallengeTab.
        for (const auto& request : Requests<pb::GetChallengeDataRequest>(GetMethod))
            tabs.push_back(static_cast<ChallengeTab>(request.tab()));
        return tabs;
    }
    std::vector<std::string> Receipts() const {
        std::vector<std::string> ids;
        for (const auto& request : Requests<pb::ReceiveChallengeRewardRequest>(ReceiveMethod)) ids.push_back(request.id());
        return ids;
    }
    // The open dialogs' bodies, bottom first.
    std::vector<std::string> DialogBodies() {
        std::vector<std::string> bodies;
        // Dialogs already closed are left out even if the trace still lists them. One without a
        // message label adds an empty string, so the size is still the number of open dialogs.
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*layers))
            if (!open.dialog->Closed()) bodies.push_back(open.dialog->message ? open.dialog->message->text() : "");
        return bodies;
    }
    template <class T>
    std::vector<T*> OpenOf(Tamsine::LayerType layer, Tamsine::SubLayerType kind) {
        // The result holds plain pointers to screens the layers own. Look them up again after
        // running frames, or wrap one in an ObjectRef when a test has to see it disappear.
        std::vector<T*> open;
        for (T* screen : layers->GetAll<T>(layer, kind))
            if (!screen->Closed()) open.push_back(screen);
        return open;
    }
    std::size_t OpenScreens() {
        return OpenOf<ChallengeView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::ChallengeView).size();
    }
    std::vector<Tamsine::UI::Tutorial::TutorialOverlayPopup*> Hints() {
        return OpenOf<Tamsine::UI::Tutorial::TutorialOverlayPopup>(Tamsine::LayerType::Middle,
                                                                    Tamsine::SubLayerType::TutorialOverlayPopup);
    }
    // The like ladder's row `index` (in step order) of the open screen, or null.
    Tamsine::UI::Challenge::LikeRewardItem* LikeRow(std::size_t index) {
        ChallengeView* view = presenter->ChallengeView();
        if (!view || !view->likeRewardContent) return nullptr;
        // Objects without a LikeRewardItem are skipped, so index counts steps and not children.
        // With the seed, 0 is L10, 1 is L20 and 2 is L30.
        std::vector<Tamsine::UI::Challenge::LikeRewardItem*> rows;
        for (const auto& object : view->likeRewardContent->RewardObjects())
            if (object)
                if (auto* row = object->GetComponent<Tamsine::UI::Challenge::LikeRewardItem>()) rows.push_back(row);
        return index < rows.size() ? rows[index] : nullptr;
    }
    // Day `index` of the first login ladder of the open screen, or null.
    Tamsine::UI::Challenge::LoginRewardItem* LoginRow(std::size_t index) {
        ChallengeView* view = presenter->ChallengeView();
        // Only the first ladder is looked at, which is enough for the seed's single login_list
        // entry: 0 is D1, 1 is D2 and 2 is D3. The result is also null when the row's object is
        // gone.
        if (!view || view->LoopLoginRewardContents().empty() || !view->LoopLoginRewardContents()[0]) return nullptr;
        const auto& rows = view->LoopLoginRewardContents()[0]->RewardItems();
        return index < rows.size() ? rows[index].Get() : nullptr;
    }
    // Taps the receive button of the like step L20, the second row.
    void TapLikeReceive() {
        auto* row = LikeRow(1);
        // A failed ASSERT returns from this helper and not from the test, which goes on without a
        // tap and usually fails at its next wait.
        ASSERT_NE(row, nullptr);
        Tap(row->getEnableButton.Get());
    }
    // A tap, then the time the buttons' shared lock takes to let the next one through.
    void Tap(Engine::Button* button) {
        UiKitTest::Click(button);
        clock.AdvanceSeconds(0.35);
    }

    // The challenge part of a seed, applied again over the server's account.
    void Reseed(const std::string& text) {
        // Cuts the "accounts" line, with its line break, out of the text. This needs the entry to
        // stay on one line, indented by two spaces and ending in a comma, so that the rest is
        // still valid JSON. Without such a line, substr throws std::out_of_range.
        const std::string accountLine = text.substr(text.find("  \"accounts\""));
        std::string challengeOnly = text;
        challengeOnly.erase(text.find("  \"accounts\""), accountLine.find('\n') + 1);
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, challengeOnly));
    }

    std::string seed = PresenterSeed;
    TestSupport::RowItemMaster items;
    TestSupport::RowThemeMaster themes;
    Tamsine::UserWishModel wish;
    Tamsine::User::UserWalletModel wallet;
    Engine::ScopedPaths paths;
    // Declared in the order they are built, after the plain members they are given, so even
    // without TearDown's resets the presenter would be destroyed first and the database after its
    // users.
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::LocalPushService> push;
    std::unique_ptr<Tamsine::User::UserTicketModel> tickets;
    std::unique_ptr<Tamsine::UserInventoryModel> inventory;
    std::unique_ptr<Tamsine::Challenge::Model> model;
    std::unique_ptr<Tamsine::ItemDetail::ItemDetailService> itemDetail;
    std::unique_ptr<Tamsine::Tutorial::ChallengeTutorialModel> tutorial;
    std::unique_ptr<Presenter> presenter;
};

}  // namespace ChallengePresenterTesting
