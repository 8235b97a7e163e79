#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "localserver/HttpServer.h"

namespace {

using namespace LocalServer;
namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("localserver-http-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        root = folder / "root";
        WriteFile(root / "a.txt", "alpha");
        WriteFile(root / "sub" / "b.json", "{\"b\":1}");
        WriteFile(folder / "secret.txt", "top secret");
        fs::create_symlink(folder / "secret.txt", root / "link-out");
        server = std::make_unique<HttpServer>(HttpServerOptions{0, root});
        server->Start();
    }
    void TearDown() override {
        server->Stop();
        fs::remove_all(folder);
    }

    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(30, 0);
        return client;
    }

    fs::path folder;
    fs::path root;
    std::unique_ptr<HttpServer> server;
};

TEST_F(HttpServerTest, ServesStaticFilesWithAnETag) {
    auto client = Client();
    auto res = client.Get("/a.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "alpha");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    auto etag = res->get_header_value("ETag");
    ASSERT_GE(etag.size(), 3u);
    EXPECT_EQ(etag.front(), '"');
    EXPECT_EQ(etag.back(), '"');

    auto nested = client.Get("/sub/b.json");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->status, 200);
    EXPECT_EQ(nested->body, "{\"b\":1}");
    EXPECT_EQ(nested->get_header_value("Content-Type"), "application/json");
    EXPECT_NE(nested->get_header_value("ETag"), etag);

    auto head = client.Head("/a.txt");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->body, "");
    EXPECT_EQ(head->get_header_value("ETag"), etag);

    // A changed file gets a new tag.
    WriteFile(root / "a.txt", "alpha, changed");
    auto changed = client.Get("/a.txt");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->body, "alpha, changed");
    EXPECT_NE(changed->get_header_value("ETag"), etag);
}

TEST_F(HttpServerTest, IfNoneMatchAnswersNotModified) {
    auto client = Client();
    auto etag = client.Get("/a.txt")->get_header_value("ETag");
    struct Case {
        std::string ifNoneMatch;
        int status;
    };
    const Case cases[] = {
        {etag, 304},
        {"W/" + etag, 304},
        {"\"other\", " + etag, 304},
        {"*", 304},
        {"\"other\"", 200},
        {etag.substr(1, etag.size() - 2), 200},  // unquoted is another tag
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ifNoneMatch);
        auto res = client.Get("/a.txt", {{"If-None-Match", c.ifNoneMatch}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_EQ(res->get_header_value("ETag"), etag);
        EXPECT_EQ(res->body, c.status == 304 ? "" : "alpha");
    }
}

TEST_F(HttpServerTest, RefusesPathsOutsideTheRoot) {
    auto client = Client();
    const char* escapes[] = {
        "/../secret.txt",          "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/sub/%2E%2E/%2e%2e/secret.txt",
        "/..%2fsecret.txt",        "/sub%5c..%5c..%5csecret.txt", "/link-out",    "/./a.txt",
    };
    for (const char* path : escapes) {
        SCOPED_TRACE(path);
        auto res = client.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 403);
        EXPECT_EQ(res->body.find("top secret"), std::string::npos);
    }
    for (const char* path : {"/missing.txt", "/sub", "/sub/", "/"}) {
        SCOPED_TRACE(path);
        auto res = client.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
    }
}

TEST_F(HttpServerTest, KeepsUploadsForTestsAndServesThemBack) {
    auto client = Client();
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0body", 16);
    auto put = client.Put("/objects/thumb.png", png, "image/png");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    auto putTag = put->get_header_value("ETag");
    EXPECT_FALSE(putTag.empty());

    auto stored = server->Upload("/objects/thumb.png");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->method, "PUT");
    EXPECT_EQ(stored->contentType, "image/png");
    EXPECT_EQ(stored->body, png);
    EXPECT_EQ(server->UploadPaths(), std::vector<std::string>{"/objects/thumb.png"});

    auto get = client.Get("/objects/thumb.png");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->body, png);
    EXPECT_EQ(get->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(get->get_header_value("ETag"), putTag);

    // A second PUT replaces the body.
    ASSERT_TRUE(client.Put("/objects/thumb.png", "v2", "image/png"));
    EXPECT_EQ(server->Upload("/objects/thumb.png")->body, "v2");

    auto post = client.Post("/echo", "{\"q\":1}", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 200);
    EXPECT_EQ(post->body, "{\"q\":1}");
    EXPECT_EQ(server->Upload("/echo")->method, "POST");

    auto removed = client.Delete("/objects/thumb.png");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 204);
    EXPECT_FALSE(server->Upload("/objects/thumb.png"));
    EXPECT_EQ(client.Get("/objects/thumb.png")->status, 404);
}

TEST(HttpServerLimitsTest, RefusesUploadsOverTheLimit) {
    HttpServer server(HttpServerOptions{0, {}, 1000});
    server.Start();
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Put("/big", std::string(1001, 'x'), "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_FALSE(server.Upload("/big"));
    auto fits = client.Put("/fits", std::string(1000, 'x'), "application/octet-stream");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->status, 200);
}

TEST_F(HttpServerTest, ScriptedFailuresApplyTheirNumberOfTimes) {
    auto client = Client();
    server->ScriptFailure("/a.txt", FailureScript{503, 0, false, 2});
    EXPECT_EQ(client.Get("/a.txt")->status, 503);
    EXPECT_EQ(client.Get("/a.txt")->status, 503);
    EXPECT_EQ(client.Get("/a.txt")->status, 200);

    server->ScriptFailure("/missing-for-good", FailureScript{404});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Get("/missing-for-good")->status, 404);

    server->ScriptFailure("/a.txt", FailureScript{0, 0, true, 1});
    auto dropped = client.Get("/a.txt");
    EXPECT_FALSE(dropped);
    EXPECT_EQ(client.Get("/a.txt")->status, 200);

    // Scripts match the path exactly, and go when cleared.
    server->ScriptFailure("/sub/b.json", FailureScript{500});
    EXPECT_EQ(client.Get("/a.txt")->status, 200);
    EXPECT_EQ(client.Get("/sub/b.json")->status, 500);
    server->ClearFailures();
    EXPECT_EQ(client.Get("/sub/b.json")->status, 200);

    EXPECT_EQ(server->RequestCount("/a.txt"), 6u);
    auto requests = server->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().method, "GET");
    EXPECT_EQ(requests.front().version, "HTTP/1.1");
    EXPECT_TRUE(requests.front().Header("host"));
}

TEST_F(HttpServerTest, ADelayedPathDoesNotHoldUpOtherRequests) {
    server->ScriptFailure("/slow", FailureScript{0, 300, false, 1});
    std::atomic<bool> slowDone{false};
    int slowStatus = 0;
    std::thread slow([&] {
        auto client = Client();
        client.set_read_timeout(600, 0);
        auto res = client.Get("/slow");
        slowStatus = res ? res->status : -1;
        slowDone = true;
    });
    // Once the slow request is being held, another one is answered at once.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server->RequestCount("/slow") == 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    ASSERT_EQ(server->RequestCount("/slow"), 1u);
    auto client = Client();
    auto fast = client.Get("/a.txt");
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->status, 200);
    EXPECT_FALSE(slowDone.load());

    // Stopping ends the delay; the held request gets no answer.
    server->Stop();
    slow.join();
    EXPECT_TRUE(slowDone.load());
    EXPECT_EQ(slowStatus, -1);
}

}  // namespace
