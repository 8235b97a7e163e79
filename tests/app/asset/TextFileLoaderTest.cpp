/*
 * Drives a TextFileLoader against an HTTP server on the loopback host and checks what its callers
 * receive. The fixture writes one sheet into the server's static folder; Load subscribes and
 * records values and completion in an Answer, and RunUntil then pumps the client and steps the
 * clock until that Answer completes. Refused addresses and a destroyed loader answer without such
 * pumping. The tests set the recorded values beside the server's request counts to tell a shared
 * download from a fresh one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asset/TextFileLoader.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "framework/asset/HashCreator.h"
#include "localserver/HttpServer.h"

namespace Tamsine {
namespace TextFileLoaderTesting {

namespace fs = std::filesystem;

// What one caller received.
struct Answer {
    std::vector<std::optional<std::string>> values;
    bool completed = false;
};

class TextFileLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(paths.root() / "site" / "sheet.csv") << "key,text\n";
        server.Start();
        loader = std::make_unique<TextFileLoader>(client, "", Brivel::Asset::ParallelLoadParam{50, 50, 0, 0});
    }
    void TearDown() override {
        loader.reset();
        server.Stop();
    }
    std::shared_ptr<Answer> Load(const std::string& url) {
        // Shared with both callbacks, so the record stays valid even if an answer arrives after
        // the caller has let go of it.
        auto answer = std::make_shared<Answer>();
        loader->LoadAsync(url).Subscribe([answer](const std::optional<std::string>& text) { answer->values.push_back(text); },
                                         [answer] { answer->completed = true; });
        return answer;
    }
    void RunUntil(const std::shared_ptr<Answer>& answer) {
        // The limit of 200 frames turns a load that does not end into a failure instead of a hang.
        for (int frame = 0; frame < 200 && !answer->completed; ++frame) {
            clock.PumpUntil([&] { return client->PendingCount() == 0; }, 5);
            clock.Advance();
        }
        ASSERT_TRUE(answer->completed);
    }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    // Members are built in declaration order, so paths exists when this lambda runs. The site
    // folder has to be made here: SetUp writes sheet.csv into it, and an ofstream does not create
    // missing directories.
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        fs::create_directories(paths.root() / "site");
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<TextFileLoader> loader;
};

TEST_F(TextFileLoaderTest, FileNameIsTheMd5OfThePathAfterTheHost) {
    EXPECT_EQ(TextFileLoader::FileName("https://a.example/img/x.png?v=1"), "d42804ad601be2f2e0859d7f3dcc3fa2");
    EXPECT_EQ(TextFileLoader::FileName("https://b.example\\img\\x.png?v=1"), "d42804ad601be2f2e0859d7f3dcc3fa2");
    EXPECT_EQ(TextFileLoader::FileName("https://a.example"), Brivel::Asset::HashCreator::ComputeMD5Hash(""));
}

TEST_F(TextFileLoaderTest, LoadsOfOneDocumentWhileItRunsShareOneDownload) {
    // The same path on another loopback host name counts as the same document.
    const std::string other = "http://localhost:" + std::to_string(server.port()) + "/sheet.csv";
    auto first = Load(Url("/sheet.csv"));
    auto second = Load(Url("/sheet.csv"));
    auto third = Load(other);
    // Counted before a frame has run, so the second and third loads must have joined the first at
    // the call itself.
    EXPECT_EQ(loader->requests().size(), 1u);
    RunUntil(first);
    for (const auto& answer : {first, second, third}) {
        ASSERT_EQ(answer->values.size(), 1u);
        EXPECT_EQ(answer->values[0], std::optional<std::string>("key,text\n"));
        EXPECT_TRUE(answer->completed);
    }
    EXPECT_EQ(server.RequestCount("/sheet.csv"), 1u);

    // Nothing is kept: a later load fetches again.
    auto later = Load(other);
    RunUntil(later);
    EXPECT_EQ(later->values, (std::vector<std::optional<std::string>>{"key,text\n"}));
    EXPECT_EQ(server.RequestCount("/sheet.csv"), 2u);
    EXPECT_TRUE(loader->requests().empty());
}

TEST_F(TextFileLoaderTest, MissingRefusedAndFailedAddressesGiveNull) {
    server.ScriptFailure("/gone.csv", {404});
    server.ScriptFailure("/flaky.csv", {503});
    struct Case {
        std::string url;
        // True when the answer must be complete as soon as LoadAsync is subscribed to, before a
        // frame runs.
        bool atOnce;
        std::size_t requests;
        const char* path;
    };
    const Case cases[] = {
        {"", true, 0, nullptr},
        {"http://example.com/sheet.csv", true, 0, nullptr},
        {Url("/gone.csv"), false, 1, "/gone.csv"},
        {Url("/flaky.csv"), false, 1, "/flaky.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto answer = Load(c.url);
        EXPECT_EQ(answer->completed, c.atOnce);
        RunUntil(answer);
        // A failure is one null value followed by completion, not an empty sequence.
        EXPECT_EQ(answer->values, (std::vector<std::optional<std::string>>{std::nullopt}));
        if (c.path) {
            EXPECT_EQ(server.RequestCount(c.path), c.requests) << "no retry";
        }
    }
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(TextFileLoaderTest, EndingTheLoaderAnswersItsWaitingCallers) {
    server.ScriptDelay("/sheet.csv", 30);
    auto answer = Load(Url("/sheet.csv"));
    clock.Advance();
    // The delayed response is still outstanding, so the null value and the completion have to come
    // from the loader's destruction.
    loader.reset();
    EXPECT_TRUE(answer->completed);
    EXPECT_EQ(answer->values, (std::vector<std::optional<std::string>>{std::nullopt}));
    server.ScriptDelay("/sheet.csv", 0);
}

TEST_F(TextFileLoaderTest, CallerThatLoadsAgainFromItsHandlerStartsAFreshDownload) {
    std::shared_ptr<Answer> again;
    auto first = std::make_shared<Answer>();
    loader->LoadAsync(Url("/sheet.csv")).Subscribe([&, first](const std::optional<std::string>& text) {
        first->values.push_back(text);
        again = Load(Url("/sheet.csv"));
    });
    // RunUntil does not fit here: again stays null until the first answer arrives, and RunUntil
    // dereferences its argument at once.
    for (int frame = 0; frame < 200 && !(again && again->completed); ++frame) {
        clock.PumpUntil([&] { return client->PendingCount() == 0; }, 5);
        clock.Advance();
    }
    ASSERT_TRUE(again);
    EXPECT_EQ(again->values, (std::vector<std::optional<std::string>>{"key,text\n"}));
    // Two requests show that the load made inside the handler did not join the download that was
    // just being answered.
    EXPECT_EQ(server.RequestCount("/sheet.csv"), 2u);
}

}  // namespace TextFileLoaderTesting
}  // namespace Tamsine
