/*
 * Runs `ManifestHandler` against a local server that offers small builds as static files and a
 * scripted routes document naming the builds to use. A load fetches the routes, then the manifest
 * package, size list and CRC list of the builds it needs, and the tests check which build answers
 * each lookup. They also cover what is held after a failed, skipped, cancelled or interrupted
 * load. A test normally sets `routes`, calls `Make`, which waits for the stored CRC copy to be
 * read, and then `Load`. Server and stored copy outlive a handler, so a second `Make` acts as a
 * restart of the app.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "framework/asset/ManifestHandler.h"
#include "framework/asset/ManifestHelper.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"
#include "tests/support/LogCapture.h"

namespace Brivel::Asset {
namespace {

namespace fs = std::filesystem;
using AssetTesting::Bytes;
using AssetTesting::BuiltPackage;

// Names the folder under each build's hash and also the manifest package in it, hence paths such
// as "/b1/Android/Android".
constexpr const char* platform = "Android";

// The routes documents a test serves, one per request, the last one again after the others.
class RoutesScript {
public:
    // Starts again at the first document, so a test can change the script between loads. The lock
    // is shared with `Next`, which the server calls from its route handler.
    void Set(std::vector<std::string> documents) {
        std::lock_guard lock(mutex_);
        documents_ = std::move(documents);
        served_ = 0;
    }
    LocalServer::RouteResponse Next() {
        std::lock_guard lock(mutex_);
        LocalServer::RouteResponse response;
        response.contentType = "application/json";
        // With no documents the route answers 404, which is how the tests make the routes fetch
        // itself fail. It also keeps `size() - 1` below from wrapping round.
        if (documents_.empty()) {
            response.status = 404;
            return response;
        }
        // The index stops at the last document: with two documents the requests get 0, 1, 1 and so
        // on.
        response.body = documents_[std::min(served_++, documents_.size() - 1)];
        return response;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> documents_;
    std::size_t served_ = 0;
};

std::string Routes(const std::string& items) { return R"({"items":[)" + items + "]}"; }

class ManifestHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(site());
        // The handler reads `routes`, which is declared above `server` and so outlives it.
        server.Route("/manifest/", [this](const LocalServer::RouteRequest&) { return routes.Next(); });
        server.Start();
        WriteBuilds();
    }
    // Writes all builds again, which also restores a file that a test has removed. Each text names
    // its build, so the hash of a package shows which build an answer came from. The dependencies
    // of "avatar/items/a" differ between b1 and f1 for the same purpose.
    void WriteBuilds() {
        AssetTesting::WriteBuild(site(), "b1", platform,
                                 {{"avatar/items/a", {"avatar/shared"}, "a of b1"}, {"avatar/shared", {}, "shared of b1"},
                                  {"audio/bgm/title", {}, "bgm of b1"}});
        AssetTesting::WriteBuild(site(), "b2", platform, {{"avatar/items/a", {}, "a of b2"}});
        AssetTesting::WriteBuild(site(), "f1", platform,
                                 {{"avatar/items/a", {"avatar/fixed-dep"}, "a of f1"}, {"avatar/fixed-dep", {}, "dep of f1"},
                                  {"audio/bgm/title", {}, "bgm of f1"}});
        AssetTesting::WriteBuild(site(), "f2", platform, {{"avatar/items/a", {}, "a of f2"}});
        AssetTesting::WriteBuild(site(), "c1", platform, {{"avatar/items/a", {}, "a of c1"}});
    }
    // The handler goes while the server is still running, so that stopping the server cannot reach
    // a load of the handler.
    void TearDown() override {
        handler.reset();
        server.Stop();
    }

    fs::path site() const { return paths.root() / "site"; }
    // Sets a password for the CRC copy but none for the server's files, which are plain unless a
    // test builds them otherwise.
    LoadParameter Parameter() const {
        LoadParameter parameter;
        parameter.BaseUrl = server.BaseUrl() + "/";
        parameter.PlatformFolder = platform;
        parameter.CachePath = (paths.root() / "ab").string();
        parameter.CrcCachePassword = copyPassword;
        return parameter;
    }
    ManifestHandler& Make(LoadParameter parameter) {
        // The new handler is constructed before the assignment destroys the old one, so for a
        // moment both exist.
        handler = std::make_unique<ManifestHandler>(client, parameter, "1.0.0");
        // The stored copy is read in the background. Without the wait, `localCacheCrcManifest`
        // would depend on timing.
        EXPECT_TRUE(clock.PumpUntil([&] { return handler->cacheCrcRead().IsCompleted(); }));
        return *handler;
    }
    ManifestHandler& Make() { return Make(Parameter()); }

    // Runs a load to its end; the failure text, or "" when it ended without one.
    std::string Load(Engine::CancellationToken token = {}) {
        auto load = handler->LoadManifestAsync(token);
        EXPECT_TRUE(clock.PumpUntil([&] { return load.IsCompleted(); }, 30)) << "the load did not end";
        EXPECT_FALSE(load.IsCanceled()) << "a load ends quietly, never cancelled";
        return load.IsFaulted() ? Engine::ExceptionMessage(load.Exception()) : std::string();
    }
    // Counts since the server started, so tests that load several times compare differences.
    std::size_t RoutesRequests() const { return server.RequestCount("/manifest/manifest_routes"); }
    // Reads the list straight from the build folder, without the handler, to have a value to
    // compare with. It works only for builds written without a password, and `at` throws for a
    // name the list lacks.
    std::uint32_t CrcIn(const std::string& folder, const std::string& name) const {
        auto list = ManifestHelper::CreateCrcManifest(std::string(
            [&] { auto b = AssetTesting::ReadFile(site() / folder / platform / "AssetCrc"); return std::string(b.begin(), b.end()); }()));
        return list->crc.at(name);
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    RoutesScript routes;
    // The options are made during construction and need `paths`, which must stay declared above.
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        fs::create_directories(paths.root() / "site");
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::shared_ptr<const SecureString> copyPassword = AssetTesting::Secret("copy-password");
    std::unique_ptr<ManifestHandler> handler;
};

// In the entries, type 0 is the default build, 1 the fixed build with its target packages, 2 a
// build for one app version and 3 the cache build.
const std::string defaultB1 = R"({"type":0,"hash":"b1"})";
// The second target is not in f1, so that the tests can see it fall back to the default build.
const std::string fixedF1 = R"({"type":1,"hash":"f1","targets":["avatar/items/a","avatar/not-in-f1"]})";
const std::string cacheC1 = R"({"type":3,"hash":"c1"})";

TEST_F(ManifestHandlerTest, ServesEachPackageFromItsBuild) {
    routes.Set({Routes(defaultB1 + "," + fixedF1 + "," + cacheC1)});
    auto& h = Make();
    EXPECT_EQ(Load(), "");
    ASSERT_TRUE(h.IsValid());
    EXPECT_TRUE(h.CachePrioritize());
    EXPECT_EQ(h.defaultManifest()->hash, "b1");
    EXPECT_EQ(h.fixedManifest()->hash, "f1");
    EXPECT_EQ(h.cacheManifest()->hash, "c1");
    EXPECT_EQ(*h.fixedManifest()->targets, (std::vector<std::string>{"avatar/items/a"})) << "a target the fixed build lacks is dropped";

    // A fixed package: hash, CRC, size, folder and dependencies from the fixed build.
    EXPECT_TRUE(h.IsFixed("avatar/items/a"));
    EXPECT_EQ(h.GetAssetBundleHash("avatar/items/a"), Hash128::Compute(AssetTesting::TextPackage("a of f1")));
    EXPECT_EQ(h.GetAssetBundleCrc("avatar/items/a"), CrcIn("f1", "avatar/items/a"));
    EXPECT_EQ(h.GetAssetBundleSize("avatar/items/a"), static_cast<std::int64_t>(AssetTesting::TextPackage("a of f1").size()));
    EXPECT_EQ(h.GetAssetBundleFilePath("avatar/items/a"), "f1/Android");
    // In b1 the same package depends on "avatar/shared", so this list can only have come from f1.
    EXPECT_EQ(h.GetAllDependencies("avatar/items/a"), (std::vector<std::string>{"avatar/fixed-dep"}));
    // Not a target, though the fixed build has it; and a target it lacks: the default build answers.
    for (const char* name : {"audio/bgm/title", "avatar/not-in-f1"}) {
        EXPECT_FALSE(h.IsFixed(name)) << name;
        EXPECT_EQ(h.GetAssetBundleFilePath(name), "b1/Android") << name;
    }
    EXPECT_EQ(h.GetAssetBundleHash("audio/bgm/title"), Hash128::Compute(AssetTesting::TextPackage("bgm of b1")));
    EXPECT_EQ(h.GetCacheAssetBundleHash("avatar/items/a"), Hash128::Compute(AssetTesting::TextPackage("a of c1")));
    // The cache build is asked alone: a package missing from it gives an invalid hash, although
    // the default build has one.
    EXPECT_FALSE(h.GetCacheAssetBundleHash("avatar/shared").isValid());

    // The names are those of the default build: "avatar/fixed-dep", which only f1 has, is not
    // listed.
    EXPECT_EQ(h.GetAllAssetBundleNames(), (std::vector<std::string>{"avatar/items/a", "avatar/shared", "audio/bgm/title"}));
    EXPECT_EQ(h.GetAssetBundleNames("avatar/"), (std::vector<std::string>{"avatar/items/a", "avatar/shared"}));
    EXPECT_EQ(h.GetAssetBundleNames("avatar/items/a/longer"), (std::vector<std::string>{"avatar/items/a"}))
        << "either name may begin with the other";
    EXPECT_EQ(h.GetAssetBundleNames("").size(), 3u);
    const auto sharedHash = Hash128::Compute(AssetTesting::TextPackage("shared of b1")).ToString();
    EXPECT_EQ(h.HashToName(sharedHash), "avatar/shared");
    EXPECT_EQ(h.HashToName(std::string(32, '0')), std::nullopt);

    // The files of a build come from base / hash / platform.
    EXPECT_EQ(server.RequestCount("/b1/Android/Android"), 1u);
    EXPECT_EQ(server.RequestCount("/b1/Android/AssetSize"), 1u);
    EXPECT_EQ(server.RequestCount("/b1/Android/AssetCrc"), 1u);
}

TEST_F(ManifestHandlerTest, WithFixedRoutesOffOnlyTheDefaultBuildLoads) {
    routes.Set({Routes(defaultB1 + "," + fixedF1 + "," + cacheC1)});
    auto& h = Make();
    // Has to come before the load to keep the fixed and cache builds from being fetched; the
    // routes document still names both.
    h.ChangeRoutesStatus("", false);
    EXPECT_EQ(Load(), "");
    EXPECT_TRUE(h.IsValid());
    EXPECT_EQ(h.fixedManifest(), nullptr);
    EXPECT_EQ(h.cacheManifest(), nullptr);
    EXPECT_FALSE(h.IsFixed("avatar/items/a"));
    EXPECT_FALSE(h.CachePrioritize());
    EXPECT_EQ(h.GetAssetBundleFilePath("avatar/items/a"), "b1/Android");
    EXPECT_EQ(server.RequestCount("/f1/Android/Android"), 0u);
    EXPECT_EQ(h.routesName(), "manifest_routes");

    // Turned off after a load, the builds already held stay.
    auto& again = Make();
    EXPECT_EQ(Load(), "");
    again.ChangeRoutesStatus("", false);
    // The switch leaves the held build in place but ends the priority of the cache build at once.
    EXPECT_NE(again.fixedManifest(), nullptr);
    EXPECT_FALSE(again.CachePrioritize());
}

TEST_F(ManifestHandlerTest, ReloadsWaitSixHundredSecondsAndKeepUnchangedBuilds) {
    routes.Set({Routes(defaultB1 + "," + fixedF1 + "," + cacheC1)});
    auto& h = Make();
    EXPECT_EQ(Load(), "");
    const auto fixed = h.fixedManifest();
    const auto cache = h.cacheManifest();
    const auto defaults = h.defaultManifest();
    // Taken after the first full load, so that the checks below count only what the reloads ask
    // for.
    const std::size_t requests = server.Requests().size();
    const float first = h.lastUpdateTime();

    Engine::Testing::LogCapture log;
    clock.AdvanceRealTime(10);
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(server.Requests().size(), requests) << "no request within 600 s";
    EXPECT_TRUE(log.Contains("skip reload manifest."));
    EXPECT_EQ(h.lastUpdateTime(), first);

    // 10 + 590 makes exactly 600 seconds since the first load, and that is already enough for a
    // reload.
    clock.AdvanceRealTime(590);
    // The same hashes: the fixed entry's new targets wait for a new hash.
    routes.Set({Routes(defaultB1 + R"(,{"type":1,"hash":"f1","targets":["audio/bgm/title"]},)" + cacheC1)});
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(server.Requests().size(), requests + 1) << "only the routes document";
    EXPECT_EQ(h.fixedManifest(), fixed);
    EXPECT_EQ(h.cacheManifest(), cache);
    EXPECT_EQ(h.defaultManifest(), defaults);
    EXPECT_TRUE(h.IsFixed("avatar/items/a"));
    // The time moves on although no build changed, so the next wait is counted from this load.
    EXPECT_FLOAT_EQ(h.lastUpdateTime(), first + 600);

    clock.AdvanceRealTime(600);
    // Both hashes are new, so both builds are fetched, and the document has no entry of type 3.
    routes.Set({Routes(R"({"type":0,"hash":"b2"},{"type":1,"hash":"f2","targets":["avatar/items/a"]})")});
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(h.defaultManifest()->hash, "b2");
    EXPECT_EQ(h.fixedManifest()->hash, "f2");
    EXPECT_EQ(h.cacheManifest(), nullptr) << "a cache entry that disappeared drops its build";
}

TEST_F(ManifestHandlerTest, ThreeRoutesWithoutADefaultFailTheLoad) {
    routes.Set({Routes(fixedF1)});
    auto& h = Make();
    EXPECT_EQ(Load(), "manifest load failure.");
    // A document without a usable default entry is asked for again, three times in all, before the
    // load fails. The fixed build it names is not held on its own.
    EXPECT_EQ(RoutesRequests(), 3u);
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(h.fixedManifest(), nullptr);
    EXPECT_EQ(h.lastUpdateTime(), 0.0f);
}

TEST_F(ManifestHandlerTest, RoutesOutsideTheirCapsFailTheLoadBeforeAnyBuildIsFetched) {
    struct Case {
        const char* what;
        std::string routes;
        std::string text;  // the start of the failure
    };
    std::string entries;
    // The loop runs to `MaxItems` inclusive, which makes one entry too many: 257 against a limit
    // of 256. Each entry by itself is valid, so only the number can be refused.
    for (std::size_t i = 0; i <= ManifestRoutes::MaxItems; ++i) entries += (i ? "," : "") + defaultB1;
    const std::string refused = "The manifest routes are not valid: ";
    // The nesting case reaches 17 levels with 14 brackets, since the document, its list and the
    // entry already make three. The oversized document is valid JSON followed by 65536 spaces, so
    // its size alone is at fault. The third case has a good default entry and shows that the hash
    // of a fixed entry is checked as well.
    const Case cases[] = {
        {"a hash that climbs out of the base", Routes(R"({"type":0,"hash":"../../X"})"), refused + "\"hash\" of item 0"},
        {"a hash of two segments", Routes(R"({"type":0,"hash":"b1/b2"})"), refused + "\"hash\" of item 0"},
        {"a fixed build's hash", Routes(defaultB1 + R"(,{"type":1,"hash":"f1/../../X"})"), refused + "\"hash\" of item 1"},
        {"257 entries", Routes(entries), refused + "it holds more than 256 items"},
        {"nesting 17 deep", Routes(R"({"type":0,"hash":"b1","extra":)" + std::string(14, '[') + std::string(14, ']') + "}"),
         refused + "it is not JSON"},
        {"a document over 64 KiB", Routes(defaultB1) + std::string(ManifestRoutes::MaxBytes, ' '),
         "download manifest hash in Error.\n" + server.BaseUrl() + "/manifest/manifest_routes\nThe response is larger than 65536 bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        routes.Set({c.routes});
        auto& h = Make();
        const std::size_t before = server.Requests().size();
        const std::string text = Load();
        EXPECT_EQ(text.substr(0, c.text.size()), c.text) << text;
        EXPECT_FALSE(h.IsValid());
        // Only requests from `before` onwards belong to this case, as the server's list keeps
        // growing through the loop.
        const auto requests = server.Requests();
        for (std::size_t i = before; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].path, "/manifest/manifest_routes") << "only the routes are fetched";
    }
}

TEST_F(ManifestHandlerTest, ADefaultEntryOnTheSecondOrThirdFetchSucceeds) {
    for (std::size_t fetch : {2u, 3u}) {
        SCOPED_TRACE(fetch);
        // For `fetch` 3 the script is two documents without a usable default entry and then a good
        // one, which comes on the last attempt a load makes.
        std::vector<std::string> documents(fetch - 1, Routes(R"({"type":0,"hash":""})"));
        documents.push_back(Routes(defaultB1));
        routes.Set(documents);
        const std::size_t before = RoutesRequests();
        auto& h = Make();
        EXPECT_EQ(Load(), "");
        EXPECT_TRUE(h.IsValid());
        EXPECT_EQ(RoutesRequests() - before, fetch);
    }
}

TEST_F(ManifestHandlerTest, TheVersionEntryOfTheAppWins) {
    // Neither order nor a partial match decides: "1.0" stands first but is not the app's "1.0.0",
    // and the plain default stands before the entry that wins.
    routes.Set({Routes(R"({"type":2,"version":"1.0","hash":"f2"},{"type":0,"hash":"b1"},{"type":2,"version":"1.0.0","hash":"b2"})")});
    auto& h = Make();
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(h.defaultManifest()->hash, "b2");
}

TEST_F(ManifestHandlerTest, EachFilesFailureFailsTheLoadWithItsText) {
    struct Case {
        const char* what;
        const char* missing;  // a file of b1 taken away
        std::string text;
    };
    const std::string folder = server.BaseUrl() + "/b1/Android/";
    // Each expected text is the start of the failure: a heading, then the address asked for. What
    // follows the address is not compared.
    const Case cases[] = {
        {"manifest package", "Android", "download AssetBundleManifest in Error.\n" + folder + "Android\n"},
        {"size list", "AssetSize", "download AssetBundle Size Manifest in Error.\n" + folder + "AssetSize\n"},
        {"CRC list", "AssetCrc", "download AssetBundle crc Manifest in Error.\n" + folder + "AssetCrc\n"},
        {"routes", nullptr, "download manifest hash in Error.\n" + server.BaseUrl() + "/manifest/manifest_routes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the file the case before has removed, so that one file at a time is missing.
        WriteBuilds();
        routes.Set(c.missing ? std::vector<std::string>{Routes(defaultB1 + "," + fixedF1 + "," + cacheC1)} : std::vector<std::string>{});
        if (c.missing) fs::remove(site() / "b1" / platform / c.missing);
        auto& h = Make();
        const std::string text = Load();
        EXPECT_EQ(text.substr(0, c.text.size()), c.text) << text;
        EXPECT_FALSE(h.IsValid());
        // f1 itself was complete, yet it is not kept: a load that fails on the default build takes
        // over neither of the two. The cache build is independent of them.
        EXPECT_EQ(h.fixedManifest(), nullptr);
        EXPECT_EQ(h.lastUpdateTime(), 0.0f);
        if (c.missing) {
            EXPECT_NE(h.cacheManifest(), nullptr) << "the cache-prioritised build stays";
        }
    }
}

TEST_F(ManifestHandlerTest, AnEmptyRoutesTextEndsQuietlyAndKeepsTheBuilds) {
    routes.Set({Routes(defaultB1), ""});
    auto& h = Make();
    EXPECT_EQ(Load(), "");
    const auto defaults = h.defaultManifest();
    // After 600 seconds the second load really fetches the routes instead of being skipped, and so
    // gets the second document.
    clock.AdvanceRealTime(600);
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(h.defaultManifest(), defaults);
    EXPECT_TRUE(h.IsValid());
}

TEST_F(ManifestHandlerTest, ClearDropsTheFixedAndDefaultBuildsAndRereadsTheCopy) {
    routes.Set({Routes(defaultB1 + "," + fixedF1 + "," + cacheC1)});
    auto& h = Make();
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(h.localCacheCrcManifest(), nullptr) << "a loaded CRC list drops the copy";
    h.Clear();
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(h.fixedManifest(), nullptr);
    EXPECT_TRUE(h.CachePrioritize());
    // `Clear` sets the time to the largest float, unlike the 0 found when the first load has
    // failed.
    EXPECT_EQ(h.lastUpdateTime(), std::numeric_limits<float>::max());
    // `Clear` starts a new read of the stored copy, which has to end before the CRC lookup can be
    // answered from it.
    ASSERT_TRUE(clock.PumpUntil([&] { return h.cacheCrcRead().IsCompleted(); }));
    ASSERT_NE(h.localCacheCrcManifest(), nullptr);
    EXPECT_EQ(h.GetAssetBundleCrc("avatar/shared"), CrcIn("b1", "avatar/shared"));
    // Names and hash lookups do not reach into the cache build: it is still held, but the list is
    // empty and even its own hash finds no name.
    EXPECT_TRUE(h.GetAllAssetBundleNames().empty());
    EXPECT_EQ(h.HashToName(h.cacheManifest()->manifest->GetAssetBundleHash("avatar/items/a").ToString()), std::nullopt);
}

TEST_F(ManifestHandlerTest, WithNoBuildToReadLookupsAnswerNothing) {
    auto& h = Make();
    EXPECT_FALSE(h.IsValid());
    EXPECT_FALSE(h.GetAssetBundleHash("x").isValid());
    EXPECT_EQ(h.GetAssetBundleFilePath("x"), "");
    EXPECT_EQ(h.GetAssetBundleCrc("x"), 0u);
    EXPECT_EQ(h.GetAssetBundleSize("x"), 0);
    EXPECT_TRUE(h.GetAllDependencies("x").empty());

    Engine::Testing::LogCapture log;
    // A handler without an HTTP client can be made. Its load logs an error and completes at once
    // without a failure, so the caller gets no exception.
    ManifestHandler orphan(nullptr, Parameter(), "1.0.0");
    auto load = orphan.LoadManifestAsync();
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "manifest handler http client is null."));
    EXPECT_EQ(RoutesRequests(), 0u);
}

TEST_F(ManifestHandlerTest, TheCopyAnswersCrcsBeforeALoadAndAfterARestart) {
    routes.Set({Routes(defaultB1)});
    Make();
    EXPECT_EQ(Load(), "");
    EXPECT_TRUE(fs::exists(paths.root() / "ab" / "crc"));

    // A new handler (the next start of the app) reads the copy the load wrote.
    auto& restarted = Make();
    // This handler has loaded nothing yet, so the CRC can only come from the file.
    ASSERT_NE(restarted.localCacheCrcManifest(), nullptr);
    EXPECT_EQ(restarted.GetAssetBundleCrc("avatar/items/a"), CrcIn("b1", "avatar/items/a"));
    // Once a build with a CRC list is loaded, it answers instead of the copy.
    routes.Set({Routes(R"({"type":0,"hash":"b2"})")});
    EXPECT_EQ(Load(), "");
    // If the two builds had the same CRC, the next check could not tell the new list from the
    // copy.
    EXPECT_NE(CrcIn("b2", "avatar/items/a"), CrcIn("b1", "avatar/items/a"));
    EXPECT_EQ(restarted.GetAssetBundleCrc("avatar/items/a"), CrcIn("b2", "avatar/items/a"));
    EXPECT_EQ(restarted.localCacheCrcManifest(), nullptr);

    // A copy under another password is deleted with a warning.
    routes.Set({Routes(defaultB1)});
    Engine::Testing::LogCapture log;
    LoadParameter other = Parameter();
    // The file now holds a copy written under the first password, which this one cannot turn back
    // into a list.
    other.CrcCachePassword = AssetTesting::Secret("another");
    auto& wrong = Make(other);
    EXPECT_EQ(wrong.localCacheCrcManifest(), nullptr);
    EXPECT_FALSE(fs::exists(paths.root() / "ab" / "crc"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "load cache crc Manifest in Error. => "));

    // Without any password there is no copy at all.
    LoadParameter none = Parameter();
    none.CrcCachePassword = nullptr;
    auto& plain = Make(none);
    EXPECT_FALSE(plain.cacheCrc());
    // The load succeeds without a password; it just writes no file.
    EXPECT_EQ(Load(), "");
    EXPECT_FALSE(fs::exists(paths.root() / "ab" / "crc"));
}

TEST_F(ManifestHandlerTest, AnEncipheredServerIsReadWithTheContentPassword) {
    const auto content = AssetTesting::Secret("content-password");
    // The password is used to encipher the build's files, so the handler can read them only with
    // the same `Password`.
    AssetTesting::WriteBuild(site(), "e5", platform, {{"avatar/items/a", {"avatar/shared"}}, {"avatar/shared", {}}}, content.get());
    routes.Set({Routes(R"({"type":0,"hash":"e5"})")});
    LoadParameter parameter = Parameter();
    parameter.Password = content;
    auto& h = Make(parameter);
    EXPECT_EQ(Load(), "");
    ASSERT_TRUE(h.IsValid());
    EXPECT_EQ(h.GetAllDependencies("avatar/items/a"), (std::vector<std::string>{"avatar/shared"}));

    // The copy is the plain list under the content password and the copy's own salt.
    const std::uint32_t loaded = h.GetAssetBundleCrc("avatar/shared");
    // 0 is the answer for an unknown package, so equal values below would prove nothing if this
    // were 0.
    EXPECT_NE(loaded, 0u);
    auto& restarted = Make(parameter);
    ASSERT_NE(restarted.localCacheCrcManifest(), nullptr);
    // The second handler has not loaded, so an equal CRC shows that the copy was stored in a form
    // it can read back.
    EXPECT_EQ(restarted.GetAssetBundleCrc("avatar/shared"), loaded);
}

TEST_F(ManifestHandlerTest, ACancelledLoadEndsQuietlyKeepingWhatWasHeld) {
    routes.Set({Routes(defaultB1 + "," + fixedF1)});
    auto& h = Make();
    EXPECT_EQ(Load(), "");
    const auto fixed = h.fixedManifest();
    const auto defaults = h.defaultManifest();
    // Kept to show that a cancelled load does not count as an update.
    const float attempt = h.lastUpdateTime();

    // A new build whose manifest package is slow to come.
    clock.AdvanceRealTime(600);
    routes.Set({Routes(R"({"type":0,"hash":"b2"},{"type":1,"hash":"f2","targets":["avatar/items/a"]})")});
    // Holds back one file of b2, so the load is still incomplete when it is cancelled.
    server.ScriptDelay("/b2/Android/Android", 30);
    Engine::CancellationTokenSource source;
    auto load = h.LoadManifestAsync(source.Token());
    ASSERT_TRUE(clock.PumpUntil([&] { return server.RequestCount("/b2/Android/Android") == 1; }));
    source.Cancel();
    ASSERT_TRUE(clock.PumpUntil([&] { return load.IsCompleted(); }));
    // Cancellation ends the task as completed, neither failed nor cancelled. A caller who needs to
    // know whether new builds arrived must look at the manifests.
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(h.IsValid());
    // The same objects as before: nothing of b2 or f2 is taken over from a load that did not
    // finish.
    EXPECT_EQ(h.defaultManifest(), defaults);
    EXPECT_EQ(h.fixedManifest(), fixed);
    EXPECT_EQ(h.lastUpdateTime(), attempt);
    server.ScriptDelay("/b2/Android/Android", 0);
}

TEST_F(ManifestHandlerTest, DestroyingTheHandlerEndsALoadInFlight) {
    routes.Set({Routes(defaultB1)});
    server.ScriptDelay("/b1/Android/AssetCrc", 30);
    Make();
    // The test keeps the task itself, so it can still watch the load after the handler has gone.
    auto load = handler->LoadManifestAsync();
    ASSERT_TRUE(clock.PumpUntil([&] { return server.RequestCount("/b1/Android/AssetCrc") == 1; }));
    // Destroying the handler has to end the load, since otherwise code awaiting the task would
    // stay suspended.
    handler.reset();
    ASSERT_TRUE(clock.PumpUntil([&] { return load.IsCompleted(); }, 20));
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    server.ScriptDelay("/b1/Android/AssetCrc", 0);
}


TEST_F(ManifestHandlerTest, TheHandlerMayGoInsideTheContinuationOfItsLoad) {
    routes.Set({Routes(defaultB1 + "," + fixedF1)});
    Make();
    bool wasValid = false;
    // The coroutine takes its arguments by reference, so `handler` and `wasValid` must outlive the
    // task; both do, as the test waits for it. The lambda captures nothing, so the coroutine does
    // not depend on the lambda object.
    auto owner = [](std::unique_ptr<ManifestHandler>& held, bool& valid) -> Engine::Task<void> {
        auto load = held->LoadManifestAsync();
        co_await load;
        valid = held->IsValid();
        // Runs in the continuation of the load, so the handler is destroyed while the end of its
        // own load may still be on the call stack. The load must not touch the handler after
        // resuming its awaiter.
        held.reset();
    };
    auto task = owner(handler, wasValid);
    ASSERT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(wasValid);
    EXPECT_EQ(handler, nullptr);
    // Work the load left behind (a CRC copy write, parses on the pool) ends without the handler.
    clock.PumpUntil([] { return false; }, 0.2);
}


TEST_F(ManifestHandlerTest, EngineShutdownDuringALoadLeavesNoHalfBuild) {
    routes.Set({Routes(defaultB1)});
    server.ScriptDelay("/b1/Android/AssetSize", 30);
    auto& h = Make();
    auto load = h.LoadManifestAsync();
    // The size list is now outstanding, so the default build cannot be complete when the shutdown
    // comes.
    ASSERT_TRUE(clock.PumpUntil([&] { return server.RequestCount("/b1/Android/AssetSize") == 1; }));
    Engine::Application::Shutdown();
    // Nothing is pumped after the shutdown, so the load must have ended within that call.
    ASSERT_TRUE(load.IsCompleted()) << "shutdown ends the transfers, and with them the load";
    EXPECT_FALSE(h.IsValid());
    // A build is held only as a whole: with its size list missing, no part of b1 is visible.
    EXPECT_EQ(h.defaultManifest(), nullptr);
    server.ScriptDelay("/b1/Android/AssetSize", 0);
}

}  // namespace
}  // namespace Brivel::Asset
