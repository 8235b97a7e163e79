/*
 * Runs a real TradePresenter between a local test server and the layer facade, so that tests can
 * drive whole screens frame by frame. SetUp seeds the account on the server and the same amounts
 * in the local models, installs the trade rules, then builds the bundle and the presenter on top
 * of it. A test edits `file` and calls Install to change the server's answers, or clears
 * `withClient` to leave the bundle without a connection. Settle and Finish pump the clock until a
 * condition holds or a task ends. Requests to the home scene land in `asked` and in the members
 * that keep the latest payload. TearDown takes things apart in reverse: presenter, bundle, server.
 */
#pragma once

// The trade presenter over the layer facade, the trade bundle and the local server: the signed-in
// "test-user" owns one "dress", two "gift" and 10 free diamonds, a stranger "st" lists; the trade
// screens' templates are registered, and what the presenter asks of the home scene (its five
// streams) is recorded. Listings cost 5 diamonds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/ISettingMaster.h"
#include "app/trade/TradeModel.h"
#include "app/trade/TradeTopHistoryModel.h"
#include "app/trade/TradeTopListingModel.h"
#include "app/trade/TradeTopSearchModel.h"
#include "app/trade/TradePresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/popup/ItemGetAnimationLayer.h"
#include "app/ui/popup/RewardEarnAnimationLayer.h"
#include "app/ui/trade/TradeFilterView.h"
#include "app/ui/trade/TradeHistoryView.h"
#include "app/ui/trade/TradeListingView.h"
#include "app/ui/trade/TradeTopView.h"
#include "app/ui/trade/TradeTradingView.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "engine/core/Guid.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Text.h"
#include "framework/ui/NativeText.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/TradeFile.h"
#include "localserver/TradeStore.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/RowItemMaster.h"

namespace TradePresenterTesting {

using Json = nlohmann::json;
using Tamsine::Trade::TradePresenter;
using Tab = Tamsine::UI::TradeTopView::TabType;

// Full gRPC paths. Tests count, hold and release calls by these strings, so a path that differs
// from the called one matches no call.
inline constexpr const char* InfoMethod = "/pb.TradeService/GetTradeInfo";
inline constexpr const char* SearchMethod = "/pb.TradeService/GetTradeList";
inline constexpr const char* MyListMethod = "/pb.TradeService/GetMyTradeList";
inline constexpr const char* HistoryMethod = "/pb.TradeService/GetTradeHistoryList";
inline constexpr const char* CancelMethod = "/pb.TradeService/CancelTrade";
inline constexpr const char* TokenOfPresenter = "trade-presenter-fixture-token";
inline constexpr const char* Self = "test-user";
// Milliseconds since the Unix epoch.
inline constexpr std::int64_t FarFuture = 4102444800000;  // 2100
// The account's 10 free diamonds cover two listings at this fee (10 / 5 = 2).
inline constexpr int ListingFee = 5;

inline pb::ItemMaster::Data PresenterItemRow(const std::string& id) {
    pb::ItemMaster::Data row;
    row.set_item_id(id);
    row.set_name("Item " + id);
    return row;
}

// A PUBLIC listing of `item` by `lister`, wanting "want_a".
inline pb::TradeInfo Listing(std::int64_t tradeId, const std::string& item, const std::string& lister) {
    pb::TradeInfo listing;
    listing.set_trade_id(tradeId);
    listing.set_list_item_id(item);
    listing.add_trade_item_id_list("want_a");
    listing.set_open_type(pb::TradeOpenType::PUBLIC);
    listing.mutable_listing_user()->set_mid(lister);
    // Each id gets its own expiry, and a higher id expires earlier: trade 5 ends one millisecond
    // before trade 4.
    listing.set_expire_time(FarFuture - tradeId);
    return listing;
}

// The server's restriction days, as the settings table gives them.
class DaysSetting final : public Tamsine::Master::ISettingMaster {
public:
    int MaxPostImageCount() const override { return 4; }
    int MaxPostPinCount() const override { return 3; }
    int PresentRestrictDays() const override { return days; }
    // Read on each PresentRestrictDays call, so a test can change it between two tops without
    // rebuilding the presenter.
    int days = 30;
};

// A fixed ticket total.
class CountedTickets final : public Tamsine::User::IReadOnlyUserTicketModel {
public:
    int GetTotalTicketCount() const override { return count.Value(); }
    Engine::Rx::ReadOnlyReactiveProperty<int> GetTicketCountProperty() const override { return count; }
    std::vector<Tamsine::User::TicketCount> GetTicketCountMap() const override { return {}; }
    std::vector<pb::ShopTicket> GetAllTickets() const override { return {}; }
    std::vector<std::string> GetValidTicketIds(pb::ShopTicketType::Enum, int) const override { return {}; }
    // The total and the observable both come from this one property, so setting it moves them
    // together. The ticket lists stay empty whatever the count is.
    Engine::Rx::ReactiveProperty<int> count{0};
};

// The server, layers, clock and scope counter come from the base fixture. This class adds the
// trade parts and the helpers that read or press what is on the layers.
class TradePresenterFixture : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override {
        StartServer(TokenOfPresenter);
        // The screens take their colours from the app's palette: without it the pictures draw the
        // header's title and the tab labels white on white.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        // Sets a palette only where none is active. What was there before, possibly nothing, goes
        // back in TearDown.
        if (!previousPalette) {
            EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        }
        Tamsine::UI::TradeTopView::RegisterTemplate();
        Tamsine::UI::TradeFilterView::RegisterTemplate();
        Tamsine::UI::TradeListingView::RegisterTemplate();
        Tamsine::UI::TradeTradingView::RegisterTemplate();
        Tamsine::UI::TradeHistoryView::RegisterTemplate();
        // The two "want" ids are not owned by the account. They are registered so that wishes and
        // listings naming them find an item row.
        for (const char* id : {"dress", "hat", "gift", "want_a", "want_b"}) items.Put(PresenterItemRow(id));
        // These amounts repeat the server seed below: one "dress", two "gift", 0 paid and 10 free
        // diamonds. Nothing here copies one side to the other, so change both together.
        inventory.Upsert("dress", 1);
        inventory.Upsert("gift", 2);
        wallet.UpdateCoin("0", "10");
        const Json seed = {{"accounts",
                            {{{"uid", Self},
                              {"signin",
                               {{"profile", {{"mid", Self}, {"name", "Me"}}},
                                {"wallet", {{"primaryPaidCoin", "0"}, {"primaryFreeCoin", "10"}}}}},
                              {"items", {{{"id", "dress"}, {"count", 1}}, {{"id", "gift"}, {"count", 2}}}}},
                             {{"uid", "u-st"}, {"signin", {{"profile", {{"mid", "st"}, {"name", "Stranger"}}}}}}}}};
        // A fatal failure here ends SetUp before the bundle and presenter exist. GoogleTest then
        // skips the test body but still runs TearDown.
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, seed.dump()));
        file.info.set_listing_fee(ListingFee);
        file.info.set_trade_fee(0);
        file.info.set_listing_limit(3);
        file.info.set_expire_days(3);
        file.info.set_private_expire_days(1);
        file.info.set_history_expire_days(30);
        file.info.set_trade_ok_search_range(50);
        Install();
        // The client getter is a lambda that looks at `withClient` on each call, so flipping the
        // flag later affects the next time the bundle asks for a client.
        bundle = std::make_unique<Tamsine::Trade::TradeModel>(
            &items, [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return withClient ? core : nullptr; },
            &inventory, &wallet, &me, &follows, &wish, &fans, nullptr);
        presenter = MakePresenter();
        // Subscribes before any test acts. A test that builds a replacement presenter has to call
        // Record on it as well, because these subscriptions belong to this instance.
        Record(*presenter);
    }
    void TearDown() override {
        // The subscriptions write into this fixture's members. Ending them first means that
        // closing the presenter adds nothing more to `asked`.
        recorded.Dispose();
        presenter.reset();
        // The bundle is null when SetUp stopped early. The presenter was built from it and is
        // therefore already gone at this point.
        if (bundle) bundle->Dispose();
        bundle.reset();
        StopServer();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // Each presenter gets a fresh Guid but shares the bundle, models, layers and scope counter, so
    // the checks on those hold for a replacement too.
    std::unique_ptr<TradePresenter> MakePresenter() {
        return std::make_unique<TradePresenter>(Engine::Guid::NewGuid(), layers.get(), *bundle, &setting, &wallet,
                                                &tickets, &wish, scopes.Factory());
    }
    // What the presenter asks of the home scene, as lines: "inventory wish=B exclude=ID,… title=T",
    // "detail ID label=L interactable=B", "userlist", "profile MID", "dm MID".
    void Record(TradePresenter& asking) {
        asking.OpenInventoryObservable()
            .Subscribe([this](const TradePresenter::OpenInventoryData& data) {
                std::string excluded;
                // The first id takes no comma, so {"a", "b"} becomes "a,b" and an empty list
                // leaves nothing after "exclude=".
                for (const auto& id : data.excludeIds) excluded += (excluded.empty() ? "" : ",") + id;
                asked.push_back("inventory wish=" + std::string(data.isWishList ? "true" : "false") + " exclude=" +
                                excluded + " title=" + data.title + " button=" + data.buttonLabel +
                                " worn=" + data.avatarInUseButtonText);
                // Keeps the whole payload with its onSelect callback, so a test can answer the
                // request later, even after the asking screen has closed.
                lastInventory = data;
            })
            .AddTo(recorded);
        asking.OpenItemDetailObservable()
            .Subscribe([this](const TradePresenter::OpenItemDetailData& data) {
                asked.push_back("detail " + data.itemId + " label=" + data.footerButtonLabel +
                                " interactable=" + (data.interactable ? "true" : "false"));
                lastDetail = data;
            })
            .AddTo(recorded);
        asking.OpenUserListObservable()
            .Subscribe([this](const TradePresenter::OnSelectUser& onSelect) {
                asked.push_back("userlist");
                lastUserList = onSelect;
            })
            .AddTo(recorded);
        asking.OpenProfileObservable().Subscribe([this](const std::string& mid) { asked.push_back("profile " + mid); }).AddTo(recorded);
        asking.OpenDmObservable().Subscribe([this](const std::string& mid) { asked.push_back("dm " + mid); }).AddTo(recorded);
    }

    // Hands `file` to the server's trade store. Tests call it after editing `file` and before the
    // request that should see the change.
    void Install() { server->trades().Set(file); }
    // Tests the condition before and after advancing, so one that already holds costs no frame.
    // `done` can run twice in a pump and has to tolerate repeated calls. Callers that ignore the
    // result follow up with an expectation, which then reports the actual value.
    bool Settle(const std::function<bool()>& done, int seconds = 30) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, seconds);
    }
    // Runs frames until the task ends, then gives its value.
    template <class T>
    T Finish(Engine::Task<T> task) {
        // A task that never ends is reported here and the test goes on, rather than asking an
        // unfinished task for its result.
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no end in time";
        if constexpr (std::is_void_v<T>) {
            // There is no value to return, but a failed task throws from Result, so the call still
            // brings the failure into the test.
            if (task.IsCompleted()) task.Result();
        } else {
            // After a timeout the caller gets a default value, which is nullptr for the screen and
            // dialog tasks.
            return task.IsCompleted() ? task.Result() : T{};
        }
    }
    // A few frames for the transitions and the answers already on their way.
    void Frames(int count = 10) { clock.AdvanceFrames(count); }
    // The count runs over the whole test and does not restart with a new top: two tops opened one
    // after the other give 2 for InfoMethod.
    std::size_t Calls(const char* method) const { return server->rpcScript().CallsOf(method).size(); }

    // Until no tab list loads.
    void Idle() {
        // Lets a load that was just asked for raise its flag. Without these frames all three flags
        // could still be false and the wait would end before the load began.
        Frames(2);
        Settle([&] {
            return !bundle->TopSearchModel().IsLoading().Value() && !bundle->TopListingModel().IsLoading().Value() &&
                   !bundle->TopHistoryModel().IsLoading().Value();
        });
        Frames();
    }
    // Opens the top and lets the opening tab load.
    Tamsine::UI::TradeTopView* OpenTop(Tab tab) {
        // Gives nullptr when no new top opened, which includes the case where one is already open.
        Tamsine::UI::TradeTopView* view = Finish(presenter->OpenTopAsync(tab));
        Idle();
        return view;
    }

    // Topmost dialog first: PressDialog takes the front, and DialogLines reverses the order for
    // its bottom-up list. Closed dialogs that the facade still lists are left out.
    std::vector<Tamsine::UI::DialogLayer*> Dialogs() {
        std::vector<Tamsine::UI::DialogLayer*> open;
        for (auto* dialog : layers->GetAll<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::Dialog))
            if (!dialog->Closed()) open.push_back(dialog);
        return open;
    }
    // Looks only at the direct children of contentRoot, in child order. That order gives
    // PressDialog its index: in a confirmation 0 is OK and 1 is キャンセル.
    static std::vector<Tamsine::UI::ExButton*> DialogButtons(Tamsine::UI::DialogLayer& dialog) {
        std::vector<Tamsine::UI::ExButton*> buttons;
        for (Engine::Transform* child : dialog.contentRoot->children())
            if (!child->gameObject()->IsBeingDestroyed())
                if (auto* button = child->GetComponent<Tamsine::UI::ExButton>()) buttons.push_back(button);
        return buttons;
    }
    // The open dialogs from the bottom up, each as "TITLE|BODY|BUTTON,…" ("-" for no title).
    std::vector<std::string> DialogLines() {
        std::vector<std::string> lines;
        for (auto* dialog : Dialogs()) {
            std::string line = dialog->title && !dialog->title->text().empty() ? dialog->title->text() : "-";
            line += "|" + (dialog->message ? dialog->message->text() : std::string());
            std::string labels;
            for (auto* button : DialogButtons(*dialog)) {
                auto* label = button->GetComponentInChildren<Engine::Text>(true);
                // A button without any Text shows up as "?", so it still counts in the line
                // instead of vanishing from it.
                labels += (labels.empty() ? "" : ",") + (label ? label->text() : std::string("?"));
            }
            lines.push_back(line + "|" + labels);
        }
        std::reverse(lines.begin(), lines.end());
        return lines;
    }
    // Presses button `index` of the topmost open dialog.
    void PressDialog(std::size_t index) {
        auto open = Dialogs();
        // A failed ASSERT leaves only this helper. The calling test carries on with its next line.
        ASSERT_FALSE(open.empty()) << "no dialog is open";
        auto buttons = DialogButtons(*open.front());
        ASSERT_LT(index, buttons.size());
        // Real time moves on half a second before the click, so two presses through this helper
        // are never closer together than that.
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(buttons[index]);
        Frames();
    }
    // The layer and sub-layer must be the pair the screen is opened on. Any other pair finds
    // nothing, and an expectation of "none open" would then pass without testing anything.
    template <class T>
    std::vector<T*> OpenOf(Tamsine::LayerType layerType, Tamsine::SubLayerType kind) {
        std::vector<T*> open;
        for (T* screen : layers->GetAll<T>(layerType, kind))
            if (!screen->Closed()) open.push_back(screen);
        return open;
    }
    std::size_t OpenTops() {
        return OpenOf<Tamsine::UI::TradeTopView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeTopView).size();
    }

    // Declared before `inventory`, whose lookup reads it. Members are destroyed in reverse order,
    // so it also outlives the inventory.
    TestSupport::RowItemMaster items;
    // The client getter yields an empty pointer, so this inventory has no connection of its own
    // and starts from the Upsert calls in SetUp.
    Tamsine::UserInventoryModel inventory{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
                                          [this](const std::string& id) { return items.GetOrDefault(id); }};
    Tamsine::User::UserWalletModel wallet;
    AppTesting::TestAccount me{Self, Self, "Me"};
    Tamsine::UserWishModel wish;
    CountedTickets tickets;
    DaysSetting setting;
    LocalServer::TradeFile file;
    bool withClient = true;
    std::unique_ptr<Tamsine::Trade::TradeModel> bundle;
    std::unique_ptr<TradePresenter> presenter;
    std::shared_ptr<Engine::ColorPalette> previousPalette;
    Engine::CompositeDisposable recorded;
    std::vector<std::string> asked;
    TradePresenter::OpenInventoryData lastInventory;
    TradePresenter::OpenItemDetailData lastDetail;
    TradePresenter::OnSelectUser lastUserList;
};

}  // namespace TradePresenterTesting
