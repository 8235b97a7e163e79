/*
 * Checks an HTTP client end to end against real servers on loopback, while a test clock stands in
 * for the passing of time. The fixture gives every test a fresh folder, a file server over it and
 * a client, and helpers add more servers for redirects, stalls and TLS. A test either pumps the
 * clock until a reply is there, or pumps until a server has seen the request and then moves the
 * clock by hand past a limit. What the servers recorded is compared with what the client reported,
 * so both ends of an exchange are covered.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/TestClock.h"
#include "engine/core/Exceptions.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResultKind.h"
#include "engine/tasks/Tasks.h"
#include "localserver/HttpServer.h"

namespace {

using namespace Engine;
using namespace Engine::Net;
using LocalServer::FailureScript;
using LocalServer::HttpServer;
using LocalServer::HttpServerOptions;
using LocalServer::RouteRequest;
using LocalServer::RouteResponse;
namespace fs = std::filesystem;

// The seed is fixed, so the same count gives the same bytes on every run and a failed comparison
// can be repeated. A shorter result is a prefix of a longer one.
std::string RandomBytes(std::size_t count) {
    std::mt19937 random(12345);
    std::string bytes(count, '\0');
    // Keeps the low eight bits of each 32-bit number. Zero bytes and line breaks turn up among
    // them, so code that treats a body as text or stops at a terminator would be noticed.
    for (auto& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

// The parent folders are made first because an output stream creates a file but not its folder.
// The stream is a temporary that closes at the end of its statement, so the content is in the file
// before a server is asked for it.
void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened reads as
// an empty string, so callers compare the result with content that is not empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files into `folder`.
struct TestCertificate {
    fs::path certificate;
    fs::path key;
};

// Builds the certificate in memory around a fresh key, signs it with that same key and writes both
// as PEM. The certificate file then has two uses: the server presents it, and a client that should
// accept the server names it as trusted.
TestCertificate MakeCertificate(const fs::path& folder) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 version 3, the one that allows the
    // extensions added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day from now, both relative to the current time, so a small
    // clock difference cannot make the certificate "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    // This pointer belongs to the certificate: entries added through it change the certificate
    // directly, and it must not be freed here.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject, again because it vouches for itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // The alternative name is of type IP because the tests connect to an address and not to a host
    // name. CA:TRUE lets the same certificate also serve as the authority that a client trusts.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        // The certificate takes a copy, so the extension is still owned here and is freed right
        // after. The -1 appends it after those already present.
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers the fields above; a change after it would
    // make the signature invalid.
    X509_sign(cert, key, EVP_sha256());
    TestCertificate files{folder / "server.crt", folder / "server.key"};
    fs::create_directories(folder);
    std::FILE* out = std::fopen(files.certificate.c_str(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(files.key.c_str(), "w");
    // No cipher and no password are given, so the key is stored unencrypted and the server can
    // load it without a prompt.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

// An HTTPS server on loopback: "/final" answers "secure", any other path redirects (302) to the
// address set with RedirectTo.
class HttpsRedirector {
public:
    // Binds the port before the thread starts, so port_ is already set when the constructor
    // returns and BaseUrl can be used at once. The wait at the end means that a request, or a
    // stop, right after construction meets a running server.
    explicit HttpsRedirector(const TestCertificate& files) : server_(files.certificate.c_str(), files.key.c_str()) {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            // Handlers run on the server's threads while the test runs on its own, hence the
            // atomic counter.
            ++requests_;
            if (request.path == "/final") {
                response.set_content("secure", "text/plain");
                return;
            }
            response.status = 302;
            // RedirectTo may replace the address from the test's thread while a handler reads it,
            // so both take this lock.
            std::lock_guard lock(mutex_);
            response.set_header("Location", location_);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until the server is stopped, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    // Stopping makes the listening call return, and only then can the join finish. In the opposite
    // order the join would wait forever.
    ~HttpsRedirector() {
        server_.stop();
        thread_.join();
    }
    // The target is set after construction because two servers may need each other's address, and
    // each address is known only once its port is bound.
    void RedirectTo(std::string location) {
        std::lock_guard lock(mutex_);
        location_ = std::move(location);
    }
    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }
    int Requests() const { return requests_.load(); }

private:
    httplib::SSLServer server_;
    std::mutex mutex_;
    std::string location_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// GoogleTest makes a new fixture object for each test, so no server, client or file is shared
// between tests. The clock is a plain member: it exists before SetUp creates the client and is
// still there when TearDown destroys it.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        folder = fs::temp_directory_path() / ("engine-net-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early may have left a folder of the same name; tests that check for
        // absent files need to start without it.
        fs::remove_all(folder);
        WriteFile(folder / "root" / "hello.txt", "hello world");
        WriteFile(folder / "root" / "big.bin", big);
        // Exactly as long as the cap used in the body size test, to check the limit itself and not
        // just values beyond it.
        WriteFile(folder / "root" / "exact.bin", std::string(1000, 'e'));
        server = std::make_unique<HttpServer>(HttpServerOptions{0, folder / "root"});
        server->Start();
        client = std::make_unique<HttpClient>();
    }
    void TearDown() override {
        // The client first: servers wait out the keep-alive connections of a live client.
        client.reset();
        // Destroying it stops the HTTPS server and joins its thread. In tests that made none the
        // pointer is empty and this does nothing.
        secure.reset();
        servers.clear();
        server->Stop();
        // Removed last, when the servers that read from it are gone.
        fs::remove_all(folder);
    }

    std::string Url(const std::string& path) const { return server->BaseUrl() + path; }

    // Pumps the clock until the task has completed, then hands out its result. The check is an
    // EXPECT because GoogleTest's ASSERT macros can only return from void functions. A cancelled
    // task makes Result throw, so tests that expect a cancellation pump for themselves.
    template <class T>
    T Await(const Task<T>& task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30.0)) << "no reply in time";
        return task.Result();
    }

    // Until the server holds a request for the path (it then waits on a scripted delay).
    void PumpUntilServerHas(const std::string& path, std::size_t count = 1) {
        // A failed ASSERT leaves only this helper, not the test that called it. The count covers
        // all requests for the path since the server started, so tests that wait in a loop use a
        // new path for each round.
        ASSERT_TRUE(clock.PumpUntil([&] { return server->RequestCount(path) >= count; }, 30.0));
    }

    // A server of the test's own with `routes` (path prefix, answer), started.
    HttpServer& ServerWith(const std::vector<std::pair<std::string, RouteResponse>>& routes) {
        // The servers are held through pointers, so a reference returned earlier stays valid when
        // the vector grows. Redirect tests rely on this: they keep one server while they add a
        // second. Each also serves the fixture's root folder, so "/hello.txt" exists on every one
        // of them.
        auto& added = *servers.emplace_back(std::make_unique<HttpServer>(HttpServerOptions{0, folder / "root"}));
        for (const auto& [path, answer] : routes)
            added.Route(path, [answer = answer](const RouteRequest&) { return answer; });
        // Started only after the routes are in place, so no request can arrive before its answer
        // is set.
        added.Start();
        return added;
    }

    // Another origin (its own port) whose "/landing" answers "landed".
    HttpServer& OtherOrigin() { return ServerWith({{"/landing", RouteResponse{200, "landed", "text/plain"}}}); }

    // A server whose routes redirect: `routes` maps a path to (status, Location).
    HttpServer& Redirecting(const std::vector<std::pair<std::string, std::pair<int, std::string>>>& routes) {
        std::vector<std::pair<std::string, RouteResponse>> answers;
        for (const auto& [path, answer] : routes)
            answers.emplace_back(path, RouteResponse::Redirect(answer.first, answer.second));
        return ServerWith(answers);
    }

    // A server whose "/stall" sends "the first bytes" and then nothing.
    HttpServer& Stalling() {
        RouteResponse answer{200, "the first bytes", "text/plain"};
        answer.stallAfterBody = true;
        return ServerWith({{"/stall", answer}});
    }

    // 1 << 20 is 1,048,576 bytes, far above the 1000-byte cap used below. As a member initialiser
    // it is ready before SetUp writes it to disk, and downloads are compared with this copy.
    const std::string big = RandomBytes(1 << 20);
    TestClock clock;
    fs::path folder;
    std::unique_ptr<HttpServer> server;
    std::unique_ptr<HttpClient> client;
    std::vector<std::unique_ptr<HttpServer>> servers;
    std::unique_ptr<HttpsRedirector> secure;
};

// Follows one tag through its life: a full reply supplies it, sending it back yields a 304 without
// a body, and a tag that does not match yields the full reply again. The header names are written
// in odd case on purpose, since lookup must ignore case.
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
    // The quotes are part of the tag, so a caller can send it back as it is in If-None-Match.
    EXPECT_EQ(etag->front(), '"');

    HttpOptions options;
    options.ifNoneMatch = *etag;
    auto second = Await(client->GetAsync(Url("/hello.txt"), options));
    EXPECT_EQ(second.error, HttpError::None);
    EXPECT_EQ(second.statusCode, 304);
    EXPECT_EQ(second.reasonPhrase, "Not Modified");
    // A 304 is neither an error nor a success. A caller that checks only IsSuccess would take an
    // unchanged resource for a failure, so it has to ask IsNotModified as well.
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

// The second request is sent only after the first reply has resumed the coroutine, so the order of
// the statuses is fixed. The 404 resumes it like any other reply and does not throw.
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

// Separates two kinds of failure. A status from the server, even 503, leaves error at None, while
// a connection closed without a single byte has status 0 and a Transport error. IsSuccess is false
// for both.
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
        // Each case has a path of its own, so a script set for one cannot answer another.
        auto path = std::string("/scripted-") + c.name;
        server->ScriptFailure(path, c.script);
        auto response = Await(client->GetAsync(Url(path)));
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.reasonPhrase, c.reason);
        EXPECT_EQ(response.error, c.error);
        EXPECT_EQ(response.curlCode, c.curlCode);
        EXPECT_FALSE(response.IsSuccess());
        // There is a message exactly when there is an error: the 404 gives true == true, the
        // dropped connection false == false.
        EXPECT_EQ(response.errorMessage.empty(), c.error == HttpError::None);
    }
    // A missing file is a plain 404 too.
    auto missing = Await(client->GetAsync(Url("/missing.txt")));
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.error, HttpError::None);
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportFailureWithoutStatus) {
    // Starting and stopping a server yields a well-formed loopback address with a port on which
    // nobody listens any more, so the connection is refused at once instead of timing out.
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
    // Random bytes contain zeros, so this also checks that the length comes from the string and
    // not from a terminator.
    const std::string image = RandomBytes(50000);
    auto put = Await(client->PutAsync(Url("/upload/thumb.png"), image, "image/png"));
    ASSERT_TRUE(put.IsSuccess()) << put.errorMessage;
    EXPECT_EQ(put.statusCode, 200);

    auto stored = server->Upload("/upload/thumb.png");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->method, "PUT");
    EXPECT_EQ(stored->contentType, "image/png");
    EXPECT_EQ(stored->body, image);
    // libcurl can announce a larger upload with "Expect: 100-continue" and wait for the server's
    // consent before sending the body. The client must send the body without that extra step.
    EXPECT_FALSE(server->Requests().back().Header("Expect"));

    auto back = Await(client->GetAsync(Url("/upload/thumb.png")));
    EXPECT_EQ(back.statusCode, 200);
    EXPECT_EQ(back.body, image);
    EXPECT_EQ(back.headers.Get("Content-Type"), "image/png");
    // The tag in the PUT reply is the one a later GET reports, so an uploader can keep it without
    // reading the file back.
    EXPECT_EQ(back.ETag(), put.ETag());

    // Without a content type none is sent (not a form type).
    ASSERT_TRUE(Await(client->PutAsync(Url("/upload/raw"), "raw", "")).IsSuccess());
    EXPECT_EQ(server->Upload("/upload/raw")->contentType, "");
    EXPECT_EQ(server->Upload("/upload/raw")->body, "raw");
}

// The expected answer is the posted text with its own type, so one exchange checks both what the
// server received and what the client reads back.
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

// The server holds its reply for 600 s, so only the client's timeout can end the request. The
// limit of 5 s is approached from both sides: still pending after 4.9 s, failed after 5.1 s.
TEST_F(HttpClientTest, TimeoutRunsOnTheNamedClock) {
    for (auto timeoutClock : {Clock::Real, Clock::Game}) {
        SCOPED_TRACE(static_cast<int>(timeoutClock));
        // The clock's number gives each round a new path; otherwise the request count of the first
        // round would end the second round's wait too early.
        const auto path = "/slow-" + std::to_string(static_cast<int>(timeoutClock));
        server->ScriptFailure(path, FailureScript{0, 600});
        HttpOptions options;
        options.timeoutSeconds = 5;
        options.timeoutClock = timeoutClock;
        auto task = client->GetAsync(Url(path), options);
        // The clock moves only once the server has the request, so the timeout hits a transfer
        // that is under way and not one still connecting.
        PumpUntilServerHas(path);

        clock.AdvanceSeconds(4.9);
        EXPECT_FALSE(task.IsCompleted());
        clock.AdvanceSeconds(0.2);
        // Nothing is pumped between the advance and this check: the advance itself has to complete
        // the task.
        ASSERT_TRUE(task.IsCompleted());
        auto response = task.Result();
        EXPECT_EQ(response.error, HttpError::Timeout);
        EXPECT_EQ(response.statusCode, 0);
        EXPECT_EQ(response.curlCode, CURLE_OPERATION_TIMEDOUT);
        EXPECT_FALSE(response.IsSuccess());
        // A request that timed out must leave the client's books at the same moment its task
        // completes.
        EXPECT_EQ(client->PendingCount(), 0u);
    }
    // A request that answers in time is not affected by its timeout.
    HttpOptions options;
    options.timeoutSeconds = 5;
    EXPECT_TRUE(Await(client->GetAsync(Url("/hello.txt"), options)).IsSuccess());
}

// The cap is inclusive: 1000 bytes pass and the 1 MiB file fails. The same limit is then applied
// to a download, where the part already received must not remain on disk.
TEST_F(HttpClientTest, BodyOverTheCapFailsTheRequest) {
    HttpOptions options;
    options.maxBodyBytes = 1000;
    auto over = Await(client->GetAsync(Url("/big.bin"), options));
    EXPECT_EQ(over.error, HttpError::BodyTooLarge);
    EXPECT_FALSE(over.IsSuccess());
    // The message has to name the limit, so that whoever reads it can tell which cap was hit.
    EXPECT_NE(over.errorMessage.find("1000"), std::string::npos) << over.errorMessage;
    EXPECT_LE(over.body.size(), 1000u);

    auto exact = Await(client->GetAsync(Url("/exact.bin"), options));
    EXPECT_TRUE(exact.IsSuccess()) << exact.errorMessage;
    EXPECT_EQ(exact.body.size(), 1000u);

    auto file = folder / "downloads" / "big.bin";
    auto download = Await(client->DownloadAsync(Url("/big.bin"), file, {}, options));
    EXPECT_EQ(download.error, HttpError::BodyTooLarge);
    EXPECT_FALSE(fs::exists(file));
    // The target's folder may have been created before the cap was hit, so both an absent folder
    // and an empty one are accepted. A leftover partial file would fail here.
    EXPECT_TRUE(!fs::exists(folder / "downloads") || fs::is_empty(folder / "downloads"));
}

TEST_F(HttpClientTest, CancellingMidTransferEndsTheTaskCancelledAtOnce) {
    server->ScriptFailure("/slow", FailureScript{0, 600});
    CancellationTokenSource cts;
    auto task = client->GetAsync(Url("/slow"), {}, cts.Token());
    PumpUntilServerHas("/slow");
    EXPECT_FALSE(task.IsCompleted());

    // Cancel completes the task before it returns; the checks after it run without pumping the
    // clock.
    cts.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), OperationCanceledException);
    EXPECT_EQ(client->PendingCount(), 0u);

    // Cancelled before it starts: nothing is sent.
    auto before = client->GetAsync(Url("/hello.txt"), {}, cts.Token());
    EXPECT_TRUE(before.IsCanceled());

    // The client goes on working.
    EXPECT_TRUE(Await(client->GetAsync(Url("/hello.txt"))).IsSuccess());
    // Two requests for this path were made but one arrived, which shows that the request with the
    // already cancelled token was not sent.
    EXPECT_EQ(server->RequestCount("/hello.txt"), 1u);
}

// The body goes to the file and not into memory, so the response has an empty body and its size is
// found in receivedBytes.
TEST_F(HttpClientTest, DownloadStreamsIntoAFileWithProgress) {
    std::vector<std::pair<std::uint64_t, std::int64_t>> progress;
    // Neither of the two folders exists yet; the client has to create them.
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
    // The last report carries the full size twice, 1,048,576 received of 1,048,576, so a progress
    // bar ends at exactly 100 percent.
    EXPECT_EQ(progress.back(), (std::pair<std::uint64_t, std::int64_t>(big.size(), static_cast<std::int64_t>(big.size()))));
    // Reports may repeat a value but must not go back.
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
            // Cancels from inside a call made by the client, which must therefore cope with a
            // transfer that ends while its own callback is still running. The check skips a report
            // made before the first byte.
            if (received > 0) cts.Cancel();
        },
        {}, cts.Token());
    // Pumped directly and not through Await, because Result would throw for the cancelled task.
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
    // Starts from a request that would succeed and makes one change, so a refusal can only come
    // from that change.
    auto with = [&](auto change) {
        HttpRequest r;
        r.url = Url("/hello.txt");
        change(r);
        return r;
    };
    // Line breaks in a header value, method or content type would end the line early and let the
    // rest be read as further headers or as another request. The ftp and file schemes are there
    // because libcurl can handle more than HTTP.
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
        // Complete without any pumping: the request is checked within SendAsync and refused before
        // the call returns.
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
    // On a plain http address libcurl asks for HTTP/2 by adding an Upgrade header to an HTTP/1.1
    // request. A server that does not support it ignores the header and answers as usual, so the
    // option is a wish and not a demand.
    EXPECT_EQ(server->Requests().back().Header("Upgrade"), "h2c");
}

TEST_F(HttpClientTest, ClientSettingsApplyToEveryRequest) {
    HttpClientSettings settings;
    settings.timeoutSeconds = 5;
    settings.preferHttp2 = true;
    HttpClient preferring(settings);
    ASSERT_TRUE(Await(preferring.GetAsync(Url("/hello.txt"))).IsSuccess());
    // The request sets no version of its own, so the header can only come from the client's
    // settings.
    EXPECT_EQ(server->Requests().back().Header("Upgrade"), "h2c");

    // The client's timeout, unless the request's own is shorter.
    struct Case {
        double requestTimeout;
        double expiresAfter;
    };
    // With a client timeout of 5 s, a request timeout of 0 means none of its own and 5 applies; 2
    // is shorter and wins; 20 is longer and is cut to 5. A request can tighten the client's limit
    // but not extend it.
    for (const auto& c : {Case{0, 5}, Case{2, 2}, Case{20, 5}}) {
        SCOPED_TRACE(c.requestTimeout);
        const auto path = "/slow-" + std::to_string(static_cast<int>(c.requestTimeout));
        server->ScriptFailure(path, FailureScript{0, 600});
        HttpOptions options;
        options.timeoutSeconds = c.requestTimeout;
        auto task = preferring.GetAsync(Url(path), options);
        PumpUntilServerHas(path);
        // Stops 0.1 s short of the expected limit, and the next step ends 0.1 s beyond it. For the
        // request with 20 s that is 4.9 s and 5.1 s.
        clock.AdvanceSeconds(c.expiresAfter - 0.1);
        EXPECT_FALSE(task.IsCompleted());
        clock.AdvanceSeconds(0.2);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result().error, HttpError::Timeout);
    }
    // A negative timeout in the settings throws when the client is built, while one in a request's
    // options comes back as an InvalidRequest response.
    EXPECT_THROW(HttpClient([] {
                     HttpClientSettings bad;
                     bad.timeoutSeconds = -1;
                     return bad;
                 }()),
                 ArgumentOutOfRangeException);
}

// Closing cancels the pending transfer and resumes the coroutine that waits on it, all before
// Close returns. That coroutine at once sends on the same client, so the client must already count
// as closed when it resumes its waiters.
TEST_F(HttpClientTest, AClosedClientEndsItsTransfersAndFailsEveryLaterRequestAtOnce) {
    auto shared = std::make_shared<HttpClient>();
    server->ScriptFailure("/slow", FailureScript{0, 600});
    auto pending = shared->GetAsync(Url("/slow"));
    PumpUntilServerHas("/slow");
    bool resumedWith = false;
    // A continuation may send on the client it was closed from.
    std::optional<Task<HttpResponse>> fromContinuation;
    auto waiting = Tasks::Create([&]() -> Task<void> {
        try {
            co_await pending;
        } catch (const OperationCanceledException&) {
            // Awaiting a cancelled request throws, so the flag is set only if the wait ended by
            // cancellation and not with a reply.
            resumedWith = true;
        }
        fromContinuation = shared->GetAsync(Url("/hello.txt"));
    });

    shared->Close();
    EXPECT_TRUE(shared->IsClosed());
    EXPECT_TRUE(pending.IsCanceled());
    EXPECT_TRUE(resumedWith);
    EXPECT_EQ(shared->PendingCount(), 0u);
    ASSERT_TRUE(fromContinuation && fromContinuation->IsCompleted());
    EXPECT_EQ(fromContinuation->Result().error, HttpError::InvalidRequest);
    EXPECT_EQ(fromContinuation->Result().errorMessage, "the HTTP client is closed");
    auto afterwards = shared->PutAsync(Url("/up"), "body", "text/plain");
    ASSERT_TRUE(afterwards.IsCompleted());
    EXPECT_EQ(afterwards.Result().error, HttpError::InvalidRequest);
    // To callers that look only at the result kind, a closed client appears as a connection error,
    // although the error code is InvalidRequest.
    EXPECT_EQ(ResultKindOf(afterwards.Result()), HttpResultKind::ConnectionError);

    // Closing a second time is allowed.
    shared->Close();
    const auto before = server->RequestCount("/hello.txt");
    // The condition is never met, so this pumps for the whole 0.2 and gives a request sent by
    // mistake the time to reach the server before the counts are compared.
    clock.PumpUntil([] { return false; }, 0.2);
    EXPECT_EQ(server->RequestCount("/hello.txt"), before);
}

// The task outlives the client that made it and can still be queried, so it must not depend on the
// client after cancellation.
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
    // The coroutine is over but did not get past its co_await, as the flag in the next check
    // shows: shutdown must not deliver something that looks like a reply.
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_FALSE(resumed);
    EXPECT_EQ(client->PendingCount(), 0u);

    // Shutdown ends the transfers but not the client: the same object must be able to send again.
    EXPECT_TRUE(Await(client->GetAsync(Url("/hello.txt"))).IsSuccess());
}

TEST_F(HttpClientTest, RedirectsAreFollowedWithinTheOriginAndStopAtAnotherByDefault) {
    auto& other = OtherOrigin();
    // This server also serves the fixture's files, so "/hello.txt" is a target within the same
    // origin. The other server differs only in its port, and that alone makes it another origin.
    auto& origin = Redirecting({
        {"/same", {302, "/hello.txt"}},
        {"/elsewhere", {302, other.BaseUrl() + "/landing"}},
        {"/put-moved", {307, "/upload/moved"}},
        {"/loop", {302, "/loop"}},
    });
    HttpOptions options;
    options.headers.Add("X-Api-Key", "secret");

    auto same = Await(client->GetAsync(origin.BaseUrl() + "/same", options));
    ASSERT_TRUE(same.IsSuccess()) << same.errorMessage;
    EXPECT_EQ(same.body, "hello world");
    EXPECT_EQ(origin.Requests().back().path, "/hello.txt");
    // Within one origin a caller's own headers go along to the new address.
    EXPECT_EQ(origin.Requests().back().Header("X-Api-Key"), "secret");

    // A download gets the final body in its file; the redirect's own body stays out of it.
    std::vector<std::uint64_t> progress;
    const auto file = folder / "downloads" / "hello.txt";
    auto download = Await(client->DownloadAsync(origin.BaseUrl() + "/same", file,
                                                [&](std::uint64_t received, std::int64_t) { progress.push_back(received); }));
    ASSERT_TRUE(download.IsSuccess()) << download.errorMessage;
    EXPECT_EQ(ReadFile(file), "hello world");
    ASSERT_FALSE(progress.empty());
    // 11 is the length of "hello world" alone: bytes of the redirect's own body must not be
    // counted as progress.
    EXPECT_EQ(progress.back(), 11u);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1], progress[i]);

    // Another origin: the redirect itself is the answer, and nothing reaches the other server.
    auto elsewhere = Await(client->GetAsync(origin.BaseUrl() + "/elsewhere", options));
    EXPECT_EQ(elsewhere.error, HttpError::None);
    EXPECT_EQ(elsewhere.statusCode, 302);
    // A redirect that is not followed has no error, yet it is no success either. The caller can
    // read Location and decide for itself.
    EXPECT_FALSE(elsewhere.IsSuccess());
    EXPECT_EQ(elsewhere.headers.Get("Location"), other.BaseUrl() + "/landing");
    EXPECT_TRUE(other.Requests().empty());

    // Within the origin a 307 repeats the PUT with its body.
    auto put = Await(client->PutAsync(origin.BaseUrl() + "/put-moved", "the body", "text/plain", options));
    ASSERT_TRUE(put.IsSuccess()) << put.errorMessage;
    ASSERT_TRUE(origin.Upload("/upload/moved"));
    EXPECT_EQ(origin.Upload("/upload/moved")->method, "PUT");
    EXPECT_EQ(origin.Upload("/upload/moved")->body, "the body");

    // The path redirects to itself, so only the client's limit on redirects ends the request, and
    // it ends as a transport failure.
    auto loop = Await(client->GetAsync(origin.BaseUrl() + "/loop"));
    EXPECT_EQ(loop.error, HttpError::Transport);
    EXPECT_EQ(loop.curlCode, CURLE_TOO_MANY_REDIRECTS);
    EXPECT_EQ(origin.RequestCount("/loop"), 6u);  // the request and five redirects
}

TEST_F(HttpClientTest, AllowedCrossOriginRedirectsCarryOnlyAcceptHeadersAndNeverABody) {
    auto& other = OtherOrigin();
    auto& origin = Redirecting({
        {"/get", {302, other.BaseUrl() + "/landing"}},
        {"/put", {307, other.BaseUrl() + "/upload/stolen"}},
        {"/post-308", {308, other.BaseUrl() + "/upload/stolen"}},
        {"/post-303", {303, other.BaseUrl() + "/landing"}},
    });
    // The options mix headers that may travel to another origin with ones that must not, so a
    // single request shows both.
    HttpOptions options;
    options.allowCrossOriginRedirects = true;
    options.headers.Add("X-Api-Key", "secret");
    options.headers.Add("Authorization", "Bearer token");
    options.headers.Add("Accept", "image/png");
    options.headers.Add("Accept-Language", "ja");
    options.ifNoneMatch = "\"tag\"";

    auto get = Await(client->GetAsync(origin.BaseUrl() + "/get", options));
    ASSERT_TRUE(get.IsSuccess()) << get.errorMessage;
    EXPECT_EQ(get.body, "landed");
    ASSERT_EQ(other.Requests().size(), 1u);
    // Copied, so the checks below keep looking at this request whatever the server records later.
    const auto landed = other.Requests().back();
    EXPECT_EQ(landed.Header("Accept"), "image/png");
    EXPECT_EQ(landed.Header("Accept-Language"), "ja");
    // The first two identify the caller to the first server. The tag goes too: it was issued for
    // the first address and means nothing at another.
    for (const char* dropped : {"X-Api-Key", "Authorization", "If-None-Match"}) EXPECT_FALSE(landed.Header(dropped)) << dropped;
    // The first hop had them all.
    EXPECT_EQ(origin.Requests().back().Header("X-Api-Key"), "secret");

    // A PUT or POST that would be repeated elsewhere stops at the redirect.
    auto put = Await(client->PutAsync(origin.BaseUrl() + "/put", "the body", "text/plain", options));
    EXPECT_EQ(put.statusCode, 307);
    auto post = Await(client->PostAsync(origin.BaseUrl() + "/post-308", "the body", "text/plain", options));
    EXPECT_EQ(post.statusCode, 308);
    // Still the one GET from before: neither the PUT nor the POST reached the other server.
    EXPECT_EQ(other.Requests().size(), 1u);
    EXPECT_TRUE(other.UploadPaths().empty());

    // A 303 asks for a GET of the other address: that is no longer the POST, and it carries no body.
    auto seeOther = Await(client->PostAsync(origin.BaseUrl() + "/post-303", "the body", "text/plain", options));
    ASSERT_TRUE(seeOther.IsSuccess()) << seeOther.errorMessage;
    EXPECT_EQ(seeOther.body, "landed");
    const auto fetched = other.Requests().back();
    EXPECT_EQ(fetched.method, "GET");
    EXPECT_FALSE(fetched.Header("Content-Type"));
    // Accepts both a missing Content-Length and one of "0"; any other value would mean that the
    // POST's body was announced to the other server.
    EXPECT_FALSE(fetched.Header("Content-Length").value_or("0") != "0");
}

TEST_F(HttpClientTest, RedirectsNeverLeaveHttpsForHttp) {
    const auto certificate = MakeCertificate(folder / "tls");
    // Each server redirects to the other, so the order matters: the HTTPS server is started first
    // to have an address, the http server is built with it, and then the HTTPS server is told
    // where to point.
    secure = std::make_unique<HttpsRedirector>(certificate);
    auto& origin = Redirecting({{"/upgrade", {302, secure->BaseUrl() + "/final"}}});
    secure->RedirectTo(origin.BaseUrl() + "/hello.txt");
    HttpOptions options;
    options.allowCrossOriginRedirects = true;
    // The certificate is self-signed, so no system store knows it and the client has to be given
    // it by name.
    options.trustedCertificates = certificate.certificate;

    // Secure to secure is followed (the TLS connection itself works) ...
    auto final = Await(client->GetAsync(secure->BaseUrl() + "/final", options));
    ASSERT_TRUE(final.IsSuccess()) << final.errorMessage;
    EXPECT_EQ(final.body, "secure");
    // ... and from http up to https too, when other origins are allowed ...
    auto upgraded = Await(client->GetAsync(origin.BaseUrl() + "/upgrade", options));
    ASSERT_TRUE(upgraded.IsSuccess()) << upgraded.errorMessage;
    EXPECT_EQ(upgraded.body, "secure");
    // ... but never down from https to http.
    auto down = Await(client->GetAsync(secure->BaseUrl() + "/anything", options));
    // Even with other origins allowed, the step down to http is not taken and the redirect itself
    // becomes the answer.
    EXPECT_EQ(down.error, HttpError::None);
    EXPECT_EQ(down.statusCode, 302);
    EXPECT_EQ(down.headers.Get("Location"), origin.BaseUrl() + "/hello.txt");
    EXPECT_EQ(origin.RequestCount("/hello.txt"), 0u);

    // Without the trusted certificate the server is refused.
    HttpOptions untrusted;
    auto refused = Await(client->GetAsync(secure->BaseUrl() + "/final", untrusted));
    // The certificate check fails before any HTTP is exchanged, so it is reported as a transport
    // failure, as a refused connection is.
    EXPECT_EQ(refused.error, HttpError::Transport);
}

// The guard limits the time without new data, not the length of the whole request. It is tried
// before the first header and in the middle of a body, since it has to run in both phases.
TEST_F(HttpClientTest, StallGuardEndsARequestWhoseServerGoesQuiet) {
    auto& stalling = Stalling();
    server->ScriptFailure("/silent", FailureScript{0, 600});
    struct Case {
        const char* name;
        std::string url;
        double stallSeconds;
        bool bodyArrives;
    };
    const Case cases[] = {
        {"silent before the headers, the default guard", Url("/silent"), HttpOptions::DefaultStallSeconds, false},
        {"quiet after part of the body, a guard of 5 s", stalling.BaseUrl() + "/stall", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = c.url;
        request.options.stallSeconds = c.stallSeconds;
        std::uint64_t received = 0;
        // The callback writes to a local of this round, which is still alive when the task
        // completes below.
        request.progress = [&](std::uint64_t bytes, std::int64_t) { received = bytes; };
        auto task = client->SendAsync(request);
        // The clock may move only once the transfer has reached the phase under test: for the
        // stalled body that is when bytes have come in, for the silent server when it has the
        // request.
        if (c.bodyArrives)
            ASSERT_TRUE(clock.PumpUntil([&] { return received > 0; }, 30.0));
        else
            PumpUntilServerHas("/silent");

        // For the guard of 5 s this is 4.9 s of silence, which is still allowed; the next step
        // makes it 5.1 s.
        clock.AdvanceSeconds(c.stallSeconds - 0.1);
        EXPECT_FALSE(task.IsCompleted());
        clock.AdvanceSeconds(0.2);
        ASSERT_TRUE(task.IsCompleted());
        auto response = task.Result();
        EXPECT_EQ(response.error, HttpError::Timeout);
        EXPECT_EQ(response.curlCode, CURLE_OPERATION_TIMEDOUT);
        // The seconds are cast to a whole number to match the wording, so a guard of 5 is expected
        // as "no data arrived for 5 seconds".
        EXPECT_NE(response.errorMessage.find("no data arrived for " + std::to_string(static_cast<int>(c.stallSeconds)) + " seconds"),
                  std::string::npos)
            << response.errorMessage;
        EXPECT_EQ(client->PendingCount(), 0u);
    }
}

// Leaves the guard at its default and spreads the silence around one arrival of data. If the guard
// counted from the start of the request, the second step of 45 s would already end it.
TEST_F(HttpClientTest, StallGuardStartsOverWithEveryByte) {
    auto& stalling = Stalling();
    // The server sits on the request for a real second, then answers part of it and goes quiet.
    stalling.ScriptFailure("/stall", FailureScript{0, 1.0});
    HttpRequest request;
    request.url = stalling.BaseUrl() + "/stall";
    std::uint64_t received = 0;
    request.progress = [&](std::uint64_t bytes, std::int64_t) { received = bytes; };
    auto task = client->SendAsync(request);
    ASSERT_TRUE(clock.PumpUntil([&] { return stalling.RequestCount("/stall") > 0; }, 30.0));

    // Single long frames, so that no real time passes between the checks.
    clock.AdvanceFrames(1, 45);
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(clock.PumpUntil([&] { return received > 0; }, 30.0));
    clock.AdvanceFrames(1, 45);  // 90 s after the start: bytes came, the guard starts over here
    EXPECT_FALSE(task.IsCompleted());
    // The silence now counts from the last restart: 59 s are still within the guard, and the 2 s
    // that follow make 61 and end the request.
    clock.AdvanceFrames(1, 59);
    EXPECT_FALSE(task.IsCompleted());
    clock.AdvanceFrames(1, 2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result().error, HttpError::Timeout);
}

// Limits too large for a clock to represent must not overflow into a moment that has already
// passed. In each row at most one of the two limits is set and the other is 0, which switches it
// off, so a failure points to a single value.
TEST_F(HttpClientTest, TimeoutsOfZeroInfinityOrBeyondAnyWaitMeanNone) {
    server->ScriptFailure("/silent", FailureScript{0, 600});
    struct Case {
        const char* name;
        double timeoutSeconds;
        double stallSeconds;
        Clock clock;
    };
    const Case cases[] = {
        {"whole request 1e30 s on the wall clock", 1e30, 0, Clock::Wall},
        {"whole request infinite on the real clock", INFINITY, 0, Clock::Real},
        {"whole request 1e300 s on the game clock", 1e300, 0, Clock::Game},
        {"no stall guard", 0, 0, Clock::Real},
        {"infinite stall guard on the wall clock", 0, INFINITY, Clock::Wall},
        {"stall guard 1e30 s", 0, 1e30, Clock::Real},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpOptions options;
        options.timeoutSeconds = c.timeoutSeconds;
        options.stallSeconds = c.stallSeconds;
        options.timeoutClock = c.clock;
        // First a request that is answered, which shows that the odd limit is neither refused nor
        // expired from the start. The silent request after it shows that the limit does not fire
        // later either.
        EXPECT_TRUE(Await(client->GetAsync(Url("/hello.txt"), options)).IsSuccess());

        CancellationTokenSource cts;
        auto task = client->GetAsync(Url("/silent"), options, cts.Token());
        clock.AdvanceFrames(1, 1e7);  // about four months in one frame
        EXPECT_FALSE(task.IsCompleted());
        // With no limit in force, cancelling is what ends this request before the next round
        // starts.
        cts.Cancel();
        EXPECT_TRUE(task.IsCanceled());
    }
}

TEST_F(HttpClientTest, RefusesTimeoutsThatAreNotDurations) {
    struct Case {
        const char* name;
        double timeoutSeconds;
        double stallSeconds;
    };
    // One value in each row is bad and the other is valid, so both are shown to be checked. NaN
    // needs a case of its own because every ordered comparison with it is false, so a plain test
    // for "less than zero" would let it through.
    for (const auto& c : {Case{"timeout NaN", NAN, 60}, Case{"timeout negative", -1, 60}, Case{"stall NaN", 0, NAN},
                          Case{"stall negative", 0, -INFINITY}}) {
        SCOPED_TRACE(c.name);
        HttpOptions options;
        options.timeoutSeconds = c.timeoutSeconds;
        options.stallSeconds = c.stallSeconds;
        auto task = client->GetAsync(Url("/hello.txt"), options);
        // The refusal is immediate, as for a malformed address: the task is complete when GetAsync
        // returns.
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result().error, HttpError::InvalidRequest);
    }
    EXPECT_TRUE(server->Requests().empty());
}

}  // namespace
