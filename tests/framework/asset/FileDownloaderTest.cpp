/*
 * Checks text downloads against a local HTTP server that serves files from a temporary folder.
 * Most tests go through `Fetch`, which builds a fresh scheduler, queues one downloader and steps
 * the test clock until the subscription has put a result in `results`. The cancellation test sends
 * a downloader by itself, since it needs the token and the state between request and answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "framework/asset/FileDownloader.h"
#include "localserver/HttpServer.h"

namespace Brivel::Asset {
namespace FileDownloaderTesting {

namespace fs = std::filesystem;

class FileDownloaderTest : public testing::Test {
protected:
    void SetUp() override { server.Start(); }
    // The scheduler goes first: its subscription writes to `results`, a member destroyed before
    // `scheduler` would be.
    void TearDown() override {
        scheduler.reset();
        server.Stop();
    }
    // The temporary stream closes at the end of the statement, so the whole file is written before
    // a request can ask for it.
    void Serve(const std::string& name, const std::string& bytes) {
        std::ofstream(paths.root() / "site" / name, std::ios::binary) << bytes;
    }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    void Make(std::string baseUrl) {
        scheduler = std::make_unique<ParallelFileDownloader>(client, std::move(baseUrl), ParallelLoadParam{50, 50, 0, 0});
        subscription = scheduler->ResultObservable().Subscribe(
            [this](const RequestResult<std::string>& result) { results.push_back(result); });
    }
    // Frames until `count` results are out, each after the network has answered.
    bool RunUntilResults(std::size_t count) {
        // The wait passes at once while nothing is pending. The cap of 200 frames turns a download
        // that does not end into a false return.
        for (int frame = 0; frame < 200 && results.size() < count; ++frame) {
            clock.PumpUntil([&] { return client->PendingCount() == 0; }, 5);
            clock.Advance();
        }
        return results.size() >= count;
    }
    // One download of `path` with the scheduler's base `baseUrl`; its result.
    RequestResult<std::string> Fetch(const std::string& path, std::string baseUrl = "") {
        // A result left from an earlier fetch would satisfy `RunUntilResults(1)` before the new
        // download had ended.
        results.clear();
        Make(std::move(baseUrl));
        scheduler->AddRequest(std::make_shared<FileDownloader>("key", path));
        EXPECT_TRUE(RunUntilResults(1));
        return results.empty() ? RequestResult<std::string>{} : results[0];
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    // Runs while the fixture is being constructed, so `paths` has to be declared above `server`.
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        fs::create_directories(paths.root() / "site");
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<ParallelFileDownloader> scheduler;
    Engine::Disposable subscription;
    std::vector<RequestResult<std::string>> results;
};

TEST_F(FileDownloaderTest, AddressRuleDecidesWhatIsFetched) {
    Serve("doc.txt", "the text");
    // An absolute path ignores the base; a relative one is joined to it.
    auto absolute = Fetch(Url("/doc.txt"), "https://unreachable.invalid/base/");
    EXPECT_EQ(absolute.result, "the text");
    EXPECT_EQ(absolute.statusCode, 200);
    EXPECT_EQ(absolute.error, "");
    auto relative = Fetch("doc.txt", server.BaseUrl());
    EXPECT_EQ(relative.result, "the text");
    // Two requests for one path: the absolute address was not joined to the unreachable base, and
    // the join put the slash between base and "doc.txt".
    EXPECT_EQ(server.RequestCount("/doc.txt"), 2u);
}

// Failures leave the text empty too, so the status and the error are what tell an empty document
// apart.
TEST_F(FileDownloaderTest, EmptyBodyIsAnEmptyText) {
    Serve("empty.txt", "");
    auto result = Fetch(Url("/empty.txt"));
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.result, "");
}

TEST_F(FileDownloaderTest, TextIsCleanUtf8) {
    Serve("bom.txt", "\xEF\xBB\xBFkey,\xE5\x80\xA4\n");
    // The literal is split because `\xFFb` would be read as one hex escape. It holds a stray byte
    // and a three-byte sequence cut after two; each becomes one replacement character.
    Serve("bad.txt", "a\xFF" "b\xE3\x81");
    EXPECT_EQ(Fetch(Url("/bom.txt")).result, "key,\xE5\x80\xA4\n") << "the byte-order mark goes";
    EXPECT_EQ(Fetch(Url("/bad.txt")).result, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD") << "ill-formed sequences read as U+FFFD";
}

TEST_F(FileDownloaderTest, FailuresAreReportedOnceWithTheirStatus) {
    server.ScriptFailure("/missing.txt", {404});
    server.ScriptFailure("/broken.txt", {500});
    struct Case {
        std::string path;
        std::int64_t status;
        std::string error;
        const char* requested;
    };
    const Case cases[] = {
        {Url("/missing.txt"), 404, "Not Found", "/missing.txt"},
        {Url("/broken.txt"), 500, "Internal Server Error", "/broken.txt"},
        // Server data may name any address: only https and loopback http go out.
        {"http://example.com/doc.txt", 0, "refused address.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = Fetch(c.path);
        EXPECT_EQ(result.statusCode, c.status);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.result, "");
        // A failed download counts as well. The count is 1 in each case because each fetch has its
        // own scheduler.
        EXPECT_EQ(scheduler->downloadedCount(), 1);
        if (c.requested) {
            EXPECT_EQ(server.RequestCount(c.requested), 1u) << "no retry";
        }
    }
    EXPECT_EQ(server.Requests().size(), 2u) << "the refused address made no request";
}

TEST_F(FileDownloaderTest, OversizedTextFails) {
    // One byte over the limit gives an error without text, not a text cut to size.
    Serve("big.txt", std::string(FileDownloader::MaxBodyBytes + 1, 'x'));
    auto result = Fetch(Url("/big.txt"));
    EXPECT_NE(result.error, "");
    EXPECT_EQ(result.result, "");
}

TEST_F(FileDownloaderTest, CancellationFailsWithStatusZero) {
    Serve("slow.txt", "late");
    server.ScriptDelay("/slow.txt", 30);
    auto downloader = std::make_shared<FileDownloader>("slow", Url("/slow.txt"));
    Engine::CancellationTokenSource source;
    downloader->Send(client, "", source.Token());
    // Once the server has counted the request, the cancellation is sure to fall between request
    // and answer.
    ASSERT_TRUE(clock.PumpUntil([&] { return server.RequestCount("/slow.txt") == 1; }));
    EXPECT_FALSE(downloader->IsDone());
    EXPECT_FALSE(downloader->IsError());
    source.Cancel();
    // Nothing is pumped after `Cancel`, so the failure is set within that call. `IsDone` stays
    // false, so code waiting for the end must look at `IsError` too.
    EXPECT_TRUE(downloader->IsError());
    EXPECT_FALSE(downloader->IsDone());
    EXPECT_EQ(downloader->ResponseCode(), 0);
    EXPECT_EQ(downloader->Error(), "A task was canceled.");
    server.ScriptDelay("/slow.txt", 0);

    auto copy = downloader->Clone();
    EXPECT_EQ(copy->Key(), "slow");
    EXPECT_EQ(copy->FilePath(), Url("/slow.txt"));
    EXPECT_FALSE(copy->IsError()) << "a copy starts afresh";
}

}  // namespace FileDownloaderTesting
}  // namespace Brivel::Asset
