/*
 * Drives a real AssetBundleCacheHandler against a local HTTP server that hands out small packages
 * built on disk, and checks answers, published errors, request counts and cache files. A test
 * calls Make for the handler and its two waiters, then usually LoadManifest, then asks a waiter
 * for a package and steps frames with Until until the recorded Answer completes. Requests travel
 * from waiter to handler to server or disk cache, and results come back through the waiter's
 * stream, while failures also appear on the handler's error stream and collect in errors. Time
 * moves only as far as a test advances or pumps the clock, so retry gaps and work per frame can be
 * measured.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/NetworkReachability.h"
#include "framework/asset/AssetBundleCacheHandler.h"
#include "framework/asset/AssetCacheWaiter.h"
#include "framework/asset/AssetWaiter.h"
#include "framework/asset/TextAsset.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"
#include "tests/support/LogCapture.h"

namespace Brivel::Asset {
namespace AssetBundleCacheHandlerTesting {

namespace fs = std::filesystem;
using AssetTesting::BuiltPackage;
using Engine::Platform::NetworkReachability;
using Engine::Platform::Reachability;
using Text = std::shared_ptr<TextAsset>;

// Used both as the folder name in the built site and as the handler's PlatformFolder; the two must
// agree or every download path would miss.
constexpr const char* Platform = "unknown";
// The one package of build b1 with dependencies: loading it also needs shared/a and shared/b, so a
// single request for it covers three packages.
constexpr const char* Item = "avatar/items/t1/t1-a-001-x";

// Filled by the callbacks that Listen installs. A null in values is an answer without an asset,
// while an empty vector means that no answer has arrived yet.
struct Answer {
    std::vector<Text> values;
    bool completed = false;
    // Gives the text only for exactly one non-null value, so a null answer, a missing answer and a
    // doubled answer all show up as "(none)" in a comparison.
    std::string TextOf() const { return values.size() == 1 && values[0] ? values[0]->text() : "(none)"; }
};

class AssetBundleCacheHandlerTest : public testing::Test {
protected:
    // The site folder and the manifest route are in place before the server starts, and the build
    // is written before a test can create a handler.
    void SetUp() override {
        fs::create_directories(Site());
        server.Route("/manifest/", [this](const LocalServer::RouteRequest&) {
            // The response copies routes under the lock that SetRoutes also takes, so a request
            // never reads a half-replaced string.
            std::lock_guard lock(routesMutex);
            LocalServer::RouteResponse response;
            response.contentType = "application/json";
            response.body = routes;
            return response;
        });
        server.Start();
        // Six packages, and only Item has dependencies. Tests that count uncached packages or
        // expect an exact list of names rely on this set.
        AssetTesting::WriteBuild(Site(), "b1", Platform,
                                 {{Item, {"shared/a", "shared/b"}, "item x"},
                                  {"shared/a", {}, "shared a"},
                                  {"shared/b", {}, "shared b"},
                                  {"avatar/items/t1/t1-a-002-y", {}, "item y"},
                                  {"avatar/items/t2/t2-a-001-z", {}, "item z"},
                                  {"audio/bgm/title", {}, "bgm"}});
        // The hash value is the name of the build's folder, which is why package requests go to
        // paths beginning with /b1/.
        SetRoutes(R"({"type":0,"hash":"b1"})");
    }
    // The handler goes first, so nothing is still using the packages when they are unloaded or the
    // server when it stops. Loaded packages and the reachability setting are reached through
    // static calls, so they are reset here to keep one test from affecting the next.
    void TearDown() override {
        waiters.clear();
        handler.reset();
        for (auto& package : ContentPackage::GetAllLoadedAssetBundles()) package->Unload(true);
        Reachability::Reset();
        server.Stop();
    }

    // Takes the comma-separated items without the surrounding object: {"type":0,"hash":"b1"}
    // becomes {"items":[{"type":0,"hash":"b1"}]}. It has to run before the manifest load that
    // should see it.
    void SetRoutes(const std::string& items) {
        std::lock_guard lock(routesMutex);
        routes = R"({"items":[)" + items + "]}";
    }
    fs::path Site() const { return paths.root() / "site"; }
    fs::path CacheRoot() const { return paths.root() / "ab"; }
    // For build b1 and name shared/b the result is /b1/unknown/shared/b, the same path the handler
    // requests.
    std::string ServerPath(const std::string& build, const std::string& name) const {
        return "/" + build + "/" + Platform + "/" + name;
    }
    // Counts requests rather than successes, so failed tries and retries are included. Only build
    // b1 is looked at.
    std::size_t Downloads(const std::string& name) const { return server.RequestCount(ServerPath("b1", name)); }

    // Can be called again within a test: it replaces the handler, the error subscription and both
    // waiters, while the HTTP client and the files in the cache folder stay.
    void Make() {
        LoadParameter parameter;
        parameter.BaseUrl = server.BaseUrl() + "/";
        parameter.PlatformFolder = Platform;
        parameter.CachePath = CacheRoot().string();
        parameter.CrcCachePassword = AssetTesting::Secret("copy password");
        // A name prefix: audio/bgm/title falls under it and counts as common, so it is exempt from
        // the closing that follows once requests are answered.
        parameter.CommonAssetBundles = {"audio/bgm/"};
        handler = std::make_unique<AssetBundleCacheHandler>(client, parameter, "1.0");
        errorSubscription = handler->ErrorObservable().Subscribe([this](const LoadException& error) {
            errors.push_back(error);
            errorTimes.push_back(Engine::Time::time());
        });
        // Two ways to the same package: plain has an empty key and takes full names, while items
        // puts avatar/items in front, so t2/t2-a-001-z there means avatar/items/t2/t2-a-001-z.
        plain = std::make_shared<AssetWaiter<TextAsset>>("");
        items = std::make_shared<AssetWaiter<TextAsset>>("avatar/items");
        handler->AddWaiter(plain);
        handler->AddWaiter(items);
    }
    // Needs Make first and a route that names an existing build. Tests that expect the manifest to
    // fail call LoadManifestHashAsync themselves, because this helper insists on a valid handler.
    void LoadManifest() {
        auto load = handler->LoadManifestHashAsync();
        ASSERT_TRUE(clock.PumpUntil([&] { return load.IsCompleted(); }, 5));
        ASSERT_TRUE(handler->IsValid());
    }

    // Subscribes at once, so an answer given during the subscription is recorded too. The
    // callbacks share ownership of the Answer, and the subscription lives in the fixture, so the
    // test may drop the returned pointer.
    std::shared_ptr<Answer> Listen(const Engine::Rx::Observable<Text>& stream) {
        auto answer = std::make_shared<Answer>();
        subscriptions.Add(stream.Subscribe([answer](const Text& value) { answer->values.push_back(value); },
                                           [answer] { answer->completed = true; }));
        return answer;
    }

    // Frames until `done` holds (at most `limit`), each waiting a little for network and disk work.
    bool Until(const std::function<bool()>& done, int limit = 300) {
        // The condition is tested before a frame is spent, so one that already holds costs no
        // time. Each round then advances one frame and pumps for at most 0.02, leaving early once
        // the condition holds.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            clock.Advance();
            clock.PumpUntil(done, 0.02);
        }
        // Catches a condition that became true in the very last round.
        return done();
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    // The options are built by a lambda that runs during construction and reads paths, so paths
    // has to stay declared above server.
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::mutex routesMutex;
    std::string routes;
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<AssetBundleCacheHandler> handler;
    std::shared_ptr<AssetWaiter<TextAsset>> plain;
    std::shared_ptr<AssetWaiter<TextAsset>> items;
    std::vector<std::shared_ptr<IClearable>> waiters;
    std::vector<LoadException> errors;
    std::vector<double> errorTimes;
    Engine::Disposable errorSubscription;
    Engine::CompositeDisposable subscriptions;
};

TEST_F(AssetBundleCacheHandlerTest, DownloadsOnlyMissingPackagesDependenciesFirst) {
    Make();
    LoadManifest();
    // The test opens shared/a itself and hands it to the loader, so of the three packages Item
    // needs only shared/b and Item are left to fetch.
    auto shared = ContentPackage::LoadFromMemoryAsync(AssetTesting::TextPackage("shared a"), 0, "shared/a");
    ASSERT_TRUE(clock.PumpUntil([&] { return shared.isDone(); }));
    handler->loader().AddAssetBundle("shared/a", shared.result());
    handler->SetDownloadParameter({1, 50, 0, 0});  // one at a time, so the server sees the queue's order

    auto answer = Listen(plain->LoadBundleAsync(Item, "data", false));
    ASSERT_TRUE(Until([&] { return answer->completed; }));
    EXPECT_EQ(answer->TextOf(), "item x");
    // Keeps package downloads only: paths outside /b1/unknown/, paths containing "Asset" and the
    // path that ends in the platform name again are left out.
    std::vector<std::string> fetched;
    for (const auto& request : server.Requests())
        if (request.path.starts_with("/b1/" + std::string(Platform) + "/") && request.path.find("Asset") == std::string::npos &&
            !request.path.ends_with("/" + std::string(Platform)))
            fetched.push_back(request.path);
    // The order matters as much as the content: the dependency has to be requested before the
    // package that needs it.
    EXPECT_EQ(fetched, (std::vector<std::string>{ServerPath("b1", "shared/b"), ServerPath("b1", Item)}));
    EXPECT_TRUE(errors.empty());

    // Answered, nothing pending: every package that is not common is closed again.
    EXPECT_TRUE(handler->loader().AssetBundleNames().empty());
    // A stored package lies at cache root, then package name, then a file named by its manifest
    // hash.
    EXPECT_TRUE(fs::is_regular_file(CacheRoot() / "shared/b" / handler->manifestHandler().GetAssetBundleHash("shared/b").ToString()));
}

TEST_F(AssetBundleCacheHandlerTest, TwoWaitersOfOnePackageCauseOneDownload) {
    Make();
    LoadManifest();
    const std::string name = "avatar/items/t2/t2-a-001-z";
    // Both calls resolve to the same full name although they come from waiters with different
    // keys, so the handler has to merge them across waiters.
    auto viaPlain = Listen(plain->LoadBundleAsync(name, "data", false));
    auto viaItems = Listen(items->LoadBundleAsync("t2/t2-a-001-z", "data", false));
    ASSERT_TRUE(Until([&] { return viaPlain->completed && viaItems->completed; }));
    EXPECT_EQ(viaPlain->TextOf(), "item z");
    EXPECT_EQ(viaItems->TextOf(), "item z");
    EXPECT_EQ(Downloads(name), 1u);

    // A second run reads the disk cache without a request.
    auto again = Listen(items->LoadBundleAsync("t2/t2-a-001-z", "data", false));
    ASSERT_TRUE(Until([&] { return again->completed; }));
    EXPECT_EQ(again->TextOf(), "item z");
    EXPECT_EQ(Downloads(name), 1u);
}

TEST_F(AssetBundleCacheHandlerTest, AClientErrorIsPublishedAtOnceAndAServerErrorAfterTwoRetries) {
    Make();
    LoadManifest();
    const std::string name = "avatar/items/t2/t2-a-001-z";
    // A 404 is final: one request, one published error, no retry timer, and nothing left in the
    // cache under the package name.
    server.ScriptFailure(ServerPath("b1", name), {404});
    auto notFound = Listen(plain->LoadBundleAsync(name, "data", false));
    ASSERT_TRUE(Until([&] { return notFound->completed; }));
    EXPECT_EQ(notFound->values, std::vector<Text>{nullptr});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Error(), ErrorType::ClientError);
    EXPECT_EQ(errors[0].HttpStatusCode(), 404);
    EXPECT_EQ(errors[0].Asset(), name);
    EXPECT_EQ(Downloads(name), 1u);
    EXPECT_EQ(handler->PendingTimerCount(), 0u);
    EXPECT_FALSE(fs::exists(CacheRoot() / name));

    errors.clear();
    server.ScriptFailure(ServerPath("b1", name), {503});
    std::vector<double> sent;
    auto unavailable = Listen(plain->LoadBundleAsync(name, "data", false));
    // Notes the clock time of each new request. The 404 part already made one, hence the 1: when
    // the count reaches 2, 2 > 1 + 0 records the first try, and then 2 > 1 + 1 stops the loop
    // until the next retry.
    ASSERT_TRUE(Until([&] {
        while (Downloads(name) > 1 + sent.size()) sent.push_back(Engine::Time::time());
        return unavailable->completed;
    }));
    EXPECT_EQ(unavailable->values, std::vector<Text>{nullptr});
    ASSERT_EQ(sent.size(), 3u) << "the first try and two retries";
    // Each gap must be at least 0.3. The upper bound leaves room for the time being taken when a
    // frame notices the request, not when it was sent.
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_GE(sent[i] - sent[i - 1], 0.3);
        EXPECT_LT(sent[i] - sent[i - 1], 0.4);
    }
    ASSERT_EQ(errors.size(), 1u);
    // Once the retries are used up the error carries -1 instead of the 503 the server sent, and
    // the message text still says ClientError.
    EXPECT_EQ(errors[0].HttpStatusCode(), -1);
    EXPECT_EQ(errors[0].Message(), "AssetLoadError " + name + "\nClientError:-1\ndownload error.");
}

TEST_F(AssetBundleCacheHandlerTest, AClearCancelsPendingRetries) {
    Make();
    LoadManifest();
    const std::string name = "avatar/items/t2/t2-a-001-z";
    server.ScriptFailure(ServerPath("b1", name), {503});
    auto answer = Listen(plain->LoadBundleAsync(name, "data", false));
    // One pending timer means that the first try has failed and its retry is scheduled but not yet
    // sent, which is the moment the clear has to catch.
    ASSERT_TRUE(Until([&] { return handler->PendingTimerCount() == 1; }));
    handler->Clear(false);
    // Clear answers the waiting caller during the call itself; no frame passes before this check.
    EXPECT_TRUE(answer->completed);
    EXPECT_EQ(handler->PendingTimerCount(), 0u);
    // Two retries less than 0.4 apart would both have fired within 2 seconds, so the single
    // download below shows that the retry was really cancelled.
    clock.AdvanceSeconds(2);
    EXPECT_TRUE(errors.empty()) << "nobody waits, so nothing is reported";
    EXPECT_EQ(Downloads(name), 1u);
}

TEST_F(AssetBundleCacheHandlerTest, AnEmptyAssetNameStoresThePackageWithoutOpeningIt) {
    Make();
    LoadManifest();
    auto fetch = Listen(plain->LoadBundleAsync(Item, "", false));
    ASSERT_TRUE(Until([&] { return fetch->completed; }));
    // Null is the normal result here, since no asset was asked for. The empty error list tells it
    // apart from a failure.
    EXPECT_EQ(fetch->values, std::vector<Text>{nullptr});
    EXPECT_TRUE(handler->IsCache(Item, false));
    EXPECT_FALSE(ContentPackage::Find(Item));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetBundleCacheHandlerTest, ADownloadOnlyJobServesAnAssetRequestForTheSamePackage) {
    Make();
    LoadManifest();
    const std::string name = "avatar/items/t2/t2-a-001-z";
    // The order is deliberate: the job that only stores the package is queued first, and the asset
    // request then has to join it instead of starting a second download.
    auto fetch = Listen(plain->LoadBundleAsync(name, "", false));
    auto asset = Listen(items->LoadBundleAsync("t2/t2-a-001-z", "data", false));
    ASSERT_TRUE(Until([&] { return fetch->completed && asset->completed; }));
    EXPECT_EQ(fetch->values, std::vector<Text>{nullptr});
    EXPECT_EQ(asset->TextOf(), "item z");
    EXPECT_EQ(Downloads(name), 1u) << "opened from the stored file, not downloaded again";
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetBundleCacheHandlerTest, AFailedDependencyAnswersTheRequestThatNeedsIt) {
    Make();
    LoadManifest();
    // Item's own file could be served; only one of its two dependencies fails. The caller still
    // gets null, and the single error names shared/b, the package that failed, not Item.
    server.ScriptFailure(ServerPath("b1", "shared/b"), {404});
    auto answer = Listen(items->LoadBundleAsync("t1/t1-a-001-x", "data", false));
    ASSERT_TRUE(Until([&] { return answer->completed; }));
    EXPECT_EQ(answer->values, std::vector<Text>{nullptr});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Asset(), "shared/b");
    // Nothing stays queued after the failure, neither Item nor its other dependency.
    EXPECT_EQ(handler->GetRequestCount(), std::make_pair(0, 0));
}

TEST_F(AssetBundleCacheHandlerTest, RefusedNamesAndRequestsBeforeAnyBuild) {
    Make();
    // Has to exist before the refused call, since it records the log entries checked below.
    Engine::Testing::LogCapture log;
    auto refused = Listen(plain->LoadBundleAsync("../outside\n[Error] forged line", "data", false));
    EXPECT_FALSE(refused->completed) << "answered in the next frame, once the caller listens";
    ASSERT_TRUE(Until([&] { return refused->completed; }));
    EXPECT_EQ(refused->values, std::vector<Text>{nullptr});
    EXPECT_TRUE(errors.empty()) << "a peer's id must not send the user to the title";
    // The name is logged in lower case and with its line break written as a backslash and an n, so
    // one refused name stays one log entry.
    EXPECT_TRUE(log.Contains("refused package name: ../outside\\n[error] forged line"));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find('\n'), std::string::npos) << entry.message;
    // The query methods refuse the same name in their own ways: not cached, an invalid hash and an
    // empty path.
    EXPECT_FALSE(handler->IsCache("../outside", false));
    EXPECT_FALSE(handler->GetCacheHash("../outside").isValid());
    EXPECT_TRUE(handler->GetCachePath("../outside", Hash128::Compute(AssetTesting::Bytes("x"))).empty());

    EXPECT_TRUE(handler->IsCache(Item, false)) << "everything counts as cached before the manifest";
    // A valid name, but no manifest to find it in: the error carries status 404 although no
    // request was made, as the empty request list at the end confirms.
    auto early = Listen(plain->LoadBundleAsync(Item, "data", false));
    ASSERT_TRUE(Until([&] { return early->completed; }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].HttpStatusCode(), 404);
    EXPECT_EQ(errors[0].Message(), "AssetLoadError " + std::string(Item) + "\nClientError:404\ndoesn't exist in the AssetBundleManifest.");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AssetBundleCacheHandlerTest, OldVersionsGoTwoPackagesAFrame) {
    Make();
    LoadManifest();
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("avatar/items/s/p" + std::to_string(i));
    std::vector<BuiltPackage> packages;
    for (const auto& name : names) packages.push_back({name, {}, name});
    // Rewrites build b1 with ten packages. The handler still holds the earlier manifest, so it has
    // to be cleared and loaded again before it knows the new names.
    AssetTesting::WriteBuild(Site(), "b1", Platform, packages);
    handler->ManifestClear();
    LoadManifest();
    // Plants a stale version in each package folder, under a 32-digit name that differs from the
    // hash in the manifest.
    for (const auto& name : names) AssetTesting::WriteFile(CacheRoot() / name / "0123456789abcdef0123456789abcdef", {1});
    std::vector<std::shared_ptr<Answer>> answers;
    for (const auto& name : names) answers.push_back(Listen(plain->LoadBundleAsync(name, "data", false)));
    // Every download ends before the scheduler's next look, so all ten complete in one frame.
    clock.Advance();  // the scheduler sends all ten
    ASSERT_TRUE(clock.PumpUntil([&] {
        std::size_t sent = 0;
        for (const auto& name : names) sent += Downloads(name);
        return sent == names.size();
    }, 5));
    // The condition never holds, so this only pumps for the given time. It advances no frame,
    // which lets the downloads finish unseen by the scheduler.
    clock.PumpUntil([] { return false; }, 0.5);
    clock.Advance();
    ASSERT_EQ(handler->DeleteQueueCount(), 10u);
    std::vector<std::size_t> queue;
    for (int frame = 0; frame < 6; ++frame) {
        clock.Advance();
        queue.push_back(handler->DeleteQueueCount());
    }
    // Ten queued folders shrink by two each frame: 8, 6, 4, 2, 0. The sixth frame shows that the
    // queue then stays empty.
    EXPECT_EQ(queue, (std::vector<std::size_t>{8, 6, 4, 2, 0, 0}));
    for (const auto& name : names) {
        // One file left means that the planted version is gone, and IsCache confirms that the
        // survivor is the version the manifest asks for.
        const auto files = std::distance(fs::directory_iterator(CacheRoot() / name), fs::directory_iterator());
        EXPECT_EQ(files, 1) << name;
        EXPECT_TRUE(handler->IsCache(name, false)) << name;
    }
}

TEST_F(AssetBundleCacheHandlerTest, TheNewestCachedFileNamesTheCachedVersion) {
    Make();
    const auto folder = CacheRoot() / Item;
    const std::string older(32, 'a');
    const std::string newer(32, 'b');
    const std::string tie(32, 'c');
    // The file meant to be older is written second and then set back an hour, so the result must
    // come from the file time and not from the order of writing.
    AssetTesting::WriteFile(folder / newer, {1});
    AssetTesting::WriteFile(folder / older, {1});
    // Taken from the file itself so that the tie below gets exactly the same time. With b and c
    // equally new, the greater name c wins.
    const auto now = fs::last_write_time(folder / newer);
    fs::last_write_time(folder / older, now - std::chrono::hours(1));
    EXPECT_EQ(handler->GetCacheHash(Item).ToString(), newer);
    AssetTesting::WriteFile(folder / tie, {1});
    fs::last_write_time(folder / tie, now);
    EXPECT_EQ(handler->GetCacheHash(Item).ToString(), tie) << "on equal times the greatest name";
    EXPECT_FALSE(handler->GetCacheHash("avatar/items/none").isValid());
}

TEST_F(AssetBundleCacheHandlerTest, ACachePrioritisedBuildLoadsAnOlderCachedVersionOffline) {
    // Both builds hold the same package with different text, so the answer shows which version was
    // opened.
    AssetTesting::WriteBuild(Site(), "c1", Platform, {{Item, {}, "old item"}});
    AssetTesting::WriteBuild(Site(), "b2", Platform, {{Item, {}, "new item"}});
    SetRoutes(R"({"type":0,"hash":"b2"},{"type":3,"hash":"c1"})");
    Make();
    LoadManifest();
    ASSERT_TRUE(handler->manifestHandler().CachePrioritize());
    const Hash128 old = handler->manifestHandler().GetCacheAssetBundleHash(Item);
    // Places the c1 file in the cache under the hash the handler looks for, without going through
    // the server, so the newer b2 version is never stored.
    AssetTesting::WriteFile(CacheRoot() / Item / old.ToString(), AssetTesting::ReadFile(Site() / "c1" / Platform / Item));
    // Set only after the manifest has loaded, as that load needs the server.
    Reachability::Set(NetworkReachability::NotReachable);
    const auto before = server.Requests().size();
    auto answer = Listen(items->LoadBundleAsync("t1/t1-a-001-x", "data", false));
    ASSERT_TRUE(Until([&] { return answer->completed; }));
    EXPECT_EQ(answer->TextOf(), "old item");
    EXPECT_EQ(server.Requests().size(), before);
    EXPECT_TRUE(errors.empty());
    // With cache priority the older stored version is enough, so the package is not reported as
    // missing.
    EXPECT_EQ(handler->GetNotCachedAssetBundles({Item}, {}), std::vector<std::string>{});
}

TEST_F(AssetBundleCacheHandlerTest, NotCachedPackagesAndCacheClear) {
    Make();
    LoadManifest();
    // The first list holds name prefixes and the second holds names to leave out, which is why
    // shared/ yields shared/b but not shared/a.
    EXPECT_EQ(handler->GetNotCachedAssetBundles({"avatar/items/t1/", "shared/", "audio/"}, {"shared/a"}),
              (std::vector<std::string>{Item, "shared/b", "audio/bgm/title"}));
    // None of the six packages of b1 is stored yet. Loading audio/bgm/title, which has no
    // dependencies, brings the count to five.
    EXPECT_EQ(handler->GetNotCachedAllAssetBundles(false).size(), 6u);

    auto answer = Listen(plain->LoadBundleAsync("audio/bgm/title", "data", false));
    ASSERT_TRUE(Until([&] { return answer->completed; }));
    EXPECT_EQ(handler->GetNotCachedAllAssetBundles(false).size(), 5u);
    EXPECT_TRUE(fs::exists(CacheRoot() / "crc"));
    // CacheClear removes everything below the cache root, the crc entry included, but keeps the
    // root folder. It also closes open packages, even a common one such as audio/bgm/title.
    EXPECT_TRUE(handler->CacheClear());
    EXPECT_TRUE(fs::is_directory(CacheRoot()));
    EXPECT_TRUE(fs::is_empty(CacheRoot()));
    EXPECT_TRUE(ContentPackage::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleCacheHandlerTest, AManifestThatDoesNotLoadIsPublished) {
    SetRoutes(R"({"type":0,"hash":"dead"})");
    Make();
    auto load = handler->LoadManifestHashAsync();
    ASSERT_TRUE(clock.PumpUntil([&] { return load.IsCompleted(); }, 10));
    // The failure is reported on the error stream and not through the task, so code that awaits
    // the load has to watch that stream or IsValid.
    EXPECT_FALSE(load.IsFaulted());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Error(), ErrorType::MissingManifest);
    EXPECT_EQ(errors[0].Asset(), "AssetBundleManifest");
    EXPECT_EQ(errors[0].HttpStatusCode(), 0);
    EXPECT_TRUE(errors[0].InnerException());
}

TEST_F(AssetBundleCacheHandlerTest, AnAssetThePackageLacksIsPublishedWithItsName) {
    Make();
    LoadManifest();
    auto answer = Listen(plain->LoadBundleAsync(Item, "nothing", false));
    ASSERT_TRUE(Until([&] { return answer->completed; }));
    EXPECT_EQ(answer->values, std::vector<Text>{nullptr});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Error(), ErrorType::NotFoundAsset);
    // The package opens but has no such asset, so the error joins both names with a dot:
    // avatar/items/t1/t1-a-001-x.nothing. No HTTP status applies, hence -1.
    EXPECT_EQ(errors[0].Asset(), std::string(Item) + ".nothing");
    EXPECT_EQ(errors[0].HttpStatusCode(), -1);
}

TEST_F(AssetBundleCacheHandlerTest, ReadsOneAssetStraightFromTheCache) {
    Make();
    LoadManifest();
    // An empty asset name only stores the package, which sets up a cached but unopened file for
    // the read below.
    auto fetch = Listen(plain->LoadBundleAsync(Item, "", false));
    ASSERT_TRUE(Until([&] { return fetch->completed; }));
    auto read = handler->LoadCacheAssetAsync<TextAsset>(Item, "data");
    ASSERT_TRUE(clock.PumpUntil([&] { return read.IsCompleted(); }, 5));
    ASSERT_TRUE(read.Result());
    EXPECT_EQ(read.Result()->text(), "item x");
    // This package was never downloaded: the read still completes, with a null result.
    auto missing = handler->LoadCacheAssetAsync<TextAsset>("avatar/items/t2/t2-a-001-z", "data");
    ASSERT_TRUE(clock.PumpUntil([&] { return missing.IsCompleted(); }, 5));
    EXPECT_FALSE(missing.Result());
}

}  // namespace AssetBundleCacheHandlerTesting
}  // namespace Brivel::Asset

namespace Brivel::Asset {
namespace AssetBundleCacheHandlerTesting {

TEST_F(AssetBundleCacheHandlerTest, AHandlerMayBeClearedOrDestroyedFromItsStreams) {
    Make();
    LoadManifest();
    const std::string name = "avatar/items/t2/t2-a-001-z";
    server.ScriptFailure(ServerPath("b1", name), {404});
    // The handler is destroyed while it is still publishing on its own stream. It must not touch
    // its members after the callback returns, yet the waiting caller still has to be completed.
    auto destroyOnError = handler->ErrorObservable().Subscribe([this](const LoadException&) { handler.reset(); });
    auto failing = Listen(plain->LoadBundleAsync(name, "data", false));
    ASSERT_TRUE(Until([&] { return !handler; }));
    EXPECT_TRUE(failing->completed);
    destroyOnError.Dispose();

    Make();
    LoadManifest();
    // The two downloads may finish in either order: the check waits for the clear as well.
    bool cleared = false;
    // Here the callback clears the handler in the middle of delivering an answer, while a second
    // request may still be running. That request has to complete either way, by its own load or by
    // the clear.
    subscriptions.Add(plain->LoadBundleAsync("shared/a", "data", false).Subscribe([this, &cleared](const Text&) {
        handler->Clear(true);
        cleared = true;
    }));
    auto other = Listen(plain->LoadBundleAsync("shared/b", "data", false));
    ASSERT_TRUE(Until([&] { return cleared && other->completed; }));
    EXPECT_TRUE(handler->loader().AssetBundleNames().empty());
    clock.AdvanceFrames(5);

    // Gone while a download is pending: the late reply goes nowhere.
    LoadManifest();
    server.ScriptDelay(ServerPath("b1", Item), 0.2);
    auto pending = Listen(items->LoadBundleAsync("t1/t1-a-001-x", "data", false));
    clock.AdvanceFrames(2);
    ASSERT_FALSE(pending->completed);
    handler.reset();
    // Pumps longer than the scripted delay of 0.2, giving the reply time to arrive after the
    // handler is gone.
    clock.PumpUntil([] { return false; }, 0.3);
    clock.AdvanceFrames(2);
    // Unlike Clear, destroying the handler here does not answer the open request: its stream
    // simply stays silent.
    EXPECT_FALSE(pending->completed);
    EXPECT_FALSE(ContentPackage::Find(Item));
}

}  // namespace AssetBundleCacheHandlerTesting
}  // namespace Brivel::Asset

namespace Brivel::Asset {
namespace AssetBundleCacheHandlerTesting {

TEST_F(AssetBundleCacheHandlerTest, RequestCountsAndTheCachedHash) {
    Make();
    EXPECT_FALSE(handler->GetHash(Item).isValid()) << "nothing cached, no manifest";
    LoadManifest();
    server.ScriptDelay(ServerPath("b1", Item), 0.3);
    auto asset = Listen(items->LoadBundleAsync("t1/t1-a-001-x", "data", false));
    auto packageOnly = Listen(plain->LoadBundleAsync("avatar/items/t2/t2-a-001-z", "", false));
    // Read before a frame runs. The first number counts all wanted packages: Item, shared/a,
    // shared/b and the t2 package make 4. The second counts those wanted without an asset, here 1.
    EXPECT_EQ(handler->GetRequestCount(), std::make_pair(4, 1)) << "three packages with an asset, one without";
    ASSERT_TRUE(Until([&] { return asset->completed && packageOnly->completed; }));
    EXPECT_EQ(handler->GetRequestCount(), std::make_pair(0, 0));

    // Dropping the manifest leaves the stored files alone, so GetHash can fall back to the version
    // found on disk.
    handler->ManifestClear();
    const Hash128 cached = handler->GetHash(Item);
    EXPECT_TRUE(cached.isValid()) << "without a manifest, the newest cached version";
    EXPECT_TRUE(fs::is_regular_file(CacheRoot() / Item / cached.ToString()));
}

}  // namespace AssetBundleCacheHandlerTesting
}  // namespace Brivel::Asset
