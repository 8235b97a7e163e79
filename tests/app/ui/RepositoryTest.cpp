/*
 * Tests a keyed cache with a fixed key set and a size limit, and the template source that sits on
 * top of it. A request for a template looks up the first cache that holds its kind, then returns a
 * cached entry at once, joins a load already under way, or starts one through the loader. The
 * fixture's loader leaves its tasks open, so a test decides when and how each load ends. Caches
 * must be added before a request, because a kind held by none of them is logged and never loaded.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/Repository.h"
#include "app/ui/layer/SubLayerSourceRepository.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "tests/support/LogCapture.h"

namespace RepositoryTest {
namespace {

using Tamsine::SubLayerType;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Source = Tamsine::SubLayerSourceRepository::Source;

// ---- the keyed cache

std::vector<int> Range(int from, int to) {
    // The end is left out: Range(1, 4) gives 1, 2, 3, and equal bounds give an empty list.
    std::vector<int> keys;
    for (int k = from; k < to; ++k) keys.push_back(k);
    return keys;
}

// The order in cached matters as much as its content, since it is compared with CachedKeys()
// element by element. Added keys must lie in 0 to 19, the set the test registers.
struct CacheCase {
    const char* name;
    int limit;
    std::vector<int> added;
    std::vector<int> cached;
};

class CacheOrderTest : public ::testing::TestWithParam<CacheCase> {};

TEST_P(CacheOrderTest, EntriesKeepTheirPlaceAndTheOldestOtherGoesPastTheLimit) {
    Tamsine::Repository<int, std::string> cache(Range(0, 20), GetParam().limit);
    for (int key : GetParam().added) cache.Add(key, "v" + std::to_string(key));
    EXPECT_EQ(cache.CachedKeys(), GetParam().cached);
    for (int key : GetParam().cached) {
        std::string value;
        ASSERT_TRUE(cache.TryGet(key, value));
        EXPECT_EQ(value, "v" + std::to_string(key));
    }
}

// In the limit-one case 5 is appended and 4 leaves, then 6 takes the slot of 4 ahead of 5. The
// entry just added is exempt, so 5 goes although 6 now stands first.
INSTANTIATE_TEST_SUITE_P(
    Cases, CacheOrderTest,
    ::testing::Values(
        CacheCase{"TenOfTenKeepsAll", 10, Range(0, 10), Range(0, 10)},
        // The eleventh goes to the end and the first in order leaves.
        CacheCase{"EleventhDropsTheFirst", 10, Range(0, 11), Range(1, 11)},
        // The twelfth takes the slot the first left, at the front; the next oldest leaves.
        CacheCase{"TwelfthTakesTheFreedPlace", 10, Range(0, 12), {11, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Now the newest but one sits first in order and is the one that goes.
        CacheCase{"ThirteenthDropsTheFrontEntry", 10, Range(0, 13), {12, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        CacheCase{"ReplacingKeepsThePlaceAndDropsNothing", 3, {0, 1, 2, 1, 0}, {0, 1, 2}},
        CacheCase{"ZeroMeansNoLimit", 0, Range(0, 15), Range(0, 15)},
        CacheCase{"NegativeMeansNoLimit", -1, Range(0, 12), Range(0, 12)},
        CacheCase{"LimitOneKeepsTheNewest", 1, {4, 5, 6}, {6}}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

TEST(KeyedCacheTest, AReplacedValueIsTheOneGivenBack) {
    Tamsine::Repository<int, std::string> cache({1, 2}, 10);
    cache.Add(1, "old");
    cache.Add(1, "new");
    std::string value;
    ASSERT_TRUE(cache.TryGet(1, value));
    EXPECT_EQ(value, "new");
    EXPECT_EQ(cache.Count(), 1u);
    // A marker value shows that a miss leaves the output argument alone.
    value = "untouched";
    EXPECT_FALSE(cache.TryGet(2, value));
    EXPECT_EQ(value, "untouched");
}

TEST(KeyedCacheTest, AKeyOutsideTheSetIsLoggedAndNeverStored) {
    Engine::Testing::LogCapture logs;
    Tamsine::Repository<SubLayerType, int> cache({SubLayerType::Dialog}, 10);
    EXPECT_TRUE(cache.ContainsKey(SubLayerType::Dialog));
    EXPECT_FALSE(cache.ContainsKey(SubLayerType::TopToast));
    cache.Add(SubLayerType::TopToast, 1);
    EXPECT_EQ(cache.Count(), 0u);
    int value = 0;
    EXPECT_FALSE(cache.TryGet(SubLayerType::TopToast, value));
    // One warning from Add and one from TryGet; ContainsKey asks without logging.
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "TopToast : unregistered key."));
}

// ---- the template source

// A loader whose loads end when the test says so, counting them by path.
class SourceFixture : public ::testing::Test {
protected:
    // The returned function captures the fixture, so it must not be called once the fixture is
    // gone. Each call appends one path and one open completion, which keeps both lists in request
    // order.
    Tamsine::SubLayerSourceRepository::Loader Loader() {
        return [this](const std::string& path) {
            loads.push_back(path);
            auto completion = std::make_shared<Engine::TaskCompletionSource<Source>>();
            waiting.push_back(completion);
            return completion->GetTask();
        };
    }
    // Ends the oldest open load with a template (or none).
    void Finish(bool found = true) {
        ASSERT_FALSE(waiting.empty());
        auto completion = waiting.front();
        // Removed before it is completed, because SetResult runs the waiting code at once and that
        // code could start another load and change the list. The local shared pointer keeps the
        // completion alive.
        waiting.erase(waiting.begin());
        completion->SetResult(found ? Source([](Engine::Transform* parent) {
            return Engine::GameObject::CreateUI("Screen", parent);
        })
                                    : Source());
    }

    Engine::TestClock clock;
    std::vector<std::string> loads;
    std::vector<std::shared_ptr<Engine::TaskCompletionSource<Source>>> waiting;
};

TEST_F(SourceFixture, AKindIsLoadedOnceWhileCachedAndRequestsDuringTheLoadShareIt) {
    Tamsine::SubLayerSourceRepository source(Loader());
    source.AddRepository({SubLayerType::Dialog, SubLayerType::TopToast}, 10);
    auto first = source.GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::Dialog);
    // Asked while the first load is open: it joins that load, so a single Finish() ends both
    // tasks.
    auto second = source.GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::Dialog);
    EXPECT_FALSE(first.IsCompleted());
    Finish();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(first.Result().IsEmpty());
    EXPECT_EQ(first.Result(), second.Result());

    // Served from the cache: it completes with no further Finish(), and the path list below still
    // has one entry.
    auto third = source.GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::Dialog);
    ASSERT_TRUE(third.IsCompleted());
    EXPECT_EQ(third.Result(), first.Result());
    EXPECT_THAT(loads, ElementsAre(Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::Dialog)));
}

TEST_F(SourceFixture, AMissingTemplateIsLoggedNotCachedAndLoadedAgainNextTime) {
    Engine::Testing::LogCapture logs;
    Tamsine::SubLayerSourceRepository source(Loader());
    source.AddRepository({SubLayerType::Dialog}, 10);
    auto missing = source.GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::Dialog);
    // An empty template completes the task normally instead of faulting it, so the caller has to
    // check IsEmpty().
    Finish(false);
    ASSERT_TRUE(missing.IsCompleted());
    EXPECT_TRUE(missing.Result().IsEmpty());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "Dialog : not found resource."));
    EXPECT_EQ(source.GetRepository(SubLayerType::Dialog)->Count(), 0u);

    auto again = source.GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::Dialog);
    Finish();
    EXPECT_FALSE(again.Result().IsEmpty());
    EXPECT_EQ(loads.size(), 2u);
}

TEST_F(SourceFixture, AKindNoCacheHoldsIsLoggedAndNeverLoaded) {
    Engine::Testing::LogCapture logs;
    Tamsine::SubLayerSourceRepository source(Loader());
    source.AddRepository({SubLayerType::Dialog}, 10);
    auto none = source.GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::StampView);
    // Complete without Finish(), since the loader was never called.
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_TRUE(none.Result().IsEmpty());
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "StampView : unregistered key."));
}

TEST_F(SourceFixture, AKindIsCachedInTheFirstCacheThatHoldsIt) {
    Tamsine::SubLayerSourceRepository source(Loader());
    // Both caches are given Dialog, and the order of the two AddRepository calls decides which one
    // stores it. TopToast is only in the second, which gives the test a handle on that cache.
    source.AddRepository({SubLayerType::Dialog}, 1);
    source.AddRepository({SubLayerType::Dialog, SubLayerType::TopToast}, 10);
    EXPECT_EQ(source.RepositoryCount(), 2u);
    auto* fixed = source.GetRepository(SubLayerType::Dialog);
    auto* others = source.GetRepository(SubLayerType::TopToast);
    ASSERT_NE(fixed, others);
    source.GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::Dialog).Forget();
    Finish();
    EXPECT_EQ(fixed->Count(), 1u);
    EXPECT_EQ(others->Count(), 0u);
}

TEST_F(SourceFixture, AFailedLoadFailsItsRequestsAndTheNextRequestLoadsAgain) {
    Tamsine::SubLayerSourceRepository source(Loader());
    source.AddRepository({SubLayerType::Dialog}, 10);
    auto failing = source.GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::Dialog);
    // Finish() can only end a load with a result, so the failure is set by hand. The list must be
    // cleared afterwards, or the Finish() below would pick this ended load instead of the retry.
    waiting.front()->SetException(std::make_exception_ptr(std::runtime_error("disk")));
    waiting.clear();
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    auto retry = source.GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::Dialog);
    Finish();
    EXPECT_FALSE(retry.Result().IsEmpty());
    EXPECT_EQ(loads.size(), 2u);
}

TEST_F(SourceFixture, ALoadEndingAfterTheSourceIsGoneTouchesNothing) {
    // Held by pointer so that it can be destroyed while the load is open. The caller's task must
    // still deliver the template, without a write into the destroyed caches.
    auto source = std::make_unique<Tamsine::SubLayerSourceRepository>(Loader());
    source->AddRepository({SubLayerType::Dialog}, 10);
    auto pending = source->GetAsync<Tamsine::AbstractSubLayer>(SubLayerType::Dialog);
    source.reset();
    Finish();
    ASSERT_TRUE(pending.IsCompleted());
    EXPECT_FALSE(pending.Result().IsEmpty());
}

TEST_F(SourceFixture, DeveloperScreensGoOnlyToTheDebugCache) {
    // Paths that begin "UI/Debug" in any case mark developer screens; "Debug/..." does not.
    auto pathOf = [](SubLayerType type) -> std::string {
        // Only the prefix counts, with no slash needed after it, so "ui/DEBUGGING" matches.
        // "UI/Deb" is shorter than the prefix and stays ordinary.
        switch (type) {
            case SubLayerType::EditAvatar: return "UI/Debug/EditAvatar";
            case SubLayerType::Setting: return "ui/DEBUGGING/Setting";
            case SubLayerType::DebugLoginView: return "Debug/DebugLoginView";
            case SubLayerType::Title: return "UI/Deb";
            default: return "UI/Common/" + Engine::Enums::ToString(type);
        }
    };
    Tamsine::SubLayerSourceRepository source(Loader(), pathOf);
    const std::vector<SubLayerType> kinds{SubLayerType::EditAvatar, SubLayerType::Setting,
                                          SubLayerType::DebugLoginView, SubLayerType::Title};
    // Of these four kinds the plain cache keeps the two without a debug path; the others have no
    // cache until AddDebugRepository() is called.
    source.AddRepository(kinds, 10);
    auto* ordinary = source.GetRepository(SubLayerType::Title);
    ASSERT_NE(ordinary, nullptr);
    EXPECT_THAT(ordinary->Keys(), ElementsAre(SubLayerType::DebugLoginView, SubLayerType::Title));
    EXPECT_EQ(source.GetRepository(SubLayerType::EditAvatar), nullptr);

    source.AddDebugRepository();
    auto* debug = source.GetRepository(SubLayerType::EditAvatar);
    ASSERT_NE(debug, nullptr);
    EXPECT_THAT(debug->Keys(), ElementsAre(SubLayerType::EditAvatar, SubLayerType::Setting));
    // The limit equals the number of debug kinds, here 2, so both fit without one pushing out the
    // other.
    EXPECT_EQ(debug->CacheLimit(), 2);
}

TEST(SubLayerPathTest, NoKindOfTheAppIsADeveloperScreen) {
    // No path function is given, so the lookup below runs on the source's default paths.
    Tamsine::SubLayerSourceRepository source;
    source.AddDebugRepository();
    Engine::Testing::LogCapture logs;
    EXPECT_EQ(source.GetRepository(SubLayerType::DebugLoginView), nullptr);
    EXPECT_TRUE(Tamsine::SubLayerSourceRepository::IsDebugPath("UI/Debug"));
    EXPECT_FALSE(Tamsine::SubLayerSourceRepository::IsDebugPath("UI/Debu"));
    EXPECT_FALSE(Tamsine::SubLayerSourceRepository::IsDebugPath(""));
}

}  // namespace
}  // namespace RepositoryTest
