/*
 * Connects an item detail service to a server object owned by the test, so that a test can open a
 * pop-up, pump frames and replies, and then read the view, the server's call log or its stores.
 * SetUp builds from the server outwards to the service, and TearDown goes back from the service to
 * the server. Replies arrive while `clock` is pumped, so a test has to go through Await,
 * WaitForCalls, WaitUntil or Settle before it checks an effect of the network. Several settings
 * are static and outlive the fixture, which is why TearDown puts them back.
 */
#pragma once

// The item pop-up's world for tests: a local server signed in as its test user, the layer facade
// on a 750 x 1334 screen, in-memory item and theme masters, the wish model and inventory over the
// server, a local tutorial record, and the item detail service over all of them.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/master/IItemMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/network/proto/ThemeMasterRow.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/input/GUIUtility.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "framework/net/GrpcClient.h"
#include "localserver/ItemDetailStore.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"
#include "tests/support/RowItemMaster.h"

namespace ItemDetailFixtures {

class WallTimeOfItemFixture final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        // Ticks since the Unix epoch, divided by the ticks of one millisecond; the integer
        // division drops a started millisecond.
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

class ItemMasterOfFixture final : public TestSupport::RowItemMaster {
public:
    void Add(pb::ItemMaster::Data data) { Put(std::move(data)); }
};

// Keeps theme rows in the order they were added. The pop-up's theme label follows this order, so
// the order of the Add calls is part of what a test sets up.
class ThemeMasterOfFixture final : public Tamsine::Master::IThemeMaster {
public:
    void Add(const std::string& id, const std::string& name) {
        pb::ThemeMaster::Data data;
        data.set_theme_id(id);
        data.set_name(name);
        rows_.push_back(Tamsine::Proto::ThemeMasterRow::Create(std::move(data)));
    }
    // Hands out a copy of the list that shares the rows, so a later Add does not change a list
    // already taken.
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> All() const override { return rows_; }

private:
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> rows_;
};

// One master row.
inline pb::ItemMaster::Data RowOfFixture(const std::string& id, const std::string& name, pb::ItemCategory category,
                                         pb::ItemType type, pb::ItemRarity::Enum rarity,
                                         std::vector<std::string> themes = {}, bool init = false) {
    // Themes are stored as ids and resolved against the theme master later, so a row may be built
    // before its themes are added.
    pb::ItemMaster::Data data;
    data.set_item_id(id);
    data.set_name(name);
    data.set_category(category);
    data.set_type(type);
    data.set_rarity(rarity);
    data.set_is_init_item(init);
    for (const auto& theme : themes) data.add_theme_infos()->set_theme_id(theme);
    return data;
}

// A left click, past the app-wide lock a click before it may have started.
inline void ClickOfFixture(Engine::Button* button) {
    // On null this records a fatal failure and returns from this helper alone; the test that
    // called it goes on.
    ASSERT_NE(button, nullptr);
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

class ItemDetailFixture : public ::testing::Test {
protected:
    static constexpr const char* accessToken = "item-fixture-token";
    static constexpr const char* self = "test-user";
    // The full gRPC method path, which is the key for the server's call log and for its scripted
    // replies.
    static constexpr const char* GetItemDetailPath = "/pb.UserItemService/GetItemDetail";

    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        // Read before SetLocal replaces it, as TearDown needs the zone that was in force before
        // the test.
        previousZone = Engine::TimeZoneInfo::Local();
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("+09:00", Engine::TimeSpan::FromHours(9)));
        Engine::Screen::SetResolution(750, 1334);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Engine::GUIUtility::SetClipboardBackend(nullptr);
        // Makes the skin number readable from the red channel: skin 7 gives 0.7 and skin 1 gives
        // 0.1.
        Tamsine::UI::ItemDetailView::SetBodyColorMethod(
            [](std::int32_t skinNo) { return Engine::Color{static_cast<float>(skinNo) / 10, 0, 0, 1}; });

        LocalServer::ServerOptions options;
        // The client below presents this same constant; the two must match for its calls to count
        // as the test user's.
        options.testToken = accessToken;
        server = std::make_unique<LocalServer::Server>(options);
        // The server has to be started before the client is built, because the client's address
        // comes from grpcTarget().
        server->Start();
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                         Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<WallTimeOfItemFixture>(), nullptr);
        core->UpdateToken(accessToken, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        session = core;

        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        localDb = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("u");
        // Reads `session` at the time of the call, not now. A test that resets or restores
        // `session` therefore changes what the models and the service get from then on.
        auto getClient = [this] { return session; };
        wish = std::make_unique<Tamsine::UserWishModel>(getClient);
        inventory = std::make_unique<Tamsine::UserInventoryModel>(
            getClient, [this](const std::string& id) { return itemMaster.GetOrDefault(id); });
        // Comes last because it is handed the layers, the masters, both models and the tutorial
        // record; TearDown releases it before them.
        service = std::make_unique<Tamsine::ItemDetail::ItemDetailService>(
            getClient, *layers, itemMaster, themeMaster, *wish, *inventory, localDb->TutorialDataAccessor());
    }

    void TearDown() override {
        // A test may have destroyed the service already, hence the check. One that was merely
        // disposed is disposed a second time here.
        if (service) service->Dispose();
        // Gives the closing pop-up a few frames while the layers and models still exist.
        clock.AdvanceFrames(3);
        service.reset();
        if (layers) layers->Dispose();
        layers.reset();
        inventory.reset();
        wish.reset();
        session.reset();
        // The client's shutdown is a task that needs pumping, and it is given up to 30 seconds
        // before the client is released and the server stops.
        auto ending = core->ShutdownAsync();
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        server->Shutdown();
        localDb.reset();
        // From here on static state is reset, since it would otherwise carry over into the next
        // test of the process.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Tamsine::UI::ExButton::SetPlaySeMethod([](const std::string&, float) {});
        Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {});
        Tamsine::UI::ItemDetailView::SetBodyColorMethod({});
        Tamsine::TimeUtility::Reset();
        Engine::TimeZoneInfo::SetLocal(previousZone);
        Engine::SystemInfo::Reset();
    }

    // Runs frames and drains the network's replies until the task completes.
    template <class T>
    T Await(Engine::Task<T> task) {
        // Each round waits up to 0.05 seconds for a reply and, if the task is still open, runs one
        // frame, because a task may depend on either. 600 rounds make about 30 seconds of waiting.
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i)
            if (!clock.PumpUntil([&] { return task.IsCompleted(); }, 0.05)) clock.Advance();
        EXPECT_TRUE(task.IsCompleted()) << "no answer in time";
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // Lets the frames after an answer run: tweens, layouts, toasts.
    void Frames(int count = 5) { clock.AdvanceFrames(count); }
    // Pumps until the server has had `count` calls of the method (at most about a minute, for a
    // loaded machine).
    void WaitForCalls(const std::string& method, std::size_t count) {
        // 3000 rounds of 0.02 seconds make the minute. Running out of rounds fails nothing here,
        // so the caller has to check the effect it waited for.
        for (int i = 0; i < 3000 && server->rpcScript().CallsOf(method).size() < count; ++i) {
            clock.PumpUntil([] { return false; }, 0.02);
            clock.Advance();
        }
        Settle();
    }
    // Pumps until `done` holds (at most about a minute, for a loaded machine), then runs the
    // frames after it.
    bool WaitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            clock.PumpUntil(done, 0.02);
            if (!done()) clock.Advance();
        }
        Frames();
        // Asked again after the extra frames, so a condition that held just briefly is reported as
        // false.
        return done();
    }
    // Lets the replies that are on their way arrive and their frames run.
    void Settle() {
        // The condition is never true, so each round waits its full 0.03 seconds, about 0.15 in
        // total. Tests use this before checking that something was not sent.
        for (int i = 0; i < 5; ++i) {
            clock.PumpUntil([] { return false; }, 0.03);
            clock.Advance();
        }
    }
    // Keeps the object's memory for the test, so it can be read after it was destroyed.
    template <class T>
    T* Keep(T* object) {
        // Shares ownership until the fixture itself goes away. Null is passed through, so the
        // result of a failed opening can be handed in directly.
        if (object) kept.push_back(object->shared_from_this());
        return object;
    }
    std::size_t CallsOf(const std::string& method) { return server->rpcScript().CallsOf(method).size(); }

    // Opens the pop-up, waits for the answer, runs five frames so the view is laid out, and keeps
    // the view readable after it closes. Gives null when the service opened nothing.
    Tamsine::UI::ItemDetailView* Open(const std::string& id, bool canGotoShop = true, bool tutorial = false) {
        Engine::Task<Tamsine::UI::ItemDetailView*> opening = service->OpenAsync(id, canGotoShop, tutorial);
        Tamsine::UI::ItemDetailView* view = Await(std::move(opening));
        Frames();
        return Keep(view);
    }
    // A shop record on the server.
    void PutShop(const std::string& id, const std::string& theme, std::int64_t start, std::int64_t end,
                 const std::string& shopId = "shop-1", bool endSale = false) {
        pb::ItemShopInfo shop;
        shop.set_theme_name(theme);
        shop.set_start_time(start);
        shop.set_end_time(end);
        shop.set_shop_id(shopId);
        shop.set_is_show_end_sale(endSale);
        server->itemDetails().PutShop(id, shop);
    }

    // Members are destroyed in reverse order, so the paths and the clock declared first outlive
    // the rest, and the views in `kept` are let go before them.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    Engine::TimeZoneInfo previousZone = Engine::TimeZoneInfo::Utc();
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    // Initialised from `nativeText`, so it has to stay below it.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Tamsine::UIConfiguration config;
    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    // What the models and the service get as their client. It is separate from `core` so that a
    // test can take the client away by resetting this one while `core` keeps it alive.
    std::shared_ptr<Brivel::Net::GrpcClient> session;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> localDb;
    ItemMasterOfFixture itemMaster;
    ThemeMasterOfFixture themeMaster;
    std::unique_ptr<Tamsine::UserWishModel> wish;
    std::unique_ptr<Tamsine::UserInventoryModel> inventory;
    std::unique_ptr<Tamsine::ItemDetail::ItemDetailService> service;
    std::vector<std::shared_ptr<Engine::Object>> kept;
};

}  // namespace ItemDetailFixtures
