#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Tasks.h"
#include "localserver/HttpServer.h"

namespace {

using namespace Engine;
using namespace Engine::Net;

// Longer than the small-string buffer: reading it after its frame is gone reads freed memory.
const std::string kLongText = "a text that lives in the client owner's coroutine frame";

Task<void> ReadAfter(Task<HttpResponse> reply, const std::string& text, int* resumed) {
    try {
        co_await reply;
    } catch (...) {
    }
    ++*resumed;
    if (text != kLongText) std::abort();
}

// Owns a client whose pending request another coroutine waits on, and waits itself on a delay.
Task<void> ClientOwner(std::string url, int* resumed) {
    HttpClient client;
    const std::string text = kLongText;
    ReadAfter(client.GetAsync(std::move(url)), text, resumed).Forget();
    co_await Tasks::Delay(100);
    ++*resumed;
}

}  // namespace

TEST(HttpClientShutdownTest, AClientDestroyedWithItsOwnersFrameResumesNobody) {
    LocalServer::HttpServer server;
    server.Start();
    server.ScriptFailure("/slow", LocalServer::FailureScript{0, 600});
    int resumed = 0;
    {
        TestClock clock;
        ClientOwner(server.BaseUrl() + "/slow", &resumed).Forget();
        ASSERT_TRUE(clock.PumpUntil([&] { return server.RequestCount("/slow") >= 1; }, 30.0));
    }
    EXPECT_EQ(resumed, 0);
    server.Stop();
}
