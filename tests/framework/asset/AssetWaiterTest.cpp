/*
 * Exercises the waiters and their bridge without a real handler, so no disk or network is
 * involved. A load call on a waiter turns into a request that the bridge passes to a recording
 * callback, and the test then plays the handler by calling OnLoaded or OnError on the bridge. The
 * bridge passes these events to the connected waiters, which answer their callers, and it reports
 * packages that are no longer needed through two further callbacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "framework/asset/AssetCacheWaiter.h"
#include "framework/asset/AssetWaiter.h"
#include "framework/asset/TextAsset.h"
#include "framework/asset/WaiterBridge.h"

namespace Brivel::Asset {
namespace AssetWaiterTesting {

using Text = std::shared_ptr<TextAsset>;

// The content is empty because the tests tell assets apart by pointer or by name and never read
// the text.
std::shared_ptr<TextAsset> TextNamed(const std::string& name) { return std::make_shared<TextAsset>(name, std::vector<std::uint8_t>{}); }

// What a caller saw on its stream.
struct Answer {
    // A vector holding one null is an answer without an asset; an empty vector means that nothing
    // was delivered.
    std::vector<Text> values;
    bool completed = false;
};

// A bridge whose handler only records what it is asked.
class AssetWaiterTest : public testing::Test {
protected:
    // The three callbacks stand for what the bridge asks of a handler: take a new request, close
    // one package by name, and close everything once no request is left.
    AssetWaiterTest() {
        bridge = std::make_shared<WaiterBridge>([this](std::shared_ptr<IAssetRequest> request) { added.push_back(request); },
                                                [this](const std::string& name) { cleaned.push_back(name); },
                                                [this] { ++cleanedAll; });
    }

    // Takes ownership but returns a reference to the concrete type. The reference stays valid as
    // the vector grows, since only the pointers move and not the waiters.
    template <class Waiter>
    Waiter& Connect(std::unique_ptr<Waiter> waiter) {
        waiter->SetBridge(bridge);
        auto& connected = *waiter;
        waiters.push_back(std::move(waiter));
        return connected;
    }

    std::shared_ptr<Answer> Listen(const Engine::Rx::Observable<Text>& stream) {
        auto answer = std::make_shared<Answer>();
        // The middle callback turns a stream error into a test failure: waiters report trouble as
        // a null value followed by completion.
        subscriptions.Add(stream.Subscribe([answer](const Text& value) { answer->values.push_back(value); },
                                           [](std::exception_ptr) { ADD_FAILURE() << "a waiter stream never fails"; },
                                           [answer] { answer->completed = true; }));
        return answer;
    }

    Engine::TestClock clock;
    std::shared_ptr<WaiterBridge> bridge;
    std::vector<std::shared_ptr<IAssetRequest>> added;
    std::vector<std::string> cleaned;
    int cleanedAll = 0;
    // Members are destroyed in reverse order, so the subscriptions and waiters go before the
    // vectors that the bridge's callbacks write to.
    std::vector<std::unique_ptr<IClearable>> waiters;
    Engine::CompositeDisposable subscriptions;
};

TEST_F(AssetWaiterTest, PackageNamesFromKeyNameAndVariant) {
    // One row per way of forming a name. Key, bundle and variant join as avatar/items + / +
    // s1/s1-a-001-x + .hd; letters become lower case, backslashes become slashes, and a key that
    // already ends in a slash gets no second one.
    struct Case {
        const char* key;
        const char* bundle;  // null: LoadVariantAsync of the asset name alone
        const char* asset;
        const char* variant;
        std::optional<std::string> package;  // none: answered null at once, no request
        const char* assetName;
    };
    const std::vector<Case> cases = {
        {"Font", nullptr, "Title", "", "font/title", "title"},
        {"localize/", nullptr, "ja", "", "localize/ja", "ja"},
        {"", "Audio\\BGM\\Town", "Town", "", "audio/bgm/town", "town"},
        {"avatar/items", "s1/S1-A-001-x", "S1-A-001-x", "hd", "avatar/items/s1/s1-a-001-x.hd", "s1-a-001-x"},
        {"font", nullptr, "", "", std::nullopt, ""},
        {"font", "dir/", "x", "", std::nullopt, ""},
        {"", "", "x", "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Each row connects a fresh waiter to the same bridge, so the recorded requests have to be
        // emptied to count just this row's.
        added.clear();
        auto& waiter = Connect(std::make_unique<AssetWaiter<TextAsset>>(c.key));
        auto answer = Listen(c.bundle ? waiter.LoadBundleVariantAsync(c.bundle, c.asset, c.variant, false)
                                      : waiter.LoadVariantAsync(c.asset, c.variant, false));
        // A name that is empty or ends in a slash is refused on the spot: the caller has null and
        // completion before any event, and the handler is never asked.
        if (!c.package) {
            EXPECT_TRUE(added.empty()) << c.key << " " << c.asset;
            EXPECT_TRUE(answer->completed);
            EXPECT_EQ(answer->values, std::vector<Text>{nullptr});
            continue;
        }
        ASSERT_EQ(added.size(), 1u) << *c.package;
        EXPECT_EQ(added[0]->AssetBundleNames().front(), *c.package);
        EXPECT_EQ(added[0]->AssetName(), c.assetName);
        EXPECT_FALSE(answer->completed);
    }
}

TEST_F(AssetWaiterTest, CallersOfOnePackageAndAssetShareOneRequest) {
    bridge->SetGetAllDependenciesFunc([](std::string_view) { return std::vector<std::string>{"shared/base"}; });
    auto& waiter = Connect(std::make_unique<AssetWaiter<TextAsset>>("font"));
    auto first = Listen(waiter.LoadAsync("title", true));
    // Differs from the first call in letter case and priority, yet joins the same request, because
    // names are compared after lowering. The request keeps the priority set by the first caller.
    auto second = Listen(waiter.LoadAsync("Title", false));
    ASSERT_EQ(added.size(), 1u);
    // The package itself comes first and its dependencies follow, an order that other tests rely
    // on when they read the front name.
    EXPECT_EQ(added[0]->AssetBundleNames(), (std::vector<std::string>{"font/title", "shared/base"}));
    EXPECT_TRUE(added[0]->Prioritize());

    const auto title = TextNamed("title");
    bridge->OnLoaded("font/title", "title", title);
    for (const auto& answer : {first, second}) {
        EXPECT_EQ(answer->values, std::vector<Text>{title});
        EXPECT_TRUE(answer->completed);
    }
    // When the last request is answered, its package and its dependency are each offered for
    // closing, followed by one call to close everything.
    EXPECT_EQ(cleaned, (std::vector<std::string>{"font/title", "shared/base"}));
    EXPECT_EQ(cleanedAll, 1) << "no request is left anywhere";
    EXPECT_EQ(waiter.GetRequestCount(), 0);
}

TEST_F(AssetWaiterTest, EventsReachOnlyTheWaitersOfTheirFolderAndType) {
    auto& avatar = Connect(std::make_unique<AssetWaiter<TextAsset>>("avatar/items"));
    auto& room = Connect(std::make_unique<AssetWaiter<TextAsset>>("room/items"));
    // Same folder and same asset name as the first waiter but another asset type, so only the type
    // can keep the two apart.
    auto& pictures = Connect(std::make_unique<AssetWaiter<Engine::Texture2D>>("avatar/items"));
    auto avatarAnswer = Listen(avatar.LoadBundleAsync("t/x", "x", false));
    auto roomAnswer = Listen(room.LoadBundleAsync("t/x", "x", false));
    bool pictureAnswered = false;
    subscriptions.Add(pictures.LoadBundleAsync("t/x", "x", false).Subscribe([&](const auto&) { pictureAnswered = true; }));

    bridge->OnLoaded("room/items/t/x", "x", TextNamed("x"));
    EXPECT_FALSE(avatarAnswer->completed);
    EXPECT_TRUE(roomAnswer->completed);
    EXPECT_EQ(cleanedAll, 0) << "requests are still pending";

    // The text load answers the text waiter; the picture waiter waits for its own load.
    bridge->OnLoaded("avatar/items/t/x", "x", TextNamed("x"));
    EXPECT_EQ(avatarAnswer->values.size(), 1u);
    EXPECT_TRUE(avatarAnswer->values[0]);
    EXPECT_FALSE(pictureAnswered);
    EXPECT_EQ(pictures.GetRequestCount(), 1);
}

TEST_F(AssetWaiterTest, FailuresAnswerNull) {
    auto& waiter = Connect(std::make_unique<AssetWaiter<TextAsset>>("avatar/items"));
    // Only t/x depends on shared/dep, so an error for that package must leave t/y and t/z waiting.
    bridge->SetGetAllDependenciesFunc([](std::string_view name) {
        return name == "avatar/items/t/x" ? std::vector<std::string>{"shared/dep"} : std::vector<std::string>{};
    });
    auto needsDependency = Listen(waiter.LoadBundleAsync("t/x", "x", false));
    auto other = Listen(waiter.LoadBundleAsync("t/y", "y", false));
    auto missingAsset = Listen(waiter.LoadBundleAsync("t/z", "z", false));

    // A dependency that failed for good answers every request that needs it, whatever its folder.
    bridge->OnError("shared/dep");
    EXPECT_EQ(needsDependency->values, std::vector<Text>{nullptr});
    EXPECT_TRUE(needsDependency->completed);
    EXPECT_FALSE(other->completed);

    // With an asset name the error ends only the request for that asset; without one, as for t/y
    // below, it ends the requests for the package as a whole.
    bridge->OnError("avatar/items/t/z", "z");
    EXPECT_EQ(missingAsset->values, std::vector<Text>{nullptr});
    EXPECT_FALSE(other->completed);
    bridge->OnError("avatar/items/t/y");
    EXPECT_TRUE(other->completed);
}

TEST_F(AssetWaiterTest, AnAnswerWithoutAnAssetNameLeavesAssetRequestsWaiting) {
    auto& waiter = Connect(std::make_unique<AssetWaiter<TextAsset>>(""));
    auto packageOnly = Listen(waiter.LoadBundleAsync("p", "", false));
    auto asset = Listen(waiter.LoadBundleAsync("p", "a", false));
    // Same package but different asset names, so these are two requests and are not merged.
    ASSERT_EQ(added.size(), 2u);
    // An empty asset name says that the package is stored, not that an asset was read, so only the
    // caller that asked for no asset is done.
    bridge->OnLoaded("p", "", nullptr);
    EXPECT_TRUE(packageOnly->completed);
    EXPECT_FALSE(asset->completed);
    const auto a = TextNamed("a");
    bridge->OnLoaded("p", "a", a);
    EXPECT_EQ(asset->values, std::vector<Text>{a});
}

TEST_F(AssetWaiterTest, ClearAnswersEveryPendingRequestAndKeepsOnesMadeMeanwhile) {
    auto& waiter = Connect(std::make_unique<AssetWaiter<TextAsset>>("font"));
    auto a = Listen(waiter.LoadAsync("a", false));
    Engine::Rx::Observable<Text> again;
    // The callback runs inside Clear and asks for the same asset again. The new request must
    // neither be answered by the clear in progress nor be thrown away with the old ones.
    subscriptions.Add(waiter.LoadAsync("b", false).Subscribe([&](const Text&) { again = waiter.LoadAsync("b", false); }));
    waiter.Clear();
    EXPECT_EQ(a->values, std::vector<Text>{nullptr});
    EXPECT_TRUE(a->completed);
    EXPECT_EQ(waiter.GetRequestCount(), 1) << "the request made while clearing stays";
    EXPECT_TRUE(cleaned.empty()) << "a clear closes no package";
}

TEST_F(AssetWaiterTest, AWalkOfRequestsSkipsThoseAnsweredMeanwhile) {
    auto& waiter = Connect(std::make_unique<AssetWaiter<TextAsset>>(""));
    Listen(waiter.LoadBundleAsync("p", "a", false));
    Listen(waiter.LoadBundleAsync("p", "b", false));
    Listen(waiter.LoadBundleAsync("q", "c", false));
    // The walk looks up its next entry at each call. After the first request of p is returned, the
    // error answers both, so Next has to yield null instead of the finished second one.
    auto walk = bridge->FindRequests("p");
    auto first = walk.Next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->AssetName(), "a");
    bridge->OnError("p");  // answers both requests of "p"
    EXPECT_FALSE(walk.Next());
    // Only the request for q remains; it was never part of the walk.
    EXPECT_EQ(bridge->GetRequestCount(), 1);
    EXPECT_TRUE(bridge->ContainsRequest("q"));
    EXPECT_FALSE(bridge->ContainsRequest("p"));
}

TEST_F(AssetWaiterTest, ACallerMayDestroyTheWaiterFromItsHandler) {
    // Held by the test instead of going through Connect, because the callback has to be able to
    // destroy it.
    auto waiter = std::make_unique<AssetWaiter<TextAsset>>("font");
    waiter->SetBridge(bridge);
    subscriptions.Add(waiter->LoadAsync("a", false).Subscribe([&](const Text&) { waiter.reset(); }));
    // A second request for font/a, so the waiter disappears while the bridge may still have
    // another request of that package to deal with.
    subscriptions.Add(waiter->LoadBundleAsync("a", "", false).Subscribe([](const Text&) {}));
    bridge->OnError("font/a");
    EXPECT_FALSE(waiter);
    EXPECT_FALSE(bridge->ContainsRequest("font/a"));
    EXPECT_EQ(bridge->GetRequestCount(), 0);
    // A repeated event after the waiter is gone must pass without effect, which shows that the
    // bridge keeps no reference to it.
    bridge->OnError("font/a");
}

TEST_F(AssetWaiterTest, CacheWaitersKeepTheNewestAndAnswerCachedNamesAtOnce) {
    struct Case {
        bool autoRelease;
        bool compress;
        std::vector<std::string> kept;
    };
    // Five assets are loaded into a cache of size 2. Without release all five stay until Compress
    // cuts them to the newest two, a3 and a4; with auto release the fifth load drops a0 and leaves
    // four.
    const Case cases[] = {
        {false, false, {"a0", "a1", "a2", "a3", "a4"}},
        {false, true, {"a3", "a4"}},
        {true, false, {"a1", "a2", "a3", "a4"}},  // the fifth pushes out the oldest
    };
    for (const auto& c : cases) {
        auto& waiter = Connect(std::make_unique<AssetCacheWaiter<TextAsset>>("filter", 2, c.autoRelease));
        for (int i = 0; i < 5; ++i) {
            const std::string name = "a" + std::to_string(i);
            // The subscription matters: an answer that no one listens to is not cached.
            Listen(waiter.LoadAsync(name, false));
            bridge->OnLoaded("filter/" + name, name, TextNamed(name));
        }
        if (c.compress) waiter.Compress();
        std::vector<std::string> kept;
        for (int i = 0; i < 5; ++i) {
            Text cached;
            // Looks up A0 to A4 for assets stored as a0 to a4, so this also checks that letter
            // case is ignored.
            if (waiter.TryGetCache("A" + std::to_string(i), cached)) kept.push_back(cached->name());
        }
        EXPECT_EQ(kept, c.kept);
    }

    added.clear();
    auto& waiter = Connect(std::make_unique<AssetCacheWaiter<TextAsset>>("filter", 2, false));
    Listen(waiter.LoadAsync("sepia", false));
    const auto sepia = TextNamed("Sepia");
    bridge->OnLoaded("filter/sepia", "sepia", sepia);
    // Found in the cache, so the answer arrives during the call and no second request is recorded.
    auto cached = Listen(waiter.LoadVariantAsync("sepia", "hd", false));
    EXPECT_EQ(cached->values, std::vector<Text>{sepia}) << "the variant plays no part";
    EXPECT_EQ(added.size(), 1u);

    // Nobody listening: the answer is dropped, so nothing is cached.
    waiter.LoadAsync("mono", false);
    bridge->OnLoaded("filter/mono", "mono", TextNamed("mono"));
    Text none;
    EXPECT_FALSE(waiter.TryGetCache("mono", none));

    // Clearing a cache waiter drops its stored assets as well as its open requests.
    waiter.Clear();
    EXPECT_FALSE(waiter.TryGetCache("sepia", none));
}

TEST_F(AssetWaiterTest, DisposingTheBridgeDisposesEveryWaiterAndDropsTheLookup) {
    bridge->SetGetAllDependenciesFunc([](std::string_view) { return std::vector<std::string>{"dep"}; });
    auto& cache = Connect(std::make_unique<AssetCacheWaiter<TextAsset>>("filter", 2, false));
    Listen(cache.LoadAsync("a", false));
    // Leaves one cached asset, and the next call adds one open request, so that Dispose has both
    // kinds of state to clean up.
    bridge->OnLoaded("filter/a", "a", TextNamed("a"));
    auto pending = Listen(cache.LoadAsync("b", false));
    bridge->Dispose();
    EXPECT_EQ(cache.CachedCount(), 0);
    EXPECT_TRUE(pending->completed) << "a cache waiter's dispose clears it";
    // The dependency function set above no longer answers; the lookup now gives an empty list for
    // any name.
    EXPECT_TRUE(bridge->GetAllDependencies("x").empty());
    // The waiter still accepts a request after Dispose, but the bridge no longer delivers events
    // to it, so the request stays open and counted.
    Listen(cache.LoadAsync("c", false));
    bridge->OnLoaded("filter/c", "c", TextNamed("c"));
    EXPECT_EQ(cache.GetRequestCount(), 1) << "a disposed waiter hears no more events";
}

}  // namespace AssetWaiterTesting
}  // namespace Brivel::Asset
