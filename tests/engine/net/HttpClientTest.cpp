#include <gtest/gtest.h>

#include <curl/curl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Tasks.h"
#include "localserver/HttpServer.h"

namespace {

using namespace Engine;
using namespace Engine::Net;
using LocalServer::FailureScript;
using LocalServer::HttpServer;
using LocalServer::HttpServerOptions;
namespace fs = std::filesystem;

std::string RandomBytes(std::size_t count) {
    std::mt19937 random(12345);
    std::string bytes(count, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("engine-net-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        WriteFile(folder / "root" / "hello.txt", "hello world");
        WriteFile(folder / "root" / "big.bin", big);
        WriteFile(folder / "root" / "exact.bin", std::string(1000, 'e'));
        server = std::make_unique<HttpServer>(HttpServerOptions{0, folder / "root"});
        server->Start();
        client = std::make_unique<HttpClient>();
    }
    void TearDown() override {
        client.reset();
        server->Stop();
        fs::remove_all(folder);
    }

    std::string Url(const std::string& path) const { return server->BaseUrl() + path; }

    template <class T>
    T Await(const Task<T>& task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30.0)) << "no reply in time";
        return task.Result();
    }

    // Until the server holds a request for the path (it then waits on a scripted delay).
    void PumpUntilServerHas(const std::string& path, std::size_t count = 1) {
        ASSERT_TRUE(clock.PumpUntil([&] { return server->RequestCount(path) >= count; }, 30.0));
    }

    const std::string big = RandomBytes(1 << 20);
    TestClock clock;
    fs::path folder;
    std::unique_ptr<HttpServer> server;
    std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, GetReadsStatusReasonHeadersAndBodyThenNotModifiedOnItsETag) {
    auto first = Await(client->GetAsync(Url("/hello.txt")));
    ASSERT_TRUE(first.IsSuccess()) << first.errorMessage;
    EXPECT_EQ(first.statusCode, 200);
    EXPECT_EQ(first.reasonPhrase, "OK");
    EXPECT_EQ(first.body, "hello world");
    EXPECT_EQ(first.receivedBytes, 11u);
    EXPECT_EQ(first.headers.Get("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(first.headers.Get("CONTENT-LENGTH"), "11");
    auto etag = first.ETag();
    ASSERT_TRUE(etag);
    EXPECT_EQ(etag->front(), '"');

    HttpOptions options;
    options.ifNoneMatch = *etag;
    auto second = Await(client->GetAsync(Url("/hello.txt"), options));
    EXPECT_EQ(second.error, HttpError::None);
    EXPECT_EQ(second.statusCode, 304);
    EXPECT_EQ(second.reasonPhrase, "Not Modified");
    EXPECT_TRUE(second.IsNotModified());
    EXPECT_FALSE(second.IsSuccess());
    EXPECT_EQ(second.body, "");
    EXPECT_EQ(second.ETag(), etag);
    EXPECT_EQ(server->Requests().back().Header("If-None-Match"), *etag);

    // A stale tag gets the whole body again.
    options.ifNoneMatch = "\"stale\"";
    auto third = Await(client->GetAsync(Url("/hello.txt"), options));
    EXPECT_EQ(third.statusCode, 200);
    EXPECT_EQ(third.body, "hello world");
}

TEST_F(HttpClientTest, CoroutinesAwaitReplies) {
    std::vector<long> statuses;
    auto task = Tasks::Create([&]() -> Task<void> {
        auto a = co_await client->GetAsync(Url("/hello.txt"));
        statuses.push_back(a.statusCode);
        auto b = co_await client->GetAsync(Url("/missing.txt"));
        statuses.push_back(b.statusCode);
    });
    Await(task);
    EXPECT_EQ(statuses, (std::vector<long>{200, 404}));
}

TEST_F(HttpClientTest, ErrorStatusesAreResponsesAndADroppedConnectionIsATransportFailure) {
    struct Case {
        const char* name;
        FailureScript script;
        long status;
        const char* reason;
        HttpError error;
        int curlCode;
    };
    const Case cases[] = {
        {"404", FailureScript{404}, 404, "Not Found", HttpError::None, CURLE_OK},
        {"503", FailureScript{503}, 503, "Service Unavailable", HttpError::None, CURLE_OK},
        {"dropped", FailureScript{0, 0, true}, 0, "", HttpError::Transport, CURLE_GOT_NOTHING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = std::string("/scripted-") + c.name;
        server->ScriptFailure(path, c.script);
        auto response = Await(client->GetAsync(Url(path)));
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.reasonPhrase, c.reason);
        EXPECT_EQ(response.error, c.error);
        EXPECT_EQ(response.curlCode, c.curlCode);
        EXPECT_FALSE(response.IsSuccess());
        EXPECT_EQ(response.errorMessage.empty(), c.error == HttpError::None);
    }
    // A missing file is a plain 404 too.
    auto missing = Await(client->GetAsync(Url("/missing.txt")));
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.error, HttpError::None);
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportFailureWithoutStatus) {
    HttpServer closed;
    closed.Start();
    auto url = closed.BaseUrl() + "/x";
    closed.Stop();
    auto response = Await(client->GetAsync(url));
    EXPECT_EQ(response.error, HttpError::Transport);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_EQ(response.curlCode, CURLE_COULDNT_CONNECT);
    EXPECT_FALSE(response.errorMessage.empty());
}

TEST_F(HttpClientTest, PutStoresTheBodyWithItsContentTypeForReadingBack) {
    const std::string image = RandomBytes(50000);
    auto put = Await(client->PutAsync(Url("/upload/thumb.png"), image, "image/png"));
    ASSERT_TRUE(put.IsSuccess()) << put.errorMessage;
    EXPECT_EQ(put.statusCode, 200);

    auto stored = server->Upload("/upload/thumb.png");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->method, "PUT");
    EXPECT_EQ(stored->contentType, "image/png");
    EXPECT_EQ(stored->body, image);
    EXPECT_FALSE(server->Requests().back().Header("Expect"));

    auto back = Await(client->GetAsync(Url("/upload/thumb.png")));
    EXPECT_EQ(back.statusCode, 200);
    EXPECT_EQ(back.body, image);
    EXPECT_EQ(back.headers.Get("Content-Type"), "image/png");
    EXPECT_EQ(back.ETag(), put.ETag());

    // Without a content type none is sent (not a form type).
    ASSERT_TRUE(Await(client->PutAsync(Url("/upload/raw"), "raw", "")).IsSuccess());
    EXPECT_EQ(server->Upload("/upload/raw")->contentType, "");
    EXPECT_EQ(server->Upload("/upload/raw")->body, "raw");
}

TEST_F(HttpClientTest, PostSendsTheBodyAndReadsTheAnswer) {
    HttpOptions options;
    options.headers.Add("X-Trace", "abc");
    auto response = Await(client->PostAsync(Url("/api/search"), "{\"q\":\"cat\"}", "application/json", options));
    ASSERT_TRUE(response.IsSuccess()) << response.errorMessage;
    EXPECT_EQ(response.body, "{\"q\":\"cat\"}");
    EXPECT_EQ(response.headers.Get("Content-Type"), "application/json");
    auto seen = server->Requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.Header("x-trace"), "abc");
    EXPECT_EQ(server->Upload("/api/search")->contentType, "application/json");
}

TEST_F(HttpClientTest, TimeoutRunsOnTheNamedClock) {
    for (auto timeoutClock : {Clock::Real, Clock::Game}) {
        SCOPED_TRACE(static_cast<int>(timeoutClock));
        const auto path = "/slow-" + std::to_string(static_cast<int>(timeoutClock));
        server->ScriptFailure(path, FailureScript{0, 600});
        HttpOptions options;
        options.timeoutSeconds = 5;
        options.timeoutClock = timeoutClock;
        auto task = client->GetAsync(Url(path), options);
        PumpUntilServerHas(path);

        clock.AdvanceSeconds(4.9);
        EXPECT_FALSE(task.IsCompleted());
        clock.AdvanceSeconds(0.2);
        ASSERT_TRUE(task.IsCompleted());
        auto response = task.Result();
        EXPECT_EQ(response.error, HttpError::Timeout);
        EXPECT_EQ(response.statusCode, 0);
        EXPECT_EQ(response.curlCode, CURLE_OPERATION_TIMEDOUT);
        EXPECT_FALSE(response.IsSuccess());
        EXPECT_EQ(client->PendingCount(), 0u);
    }
    // A request that answers in time is not affected by its timeout.
    HttpOptions options;
    options.timeoutSeconds = 5;
    EXPECT_TRUE(Await(client->GetAsync(Url("/hello.txt"), options)).IsSuccess());
}

TEST_F(HttpClientTest, BodyOverTheCapFailsTheRequest) {
    HttpOptions options;
    options.maxBodyBytes = 1000;
    auto over = Await(client->GetAsync(Url("/big.bin"), options));
    EXPECT_EQ(over.error, HttpError::BodyTooLarge);
    EXPECT_FALSE(over.IsSuccess());
    EXPECT_NE(over.errorMessage.find("1000"), std::string::npos) << over.errorMessage;
    EXPECT_LE(over.body.size(), 1000u);

    auto exact = Await(client->GetAsync(Url("/exact.bin"), options));
    EXPECT_TRUE(exact.IsSuccess()) << exact.errorMessage;
    EXPECT_EQ(exact.body.size(), 1000u);

    auto file = folder / "downloads" / "big.bin";
    auto download = Await(client->DownloadAsync(Url("/big.bin"), file, {}, options));
    EXPECT_EQ(download.error, HttpError::BodyTooLarge);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(!fs::exists(folder / "downloads") || fs::is_empty(folder / "downloads"));
}

TEST_F(HttpClientTest, CancellingMidTransferEndsTheTaskCancelledAtOnce) {
    server->ScriptFailure("/slow", FailureScript{0, 600});
    CancellationTokenSource cts;
    auto task = client->GetAsync(Url("/slow"), {}, cts.Token());
    PumpUntilServerHas("/slow");
    EXPECT_FALSE(task.IsCompleted());

    cts.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), OperationCanceledException);
    EXPECT_EQ(client->PendingCount(), 0u);

    // Cancelled before it starts: nothing is sent.
    auto before = client->GetAsync(Url("/hello.txt"), {}, cts.Token());
    EXPECT_TRUE(before.IsCanceled());

    // The client goes on working.
    EXPECT_TRUE(Await(client->GetAsync(Url("/hello.txt"))).IsSuccess());
    EXPECT_EQ(server->RequestCount("/hello.txt"), 1u);
}

TEST_F(HttpClientTest, DownloadStreamsIntoAFileWithProgress) {
    std::vector<std::pair<std::uint64_t, std::int64_t>> progress;
    auto file = folder / "downloads" / "nested" / "big.bin";
    auto response = Await(client->DownloadAsync(Url("/big.bin"), file, [&](std::uint64_t received, std::int64_t total) {
        progress.emplace_back(received, total);
    }));
    ASSERT_TRUE(response.IsSuccess()) << response.errorMessage;
    EXPECT_EQ(response.body, "");
    EXPECT_EQ(response.receivedBytes, big.size());
    EXPECT_EQ(ReadFile(file), big);
    // Only the finished file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), (std::pair<std::uint64_t, std::int64_t>(big.size(), static_cast<std::int64_t>(big.size()))));
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1].first, progress[i].first);
}

TEST_F(HttpClientTest, FailedDownloadLeavesNoFile) {
    auto file = folder / "downloads" / "missing.bin";
    auto missing = Await(client->DownloadAsync(Url("/missing.bin"), file));
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.body, "not found\n");  // the error page stays in memory
    EXPECT_FALSE(fs::exists(file));

    // Cancelled from its own progress callback, while the body arrives.
    CancellationTokenSource cts;
    auto target = folder / "downloads" / "big.bin";
    auto cancelled = client->DownloadAsync(
        Url("/big.bin"), target, [&](std::uint64_t received, std::int64_t) {
            if (received > 0) cts.Cancel();
        },
        {}, cts.Token());
    ASSERT_TRUE(clock.PumpUntil([&] { return cancelled.IsCompleted(); }, 30.0));
    EXPECT_TRUE(cancelled.IsCanceled());
    // The network thread handles work in order: once a later request is answered, the cancelled
    // transfer has been dropped (or its finished file handed back) and nothing of it is left.
    EXPECT_TRUE(Await(client->GetAsync(Url("/hello.txt"))).IsSuccess());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(!fs::exists(folder / "downloads") || fs::is_empty(folder / "downloads"));
}

TEST_F(HttpClientTest, RefusesRequestsThatWouldSendSomethingElse) {
    struct Case {
        const char* name;
        HttpRequest request;
    };
    auto with = [&](auto change) {
        HttpRequest r;
        r.url = Url("/hello.txt");
        change(r);
        return r;
    };
    const Case cases[] = {
        {"ftp", with([](HttpRequest& r) { r.url = "ftp://127.0.0.1/hello.txt"; })},
        {"file", with([](HttpRequest& r) { r.url = "file:///etc/passwd"; })},
        {"space in address", with([&](HttpRequest& r) { r.url = Url("/hello.txt x"); })},
        {"header injection", with([](HttpRequest& r) { r.options.headers.Add("X-A", "1\r\nX-B: 2"); })},
        {"bad header name", with([](HttpRequest& r) { r.options.headers.Add("X A", "1"); })},
        {"bad method", with([](HttpRequest& r) { r.method = "GET /x HTTP/1.1\r\n"; })},
        {"content type injection", with([](HttpRequest& r) { r.contentType = "text/plain\r\nX-B: 2"; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = client->SendAsync(c.request);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result().error, HttpError::InvalidRequest);
        EXPECT_FALSE(task.Result().errorMessage.empty());
    }
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(HttpClientTest, HttpTwoIsAskedForOnlyOnRequest) {
    ASSERT_TRUE(Await(client->GetAsync(Url("/hello.txt"))).IsSuccess());
    EXPECT_FALSE(server->Requests().back().Header("Upgrade"));

    HttpOptions options;
    options.version = HttpVersion::Http2;
    auto response = Await(client->GetAsync(Url("/hello.txt"), options));
    // This server speaks HTTP/1.1 only, so the answer comes in HTTP/1.1.
    ASSERT_TRUE(response.IsSuccess()) << response.errorMessage;
    EXPECT_EQ(response.body, "hello world");
    EXPECT_EQ(server->Requests().back().Header("Upgrade"), "h2c");
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsItsTransfers) {
    server->ScriptFailure("/slow", FailureScript{0, 600});
    auto task = client->GetAsync(Url("/slow"));
    PumpUntilServerHas("/slow");
    client.reset();
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(HttpClientTest, EngineShutdownEndsTransfersAndTheClientStaysUsable) {
    server->ScriptFailure("/slow", FailureScript{0, 600});
    bool resumed = false;
    auto waiting = Tasks::Create([&]() -> Task<void> {
        co_await client->GetAsync(Url("/slow"));
        resumed = true;
    });
    PumpUntilServerHas("/slow");
    Application::Shutdown();
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_FALSE(resumed);
    EXPECT_EQ(client->PendingCount(), 0u);

    EXPECT_TRUE(Await(client->GetAsync(Url("/hello.txt"))).IsSuccess());
}

}  // namespace
