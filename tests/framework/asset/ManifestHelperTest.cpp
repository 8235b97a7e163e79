#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "framework/asset/ManifestHelper.h"
#include "framework/asset/ManifestRoutes.h"
#include "framework/asset/PackageManifest.h"
#include "framework/asset/PackageWriter.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace Brivel::Asset {
namespace {

namespace fs = std::filesystem;
using AssetTesting::Bytes;

class ManifestHelperTest : public testing::Test {
protected:
    void SetUp() override { server.Start(); }
    void TearDown() override { server.Stop(); }

    template <class T>
    T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); })) << "no end in time";
        return task.Result();
    }
    // The failure text of a task that must fail.
    template <class T>
    std::string FailureOf(const Engine::Task<T>& task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); })) << "no end in time";
        if (!task.IsFaulted()) return "(no failure)";
        return Engine::ExceptionMessage(task.Exception());
    }
    std::string Url(const std::string& path = "") const { return server.BaseUrl() + "/" + path; }
    void Serve(const std::string& path, const std::vector<std::uint8_t>& bytes) { AssetTesting::WriteFile(paths.root() / "site" / path, bytes); }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    LocalServer::HttpServer server{[this] {
        fs::create_directories(paths.root() / "site");
        LocalServer::HttpServerOptions options;
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::string copyPath = (paths.root() / "ab" / "crc").string();
};

TEST_F(ManifestHelperTest, EachLoaderFailsWithItsOwnText) {
    Serve("b/junk", Bytes("not a package"));
    Serve("b/badlist", Bytes("name-without-value\n"));
    PackageWriter unsafe;
    unsafe.Add("AssetBundleManifest", PackageEntryKind::Manifest,
               Bytes(R"({"packages":[{"name":"../../outside","hash":"0123456789abcdef0123456789abcdef","dependencies":[]}]})"));
    Serve("b/unsafe", unsafe.Write());
    const std::string folder = Url("b");
    const std::string missing = folder + "/missing";
    const std::string notFound = "Response status code does not indicate success: 404 (Not Found).";
    struct Case {
        const char* what;
        Engine::Task<bool> failure;
        std::string text;
    };
    auto failing = [](auto task) -> Engine::Task<bool> {
        co_await task;
        co_return true;
    };
    const std::string manifestLead = "download AssetBundleManifest in Error.\n";
    const std::string sizeLead = "download AssetBundle Size Manifest in Error.\n";
    const std::string crcLead = "download AssetBundle crc Manifest in Error.\n";
    Case cases[] = {
        {"routes", failing(ManifestHelper::LoadManifestHash(client, folder, "missing")),
         "download manifest hash in Error.\n" + missing + "\n" + notFound},
        {"manifest status", failing(ManifestHelper::LoadManifestAsync(client, folder, "missing", {})),
         manifestLead + missing + "\n" + manifestLead + missing + "\nNot Found"},
        {"manifest bytes", failing(ManifestHelper::LoadManifestAsync(client, folder, "junk", {})),
         manifestLead + folder + "/junk\nNot a valid content package: the header is cut short."},
        {"manifest naming a path outside the rule", failing(ManifestHelper::LoadManifestAsync(client, folder, "unsafe", {})),
         manifestLead + folder + "/unsafe\nNot a valid package manifest: \"../../outside\" is not a package name."},
        {"size status", failing(ManifestHelper::LoadSizeManifestAsync(client, folder, "missing")),
         sizeLead + missing + "\n" + notFound},
        {"secure size status", failing(ManifestHelper::LoadSecureSizeManifestAsync(client, folder, "missing", AssetTesting::Secret("p"), {})),
         sizeLead + missing + "\n" + sizeLead + missing + "\nNot Found"},
        {"size line", failing(ManifestHelper::LoadSizeManifestAsync(client, folder, "badlist")),
         sizeLead + folder + "/badlist\nThe list line \"name-without-value\" has no value."},
        {"crc status", failing(ManifestHelper::LoadCrcManifestAsync(client, folder, "missing", nullptr, "", {})),
         crcLead + missing + "\n" + crcLead + missing + "\nNot Found"},
        {"secure crc line", failing(ManifestHelper::LoadSecureCrcManifestAsync(client, folder, "badlist", AssetTesting::Secret("p"), "", {})),
         crcLead + folder + "/badlist\nThe list line"},
        {"no client", failing(ManifestHelper::LoadCrcManifestAsync(nullptr, folder, "x", nullptr, "", {})),
         crcLead + folder + "/x\nhttp client is null."},
        {"no server", failing(ManifestHelper::LoadManifestHash(client, "http://127.0.0.1:1", "r")),
         "download manifest hash in Error.\nhttp://127.0.0.1:1/r\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = FailureOf(c.failure);
        EXPECT_EQ(text.substr(0, c.text.size()), c.text) << text;
    }
    EXPECT_FALSE(fs::exists(copyPath)) << "no copy after a failed download";
}

TEST_F(ManifestHelperTest, ListsOver16MiBAndRoutesOver64KiBAreRefused) {
    Serve("b/routes", Bytes(std::string(ManifestRoutes::MaxBytes + 1, ' ')));
    const std::string routes = FailureOf(ManifestHelper::LoadManifestHash(client, Url("b"), "routes"));
    EXPECT_NE(routes.find("larger than 65536 bytes"), std::string::npos) << routes;
    std::string big(ManifestHelper::MaxListBytes + 1, '\n');
    Serve("b/big", Bytes(big));
    const std::string size = FailureOf(ManifestHelper::LoadSizeManifestAsync(client, Url("b"), "big"));
    EXPECT_NE(size.find("larger than 16777216 bytes"), std::string::npos) << size;
    const std::string crc = FailureOf(ManifestHelper::LoadCrcManifestAsync(client, Url("b"), "big", nullptr, "", {}));
    EXPECT_NE(crc.find("larger than 16777216 bytes"), std::string::npos) << crc;
}

TEST_F(ManifestHelperTest, EmptyFileNamesGiveNothingWithoutARequest) {
    EXPECT_EQ(Await(ManifestHelper::LoadManifestAsync(client, Url(), "", {})), nullptr);
    EXPECT_EQ(Await(ManifestHelper::LoadSizeManifestAsync(client, Url(), "")), nullptr);
    EXPECT_EQ(Await(ManifestHelper::LoadCrcManifestAsync(client, Url(), "", AssetTesting::Secret("p"), copyPath, {})), nullptr);
    EXPECT_EQ(Await(ManifestHelper::LoadSecureCrcManifestAsync(client, Url(), "", AssetTesting::Secret("p"), copyPath, {})), nullptr);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ManifestHelperTest, TheCopyIsTheLatestListWholeUnderItsOwnSalt) {
    const auto password = AssetTesting::Secret("copy-key");
    Serve("b/AssetCrc", Bytes("first/package 11\nsecond/package 22\nthird 33\n"));
    auto first = Await(ManifestHelper::LoadCrcManifestAsync(client, Url("b"), "AssetCrc", password, copyPath, {}));
    EXPECT_EQ(first->GetCrc("second/package"), 22u);
    auto stored = AssetTesting::ReadFile(copyPath);
    ManifestHelper::Cipher(stored, *password, "crc");
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "first/package 11\nsecond/package 22\nthird 33\n");
    EXPECT_EQ(fs::status(copyPath).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A shorter list leaves a copy of exactly its length.
    const std::string shorter = "only 7\n";
    Serve("b/AssetCrc", Bytes(shorter));
    Await(ManifestHelper::LoadCrcManifestAsync(client, Url("b"), "AssetCrc", password, copyPath, {}));
    EXPECT_EQ(fs::file_size(copyPath), shorter.size());
    auto copy = Await(ManifestHelper::LoadCrcManifestCacheAsync(copyPath, password, {}));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->crc.size(), 1u);
    EXPECT_EQ(copy->GetCrc("only"), 7u);
    for (const auto& file : fs::directory_iterator(fs::path(copyPath).parent_path()))
        EXPECT_EQ(file.path().filename(), "crc") << "no temporary file is left behind";

    EXPECT_EQ(Await(ManifestHelper::LoadCrcManifestCacheAsync((paths.root() / "none" / "crc").string(), password, {})), nullptr);
    const std::string wrong = FailureOf(ManifestHelper::LoadCrcManifestCacheAsync(copyPath, AssetTesting::Secret("other"), {}));
    EXPECT_TRUE(wrong.starts_with("load cache crc Manifest in Error. => ")) << wrong;
}

TEST_F(ManifestHelperTest, ASecureListIsCopiedPlainUnderTheCopysSalt) {
    const auto password = AssetTesting::Secret("content-key");
    auto list = Bytes("pkg 4294967295\n");
    ManifestHelper::Cipher(list, *password, "AssetCrc");
    Serve("b/AssetCrc", list);
    auto crcs = Await(ManifestHelper::LoadSecureCrcManifestAsync(client, Url("b"), "AssetCrc", password, copyPath, {}));
    EXPECT_EQ(crcs->GetCrc("pkg"), 4294967295u);
    auto copy = Await(ManifestHelper::LoadCrcManifestCacheAsync(copyPath, password, {}));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetCrc("pkg"), 4294967295u);

    auto sizes = Bytes("pkg 10\n");
    ManifestHelper::Cipher(sizes, *password, "AssetSize");
    Serve("b/AssetSize", sizes);
    EXPECT_EQ(Await(ManifestHelper::LoadSecureSizeManifestAsync(client, Url("b"), "AssetSize", password, {}))->GetSize("pkg"), 10);

    AssetTesting::WriteBuild(paths.root() / "site", "h", "Android", {{"pkg", {"dep"}}, {"dep", {}}}, password.get());
    auto manifest = Await(ManifestHelper::LoadSecureManifestAsync(client, Url("h/Android"), "Android", password, {}));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllDependencies("pkg"), (std::vector<std::string>{"dep"}));
    const std::string wrong = FailureOf(ManifestHelper::LoadSecureManifestAsync(client, Url("h/Android"), "Android", AssetTesting::Secret("x"), {}));
    EXPECT_TRUE(wrong.starts_with("download AssetBundleManifest in Error.\n")) << wrong;
}

TEST_F(ManifestHelperTest, AFailedReadDeletesOnlyTheCopyItRead) {
    const auto password = AssetTesting::Secret("copy-key");
    AssetTesting::WriteFile(copyPath, Bytes("garbage that will not decipher into a list"));
    auto seen = std::make_shared<ManifestHelper::CrcCopyFile>();
    auto read = ManifestHelper::LoadCrcManifestCacheAsync(copyPath, password, {}, seen);
    FailureOf(read);
    ASSERT_TRUE(seen->seen);

    // A fresh copy is renamed into place before the reader gets to delete the bad one.
    ManifestHelper::WriteCrcCopy(copyPath, Bytes("fresh 1\n"), *password);
    EXPECT_FALSE(ManifestHelper::DeleteCrcCopy(copyPath, *seen));
    auto copy = Await(ManifestHelper::LoadCrcManifestCacheAsync(copyPath, password, {}, seen));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetCrc("fresh"), 1u);
    EXPECT_TRUE(ManifestHelper::DeleteCrcCopy(copyPath, *seen));
    EXPECT_FALSE(fs::exists(copyPath));
}

TEST_F(ManifestHelperTest, CancellingADownloadFailsItWithTheLoadersText) {
    Serve("b/AssetCrc", Bytes("a 1\n"));
    server.ScriptDelay("/b/AssetCrc", 30);
    Engine::CancellationTokenSource source;
    auto load = ManifestHelper::LoadCrcManifestAsync(client, Url("b"), "AssetCrc", nullptr, "", source.Token());
    source.Cancel();
    const std::string text = FailureOf(load);
    EXPECT_TRUE(text.starts_with("download AssetBundle crc Manifest in Error.\n")) << text;
}

}  // namespace
}  // namespace Brivel::Asset
