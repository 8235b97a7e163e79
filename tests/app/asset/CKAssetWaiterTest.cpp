/*
 * Checks how the two waiters turn an item id into an asset request and who keeps the answer. Both
 * share one bridge that only records requests, so nothing is loaded until a test delivers an asset
 * through OnLoaded. The plain waiter also holds a pointer to the cache waiter and asks it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/asset/CKAssetCacheWaiter.h"
#include "app/asset/CKAssetWaiter.h"
#include "engine/core/TestClock.h"
#include "framework/asset/TextAsset.h"
#include "framework/asset/WaiterBridge.h"

namespace Tamsine {
namespace CKAssetWaiterTesting {

using Brivel::Asset::IAssetRequest;
using Brivel::Asset::TextAsset;
using Text = std::shared_ptr<TextAsset>;

class CKAssetWaiterTest : public testing::Test {
protected:
    CKAssetWaiterTest() {
        // The first callback collects the requests for inspection; the other two do nothing.
        bridge = std::make_shared<Brivel::Asset::WaiterBridge>(
            [this](std::shared_ptr<IAssetRequest> request) { added.push_back(request); }, [](const std::string&) {}, [] {});
        cache.SetBridge(bridge);
        plain.SetBridge(bridge);
    }

    // The answers the stream gave at once.
    std::vector<Text> AtOnce(const Engine::Rx::Observable<Text>& stream) {
        std::vector<Text> values;
        // Disposed straight after subscribing, so only values given during Subscribe are
        // collected, and an unanswered stream yields an empty list.
        stream.Subscribe([&](const Text& value) { values.push_back(value); }).Dispose();
        return values;
    }

    Engine::TestClock clock;
    std::shared_ptr<Brivel::Asset::WaiterBridge> bridge;
    std::vector<std::shared_ptr<IAssetRequest>> added;
    // Declared before the plain waiter, which keeps its address, so it is built first and
    // destroyed last.
    CKAssetCacheWaiter<TextAsset> cache{"avatar/items", 20};
    CKAssetWaiter<TextAsset> plain{"avatar/items", &cache};
};

TEST_F(CKAssetWaiterTest, AnItemIdNamesItsThemeFolderAndItself) {
    // Both waiters run through their common base type, so the same naming rule is checked for
    // each.
    for (auto* waiter : std::vector<Brivel::Asset::AssetWaiter<TextAsset>*>{&cache, &plain}) {
        added.clear();
        auto subscription = waiter->LoadVariantAsync("C00003-A-001-faceline", "", true).Subscribe([](const Text&) {});
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0]->AssetBundleNames().front(), "avatar/items/c00003/c00003-a-001-faceline");
        EXPECT_EQ(added[0]->AssetName(), "c00003-a-001-faceline");
        EXPECT_TRUE(added[0]->Prioritize());
        waiter->Clear();
    }
}

TEST_F(CKAssetWaiterTest, IdsWithoutATheme) {
    for (const char* id : {"", "C00003-A-faceline", "a-b-c-d-e"}) {
        // An id without four parts is answered at once with a single null, and no request is made.
        EXPECT_EQ(AtOnce(cache.LoadVariantAsync(id, "", true)), std::vector<Text>{nullptr}) << id;
        EXPECT_EQ(AtOnce(plain.LoadVariantAsync(id, "", true)), std::vector<Text>{nullptr}) << id;
    }
    EXPECT_TRUE(added.empty());
}

TEST_F(CKAssetWaiterTest, ThePlainWaiterAnswersFromItsCacheWaiterAndCachesNothing) {
    const std::string id = "C00003-A-001-faceline";
    const std::string package = "avatar/items/c00003/c00003-a-001-faceline";
    // The subscription is kept alive so that the request is still waiting when the asset is
    // delivered.
    auto viaCache = cache.LoadVariantAsync(id, "", true).Subscribe([](const Text&) {});
    const auto asset = std::make_shared<TextAsset>("c00003-a-001-faceline", std::vector<std::uint8_t>{});
    bridge->OnLoaded(package, "c00003-a-001-faceline", asset);
    // Forgets the request made by the first load, so that the empty list below speaks for the two
    // repeated loads alone.
    added.clear();
    EXPECT_EQ(AtOnce(plain.LoadVariantAsync(id, "", true)), std::vector<Text>{asset});
    EXPECT_EQ(AtOnce(cache.LoadVariantAsync(id, "", true)), std::vector<Text>{asset});
    EXPECT_TRUE(added.empty());

    const std::string other = "C00003-A-002-faceline";
    auto viaPlain = plain.LoadVariantAsync(other, "", true).Subscribe([](const Text&) {});
    // The cache waiter has no answer for this second id, so the plain waiter has to make a request
    // of its own.
    ASSERT_EQ(added.size(), 1u);
    bridge->OnLoaded("avatar/items/c00003/c00003-a-002-faceline", "c00003-a-002-faceline",
                     std::make_shared<TextAsset>("c00003-a-002-faceline", std::vector<std::uint8_t>{}));
    Text none;
    EXPECT_FALSE(cache.TryGetCache(other, none)) << "only the cache waiter's own answers are kept";
    // Once answered, the request is no longer counted as open.
    EXPECT_EQ(plain.GetRequestCount(), 0);
}

}  // namespace CKAssetWaiterTesting
}  // namespace Tamsine
