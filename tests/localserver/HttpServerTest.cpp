/*
 * Runs a real HttpServer on the loopback address and checks its replies over cpp-httplib, then
 * compares them with what the server itself reports through Upload, UploadPaths, Requests and
 * RequestCount. The fixture tests serve a temporary folder created for each test, while the limit
 * tests build their own server with small caps and no folder. Start comes before port(), since
 * clients need the port of the running server. Tests of held or delayed requests use a second
 * thread and poll the server's counters with a deadline, so that a broken server fails the test
 * instead of hanging it.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "localserver/HttpServer.h"

namespace {

using namespace LocalServer;
namespace fs = std::filesystem;

// Makes missing parent folders first, because ofstream does not create them. The temporary stream
// closes at the end of its statement, so the content is on disk when the function returns and a
// request sent next sees it. An existing file is truncated.
void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Gives each test a fresh folder and a running server. Only root is served; secret.txt lies beside
// it, so a reply containing its text means that a path got out of the root.
class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running in parallel out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("localserver-http-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name; create_symlink below would
        // throw if the link already existed.
        fs::remove_all(folder);
        root = folder / "root";
        WriteFile(root / "a.txt", "alpha");
        WriteFile(root / "sub" / "b.json", "{\"b\":1}");
        WriteFile(folder / "secret.txt", "top secret");
        // The link's own path is inside the root but its target is not, so checking the request
        // path as text is not enough to refuse it.
        fs::create_symlink(folder / "secret.txt", root / "link-out");
        server = std::make_unique<HttpServer>(HttpServerOptions{0, root});
        server->Start();
    }
    void TearDown() override {
        // Stops the server before its files go. Some tests have already called Stop themselves, so
        // a second call must be harmless.
        server->Stop();
        fs::remove_all(folder);
    }

    // Each call gives a separate client with its own connection, so tests can use several side by
    // side. Call it only after SetUp has started the server.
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
    // Two quotes and at least one character between them.
    ASSERT_GE(etag.size(), 3u);
    EXPECT_EQ(etag.front(), '"');
    EXPECT_EQ(etag.back(), '"');

    auto nested = client.Get("/sub/b.json");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->status, 200);
    EXPECT_EQ(nested->body, "{\"b\":1}");
    EXPECT_EQ(nested->get_header_value("Content-Type"), "application/json");
    EXPECT_NE(nested->get_header_value("ETag"), etag);

    // HEAD must carry the same tag as GET, but no body.
    auto head = client.Head("/a.txt");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->body, "");
    EXPECT_EQ(head->get_header_value("ETag"), etag);

    // A changed file gets a new tag.
    WriteFile(root / "a.txt", "alpha, changed");
    // The new content is 14 bytes instead of 5, so the size alone tells the versions apart, even
    // where file times are too coarse to differ.
    auto changed = client.Get("/a.txt");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->body, "alpha, changed");
    EXPECT_NE(changed->get_header_value("ETag"), etag);
}

TEST_F(HttpServerTest, AFilesTagIsComputedOncePerSizeAndModificationTime) {
    auto client = Client();
    const auto file = root / "a.txt";
    // Kept so that later writes can be given the same time again; writing a file moves its
    // modification time.
    const auto modified = fs::last_write_time(file);
    const auto alphaTag = client.Get("/a.txt")->get_header_value("ETag");

    // The same size and time are taken for the same content: the tag is not computed again.
    WriteFile(file, "omega");
    fs::last_write_time(file, modified);
    // "omega" has 5 bytes like "alpha" and its time was set back, so the server gives the new body
    // with the old tag. This is the accepted price of not reading the content for each tag.
    auto sameVersion = client.Get("/a.txt");
    ASSERT_TRUE(sameVersion);
    EXPECT_EQ(sameVersion->body, "omega");
    EXPECT_EQ(sameVersion->get_header_value("ETag"), alphaTag);

    // Another modification time, at the same size, is another version.
    fs::last_write_time(file, modified + std::chrono::seconds(1));
    auto touched = client.Get("/a.txt");
    ASSERT_TRUE(touched);
    const auto omegaTag = touched->get_header_value("ETag");
    EXPECT_NE(omegaTag, alphaTag);
    EXPECT_EQ(client.Get("/a.txt", {{"If-None-Match", omegaTag}})->status, 304);
    // The old tag no longer matches, so the full file is sent.
    EXPECT_EQ(client.Get("/a.txt", {{"If-None-Match", alphaTag}})->status, 200);

    // Going back to the first content and time gives the first tag again.
    WriteFile(file, "alpha");
    fs::last_write_time(file, modified);
    EXPECT_EQ(client.Get("/a.txt")->get_header_value("ETag"), alphaTag);
}

TEST_F(HttpServerTest, IfNoneMatchAnswersNotModified) {
    auto client = Client();
    auto etag = client.Get("/a.txt")->get_header_value("ETag");
    struct Case {
        std::string ifNoneMatch;
        int status;
    };
    // If-None-Match compares weakly, so a W/ prefix makes no difference. One match in a
    // comma-separated list is enough, and * matches any existing file. The last case strips both
    // quotes from the tag.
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
        // A 304 has no body but still names the current tag, as checked just above.
        EXPECT_EQ(res->body, c.status == 304 ? "" : "alpha");
    }
}

TEST_F(HttpServerTest, RefusesPathsOutsideTheRoot) {
    auto client = Client();
    // Covers plain and percent-encoded dots, encoded slashes and backslashes, and the link.
    // "/./a.txt" would resolve to a file inside the root, yet it is refused too: dot segments are
    // rejected as such, wherever they lead.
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
    // A trailing "/" names a folder, and folders are not served.
    for (const char* path : {"/missing.txt", "/sub", "/sub/", "/", "/a.txt/", "/sub/b.json/"}) {
        SCOPED_TRACE(path);
        auto res = client.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
    }
}

TEST_F(HttpServerTest, KeepsUploadsForTestsAndServesThemBack) {
    auto client = Client();
    // The explicit length keeps the embedded zero bytes, where a constructor without it would stop
    // at the first. The 16 bytes are the 15 written ones plus the literal's closing zero, so this
    // also checks that bodies are handled as binary.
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

    // A POST is answered with its own body and is also kept as an upload under its path.
    auto post = client.Post("/echo", "{\"q\":1}", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 200);
    EXPECT_EQ(post->body, "{\"q\":1}");
    EXPECT_EQ(server->Upload("/echo")->method, "POST");

    auto removed = client.Delete("/objects/thumb.png");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 204);
    // After a DELETE both views agree: Upload returns nothing and GET finds nothing.
    EXPECT_FALSE(server->Upload("/objects/thumb.png"));
    EXPECT_EQ(client.Get("/objects/thumb.png")->status, 404);
}

// A body sent in pieces of `piece` bytes, `total` in all, without a length: chunked.
httplib::ContentProviderWithoutLength Chunked(std::size_t total, std::size_t piece) {
    // Captures by value, since the provider runs during the later request, after Chunked has
    // returned.
    return [total, piece](std::size_t offset, httplib::DataSink& sink) {
        // offset is the number of bytes already sent. done() ends the body normally; returning
        // false instead would cancel the request.
        if (offset >= total) {
            sink.done();
            return true;
        }
        // The last piece may be shorter: 1001 bytes in pieces of 100 go out as ten full pieces and
        // one of a single byte.
        const std::string bytes(std::min(piece, total - offset), 'x');
        return sink.write(bytes.data(), bytes.size());
    };
}

TEST(HttpServerLimitsTest, BodiesOverTheCapAreRefusedWhateverTheirEncoding) {
    // The lambdas below use cap without capturing it, which compiles because it is constexpr and
    // only its value is used.
    constexpr std::size_t cap = 1000;
    HttpServer server(HttpServerOptions{0, {}, cap});
    server.Start();
    struct Case {
        const char* name;
        // Takes the client by reference so that a case can change its settings before sending, as
        // the gzip case does.
        std::function<httplib::Result(httplib::Client&, const std::string& path)> send;
        int status;
    };
    const Case cases[] = {
        {"counted, one byte over", [](auto& c, auto& p) { return c.Put(p, std::string(cap + 1, 'x'), "text/plain"); },
         413},
        {"counted, at the cap", [](auto& c, auto& p) { return c.Put(p, std::string(cap, 'x'), "text/plain"); }, 200},
        {"chunked, one byte over", [](auto& c, auto& p) { return c.Put(p, Chunked(cap + 1, 100), "text/plain"); },
         413},
        {"chunked, at the cap", [](auto& c, auto& p) { return c.Put(p, Chunked(cap, 100), "text/plain"); }, 200},
        {"chunked, far over", [](auto& c, auto& p) { return c.Put(p, Chunked(4 << 20, 64 << 10), "text/plain"); },
         413},
        {"chunked POST, over", [](auto& c, auto& p) { return c.Post(p, Chunked(cap + 1, 7), "text/plain"); }, 413},
        {"gzip that inflates past the cap",
         [](auto& c, auto& p) {
             // 100,000 equal bytes compress to far fewer than 1000, so a cap checked only against
             // the bytes on the wire would let this body through. The inflated size must count.
             c.set_compress(true);
             return c.Put(p, std::string(100 * cap, 'x'), "text/plain");
         },
         413},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Client client("127.0.0.1", server.port());
        // A new path for each case, so that an upload kept by an earlier case cannot satisfy the
        // check for this one.
        const std::string path = "/up/" + std::to_string(index++);
        auto res = c.send(client, path);
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status);
        EXPECT_EQ(server.Upload(path).has_value(), c.status == 200);
        // The whole body was read, so the connection stays in step for the next request.
        auto next = client.Get(path);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->status, c.status == 200 ? 200 : 404);
    }
}

TEST(HttpServerLimitsTest, TheDefaultCapHoldsForAChunkedPut) {
    HttpServer server;
    server.Start();
    httplib::Client client("127.0.0.1", server.port());
    // One byte more than 64 MiB, sent without a length, so the server can only find out by
    // counting while it reads.
    auto res = client.Put("/objects/huge.bin", Chunked((64 << 20) + 1, 1 << 20), "application/octet-stream");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 413);
    EXPECT_TRUE(server.UploadPaths().empty());
}

TEST(HttpServerLimitsTest, KeptUploadsStayUnderTheirBudgetOldestFirstOut) {
    // Each upload below counts its path, type and body: 3 + 10 + 20 = 33 bytes.
    HttpServerOptions options;
    options.maxStoredUploadBytes = 100;
    HttpServer server(options);
    server.Start();
    httplib::Client client("127.0.0.1", server.port());
    auto put = [&](const std::string& path, std::size_t bytes = 20) {
        auto res = client.Put(path, std::string(bytes, 'u'), "text/plain");
        // A missing response becomes -1, which matches no expected status, so the comparison fails
        // without dereferencing an empty result.
        return res ? res->status : -1;
    };
    for (const char* path : {"/u1", "/u2", "/u3"}) ASSERT_EQ(put(path), 200);
    // Three uploads make 99 of the 100 bytes, so all fit; a fourth would make 132, and the oldest
    // has to go.
    EXPECT_EQ(server.UploadPaths(), (std::vector<std::string>{"/u1", "/u2", "/u3"}));

    ASSERT_EQ(put("/u4"), 200);
    EXPECT_EQ(server.UploadPaths(), (std::vector<std::string>{"/u2", "/u3", "/u4"}));
    EXPECT_EQ(client.Get("/u1")->status, 404);

    // Storing again makes an upload the newest.
    ASSERT_EQ(put("/u2"), 200);
    ASSERT_EQ(put("/u5"), 200);
    // Storing /u2 again left the order of age as /u3, /u4, /u2, so /u5 pushed out /u3. The
    // expected list is in order of path, not of age.
    EXPECT_EQ(server.UploadPaths(), (std::vector<std::string>{"/u2", "/u4", "/u5"}));

    // One larger than the whole budget is refused and pushes nothing out.
    EXPECT_EQ(put("/u6", 90), 413);
    // 3 + 10 + 90 = 103 bytes. A refused replacement must also leave the upload already stored at
    // that path as it was, which the body check below confirms.
    EXPECT_EQ(put("/u2", 90), 413);
    EXPECT_EQ(server.UploadPaths(), (std::vector<std::string>{"/u2", "/u4", "/u5"}));
    EXPECT_EQ(server.Upload("/u2")->body, std::string(20, 'u'));

    // Removed and cleared uploads give their room back.
    EXPECT_EQ(client.Delete("/u4")->status, 204);
    // Deleting /u4 brought the total down to 66, so /u7 fits at 99 and nothing is pushed out.
    ASSERT_EQ(put("/u7"), 200);
    EXPECT_EQ(server.UploadPaths(), (std::vector<std::string>{"/u2", "/u5", "/u7"}));
    server.ClearUploads();
    // 3 + 10 + 87 = 100 bytes: exactly the budget is still accepted.
    ASSERT_EQ(put("/u8", 87), 200);
    EXPECT_EQ(server.UploadPaths(), std::vector<std::string>{"/u8"});
}

TEST(HttpServerLimitsTest, OnlyTheLastRequestsAreKept) {
    HttpServerOptions options;
    options.maxRecordedRequests = 3;
    HttpServer server(options);
    server.Start();
    httplib::Client client("127.0.0.1", server.port());
    for (const char* path : {"/1", "/2", "/3", "/4", "/5"}) ASSERT_TRUE(client.Get(path));
    std::vector<std::string> paths;
    for (const auto& request : server.Requests()) paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/3", "/4", "/5"}));
    // RequestCount counts only the requests still kept, so a path whose record was pushed out
    // reads as 0, as if it had never been asked for.
    EXPECT_EQ(server.RequestCount("/1"), 0u);
    EXPECT_EQ(server.RequestCount("/5"), 1u);
}

TEST_F(HttpServerTest, ScriptedFailuresApplyTheirNumberOfTimes) {
    auto client = Client();
    server->ScriptFailure("/a.txt", FailureScript{503, 0, false, 2});
    EXPECT_EQ(client.Get("/a.txt")->status, 503);
    EXPECT_EQ(client.Get("/a.txt")->status, 503);
    EXPECT_EQ(client.Get("/a.txt")->status, 200);

    server->ScriptFailure("/missing-for-good", FailureScript{404});
    // Without a number of times the script does not run out after one use; it answers each of
    // these requests.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Get("/missing-for-good")->status, 404);

    server->ScriptFailure("/a.txt", FailureScript{0, 0, true, 1});
    // A dropped request gets no response at all, so the result is empty rather than holding an
    // error status. The same client then connects anew for the next request.
    auto dropped = client.Get("/a.txt");
    EXPECT_FALSE(dropped);
    EXPECT_EQ(client.Get("/a.txt")->status, 200);

    // A drop ends only the connection of that request, also one kept alive across requests.
    auto kept = Client();
    kept.set_keep_alive(true);
    auto other = Client();
    other.set_keep_alive(true);
    EXPECT_EQ(kept.Get("/sub/b.json")->status, 200);
    EXPECT_EQ(other.Get("/sub/b.json")->status, 200);
    server->ScriptFailure("/sub/b.json", FailureScript{0, 0, true, 1});
    EXPECT_FALSE(kept.Get("/sub/b.json"));
    EXPECT_EQ(other.Get("/sub/b.json")->status, 200);
    EXPECT_EQ(kept.Get("/sub/b.json")->status, 200);

    // Scripts match the path exactly, and go when cleared.
    server->ScriptFailure("/sub/b.json", FailureScript{500});
    EXPECT_EQ(client.Get("/a.txt")->status, 200);
    EXPECT_EQ(client.Get("/sub/b.json")->status, 500);
    server->ClearFailures();
    EXPECT_EQ(client.Get("/sub/b.json")->status, 200);

    // Scripted and dropped requests count too. /a.txt had two 503s, a 200, the drop, a 200 after
    // it and one more 200 while the other path was failing.
    EXPECT_EQ(server->RequestCount("/a.txt"), 6u);
    EXPECT_EQ(server->RequestCount("/sub/b.json"), 7u);
    auto requests = server->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().method, "GET");
    EXPECT_EQ(requests.front().version, "HTTP/1.1");
    // Found by its lower-case name, though the client sends it as Host.
    EXPECT_TRUE(requests.front().Header("host"));
}

TEST_F(HttpServerTest, ADelayedPathDoesNotHoldUpOtherRequests) {
    server->ScriptFailure("/slow", FailureScript{0, 300, false, 1});
    std::atomic<bool> slowDone{false};
    int slowStatus = 0;
    std::thread slow([&] {
        auto client = Client();
        // Longer than the fixture's usual timeout, so that the client does not give up by itself
        // and the missing answer comes from Stop.
        client.set_read_timeout(600, 0);
        auto res = client.Get("/slow");
        slowStatus = res ? res->status : -1;
        slowDone = true;
    });
    // Once the slow request is being held, another one is answered at once.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server->RequestCount("/slow") == 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    // The request is recorded when it arrives, before its delay is over, so the count shows that
    // it is being held.
    ASSERT_EQ(server->RequestCount("/slow"), 1u);
    auto client = Client();
    auto fast = client.Get("/a.txt");
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->status, 200);
    // Still false after the fast reply, which proves that the two requests overlapped.
    EXPECT_FALSE(slowDone.load());

    // Stopping ends the delay; the held request gets no answer.
    server->Stop();
    // slowStatus is a plain int written by the other thread; joining first makes it sound to read.
    slow.join();
    EXPECT_TRUE(slowDone.load());
    EXPECT_EQ(slowStatus, -1);
}

// Held PUTs are read but neither stored nor answered until released; other requests go on, and a
// stop drops the ones still held.
TEST_F(HttpServerTest, HeldPutsWaitForTheirRelease) {
    const auto until = [](const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        // Asks once more after the loop, so the result is the state at the end, whether the
        // condition was met or the time ran out.
        return done();
    };
    server->HoldPuts(true);
    // 0 means no answer yet, and -1 that the request ended without one.
    std::atomic<int> status{0};
    std::thread held([&] {
        auto res = Client().Put("/put/1", "first", "application/zip");
        status = res ? res->status : -1;
    });
    // Waits until the server holds the PUT; checking earlier could pass merely because the request
    // had not arrived.
    ASSERT_TRUE(until([&] { return server->HeldPuts() == 1; }));
    EXPECT_EQ(server->InFlight(), 1);
    auto fast = Client().Get("/a.txt");
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->status, 200);
    EXPECT_FALSE(server->Upload("/put/1"));
    EXPECT_EQ(status.load(), 0);

    // Turning holding off also releases the PUT already held, which is then stored and answered.
    server->HoldPuts(false);
    held.join();
    EXPECT_EQ(status.load(), 200);
    ASSERT_TRUE(server->Upload("/put/1"));
    EXPECT_EQ(server->Upload("/put/1")->body, "first");
    // Polled, because the client can have its answer a moment before the server lowers its
    // counters.
    EXPECT_TRUE(until([&] { return server->InFlight() == 0 && server->HeldPuts() == 0; }));

    server->HoldPuts(true);
    std::thread dropped([&] {
        auto res = Client().Put("/put/2", "second", "application/zip");
        status = res ? res->status : -1;
    });
    ASSERT_TRUE(until([&] { return server->HeldPuts() == 1; }));
    // Holding is still on here, so only the stop can end this request. status still has 200 from
    // the first PUT until the thread overwrites it with -1.
    server->Stop();
    dropped.join();
    EXPECT_EQ(status.load(), -1);
    EXPECT_FALSE(server->Upload("/put/2"));
}

}  // namespace
