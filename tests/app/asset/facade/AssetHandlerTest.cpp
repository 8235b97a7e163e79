/*
 * Runs the asset facade end to end against a local HTTP server, which serves a small build written
 * into a temporary site folder. SetUp() prepares the site and starts the server, but the facade
 * exists only after Make(), and a test that needs packages must then call LoadManifest().
 * Asynchronous work is driven by Until(), which moves the test clock and pumps until a condition
 * holds. Tests change the size list, the routes answer or the server's scripted delays and
 * failures before the step that would read them. Errors published by the facade gather in a shared
 * list, while answers are collected per request through Completion().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/asset/facade/LocalAssetService.h"
#include "app/asset/facade/SoundWaiter.h"
#include "app/ui/layer/RecordingLocalAssetLayer.h"
#include "engine/core/DateTime.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/render/Material.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Caching.h"
#include "engine/storage/FileTimes.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/asset/ContentPackage.h"
#include "framework/core/SecureStringExtension.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace Tamsine {
namespace AssetHandlerTesting {

namespace fs = std::filesystem;
using Brivel::Asset::ContentPackage;
using Brivel::Asset::LoadException;
using Text = std::shared_ptr<Brivel::Asset::TextAsset>;
using Item = std::shared_ptr<TemplateAsset>;

constexpr const char* Platform = "Android";  // the engine's platform in tests
// This id leads to the package below: lower-cased, and placed in a folder named after its leading
// "t1".
constexpr const char* RoomItemId = "t1-S-001-x";
constexpr const char* RoomPackage = "room/items/t1/t1-s-001-x";

Brivel::SecureString PassOf(const std::string& text) {
    Brivel::SecureString pass;
    Brivel::SecureStringExtension::Set(pass, text);
    return pass;
}

// The access time is set after the write, so that writing the file cannot replace the chosen age.
void Touch(const fs::path& path, int daysAgo) {
    AssetTesting::WriteFile(path, AssetTesting::Bytes("x"));
    Engine::FileTimes::SetLastAccessTimeUtc(path, Engine::DateTime::UtcNow().AddDays(-daysAgo));
}

class AssetHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Site());
        server.Route("/manifest/", [this](const LocalServer::RouteRequest&) {
            // Pairs with the lock a test takes when it replaces the routes while the server is
            // running.
            std::lock_guard lock(routesMutex);
            LocalServer::RouteResponse response;
            response.contentType = "application/json";
            response.body = routes;
            return response;
        });
        server.Start();
        // A row gives the package name, its dependencies, the content and the asset name: "p/a"
        // holds an asset "first" with the text "a". "d/x" and "d/y" share "d/shared", which the
        // progress test relies on. "b1" must match the hash in the default routes, or the manifest
        // is not found.
        AssetTesting::WriteBuild(Site(), "b1", Platform,
                                 {{RoomPackage, {}, R"({"template":1,"name":"t1-S-001-x","root":{"name":"x"}})", "t1-s-001-x",
                                   Brivel::Asset::PackageEntryKind::Template},
                                  {"audio/bgm/title", {}, "bgm", "title"},
                                  {"p/a", {}, "a", "first"},
                                  {"p/b", {}, "b", "second"},
                                  {"p/one", {}, "one"},
                                  {"p/big", {}, "big"},
                                  {"d/x", {"d/shared"}, "x"},
                                  {"d/y", {"d/shared"}, "y"},
                                  {"d/shared", {}, "shared"}});
    }
    void TearDown() override {
        // Readiness is process-wide state, so it is put back in case a test stopped while it was
        // off.
        Engine::Platform::Caching::SetReady(true);
        // Subscriptions end before the facade does. Their callbacks write through raw pointers
        // into vectors local to the test body, which no longer exist here, so a value published
        // during destruction must not reach them.
        subscriptions.Dispose();
        errorSubscription.Dispose();
        asset.reset();
        // Packages are registered outside the facade and may still be open after it is gone.
        // Closing them keeps the next test from finding them loaded.
        for (auto& package : ContentPackage::GetAllLoadedAssetBundles()) package->Unload(true);
        server.Stop();
    }

    fs::path Site() const { return paths.root() / "site"; }
    std::string PackagePath(const std::string& name) const { return "/b1/" + std::string(Platform) + "/" + name; }
    // One line per package, the name and then its size in bytes. It has to be written before
    // LoadManifest(), since the sizes are taken in together with the manifest.
    void WriteSizes(const std::string& sizes) { AssetTesting::WriteFile(Site() / "b1" / Platform / "AssetSize", AssetTesting::Bytes(sizes)); }

    // Subscribes to errors before anything is loaded, so an early failure is not missed. A second
    // call builds the new facade first, then destroys the old one and replaces the subscription.
    void Make() {
        asset = std::make_unique<AssetHandler>(client, server.BaseUrl() + "/", PassOf("install secret"), "", "1.0");
        errorSubscription = asset->ErrorObservable().Subscribe([this](const LoadException& e) { errors.push_back(e); });
    }
    // False means either that the load answered false or that it did not finish in time; the
    // second case is also reported as a test failure. The result is read only once the load has
    // completed.
    bool LoadManifest() {
        auto load = asset->LoadManifestAsync();
        EXPECT_TRUE(Until([&] { return load.IsCompleted(); }));
        return load.IsCompleted() && load.Result();
    }

    // Tests the condition before each step, so something already true costs no clock time. The
    // round limit turns work that does not finish into a failed expectation instead of a hang, and
    // the last call catches a condition met in the final round. The condition runs many times, so
    // it must not change what it observes.
    bool Until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            clock.Advance();
            clock.PumpUntil(done, 0.02);
        }
        return done();
    }

    // The flag is shared with the callback, so it stays valid whichever side is dropped first. The
    // vector is held by plain pointer and must outlive the subscription, which lasts until
    // TearDown(). Only completion sets the flag; receiving a value does not.
    template <class T>
    std::shared_ptr<bool> Completion(const Engine::Rx::Observable<T>& stream, std::vector<T>* values = nullptr) {
        auto done = std::make_shared<bool>(false);
        subscriptions.Add(stream.Subscribe(
            [values](const T& value) {
                // Callers that care only about completion pass no vector.
                if (values) values->push_back(value);
            },
            [done] { *done = true; }));
        return done;
    }

    // The order of these members matters. The server's initializer reads the root from paths, so
    // paths must be declared above it, and destruction in reverse order removes the subscriptions
    // and the facade before the client, server, paths and clock they depend on.
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::mutex routesMutex;
    // Names the build folder that SetUp() writes. A test that wants a failing manifest swaps in a
    // hash with no folder.
    std::string routes = R"({"items":[{"type":0,"hash":"b1"}]})";
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<AssetHandler> asset;
    std::vector<LoadException> errors;
    Engine::Disposable errorSubscription;
    Engine::CompositeDisposable subscriptions;
};

TEST_F(AssetHandlerTest, ConnectsItsWaitersInConstructionOrder) {
    Make();
    ASSERT_TRUE(LoadManifest());
    // One request per waiter, made in reverse order: the bridge walks them in the order the
    // waiters were connected.
    std::vector<std::shared_ptr<bool>> pending;
    // The packages requested here are absent from the build, so the requests stay pending long
    // enough to be walked and then end without an asset.
    pending.push_back(Completion(asset->Localize().LoadAsync("l", false)));
    pending.push_back(Completion(asset->Font().LoadAsync("f", false)));
    pending.push_back(Completion(asset->ThumbIcon().LoadIconAsync(IconType::Avatar, IconSize::L, "t1-A-001-i", "")));
    pending.push_back(Completion(asset->PostFilter().LoadAsync("p", false)));
    pending.push_back(Completion(asset->RoomItem().LoadVariantAsync("t1-S-001-o", "", true)));
    pending.push_back(Completion(asset->RoomSelfItem().LoadVariantAsync("t1-S-001-s", "", true)));
    pending.push_back(Completion(asset->AvatarItem().LoadVariantAsync("t1-A-001-o", "", true)));
    pending.push_back(Completion(asset->AvatarSelfItem().LoadVariantAsync("t1-A-001-s", "", true)));
    pending.push_back(Completion(asset->Audio()->LoopPointWaiter()->LoadBundleAsync("bgm/b", "b_loop", false)));
    pending.push_back(Completion(asset->Audio()->LoadAsync(Audio::AudioGroup::Se, "s", "")));
    pending.push_back(Completion(asset->AssetBundleLoader().LoadBundleAsync("w/whole", "", false)));
    std::vector<std::string> order;
    auto walk = asset->Handler().WaiterBridge()->FindRequests("");
    while (auto request = walk.Next()) order.push_back(request->AssetBundleNames().front());
    // The list is the exact reverse of the calls above, so the walk cannot be following the order
    // of requests. It also pins how a waiter forms its package name: an avatar icon in size L
    // becomes "avatar/thumbs_l/t1", and the loop point "bgm/b" becomes "audio/bgm/b".
    EXPECT_EQ(order, (std::vector<std::string>{"w/whole", "audio/se/s", "audio/bgm/b", "avatar/items/t1/t1-a-001-s",
                                               "avatar/items/t1/t1-a-001-o", "room/items/t1/t1-s-001-s",
                                               "room/items/t1/t1-s-001-o", "filter/items/p", "avatar/thumbs_l/t1",
                                               "font/f", "localize/l"}));
    const auto limits = asset->DownloadParam();
    // Other tests expect the limits to return to these values after a bulk download.
    EXPECT_EQ(limits.ParallelLimit, 50);
    EXPECT_EQ(limits.OneFrameLimit, 50);
    EXPECT_EQ(asset->CachePath(), paths.persistentDataPath() / "ab");
    // Every one of them fails for want of a package, and is answered.
    EXPECT_TRUE(Until([&] { return std::all_of(pending.begin(), pending.end(), [](const auto& done) { return *done; }); }));
}

TEST_F(AssetHandlerTest, BeforeTheManifestEverythingCountsAsCachedAndSizesAreZero) {
    Make();
    // An empty list or a zero size is no proof that a package is stored; IsValid() tells the two
    // situations apart.
    EXPECT_FALSE(asset->IsValid());
    EXPECT_TRUE(asset->GetNotCachedAllAssetBundles().empty());
    EXPECT_TRUE(asset->GetNotCachedAssetBundles({"p/a"}, {}).empty());
    EXPECT_EQ(asset->GetAssetBundleSize("p/a"), 0);
    EXPECT_EQ(asset->CalcDownloadSize({"p/a", "p/b"}), 0.0);
}

TEST_F(AssetHandlerTest, AFailedManifestAnswersFalseAndPublishesMissingManifest) {
    {
        std::lock_guard lock(routesMutex);
        // The routes answer is still well formed, but no "dead" folder exists in the site. The
        // failure therefore comes one step later, when the manifest itself is fetched.
        routes = R"({"items":[{"type":0,"hash":"dead"}]})";
    }
    Make();
    EXPECT_FALSE(LoadManifest());
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().Error(), Brivel::Asset::ErrorType::MissingManifest);
    EXPECT_EQ(errors.back().Asset(), "AssetBundleManifest");
}

TEST_F(AssetHandlerTest, AfterTheManifestEveryPackageIsNotCachedUntilDownloaded) {
    Make();
    ASSERT_TRUE(LoadManifest());
    auto all = asset->GetNotCachedAllAssetBundles();
    // Sorted because the test does not depend on the order in which packages are listed.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"audio/bgm/title", "d/shared", "d/x", "d/y", "p/a", "p/b", "p/big", "p/one",
                                             RoomPackage}));
    // Each key names the first package beginning with it; an excluded package is not named.
    EXPECT_EQ(asset->GetNotCachedAssetBundles({"p/a", "p/b", "p/bi"}, {"p/b"}), (std::vector<std::string>{"p/a"}));
    // Without an exclusion, "p/bi" finds "p/big". In the call above "p/big" is missing as well as
    // "p/b", and its name begins with the excluded "p/b".
    EXPECT_EQ(asset->GetNotCachedAssetBundles({"p/a", "p/bi"}, {}), (std::vector<std::string>{"p/a", "p/big"}));
}

// The name becomes part of the test's name, so it has to be a plain identifier, unique within the
// suite.
struct SizeCase {
    std::string name;
    std::vector<std::string> packages;
    double megabytes;
};

class DownloadSizeTest : public AssetHandlerTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(DownloadSizeTest, RoundsUpToOneDecimalInSinglePrecision) {
    // The first two sizes add up to 1,572,864 bytes, exactly 1.5 MB. The last is 20 MB plus one
    // byte: a float of that magnitude holds only even integers, so the extra byte vanishes, while
    // double arithmetic would round up to 20.1.
    WriteSizes("p/a 1048576\np/b 524288\np/one 1\np/big 20971521\n");
    Make();
    ASSERT_TRUE(LoadManifest());
    // Compared exactly, as doubles. An expected 0.1 therefore needs the double nearest to 0.1; a
    // float 0.1 widened to double would not match.
    EXPECT_EQ(asset->CalcDownloadSize(GetParam().packages), GetParam().megabytes);
}

// A single byte is far below a tenth of a megabyte and still shows as 0.1, so a non-empty download
// does not read as zero. The repeated "p/a" would give 2.5 if it were counted twice.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DownloadSizeTest,
    testing::Values(SizeCase{"OneAndAHalfMegabytes", {"p/a", "p/b"}, 1.5}, SizeCase{"OneByte", {"p/one"}, 0.1},
                    SizeCase{"Nothing", {}, 0.0}, SizeCase{"UnlistedName", {"p/none"}, 0.0},
                    // 20,971,521 is 20,971,520 as a float: exactly 20 MB.
                    SizeCase{"FloatArithmetic", {"p/big"}, 20.0},
                    SizeCase{"ANameTwiceCountsOnce", {"p/a", "p/b", "p/a"}, 1.5}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

struct ConfirmCase {
    std::string name;
    std::string sizes;  // the size list of the build
    std::vector<std::string> packages;
    std::string dialog;  // the body of the dialog that opens; empty when none does
    bool answer;         // the answer, "はい" pressed when asked
};

class DownloadConfirmSizeTest : public AssetHandlerTest, public testing::WithParamInterface<ConfirmCase> {};

// Sizes up to the int64 limits from the size list, through the facade's sum into the confirmation,
// with 100 MB free and a buffer of 10 MB.
TEST_P(DownloadConfirmSizeTest, TheConfirmationAsksWithTheWholeSize) {
    const ConfirmCase& c = GetParam();
    WriteSizes(c.sizes);
    Make();
    ASSERT_TRUE(LoadManifest());
    // Free space is overridden process-wide, which is why the test ends by setting it back to
    // nullopt.
    Engine::Paths::SetFreeSpaceMb(100);
    RecordingLocalAssetLayer layer;
    LocalAssetService service(layer, *asset, {}, {});
    auto confirming = service.DownloadConfirm(c.packages, 10);
    // Read straight after the call with no clock step between, so the dialog has to open within
    // DownloadConfirm() itself.
    const auto dialogs = layer.Dialogs();
    if (c.dialog.empty()) {
        EXPECT_TRUE(dialogs.empty());
    } else {
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].body, c.dialog);
        // Two buttons mean a question, and pressing the first one agrees. Any other dialog is left
        // unpressed, and the answer must still arrive.
        if (dialogs[0].buttons.size() == 2) {
            EXPECT_TRUE(layer.Press(0));
        }
    }
    EXPECT_TRUE(Until([&] { return confirming.IsCompleted(); }));
    EXPECT_EQ(confirming.Result(), c.answer);
    Engine::Paths::SetFreeSpaceMb(std::nullopt);
}

// Tells the user that the device does not have enough storage.
const std::string NoSpaceBody = "端末の容量が不足しています";

// 9223372036854775807 is the largest int64. Twice that, or one byte more, would wrap to a negative
// sum and look as if it fitted, so the sum has to stop at the largest value. The two halves add up
// to it exactly, without overflow. In the ordinary range, 524,288,000 bytes are 500 MB against 100
// MB free, while 52,428,800 bytes are 50 MB, which with the 10 MB buffer still fit.
INSTANTIATE_TEST_SUITE_P(
    Extremes, DownloadConfirmSizeTest,
    testing::Values(
        ConfirmCase{"LargestSize", "p/a 9223372036854775807\n", {"p/a"}, NoSpaceBody, false},
        ConfirmCase{"TwoLargestSizesStopAtTheLargest", "p/a 9223372036854775807\np/b 9223372036854775807\n", {"p/a", "p/b"},
                    NoSpaceBody, false},
        ConfirmCase{"OneByteOverTheLargest", "p/a 9223372036854775807\np/one 1\n", {"p/a", "p/one"}, NoSpaceBody, false},
        ConfirmCase{"HalvesOfTheLargest", "p/a 4611686018427387904\np/b 4611686018427387903\n", {"p/a", "p/b"}, NoSpaceBody,
                    false},
        ConfirmCase{"FiveHundredMegabytes", "p/a 524288000\np/b 0\n", {"p/a", "p/b"}, NoSpaceBody, false},
        ConfirmCase{"FitsAndIsAsked", "p/a 52428800\np/b 0\n", {"p/a", "p/b"},
                    "50MBのデータをダウンロードします。\nよろしいですか？", true},
        ConfirmCase{"ZeroNeedsNoQuestion", "p/a 0\n", {"p/a"}, "", true}),
    [](const testing::TestParamInfo<ConfirmCase>& info) { return info.param.name; });

// A size below zero makes the size list invalid, as a malformed line does: the manifest does not
// load and the failure is published.
TEST_F(AssetHandlerTest, ANegativeSizeRefusesTheSizeList) {
    // In the first list the sizes cancel to zero, so a check of the total would miss it and each
    // line must be judged by itself. The last value is one above the largest int64 and is refused
    // because it cannot be represented.
    for (const char* sizes : {"p/a 524288000\np/b -524288000\n", "p/a -1\n", "p/a -9223372036854775808\n",
                              "p/a 9223372036854775808\n"}) {
        SCOPED_TRACE(sizes);
        WriteSizes(sizes);
        // Cleared each round, so that an error from the previous list cannot satisfy the assertion
        // below.
        errors.clear();
        Make();
        EXPECT_FALSE(LoadManifest());
        EXPECT_FALSE(asset->IsValid());
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().Error(), Brivel::Asset::ErrorType::MissingManifest);
        EXPECT_EQ(asset->CalcDownloadSize({"p/a", "p/b"}), 0.0);
    }
}

TEST_F(AssetHandlerTest, ABulkDownloadStoresPackagesWithoutOpeningThemAndRestoresTheLimits) {
    Make();
    ASSERT_TRUE(LoadManifest());
    auto load = asset->LoadAssetBundlesAsync(20, 5, {"p/a", "p/b"});
    // Checked before any clock step: the limits of the bulk download apply as soon as the call
    // returns, and they stay until it ends.
    EXPECT_EQ(asset->DownloadParam().ParallelLimit, 20);
    EXPECT_EQ(asset->DownloadParam().OneFrameLimit, 5);
    ASSERT_TRUE(Until([&] { return load.IsCompleted(); }));
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(asset->DownloadParam().ParallelLimit, 50);
    EXPECT_EQ(asset->DownloadParam().OneFrameLimit, 50);
    // "p/one" was not part of the download and serves as the control that still counts as missing.
    EXPECT_EQ(asset->GetNotCachedAssetBundles({"p/a", "p/b", "p/one"}, {}), (std::vector<std::string>{"p/one"}));
    EXPECT_TRUE(asset->Handler().loader().AssetBundleNames().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetHandlerTest, ACancelledBulkDownloadRestoresTheLimits) {
    Make();
    ASSERT_TRUE(LoadManifest());
    // The delay keeps "p/b" in flight. Waiting until the server has seen its request makes the
    // cancel hit a running download and not one that has yet to start.
    server.ScriptDelay(PackagePath("p/b"), 2.0);
    Engine::CancellationTokenSource source;
    auto load = asset->LoadAssetBundlesAsync(20, 5, {"p/a", "p/b"}, source.Token());
    ASSERT_TRUE(Until([&] { return server.RequestCount(PackagePath("p/b")) > 0; }));
    source.Cancel();
    ASSERT_TRUE(Until([&] { return load.IsCompleted(); }));
    EXPECT_TRUE(load.IsCanceled());
    // Cancellation has to restore the limits just as success does, or later loads would keep the
    // bulk values.
    EXPECT_EQ(asset->DownloadParam().ParallelLimit, 50);
    EXPECT_EQ(asset->DownloadParam().OneFrameLimit, 50);
}

TEST_F(AssetHandlerTest, TheBgmUnloadClosesOnlyThatBgmsPackage) {
    Make();
    ASSERT_TRUE(LoadManifest());
    auto done = Completion(asset->AssetBundleLoader().LoadBundleAsync("audio/bgm/title", "title", false));
    ASSERT_TRUE(Until([&] { return *done; }));
    // A common package stays open after its answer.
    ASSERT_EQ(asset->Handler().loader().AssetBundleNames(), std::vector<std::string>{"audio/bgm/title"});

    // Neither an empty name nor one with no open package may close anything.
    asset->UnloadBgmAssetBundle("");
    asset->UnloadBgmAssetBundle("other");
    EXPECT_EQ(asset->Handler().loader().AssetBundleNames(), std::vector<std::string>{"audio/bgm/title"});
    // The name is matched without regard to case: "Title" closes "audio/bgm/title".
    asset->UnloadBgmAssetBundle("Title");
    EXPECT_TRUE(asset->Handler().loader().AssetBundleNames().empty());
    // The package itself must be closed, not merely dropped from the loader's list.
    EXPECT_EQ(ContentPackage::Find("audio/bgm/title"), nullptr);
}

TEST_F(AssetHandlerTest, ARoomItemHeldByTheSelfItemCacheNeedsNoRequest) {
    Make();
    ASSERT_TRUE(LoadManifest());
    std::vector<Item> own;
    auto ownDone = Completion(asset->RoomSelfItem().LoadVariantAsync(RoomItemId, "", true), &own);
    ASSERT_TRUE(Until([&] { return *ownDone; }));
    ASSERT_EQ(own.size(), 1u);
    ASSERT_TRUE(own[0]);
    EXPECT_EQ(own[0]->name(), "t1-s-001-x");
    EXPECT_EQ(own[0]->id(), RoomItemId);
    // Taken after the first load, so that any further request for this package would show as a
    // higher count.
    const auto requests = server.RequestCount(PackagePath(RoomPackage));

    std::vector<Item> other;
    auto otherDone = Completion(asset->RoomItem().LoadVariantAsync(RoomItemId, "", true), &other);
    // No Until() comes before this check, because a cached item has to complete during the
    // subscription itself. The pointer comparison below shows that both waiters hand out the same
    // object.
    EXPECT_TRUE(*otherDone);  // answered at once
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0], own[0]);
    EXPECT_EQ(server.RequestCount(PackagePath(RoomPackage)), requests);
    // The avatar pair has its own cache.
    std::vector<Item> avatar;
    auto avatarDone = Completion(asset->AvatarItem().LoadVariantAsync("t1-A-001-x", "", true), &avatar);
    ASSERT_TRUE(Until([&] { return *avatarDone; }));
    // The avatar item is not in the build. The stream still completes normally, with one null
    // value, so a consumer must check the item and not just wait for an answer.
    EXPECT_EQ(avatar, std::vector<Item>{nullptr});
}

TEST_F(AssetHandlerTest, AssetNamesComeInTheOrderOfThePackages) {
    Make();
    ASSERT_TRUE(LoadManifest());
    // Open both, so they are loaded when the names are read.
    auto first = Completion(asset->AssetBundleLoader().LoadBundleAsync("audio/bgm/title", "title", false));
    ASSERT_TRUE(Until([&] { return *first; }));
    std::vector<std::vector<std::string>> names;
    auto done = Completion(asset->GetAssetNamesObservable({"audio/bgm/title", "p/none"}), &names);
    ASSERT_TRUE(Until([&] { return *done; }));
    // One value was published, the names in the BGM package. "p/none" does not exist and adds no
    // empty list of its own, so the position of a result need not match the position in the
    // request.
    EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"title"}}));
}

TEST_F(AssetHandlerTest, TheCacheReadTakesTheStoredVersionAndAnswersNullWithoutOne) {
    Make();
    ASSERT_TRUE(LoadManifest());
    // "p/a" is on the server but has not been downloaded. The cache read answers null and does not
    // fetch it.
    auto missing = asset->LoadCacheAssetAsync<Brivel::Asset::TextAsset>("p/a", "first");
    ASSERT_TRUE(Until([&] { return missing.IsCompleted(); }));
    EXPECT_EQ(missing.Result(), nullptr);

    auto download = asset->LoadAssetBundlesAsync(50, 50, {"p/a"});
    ASSERT_TRUE(Until([&] { return download.IsCompleted(); }));
    // Package names are matched without regard to case here too.
    auto stored = asset->LoadCacheAssetAsync<Brivel::Asset::TextAsset>("P/A", "first");
    ASSERT_TRUE(Until([&] { return stored.IsCompleted(); }));
    ASSERT_TRUE(stored.Result());
    EXPECT_EQ(stored.Result()->text(), "a");
    // A stored package without the requested asset also answers null, so null alone does not tell
    // which of the two was missing.
    auto wrongName = asset->LoadCacheAssetAsync<Brivel::Asset::TextAsset>("p/a", "absent");
    ASSERT_TRUE(Until([&] { return wrongName.IsCompleted(); }));
    EXPECT_EQ(wrongName.Result(), nullptr);
    // Read outside the loader: nothing stays open.
    EXPECT_EQ(ContentPackage::Find("p/a"), nullptr);
}

TEST_F(AssetHandlerTest, CacheClearEmptiesEveryCacheFolder) {
    Make();
    ASSERT_TRUE(LoadManifest());
    auto download = asset->LoadAssetBundlesAsync(50, 50, {"p/a"});
    ASSERT_TRUE(Until([&] { return download.IsCompleted(); }));
    const fs::path raw = paths.temporaryCachePath() / "raw" / "0" / "picture.tag";
    const fs::path gif = paths.temporaryCachePath() / "gif" / "0" / "anim.tag";
    const fs::path local = paths.persistentDataPath() / "lc" / "master" / "table";
    // Plants a file in each of the folders that hold no packages, while the download above fills
    // the package folder.
    for (const auto& file : {raw, gif, local}) Touch(file, 0);

    auto clear = asset->CacheClear();
    ASSERT_TRUE(Until([&] { return clear.IsCompleted(); }));
    EXPECT_TRUE(clear.Result());
    for (const auto& file : {raw, gif, local}) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(asset->CachePath() / "p/a"));
    // The package folder itself must exist after the clear, with its contents gone.
    EXPECT_TRUE(fs::is_directory(asset->CachePath()));
    // The record of stored packages has to be cleared with the files, or "p/a" would count as
    // cached and not be downloaded again.
    EXPECT_EQ(asset->GetNotCachedAssetBundles({"p/a"}, {}), (std::vector<std::string>{"p/a"}));
}

TEST_F(AssetHandlerTest, ClearingUnusedStorageDeletesOnlyPicturesAndGifsUnusedForMoreThanThreeDays) {
    Make();
    const fs::path oldRaw = paths.temporaryCachePath() / "raw" / "1" / "old.tag";
    const fs::path newRaw = paths.temporaryCachePath() / "raw" / "2" / "new.tag";
    const fs::path oldGif = paths.temporaryCachePath() / "gif" / "1" / "old.tag";
    const fs::path newGif = paths.temporaryCachePath() / "gif" / "2" / "new.tag";
    const fs::path oldPackage = asset->CachePath() / "p/a" / "0123456789abcdef0123456789abcdef";
    // Four and two days lie on either side of the three-day limit. The package is older than both
    // and must stay, which shows that age is not applied to packages. No manifest is loaded, so
    // the clean-up does not need one.
    Touch(oldRaw, 4);
    Touch(newRaw, 2);
    Touch(oldGif, 4);
    Touch(newGif, 2);
    Touch(oldPackage, 10);

    auto clear = asset->ClearUnusedStorageCache();
    ASSERT_TRUE(Until([&] { return clear.IsCompleted(); }));
    EXPECT_FALSE(fs::exists(oldRaw));
    EXPECT_FALSE(fs::exists(oldGif));
    EXPECT_TRUE(fs::exists(newRaw));
    EXPECT_TRUE(fs::exists(newGif));
    EXPECT_TRUE(fs::exists(oldPackage));  // packages are only ever replaced or cleared
}

TEST_F(AssetHandlerTest, AClientAndAnAddressChangeReachTheHandler) {
    Make();
    auto other = std::make_shared<Engine::Net::HttpClient>();
    asset->UpdateHttpClient(other);
    EXPECT_EQ(asset->HttpClient(), other);
    // The manifest now comes from the new address.
    asset->ChangeBaseUrl(server.BaseUrl() + "/moved/");
    // The build is not served under the new address, so the load fails. The request count is what
    // shows that the address was used.
    EXPECT_FALSE(LoadManifest());
    EXPECT_GT(server.RequestCount("/moved/manifest/manifest_routes"), 0u);
}

TEST_F(AssetHandlerTest, AfterDisposeNothingIsValidAndOperationsDoNothing) {
    Make();
    ASSERT_TRUE(LoadManifest());
    asset->Dispose();
    EXPECT_FALSE(asset->IsValid());
    // These calls have no result to check; the test requires that they return quietly on a
    // disposed facade.
    asset->Clear();
    asset->Compress();
    asset->UnloadBgmAssetBundle("title");
    auto clear = asset->CacheClear();
    ASSERT_TRUE(Until([&] { return clear.IsCompleted(); }));
    // The clear must answer false instead of leaving its task pending.
    EXPECT_FALSE(clear.Result());
}

TEST_F(AssetHandlerTest, ASubscriberMayDestroyTheFacadeOnAnError) {
    Make();
    ASSERT_TRUE(LoadManifest());
    server.ScriptFailure(PackagePath("p/a"), {404});
    // The fixture's own error callback is dropped first, so that the one below is the sole
    // subscriber.
    errorSubscription.Dispose();
    bool destroyed = false;
    errorSubscription = asset->ErrorObservable().Subscribe([&](const LoadException&) {
        // The facade is destroyed while it is still publishing the error to this callback. The
        // flag is set afterwards, so it also shows that destruction returned.
        asset.reset();
        destroyed = true;
    });
    auto done = Completion(asset->AssetBundleLoader().LoadBundleAsync("p/a", "", false));
    ASSERT_TRUE(Until([&] { return destroyed; }));
    // Gives work left over from the failed load a chance to run now that its owner is gone.
    for (int i = 0; i < 10; ++i) clock.Advance();
}

TEST_F(AssetHandlerTest, DestroyingTheFacadeWithABulkDownloadPendingLeavesTheTaskAlone) {
    Make();
    ASSERT_TRUE(LoadManifest());
    server.ScriptDelay(PackagePath("p/b"), 0.5);
    auto load = asset->LoadAssetBundlesAsync(20, 5, {"p/a", "p/b"});
    // Waits until the delayed request has reached the server, so the facade is destroyed with a
    // download really in progress.
    ASSERT_TRUE(Until([&] { return server.RequestCount(PackagePath("p/b")) > 0; }));
    asset.reset();
    for (int i = 0; i < 60; ++i) {
        clock.Advance();
        // The condition does not come true, so each pump runs for its full time. Sixty rounds of
        // 0.01 outlast the scripted delay of 0.5, and the late response arrives after the facade
        // is gone.
        clock.PumpUntil([] { return false; }, 0.01);
    }
    // The task may stay pending or may have ended; what it must not do is end in a fault.
    if (load.IsCompleted()) {
        EXPECT_FALSE(load.IsFaulted());
    }
}

TEST_F(AssetHandlerTest, ACacheClearCancelledBeforeTheCacheIsReadyDeletesNothing) {
    Make();
    ASSERT_TRUE(LoadManifest());
    auto download = asset->LoadAssetBundlesAsync(50, 50, {"p/a"});
    ASSERT_TRUE(Until([&] { return download.IsCompleted(); }));
    const fs::path gif = paths.temporaryCachePath() / "gif" / "0" / "anim.tag";
    const fs::path local = paths.persistentDataPath() / "lc" / "master" / "table";
    for (const auto& file : {gif, local}) Touch(file, 0);
    // Both clean-ups wait for this before deleting anything, which leaves a window in which they
    // can be cancelled.
    Engine::Platform::Caching::SetReady(false);
    Engine::CancellationTokenSource source;
    auto clear = asset->CacheClear(source.Token());
    auto unused = asset->ClearUnusedStorageCache(source.Token());
    // A few steps give a clear that ignored readiness the chance to finish, which the next check
    // would catch.
    for (int i = 0; i < 5; ++i) clock.Advance();
    EXPECT_FALSE(clear.IsCompleted());
    source.Cancel();
    ASSERT_TRUE(Until([&] { return clear.IsCompleted() && unused.IsCompleted(); }));
    // A cancelled clear ends with false, and the files and the stored package must be untouched.
    EXPECT_FALSE(clear.Result());
    for (const auto& file : {gif, local}) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(asset->GetNotCachedAssetBundles({"p/a"}, {}).empty());

    // Once ready, a clear that waited goes ahead.
    auto later = asset->CacheClear();
    for (int i = 0; i < 5; ++i) clock.Advance();
    EXPECT_FALSE(later.IsCompleted());
    Engine::Platform::Caching::SetReady(true);
    ASSERT_TRUE(Until([&] { return later.IsCompleted(); }));
    EXPECT_TRUE(later.Result());
    for (const auto& file : {gif, local}) EXPECT_FALSE(fs::exists(file)) << file;
}

TEST_F(AssetHandlerTest, TheProgressCountsEachPendingPackageOnceAndReachesFull) {
    Make();
    ASSERT_TRUE(LoadManifest());
    // Two packages sharing a dependency: three downloads.
    auto load = asset->LoadAssetBundlesAsync(1, 1, {"d/x", "d/y"});
    auto progress = asset->GetProgress();
    // "d/shared" is needed by both packages but counts once: "d/x", "d/y" and "d/shared" make
    // three.
    EXPECT_EQ(progress->downloadCount(), 3);
    EXPECT_EQ(progress->assetCount(), 0);
    // The starting value is read directly, and later ones come through the change stream.
    std::vector<float> values{progress->Value()};
    auto watch = progress->OnChangedValue().Subscribe([&](float value) { values.push_back(value); });
    ASSERT_TRUE(Until([&] { return load.IsCompleted(); }));
    EXPECT_EQ(values.front(), 0.0f);
    EXPECT_EQ(values.back(), 1.0f);
    // Asks for at least one value strictly between 0 and 1. The exact steps are left open, since
    // they depend on how the data arrives.
    EXPECT_GT(std::count_if(values.begin(), values.end(), [](float v) { return v > 0 && v < 1; }), 0)
        << testing::PrintToString(values);
    watch.Dispose();
    progress->Dispose();
    // Nothing pending: a new one is full at once.
    auto idle = asset->GetProgress();
    // With nothing to download there is no fraction to form, so the value is 1 and a display
    // waiting for full does not wait forever.
    EXPECT_EQ(idle->Value(), 1.0f);
    idle->Dispose();
}

}  // namespace AssetHandlerTesting
}  // namespace Tamsine
