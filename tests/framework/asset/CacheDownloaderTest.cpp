/*
 * Runs CacheDownloader against a local HTTP server and a scoped file tree, and checks whether each
 * job ends done or failed, with its status, error text, content and cache file. The fixture builds
 * one small package and takes the hash and CRC from its bytes, and Make passes both to the job. A
 * test picks the route a job takes by writing the package to the server's folder, to the cache
 * folder, to both or to neither. Run sends a job and pumps the test clock until it ends. Open
 * packages and reachability outlive a single test, so TearDown clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/NetworkReachability.h"
#include "framework/asset/CacheDownloader.h"
#include "framework/asset/Hash128.h"
#include "framework/asset/TextAsset.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace Brivel::Asset {
namespace CacheDownloaderTesting {

namespace fs = std::filesystem;
using AssetTesting::ReadFile;
using AssetTesting::TextPackage;
using AssetTesting::WriteFile;
using Engine::Platform::NetworkReachability;
using Engine::Platform::Reachability;

constexpr const char* ServerFolder = "0123456789abcdef0123456789abcdef/unknown";
constexpr const char* PackageName = "avatar/items/c00003/c00003-a-001-faceline";

// Reads the CRC from the last four bytes of a package, lowest byte first: a file ending in 78 56
// 34 12 gives 0x12345678. The top byte is cast before its shift because a uint8_t promotes to a
// signed int, where 0x80 or more shifted by 24 would reach the sign bit. The file must hold at
// least four bytes, or size() - 4 wraps round.
std::uint32_t CrcOf(const std::vector<std::uint8_t>& file) {
    return file[file.size() - 4] | file[file.size() - 3] << 8 | file[file.size() - 2] << 16 |
           static_cast<std::uint32_t>(file[file.size() - 1]) << 24;
}

class CacheDownloaderTest : public testing::Test {
protected:
    void SetUp() override {
        server.Start();
        // Built first, because the hash and the CRC below are computed from these exact bytes.
        packageFile = TextPackage("the item");
        hash = Hash128::Compute(packageFile).ToString();
        crc = CrcOf(packageFile);
    }
    void TearDown() override {
        // The jobs here share one package name, so a package left open would be handed to the next
        // test in place of its own file.
        for (auto& package : ContentPackage::GetAllLoadedAssetBundles()) package->Unload(true);
        Reachability::Reset();
        server.Stop();
    }
    // Writes the package where the server looks for ServerFolder/PackageName. A test that skips
    // this call leaves the server without the file.
    void ServePackage() { WriteFile(paths.root() / "site" / ServerFolder / PackageName, packageFile); }
    fs::path CacheRoot() const { return paths.persistentDataPath() / "ab"; }
    // The package name is a folder and the hash is the file name, so two versions of one package
    // never share a path.
    fs::path CacheFile() const { return CacheRoot() / PackageName / hash; }
    // "?" stands for the fixture's own hash, so a test can pass any other text, an empty one
    // included, and have it reach the job unchanged.
    std::shared_ptr<CacheDownloader> Make(bool downloadOnly = false, std::string withHash = "?",
                                          CacheDownloader::Secret password = nullptr) {
        return std::make_shared<CacheDownloader>(ServerFolder, PackageName, CacheRoot().string(), std::move(password),
                                                 downloadOnly, withHash == "?" ? hash : withHash, crc);
    }
    // Sends and runs frames until the downloader has ended.
    void Run(const std::shared_ptr<CacheDownloader>& downloader, Engine::CancellationToken token = {}) {
        // The outcome of the wait is not checked here. A job that does not end within the limit
        // shows up in the caller's own checks of IsDone or IsError.
        downloader->Send(client, server.BaseUrl(), token);
        clock.PumpUntil([&] { return downloader->IsDone() || downloader->IsError(); }, 5);
    }
    // Pumps until the load ends and gives an empty string when it produced no asset, so a failed
    // load appears as a text mismatch and not as a null access.
    std::string TextOf(const std::shared_ptr<ContentPackage>& package) {
        auto load = package->LoadAssetAsync<TextAsset>("data");
        clock.PumpUntil([&] { return load.isDone(); }, 5);
        return load.result() ? load.result()->text() : "";
    }

    Engine::TestClock clock;
    // Must stay above server: members are built in declaration order, and the server's initialiser
    // already calls paths.root().
    Engine::ScopedPaths paths;
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        fs::create_directories(paths.root() / "site");
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::vector<std::uint8_t> packageFile;
    std::string hash;
    std::uint32_t crc = 0;
};

TEST_F(CacheDownloaderTest, DownloadsIntoTheCacheThenOpensFromItWithoutARequest) {
    ServePackage();
    auto first = Make();
    Run(first);
    ASSERT_TRUE(first->IsDone()) << first->Error();
    EXPECT_FALSE(first->IsError());
    EXPECT_EQ(first->ResponseCode(), 200);
    EXPECT_EQ(first->Progress(), 1.0f);
    EXPECT_EQ(ReadFile(CacheFile()), packageFile);
    ASSERT_TRUE(first->GetContent());
    EXPECT_EQ(first->GetContent()->name(), PackageName);
    EXPECT_EQ(TextOf(first->GetContent()), "the item");
    // Closed so that the second job has to read the cache file and is not given the package that
    // is still open.
    first->GetContent()->Unload(true);

    // Offline, the cached version opens; no second request is made.
    Reachability::Set(NetworkReachability::NotReachable);
    auto second = Make();
    Run(second);
    ASSERT_TRUE(second->IsDone()) << second->Error();
    // Zero means that no HTTP response was involved. The single request counted below is the first
    // job's.
    EXPECT_EQ(second->ResponseCode(), 0);
    ASSERT_TRUE(second->GetContent());
    EXPECT_EQ(server.RequestCount(std::string("/") + ServerFolder + "/" + PackageName), 1u);
}

TEST_F(CacheDownloaderTest, AnOpenPackageIsReusedWithoutReadingTheFile) {
    WriteFile(CacheFile(), packageFile);
    auto first = Make();
    Run(first);
    ASSERT_TRUE(first->GetContent());
    fs::remove(CacheFile());
    // Three bytes that cannot open as a package replace the good file, so equal content pointers
    // can only come from the package still open.
    WriteFile(CacheFile(), {1, 2, 3});
    auto second = Make();
    Run(second);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(second->GetContent(), first->GetContent());
}

TEST_F(CacheDownloaderTest, DownloadOnlyStoresWithoutOpening) {
    ServePackage();
    auto fetch = Make(true);
    Run(fetch);
    EXPECT_TRUE(fetch->IsDone());
    EXPECT_FALSE(fetch->GetContent());
    EXPECT_EQ(ReadFile(CacheFile()), packageFile);
    EXPECT_FALSE(ContentPackage::Find(PackageName));

    // The file is in the cache by now. A download-only job ends done without content in this case
    // too, just as after a real transfer.
    auto cached = Make(true);
    Run(cached);
    EXPECT_TRUE(cached->IsDone());
    EXPECT_FALSE(cached->GetContent());
}

TEST_F(CacheDownloaderTest, ABadCachedFileEndsDoneWithoutContent) {
    // The first file is no package at all. The second is well formed but lies under the wrong
    // hash, and its CRC differs from the one given to the job. Both end done and not failed, so a
    // caller has to test GetContent as well as IsDone.
    for (const auto& bytes : {std::vector<std::uint8_t>{1, 2, 3}, TextPackage("another version")}) {
        WriteFile(CacheFile(), bytes);
        auto downloader = Make();
        Run(downloader);
        EXPECT_TRUE(downloader->IsDone());
        EXPECT_FALSE(downloader->IsError());
        EXPECT_FALSE(downloader->GetContent()) << "bad bytes or a CRC that does not match";
    }
}

TEST_F(CacheDownloaderTest, FailuresBeforeAnyTransfer) {
    struct Case {
        const char* what;
        bool withClient;
        std::string hash;
        bool reachable;
        std::int64_t status;
        std::string error;
    };
    // The 404 of the second case is set by the downloader itself: the request list checked at the
    // end stays empty.
    const Case cases[] = {
        {"no client", false, "?", true, 0, "http client is null."},
        {"no hash", true, "", true, 404, "doesn't exist in the AssetBundleManifest."},
        {"offline and not cached", true, "?", false, 0, "network is not reachable."},
    };
    for (const auto& c : cases) {
        Reachability::Set(c.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                      : NetworkReachability::NotReachable);
        auto downloader = Make(false, c.hash);
        // No frames are pumped, because these failures are already set when Send returns.
        downloader->Send(c.withClient ? client : nullptr, server.BaseUrl(), {});
        EXPECT_TRUE(downloader->IsError()) << c.what;
        EXPECT_FALSE(downloader->IsDone()) << c.what;
        EXPECT_EQ(downloader->ResponseCode(), c.status) << c.what;
        EXPECT_EQ(downloader->Error(), c.error) << c.what;
        EXPECT_EQ(downloader->Progress(), 0.0f) << c.what;
    }
    EXPECT_TRUE(server.Requests().empty());
    // "avatar" is the first folder of the package name, so its absence shows that a refused job
    // creates no folders for its package.
    EXPECT_FALSE(fs::exists(CacheRoot() / "avatar"));
}

TEST_F(CacheDownloaderTest, ACachedOnlyJobWhoseFileIsGoneFailsWithoutARequest) {
    // The package is served on purpose: the empty request list then shows that the job never
    // asked, not that the server had nothing to give.
    ServePackage();
    auto downloader = std::make_shared<CacheDownloader>("", PackageName, CacheRoot().string(), nullptr, false, hash, crc);
    downloader->Send(client, server.BaseUrl(), {});
    EXPECT_TRUE(downloader->IsError());
    EXPECT_EQ(downloader->ResponseCode(), 404);
    EXPECT_EQ(downloader->Error(), "doesn't exist in the AssetBundleManifest.");
    EXPECT_TRUE(server.Requests().empty());

    WriteFile(CacheFile(), packageFile);
    // Takes the same arguments as the failed job above. Only the file on disk differs, and that
    // decides the result.
    auto cached = std::make_shared<CacheDownloader>("", PackageName, CacheRoot().string(), nullptr, false, hash, crc);
    Run(cached);
    EXPECT_TRUE(cached->IsDone());
    EXPECT_TRUE(cached->GetContent());
}

TEST_F(CacheDownloaderTest, AConnectionFailureKeepsStatusZero) {
    // Read while the server is still running. Run is not used below because it would ask the
    // stopped server for its address.
    const std::string base = server.BaseUrl();
    server.Stop();
    auto downloader = Make();
    downloader->Send(client, base, {});
    clock.PumpUntil([&] { return downloader->IsDone() || downloader->IsError(); }, 5);
    EXPECT_TRUE(downloader->IsError());
    EXPECT_EQ(downloader->ResponseCode(), 0);
    EXPECT_NE(downloader->Error(), "");
    EXPECT_FALSE(fs::exists(CacheFile()));
}

TEST_F(CacheDownloaderTest, AnErrorStatusIsAFailureWithItsStatusAndNoFile) {
    for (const long status : {404L, 500L, 503L}) {
        // Scripts the answer for this path, so the package itself need not be served.
        server.ScriptFailure(std::string("/") + ServerFolder + "/" + PackageName, {static_cast<int>(status)});
        auto downloader = Make();
        Run(downloader);
        EXPECT_TRUE(downloader->IsError()) << status;
        EXPECT_FALSE(downloader->IsDone()) << status;
        EXPECT_EQ(downloader->ResponseCode(), status);
        EXPECT_NE(downloader->Error(), "") << status;
        EXPECT_FALSE(downloader->GetContent());
        EXPECT_FALSE(fs::exists(CacheFile())) << status;
    }
}

TEST_F(CacheDownloaderTest, CancellationFailsWith400AndLeavesNoFile) {
    ServePackage();
    server.ScriptDelay(std::string("/") + ServerFolder + "/" + PackageName, 30);
    Engine::CancellationTokenSource source;
    auto downloader = Make();
    downloader->Send(client, server.BaseUrl(), source.Token());
    // Waits until the server has seen the request, so that the cancel meets a transfer under way
    // and not a job that has yet to start.
    ASSERT_TRUE(clock.PumpUntil([&] { return !server.Requests().empty(); }, 5));
    source.Cancel();
    clock.PumpUntil([&] { return downloader->IsError(); }, 5);
    EXPECT_TRUE(downloader->IsError());
    EXPECT_FALSE(downloader->IsDone());
    EXPECT_EQ(downloader->ResponseCode(), 400);
    EXPECT_FALSE(fs::exists(CacheFile()));
    // Lifted before the copy runs, so that its request is answered without the wait.
    server.ScriptDelay(std::string("/") + ServerFolder + "/" + PackageName, 0);

    // Clone gives a job that has not been sent: it keeps the name and cache path but takes over
    // neither the error nor the cancellation.
    auto copy = std::static_pointer_cast<CacheDownloader>(downloader->Clone());
    EXPECT_FALSE(copy->IsError());
    EXPECT_EQ(copy->Key(), PackageName);
    EXPECT_EQ(copy->CachePath(), CacheFile());
    Run(copy);
    EXPECT_TRUE(copy->IsDone()) << "the copy fetches the same version";
    EXPECT_TRUE(copy->GetContent());
}

TEST_F(CacheDownloaderTest, EncipheredPackagesAreStoredAsServedAndReadDeciphered) {
    auto password = AssetTesting::Secret("content password");
    auto served = packageFile;
    // Cipher changes the bytes in place, with the package name as salt, so it works on a copy and
    // packageFile stays plain. The hash and CRC given to the job are still those of the plain
    // bytes.
    ManifestHelper::Cipher(served, *password, PackageName);
    WriteFile(paths.root() / "site" / ServerFolder / PackageName, served);
    auto downloader = Make(false, "?", password);
    Run(downloader);
    ASSERT_TRUE(downloader->IsDone()) << downloader->Error();
    EXPECT_EQ(ReadFile(CacheFile()), served);
    ASSERT_TRUE(downloader->GetContent());
    EXPECT_EQ(TextOf(downloader->GetContent()), "the item");
}

TEST_F(CacheDownloaderTest, NamesThatWouldLeaveTheCacheAreRefused) {
    // Joined to the cache root, this name resolves to persistentDataPath()/escape, one level above
    // "ab", which is the path checked at the end.
    auto downloader = std::make_shared<CacheDownloader>(ServerFolder, "../escape", CacheRoot().string(), nullptr, false,
                                                        hash, crc);
    downloader->Send(client, server.BaseUrl(), {});
    EXPECT_TRUE(downloader->IsError());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(fs::exists(paths.persistentDataPath() / "escape"));
}

TEST_F(CacheDownloaderTest, TheSchedulerCreatesTheCacheRoot) {
    // Constructing the scheduler is enough; no job is added.
    ParallelCacheDownloader scheduler(client, server.BaseUrl(), CacheRoot(), ParallelLoadParam{50, 50, 0, 0});
    EXPECT_TRUE(fs::is_directory(CacheRoot()));
}

}  // namespace CacheDownloaderTesting
}  // namespace Brivel::Asset
