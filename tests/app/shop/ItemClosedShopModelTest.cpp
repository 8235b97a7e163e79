// The closed shops' archive against the local server: pages after the last listed shop in the
// chosen order, a reload in another order, empty and failed pages, a load that a newer one
// replaced, and the end of the model while a page is on its way.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/itemshop/ItemClosedShopModel.h"
#include "app/utility/time/TimeUtility.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/ShopStore.h"
#include "proto/shop.pb.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/support/LogCapture.h"

namespace ItemClosedShopTesting {
namespace {

using Json = nlohmann::json;
using Tamsine::ItemShop::ItemClosedShopModel;
using Ids = std::vector<std::string>;

// The name under which the server's script counts, holds, fails or replaces the calls of this
// test.
constexpr const char* ClosedMethod = "/pb.ShopService/GetClosedShopList";
constexpr const char* TokenOfArchive = "closed-shop-fixture-token";
// 2026-01-01 00:00 UTC, the server's clock.
constexpr std::int64_t T0 = 1767225600000;
// In milliseconds, like the timestamps it is added to.
constexpr std::int64_t Hour = 3600000;

// Runs the model against a local server whose clock stands still, so which shops count as closed
// never changes during a test. The server's script records each request and can delay or replace
// an answer.
class ItemClosedShopModelTest : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override {
        StartServerAtT0(TokenOfArchive);
        // e1..e5 ended one hour apart, e5 last; "open" still runs and "endless" never ends.
        Json shops = Json::array();
        // e1 ends at T0 - 5 hours and e5 at T0 - 1 hour, so descending order starts with e5 and
        // ascending order with e1.
        for (int i = 1; i <= 5; ++i)
            shops.push_back({{"detail",
                              {{"shopId", "e" + std::to_string(i)},
                               {"startTime", std::to_string(T0 - 100 * Hour)},
                               {"endTime", std::to_string(T0 - (6 - i) * Hour)}}}});
        shops.push_back({{"detail", {{"shopId", "open"}, {"endTime", std::to_string(T0 + Hour)}}}});
        // Taken as a plain timestamp, 0 would lie long before T0 and the shop would look closed,
        // so this row guards the special meaning of zero.
        shops.push_back({{"detail", {{"shopId", "endless"}, {"endTime", "0"}}}});
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, Json{{"shops", shops}}.dump()));
        // Two per page splits the five closed shops into pages of 2, 2 and 1, enough for a first,
        // a middle and a last page.
        server->shops().SetClosedPageSize(2);
        // The core is looked up through the function when the model asks for it, not stored at
        // construction.
        model = std::make_unique<ItemClosedShopModel>([this] { return core; });
    }
    // The server's clock stands at T0, as the client's.
    void StartServerAtT0(const std::string& token) {
        StartServer(token, std::make_shared<LocalServer::ManualServerClock>(T0));
    }
    void TearDown() override {
        // The model reaches the server through the fixture's core, so it ends before the server
        // stops.
        model.reset();
        StopServer();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // Pumps the clock until the task ends or the limit of 30 is reached. A timeout is recorded as
    // a failure but does not stop the test, and a default value is returned in place of the
    // missing result. The task is taken by value, so a named one has to be moved in.
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30)) << "no answer in time";
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
    }
    Ids Listed() const {
        Ids ids;
        for (const auto& shop : model->ShopList().Value()) ids.push_back(shop->shopId);
        return ids;
    }
    std::size_t Calls() { return server->rpcScript().CallsOf(ClosedMethod).size(); }
    // Without any call this gives a default request, whose offset is empty too, so an empty offset
    // alone does not prove that something was sent. A recorded request of another type makes the
    // reference cast throw.
    pb::GetClosedShopListRequest LastSent() {
        const auto calls = server->rpcScript().CallsOf(ClosedMethod);
        if (calls.empty() || !calls.back().request) return {};
        return dynamic_cast<const pb::GetClosedShopListRequest&>(*calls.back().request);
    }
    // Queues a single held outcome: the next call reaches the server and waits there until the
    // test releases it.
    void Hold() {
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(ClosedMethod, held);
    }

    std::unique_ptr<ItemClosedShopModel> model;
};

TEST_F(ItemClosedShopModelTest, PagesFollowTheLastListedShopAndAnotherOrderStartsAfresh) {
    Wait(model->MoreLoadListAsync());
    EXPECT_EQ(Calls(), 0u) << "nothing to follow before the first load";

    Wait(model->LoadListAsync(pb::GetClosedShopListRequest::DESC, {}));
    EXPECT_EQ(Listed(), (Ids{"e5", "e4"}));
    EXPECT_TRUE(model->HasNext());
    // A first page starts from the top, so it names no shop to follow.
    EXPECT_TRUE(LastSent().offset_id().empty());
    Wait(model->MoreLoadListAsync());
    EXPECT_EQ(Listed(), (Ids{"e5", "e4", "e3", "e2"}));
    // The cursor is the last shop of the list as it stood before this page, e4, and not one of the
    // shops just received.
    EXPECT_EQ(LastSent().offset_id(), "e4");
    EXPECT_EQ(LastSent().sort_type(), pb::GetClosedShopListRequest::DESC);

    // Not awaited yet, because the next checks are about what the call does before any answer can
    // arrive.
    auto ascending = model->LoadListAsync(pb::GetClosedShopListRequest::ASC, {});
    EXPECT_TRUE(Listed().empty()) << "the old order's shops go at once";
    EXPECT_FALSE(model->HasNext());
    Wait(std::move(ascending));
    EXPECT_EQ(Listed(), (Ids{"e1", "e2"}));
    Wait(model->MoreLoadListAsync());
    EXPECT_EQ(LastSent().sort_type(), pb::GetClosedShopListRequest::ASC);
    EXPECT_EQ(LastSent().offset_id(), "e2");
    // The third page carries only e5, which also clears the flag for further pages.
    Wait(model->MoreLoadListAsync());
    EXPECT_EQ(Listed(), (Ids{"e1", "e2", "e3", "e4", "e5"})) << "the running and endless shops are not closed";
    EXPECT_FALSE(model->HasNext());
    const auto calls = Calls();
    Wait(model->MoreLoadListAsync());
    EXPECT_EQ(Calls(), calls) << "the last page said nothing follows";
    EXPECT_FALSE(model->IsLoadingList());
}

TEST_F(ItemClosedShopModelTest, AFailedFirstPageLeavesNothingToPageAndAnEmptyPageKeepsTheCursor) {
    // The same outcome is queued twice in this test, once for a first page and once for a later
    // one, since the two failures have different effects.
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue(ClosedMethod, failure);
    Wait(model->LoadListAsync(pb::GetClosedShopListRequest::DESC, {}));
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(model->HasNext());
    Wait(model->MoreLoadListAsync());
    // The one call is the failed load itself; the request for more added none.
    EXPECT_EQ(Calls(), 1u) << "scrolling asks for nothing until the list is reloaded";

    Wait(model->LoadListAsync(pb::GetClosedShopListRequest::DESC, {}));
    ASSERT_EQ(Listed(), (Ids{"e5", "e4"}));
    // A page that comes back empty but says more follow.
    auto empty = std::make_shared<pb::GetClosedShopListResponse>();
    // Nothing in this page can serve as a new cursor, so the model has to keep e4 and remain
    // willing to ask again.
    empty->set_has_next(true);
    server->rpcScript().ForceNextReply(ClosedMethod, empty);
    Wait(model->MoreLoadListAsync());
    EXPECT_EQ(Listed(), (Ids{"e5", "e4"}));
    EXPECT_TRUE(model->HasNext());
    Wait(model->MoreLoadListAsync());
    EXPECT_EQ(LastSent().offset_id(), "e4") << "asked again after the same shop";
    EXPECT_EQ(Listed(), (Ids{"e5", "e4", "e3", "e2"}));

    // A failed next page keeps the list and the flag.
    server->rpcScript().Enqueue(ClosedMethod, failure);
    Wait(model->MoreLoadListAsync());
    EXPECT_EQ(Listed(), (Ids{"e5", "e4", "e3", "e2"}));
    EXPECT_TRUE(model->HasNext());
}

TEST_F(ItemClosedShopModelTest, APageOfALoadThatANewerOneReplacedNeverLands) {
    // Collects every value the list takes, so a page that appeared only for a moment is caught as
    // well. It is declared before the subscriptions and so outlives the callback that writes to
    // it.
    std::vector<Ids> shown;
    Engine::CompositeDisposable subscriptions;
    model->ShopList()
        .Subscribe([&shown](const ItemClosedShopModel::Shops& shops) {
            Ids ids;
            for (const auto& shop : shops) ids.push_back(shop->shopId);
            shown.push_back(ids);
        })
        .AddTo(subscriptions);
    Hold();
    auto older = model->LoadListAsync(pb::GetClosedShopListRequest::DESC, {});
    // Waits until the older request has really arrived and is held. Otherwise the newer load could
    // take the held outcome and the test would check the wrong race.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ClosedMethod) > 0; }, 30));
    auto newer = model->LoadListAsync(pb::GetClosedShopListRequest::ASC, {});
    // Released only after the newer load has begun, so the older answer comes back to a model that
    // has already moved on.
    server->rpcScript().Release(ClosedMethod);
    Wait(std::move(older));
    EXPECT_TRUE(model->IsLoadingList() || newer.IsCompleted()) << "the newer load still runs";
    Wait(std::move(newer));
    EXPECT_EQ(Listed(), (Ids{"e1", "e2"}));
    EXPECT_TRUE(model->HasNext());
    EXPECT_FALSE(model->IsLoadingList());
    // Empty lists are allowed because starting a load clears the list.
    for (const Ids& ids : shown) EXPECT_TRUE(ids.empty() || ids == (Ids{"e1", "e2"})) << "a DESC page landed";

    // A caller's token cancelled while its page is on its way: the page is dropped.
    Engine::CancellationTokenSource screen;
    Hold();
    auto closing = model->LoadListAsync(pb::GetClosedShopListRequest::DESC, screen.Token());
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ClosedMethod) > 0; }, 30));
    // Cancelled while the answer is held, so the page is certain to arrive after the cancellation.
    screen.Cancel();
    server->rpcScript().Release(ClosedMethod);
    Wait(std::move(closing));
    // The shops e1 and e2 from before are gone as well: the load had cleared them at its start,
    // and its own page was dropped.
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(model->HasNext());
}

TEST_F(ItemClosedShopModelTest, ADisposeWhileAPageIsOnItsWayEndsTheArchive) {
    Hold();
    auto loading = model->LoadListAsync(pb::GetClosedShopListRequest::DESC, {});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ClosedMethod) > 0; }, 30));
    // The model object stays alive, so the late answer meets a disposed model and not a destroyed
    // one.
    model->Dispose();
    server->rpcScript().Release(ClosedMethod);
    // The pending task still has to complete after the dispose, or this wait would time out.
    Wait(std::move(loading));
    EXPECT_TRUE(Listed().empty());
    Wait(model->LoadListAsync(pb::GetClosedShopListRequest::DESC, {}));
    // The single call is the held one from before the dispose.
    EXPECT_EQ(Calls(), 1u) << "a disposed archive loads nothing";
    model.reset();
}

TEST_F(ItemClosedShopModelTest, AnOversizedPageKeepsTwoHundredShopsWithOneWarning) {
    auto big = std::make_shared<pb::GetClosedShopListResponse>();
    // The limit is 200, so the page holds 250 shops, big0 to big249, and cutting it leaves big199
    // as the last.
    for (int i = 0; i < ItemClosedShopModel::MaxShopsOfPage + 50; ++i) {
        auto* shop = big->add_shop_list();
        shop->set_shop_id("big" + std::to_string(i));
        // Alternates the smallest and largest 64-bit values, so handling the end times has to cope
        // with both extremes.
        shop->set_end_time(i % 2 ? INT64_MIN : INT64_MAX);
    }
    big->set_has_next(true);
    server->rpcScript().ForceNextReply(ClosedMethod, big);
    // Capturing starts before the load so that the warning is seen. A count of one shows that it
    // is logged for the page and not for each dropped shop.
    Engine::Testing::LogCapture log;
    Wait(model->LoadListAsync(pb::GetClosedShopListRequest::DESC, {}));
    ASSERT_EQ(model->ShopList().Value().size(), static_cast<std::size_t>(ItemClosedShopModel::MaxShopsOfPage));
    EXPECT_EQ(model->ShopList().Value().back()->shopId, "big199");
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("closed shop page of 250 shops"));
}

}  // namespace
}  // namespace ItemClosedShopTesting
