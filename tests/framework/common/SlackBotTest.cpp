#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "framework/common/SlackBot.h"
#include "localserver/HttpServer.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Engine;
using Brivel::Develop::SlackBot;
using LocalServer::FailureScript;
using LocalServer::HttpServer;

class SlackBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemInfo::SetOperatingSystem("Android OS 14 / API-34");
        SystemInfo::SetDeviceModel("Pixel 8");
        server.Start();
    }
    void TearDown() override { server.Stop(); }

    std::string Hook() const { return server.BaseUrl() + "/services/T000/B000/secret-token"; }
    SlackBot Bot(std::string url) { return SlackBot(std::move(url), "plumetta-bot", ":ghost:", client); }
    void Await(const Task<void>& task) {
        ASSERT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30));
        task.Result();
    }
    std::string Posted() const {
        auto upload = server.Upload("/services/T000/B000/secret-token");
        return upload ? upload->body : std::string();
    }

    TestClock clock;
    Testing::LogCapture log;
    HttpServer server;
    std::shared_ptr<Net::HttpClient> client = std::make_shared<Net::HttpClient>();
};

TEST_F(SlackBotTest, PostsThePayloadInItsMemberOrderAsUtf8Json) {
    auto bot = Bot(Hook());
    Await(bot.PostAsync("build 42 failed", {{"first", "#00FF00"}, {"second", "#D00000"}}));

    ASSERT_EQ(server.RequestCount("/services/T000/B000/secret-token"), 1u);
    const auto request = server.Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(Posted(),
              R"({"username":"plumetta-bot","icon_emoji":":ghost:","text":"Android OS 14 / API-34 | Pixel 8\nbuild 42 failed",)"
              R"("attachments":[{"text":"first","color":"#00FF00"},{"text":"second","color":"#D00000"}]})");
    EXPECT_TRUE(log.Contains(LogType::Log, "slack post done."));
}

TEST_F(SlackBotTest, TheErrorFormPutsTheCustomInfoFirstAndTheStackTraceInRed) {
    auto bot = Bot(Hook());
    Await(bot.PostAsync("NullReferenceException", "at Main()\nat Run()", ""));
    const auto payload = nlohmann::json::parse(Posted());
    EXPECT_EQ(payload["text"], "Android OS 14 / API-34 | Pixel 8\n\nNullReferenceException");
    ASSERT_EQ(payload["attachments"].size(), 1u);
    EXPECT_EQ(payload["attachments"][0]["text"], "at Main()\nat Run()");
    EXPECT_EQ(payload["attachments"][0]["color"], "#D00000");
}

TEST_F(SlackBotTest, NothingIsSentForAnEmptyBodyOrWithoutAnAddress) {
    Await(Bot(Hook()).PostAsync("", {{"text", "#000000"}}));
    Await(Bot("").PostAsync("report", {}));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(log.Contains("slack post done."));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no webhook address"));
}

TEST_F(SlackBotTest, AFailedPostIsAWarningWithItsStatusAndNeverTheAddress) {
    server.ScriptFailure("/services/T000/B000/secret-token", FailureScript{500});
    server.ScriptFailure("/dropped/secret-token", FailureScript{0, 0, true});
    Await(Bot(Hook()).PostAsync("report", {}));
    Await(Bot(server.BaseUrl() + "/dropped/secret-token").PostAsync("report", {}));
    Await(Bot("http://127.0.0.1:1/unreachable/secret-token").PostAsync("report", {}));

    EXPECT_FALSE(log.Contains("slack post done."));
    EXPECT_TRUE(log.Contains(LogType::Warning, "slack post failed: HTTP 500"));
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("secret-token"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("127.0.0.1"), std::string::npos) << entry.message;
    }
}

TEST_F(SlackBotTest, FireAndForgetOutlivesTheBot) {
    server.ScriptFailure("/services/T000/B000/secret-token", FailureScript{0, 0.2});
    {
        auto bot = SlackBot(Hook(), "plumetta-bot", ":ghost:");
        bot.Post("late report", {});
    }
    ASSERT_TRUE(clock.PumpUntil([&] { return log.Contains("slack post done."); }, 30));
    EXPECT_NE(Posted().find("late report"), std::string::npos);
}

TEST_F(SlackBotTest, BytesThatAreNoUtf8StillPost) {
    Await(Bot(Hook()).PostAsync(std::string("bad \xff byte"), {}));
    const auto payload = nlohmann::json::parse(Posted());
    EXPECT_EQ(payload["text"], "Android OS 14 / API-34 | Pixel 8\nbad \xEF\xBF\xBD byte");
}

}  // namespace
