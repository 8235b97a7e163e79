/*
 * Checks how an HTTP request is sorted into a result kind. The first test feeds in hand-built
 * responses, so combinations of status, error and curl code can be tried without a network. The
 * second sends real requests to a local server that serves a temporary directory, and pumps the
 * clock until each one completes or is cancelled.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResultKind.h"
#include "localserver/HttpServer.h"

namespace {

using namespace Engine;
using namespace Engine::Net;
using LocalServer::FailureScript;
using LocalServer::HttpServer;
using LocalServer::HttpServerOptions;
namespace fs = std::filesystem;

// The defaults describe a request without an error, so a row that gives only a status tests the
// status alone.
HttpResponse Response(long status, HttpError error = HttpError::None, int curlCode = 0) {
    HttpResponse response;
    response.statusCode = status;
    response.error = error;
    response.curlCode = curlCode;
    return response;
}

}  // namespace

TEST(HttpResultKindTest, EachOutcomeHasItsKind) {
    struct Case {
        const char* name;
        HttpResponse response;
        HttpResultKind kind;
    };
    // Without an error the status decides: 399 is still a success and 400 is not. With an error,
    // the rows with status 0 give ConnectionError, and the rows with status 200, where a reply
    // came but its body could not be used, give DataProcessingError. Transport appears under both
    // kinds, so the error value alone does not settle the result.
    const Case cases[] = {
        {"200", Response(200), HttpResultKind::Success},
        {"304", Response(304), HttpResultKind::Success},
        {"399", Response(399), HttpResultKind::Success},
        {"400", Response(400), HttpResultKind::ProtocolError},
        {"500", Response(500), HttpResultKind::ProtocolError},
        {"no connection", Response(0, HttpError::Transport, CURLE_COULDNT_CONNECT), HttpResultKind::ConnectionError},
        {"timeout", Response(0, HttpError::Timeout, CURLE_OPERATION_TIMEDOUT), HttpResultKind::ConnectionError},
        {"bad URL", Response(0, HttpError::InvalidRequest), HttpResultKind::ConnectionError},
        {"over the cap", Response(200, HttpError::BodyTooLarge, CURLE_WRITE_ERROR), HttpResultKind::DataProcessingError},
        {"undecodable", Response(200, HttpError::Transport, CURLE_BAD_CONTENT_ENCODING), HttpResultKind::DataProcessingError},
        {"file not written", Response(200, HttpError::File), HttpResultKind::DataProcessingError},
    };
    for (const Case& c : cases) EXPECT_EQ(ResultKindOf(c.response), c.kind) << c.name;
}

TEST(HttpResultKindTest, RequestsToTheLocalServer) {
    // The process id keeps test processes that run at the same time from sharing a directory.
    const fs::path root = fs::temp_directory_path() / ("result-kind-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // 2000 bytes fit under the default cap but exceed the cap of 1000 in the last case, so the
    // same file gives both outcomes.
    std::ofstream(root / "page.txt") << std::string(2000, 'p');
    TestClock clock;
    HttpServer server(HttpServerOptions{0, root});
    server.ScriptFailure("/dropped", FailureScript{0, 0, true});
    server.ScriptFailure("/slow.txt", FailureScript{0, 30});
    server.Start();
    HttpClient client;

    struct Case {
        const char* path;
        std::uint64_t cap;
        HttpResultKind kind;
    };
    const Case cases[] = {
        {"/page.txt", HttpOptions::DefaultMaxBodyBytes, HttpResultKind::Success},
        {"/missing.txt", HttpOptions::DefaultMaxBodyBytes, HttpResultKind::ProtocolError},
        {"/dropped", HttpOptions::DefaultMaxBodyBytes, HttpResultKind::ConnectionError},
        {"/page.txt", 1000, HttpResultKind::DataProcessingError},
    };
    for (const Case& c : cases) {
        HttpOptions options;
        options.maxBodyBytes = c.cap;
        auto request = client.GetAsync(server.BaseUrl() + c.path, options);
        // The limit keeps a hung request from blocking the run, and the ASSERT stops the test
        // there because an unfinished request has no final kind to compare.
        ASSERT_TRUE(clock.PumpUntil([&] { return request.IsCompleted(); }, 30));
        EXPECT_EQ(ResultKindOf(request), c.kind) << c.path << " capped at " << c.cap;
    }

    CancellationTokenSource cancel;
    auto pending = client.GetAsync(server.BaseUrl() + "/slow.txt", {}, cancel.Token());
    EXPECT_EQ(ResultKindOf(pending), HttpResultKind::InProgress);
    // No pump runs between Cancel and the next check, so cancelling must settle the kind at once.
    // A cancelled request counts as a connection error.
    cancel.Cancel();
    EXPECT_EQ(ResultKindOf(pending), HttpResultKind::ConnectionError);
    // The server stops before its root directory is deleted, so it is not serving files while they
    // are being removed.
    server.Stop();
    fs::remove_all(root);
}
