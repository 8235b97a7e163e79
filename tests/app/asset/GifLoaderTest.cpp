/*
 * Drives a GifLoader against a local HTTP server and a temporary cache folder, so that its memory,
 * disk and network paths run together. Load starts a request and records what it answers, RunUntil
 * pumps frames until the test's condition holds, and the server's request counts then show whether
 * a GIF came over the network or from a copy. To push a load from memory down to disk, a test
 * first calls ClearUnusedAll and then ReloadCache, which rebuilds the index from the file names.
 * Several tests end or clear the loader while callers still wait, where the rule is that each of
 * them gets one null and a completion.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/GifData.h"
#include "app/asset/GifLoader.h"
#include "engine/core/DateTime.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileTimes.h"
#include "framework/core/DataCompressor.h"
#include "localserver/GifEncoder.h"
#include "localserver/HttpServer.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace GifLoaderTesting {

namespace fs = std::filesystem;
using Data = std::shared_ptr<GifData>;

// Every value is kept, not just the last, so a test can tell one null answer from no answer or
// from two. The completion has its own flag because a load that completes without a value must
// still end the wait.
struct Answer {
    std::vector<Data> values;
    bool completed = false;
};

// Adds the boolean as 0 or 1, so the one-letter subfolders that stay behind are not counted. The
// folder has to exist, since the iterator throws otherwise.
std::size_t FilesBelow(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) count += entry.is_regular_file();
    return count;
}

class GifLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(site);
        // Two solid frames, which is why the tests look for Frames.size() == 2 as proof that the
        // GIF was decoded and not merely stored.
        gif = LocalServer::EncodeSolidGif(10, 6, {{255, 0, 0}, {0, 255, 0}}, 5);
        for (const char* name : {"a.gif", "b.gif"}) std::ofstream(site / name, std::ios::binary) << gif;
        // Any GIF name below /g/, with an entity tag of the server.
        server.Route("/g/", [this](const LocalServer::RouteRequest&) {
            LocalServer::RouteResponse response{200, gif, "image/gif"};
            response.headers.push_back({"ETag", "\"t1\""});
            return response;
        });
        server.Start();
        loader = MakeLoader(50);
    }
    void TearDown() override {
        // The loader goes first, while the server still runs, so no download is left facing a
        // stopped server. Tests that already reset the loader pass through here with an empty
        // pointer, which is fine.
        loader.reset();
        server.Stop();
    }
    // Each loader made here shares the client and the folder, so a second one finds the disk
    // copies the first one wrote. The constructor indexes the folder, so files a test plants must
    // be there before this call.
    std::unique_ptr<GifLoader> MakeLoader(int memory) {
        return std::make_unique<GifLoader>(client, "", folder, memory, Brivel::Asset::ParallelLoadParam{50, 50, 0, 0});
    }
    // The callbacks hold the answer by shared pointer, so one that fires late still writes to live
    // memory. A load may be answered before this returns; tests of refused addresses check
    // `completed` without pumping a frame.
    std::shared_ptr<Answer> Load(const std::string& url, bool downloadOnly = false) {
        auto answer = std::make_shared<Answer>();
        loader->LoadAsync(url, downloadOnly)
            .Subscribe([answer](const Data& data) { answer->values.push_back(data); }, [answer] { answer->completed = true; });
        return answer;
    }
    // The condition is evaluated many times, and once more at the end, so it must have no side
    // effects. A failed ASSERT here leaves only this helper; the calling test goes on.
    void RunUntil(const std::function<bool()>& done) {
        // Frames with real time between them: disk reads and decoding run on the worker pool, which
        // a loaded machine slows well past ten seconds for sixty GIFs.
        for (int frame = 0; frame < 6000 && !done(); ++frame) {
            clock.PumpUntil(done, 0.01);
            clock.Advance();
        }
        ASSERT_TRUE(done());
    }
    // Returns null for a null answer but also when there was not exactly one value. A test that
    // must tell these apart uses Load and compares `values` with a single null.
    Data LoadAndWait(const std::string& url, bool downloadOnly = false) {
        auto answer = Load(url, downloadOnly);
        RunUntil([&] { return answer->completed; });
        return answer->values.size() == 1 ? answer->values[0] : nullptr;
    }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    // Searches by the normalized address, as the loader files its copies, and the added dot keeps
    // an untagged file of the same name from matching. With no copy the path is empty.
    fs::path CopyOf(const std::string& url) const {
        const std::string name = GifLoader::FileName(GifLoader::RemoveParameter(url));
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().filename().string().starts_with(name + ".")) return entry.path();
        return {};
    }

    Engine::TestClock clock;
    // Declared before `site`, `folder` and `server`, whose initializers call it; members are built
    // in this order, so moving it below them would read an unbuilt object.
    Engine::ScopedPaths paths;
    fs::path site = paths.root() / "site";
    fs::path folder = paths.temporaryCachePath() / "gif";
    std::string gif;
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    // Declared last, so it is also destroyed before the client and the server should TearDown not
    // have run.
    std::unique_ptr<GifLoader> loader;
};

// Pins the hash to a literal because copies on disk are found by it: another hash or normalization
// would leave existing copies unfound. Host and port count, so equal paths on two hosts do not
// share a copy, while a backslash counts as a slash.
TEST(GifLoaderNames, TheHostTakesPartAndIsVerifiedDoesNot) {
    EXPECT_EQ(GifLoader::FileName("https://a.example/x/y.gif"), "8ad906f744d1e89ca24db35142b116c7");
    // The first character of the name becomes the subfolder, here "8".
    EXPECT_EQ(GifLoader::FilePath("8ad906f744d1e89ca24db35142b116c7"), "8/8ad906f744d1e89ca24db35142b116c7");
    const std::string name = GifLoader::FileName(GifLoader::RemoveParameter("https://a.example/x/y.gif"));
    EXPECT_EQ(GifLoader::FileName(GifLoader::RemoveParameter("https://a.example/x/y.gif?is_verified=True")), name);
    EXPECT_EQ(GifLoader::FileName("https://a.example\\x\\y.gif"), name);
    EXPECT_NE(GifLoader::FileName("https://b.example/x/y.gif"), name);
    EXPECT_NE(GifLoader::FileName("https://a.example:8443/x/y.gif"), name);

    struct Case {
        const char* url;
        const char* normalized;
    };
    // Removing the parameter rewrites the rest of the query: in the third case both is_verified
    // entries go, and c%20d is decoded and written back as c+d. The fragment survives, a longer
    // name such as is_verifiedx is left alone, and a question mark after # belongs to the
    // fragment, so the last case has no query to strip.
    const Case cases[] = {
        {"https://h/x.gif", "https://h/x.gif"},
        {"https://h/x.gif?is_verified=1", "https://h/x.gif"},
        {"https://h/x.gif?a=1&is_verified=true&is_verified=false&b=c%20d", "https://h/x.gif?a=1&b=c+d"},
        {"https://h/x.gif?is_verified&cid=a/b#top", "https://h/x.gif?cid=a%2Fb#top"},
        {"https://h/x.gif?is_verifiedx=1", "https://h/x.gif?is_verifiedx=1"},
        {"https://h/x.gif#a?is_verified=1", "https://h/x.gif#a?is_verified=1"},
    };
    for (const Case& c : cases) EXPECT_EQ(GifLoader::RemoveParameter(c.url), c.normalized) << c.url;
}

TEST_F(GifLoaderTest, TwoLoadsShareOneJobAndTheDecodedGifStaysInMemory) {
    auto first = Load(Url("/a.gif"));
    auto second = Load(Url("/a.gif?is_verified=true"));
    // Checked before any frame is pumped: the second load joins the first within LoadAsync, not
    // later.
    EXPECT_EQ(loader->requests().size(), 1u);
    RunUntil([&] { return first->completed && second->completed; });
    ASSERT_EQ(first->values.size(), 1u);
    ASSERT_TRUE(first->values[0]);
    EXPECT_EQ(first->values[0]->Frames.size(), 2u);
    // Compares pointers, so both callers must hold the same GifData, not two equal ones.
    EXPECT_EQ(second->values, first->values);
    EXPECT_EQ(server.RequestCount("/a.gif"), 1u);
    EXPECT_EQ(LoadAndWait(Url("/a.gif")), first->values[0]);
    EXPECT_EQ(server.RequestCount("/a.gif"), 1u);
    EXPECT_TRUE(loader->requests().empty());
}

TEST_F(GifLoaderTest, FailuresAndRefusedAddressesAnswerNull) {
    EXPECT_EQ(LoadAndWait(Url("/none.gif")), nullptr);
    EXPECT_EQ(server.RequestCount("/none.gif"), 1u);  // a 404 is not retried
    // Answered inside Load, and the pending count below shows that no request was left with the
    // client.
    auto refused = Load("http://gifs.example/a.gif");
    EXPECT_TRUE(refused->completed);
    EXPECT_EQ(refused->values, std::vector<Data>{nullptr});
    auto empty = Load("");
    EXPECT_TRUE(empty->completed);
    EXPECT_EQ(client->PendingCount(), 0u);
}

TEST_F(GifLoaderTest, AKnownDiskCopyIsReadWithoutTheServerAndRefreshesItsAccessTime) {
    ASSERT_TRUE(LoadAndWait(Url("/g/x.gif")));
    const fs::path copy = CopyOf(Url("/g/x.gif"));
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.filename().extension(), ".7431");  // hex of t1
    EXPECT_TRUE(loader->temporaryCache().empty());  // a first download is indexed at the next rebuild
    // Without emptying memory the next load would be answered from there and would not touch the
    // disk. ReloadCache then turns the suffix .7431 back into the tag t1.
    loader->ClearUnusedAll();
    loader->ReloadCache();
    EXPECT_EQ(loader->temporaryCache().at(GifLoader::FileName(Url("/g/x.gif"))), "t1");

    // An old date makes the refresh visible: after the load it must have moved from 2020 to past
    // 2025.
    ASSERT_TRUE(Engine::FileTimes::SetLastAccessTimeUtc(copy, Engine::DateTime(2020, 1, 1, Engine::DateTimeKind::Utc)));
    Data again = LoadAndWait(Url("/g/x.gif"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Frames.size(), 2u);
    EXPECT_EQ(server.RequestCount("/g/x.gif"), 1u);
    EXPECT_GT(Engine::FileTimes::GetLastAccessTimeUtc(copy).value(), Engine::DateTime(2025, 1, 1, Engine::DateTimeKind::Utc));

    // A copy gone behind the index's back is fetched again.
    loader->ClearUnusedAll();
    fs::remove(copy);
    EXPECT_TRUE(LoadAndWait(Url("/g/x.gif")));
    EXPECT_EQ(server.RequestCount("/g/x.gif"), 2u);
}

TEST_F(GifLoaderTest, ACopyThatDoesNotInflateAnswersNullAndTheNextLoadDownloads) {
    ASSERT_TRUE(LoadAndWait(Url("/g/x.gif")));
    const fs::path copy = CopyOf(Url("/g/x.gif"));
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << "damaged";
    loader->ClearUnusedAll();
    // The index goes by file names, so the damaged copy is still listed and the next load tries to
    // inflate it. That load answers null and deletes the file without asking the server, which
    // leaves two requests in all.
    loader->ReloadCache();
    EXPECT_EQ(LoadAndWait(Url("/g/x.gif")), nullptr);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(LoadAndWait(Url("/g/x.gif")));
    EXPECT_EQ(server.RequestCount("/g/x.gif"), 2u);
}

// The two share one request although they want different results, so a joining normal load has to
// raise the job from storing to decoding.
TEST_F(GifLoaderTest, ANormalLoadJoiningADownloadOnlyOneGetsTheDecodedGif) {
    auto only = Load(Url("/g/x.gif"), true);
    auto normal = Load(Url("/g/x.gif"));
    RunUntil([&] { return normal->completed; });
    ASSERT_EQ(normal->values.size(), 1u);
    ASSERT_TRUE(normal->values[0]);
    EXPECT_EQ(normal->values[0]->Frames.size(), 2u);
    EXPECT_EQ(server.RequestCount("/g/x.gif"), 1u);

    // Alone, a download-only load stores the GIF and answers null.
    EXPECT_EQ(LoadAndWait(Url("/g/y.gif"), true), nullptr);
    EXPECT_FALSE(CopyOf(Url("/g/y.gif")).empty());
}

TEST_F(GifLoaderTest, CompressSkipsGifsInUseAndALimitOfZeroDestroysEvenThose) {
    std::vector<Data> loaded;
    std::vector<Engine::Disposable> scopes;
    std::vector<std::shared_ptr<Answer>> answers;
    for (int i = 0; i < 60; ++i) answers.push_back(Load(Url("/g/" + std::to_string(i) + ".gif")));
    RunUntil([&] { return std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->completed; }); });
    // Taken in the cache's own order, so that the indices used for the scopes and for the checks
    // after Compress agree.
    for (const auto& [name, data] : loader->dataCache()) loaded.push_back(data);
    ASSERT_EQ(loaded.size(), 60u);
    // An open scope marks a GIF as in use. With 60 loaded and a limit of 50, ten would have to go,
    // but only five are free, so 55 remain, in their old order.
    for (int i = 0; i < 55; ++i) scopes.push_back(loaded[i]->Scope());
    std::shared_ptr<Engine::Texture2D> shown = loaded[0]->Frames[0];

    loader->Compress();
    ASSERT_EQ(loader->dataCache().size(), 55u);
    for (int i = 0; i < 55; ++i) EXPECT_EQ(loader->dataCache()[i].second, loaded[i]);
    for (int i = 55; i < 60; ++i) EXPECT_TRUE(loaded[i]->Frames.empty());

    auto zero = MakeLoader(0);
    // Load works on the `loader` member, so the loader with limit 0 is swapped in; the first one
    // lives on in `zero` until the test ends.
    std::swap(loader, zero);
    Data inUse = LoadAndWait(Url("/g/0.gif"));
    ASSERT_TRUE(inUse);
    auto scope = inUse->Scope();
    // Held separately because Compress empties Frames, and the texture must still be there to be
    // asked whether it was destroyed.
    std::shared_ptr<Engine::Texture2D> frame = inUse->Frames[0];
    loader->Compress();
    EXPECT_TRUE(loader->dataCache().empty());
    EXPECT_TRUE(inUse->Frames.empty());
    EXPECT_TRUE(frame->IsDestroyed());  // a widget still holding it sees it gone, not freed
    for (auto& s : scopes) s.Dispose();
    scope.Dispose();
}

TEST_F(GifLoaderTest, ClearCacheByAgeDeletesCopiesUnusedForMoreThanTheDays) {
    ASSERT_TRUE(LoadAndWait(Url("/g/old.gif")));
    ASSERT_TRUE(LoadAndWait(Url("/g/new.gif")));
    const fs::path oldCopy = CopyOf(Url("/g/old.gif"));
    const fs::path newCopy = CopyOf(Url("/g/new.gif"));
    const Engine::DateTime now = Engine::DateTime::UtcNow();
    // Half days on either side of the limit of 3 keep the result independent of how long the test
    // itself takes.
    ASSERT_TRUE(Engine::FileTimes::SetLastAccessTimeUtc(oldCopy, now.AddDays(-3.5)));
    ASSERT_TRUE(Engine::FileTimes::SetLastAccessTimeUtc(newCopy, now.AddDays(-2.5)));
    loader->ClearCache(false, 3);
    EXPECT_TRUE(loader->dataCache().empty());
    EXPECT_FALSE(fs::exists(oldCopy));
    EXPECT_TRUE(fs::exists(newCopy));
    // First downloads are not indexed, so an entry for the surviving copy shows that ClearCache
    // rebuilt the index.
    EXPECT_EQ(loader->temporaryCache().size(), 1u);

    // With true the age no longer matters: the copy is 2.5 days old, well within 30, and goes all
    // the same.
    loader->ClearCache(true, 30);
    EXPECT_EQ(FilesBelow(folder), 0u);
    EXPECT_TRUE(loader->temporaryCache().empty());
}

TEST_F(GifLoaderTest, TheIndexKeepsTheFirstOfTwoCopiesAndLeavesOtherNamesAlone) {
    loader.reset();
    const std::string name = GifLoader::FileName(Url("/g/x.gif"));
    const fs::path sub = folder / name.substr(0, 1);
    fs::create_directories(sub);
    // Only the first two suffixes are a single run of hex digits, standing for t1 and t2. The
    // others have no tag, a second dot or letters that are not hex, so they are neither indexed
    // nor deleted.
    for (const char* suffix : {".7431", ".7432", "", ".74.31", ".zz"}) std::ofstream(sub / (name + suffix)) << "x";
    loader = MakeLoader(50);
    ASSERT_EQ(loader->temporaryCache().size(), 1u);
    const std::string kept = loader->temporaryCache().at(name);
    // Directory order is unspecified, so either copy may be found first; the test only demands
    // that the other one is deleted.
    EXPECT_TRUE(kept == "t1" || kept == "t2");
    EXPECT_TRUE(fs::exists(sub / (name + (kept == "t1" ? ".7431" : ".7432"))));
    EXPECT_FALSE(fs::exists(sub / (name + (kept == "t1" ? ".7432" : ".7431"))));
    for (const char* suffix : {"", ".74.31", ".zz"}) EXPECT_TRUE(fs::exists(sub / (name + suffix)));
}

TEST_F(GifLoaderTest, ClearAnswersWaitingCallersWithNullAndALaterLoadStartsAfresh) {
    // The delay keeps the request in flight, so that Clear meets a caller who is still waiting.
    server.ScriptDelay("/a.gif", 1);
    auto waiting = Load(Url("/a.gif"));
    clock.AdvanceFrames(2);
    loader->Clear();
    EXPECT_TRUE(waiting->completed);
    EXPECT_EQ(waiting->values, std::vector<Data>{nullptr});
    EXPECT_TRUE(loader->requests().empty());
    server.ScriptDelay("/a.gif", 0);
    EXPECT_TRUE(LoadAndWait(Url("/a.gif")));
}

TEST_F(GifLoaderTest, ACallerAnsweredByDisposeCannotStartAnotherLoad) {
    server.ScriptDelay("/a.gif", 1);
    std::shared_ptr<Answer> again;
    // The callback loads again while Dispose is still answering. The loader must already count as
    // disposed by then, or the new request would outlive it.
    loader->LoadAsync(Url("/a.gif")).Subscribe([&](const Data&) { again = Load(Url("/b.gif")); });
    loader->Dispose();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->completed);
    EXPECT_EQ(again->values, std::vector<Data>{nullptr});
    EXPECT_TRUE(loader->requests().empty());
}

TEST_F(GifLoaderTest, ACallerMayDestroyTheLoaderWhenItsGifArrives) {
    bool called = false;
    // The loader is destroyed inside its own callback, so after answering a caller it must not
    // touch its members again.
    loader->LoadAsync(Url("/a.gif")).Subscribe([&](const Data& data) {
        called = true;
        EXPECT_TRUE(data);
        loader.reset();
    });
    RunUntil([&] { return called; });
    EXPECT_FALSE(loader);
}

TEST_F(GifLoaderTest, TheFetchObserverHearsEachDownloadOnceAndNeitherCopiesNorRefusals) {
    std::vector<std::string> fetched;
    loader->SetFetchObserver([&](const std::string& url) { fetched.push_back(url); });
    auto first = Load(Url("/g/x.gif?is_verified=true"));
    auto joined = Load(Url("/g/x.gif"));
    RunUntil([&] { return first->completed && joined->completed; });
    // The observer hears the normalized address, without is_verified, and once for both joined
    // callers.
    EXPECT_EQ(fetched, std::vector<std::string>{Url("/g/x.gif")});
    EXPECT_TRUE(LoadAndWait(Url("/g/x.gif")));  // from memory
    loader->ClearUnusedAll();
    loader->ReloadCache();
    EXPECT_TRUE(LoadAndWait(Url("/g/x.gif")));  // from its disk copy
    EXPECT_EQ(Load("http://gifs.example/a.gif")->values, std::vector<Data>{nullptr});
    EXPECT_EQ(Load("file:///etc/passwd")->values, std::vector<Data>{nullptr});
    EXPECT_EQ(fetched.size(), 1u);
    EXPECT_EQ(server.RequestCount("/g/x.gif"), 1u);
    // A failed download was still fetched.
    EXPECT_EQ(LoadAndWait(Url("/none.gif")), nullptr);
    EXPECT_EQ(fetched, (std::vector<std::string>{Url("/g/x.gif"), Url("/none.gif")}));
}

TEST_F(GifLoaderTest, TheFetchObserverMayEndTheLoader) {
    std::shared_ptr<Answer> answer;
    // The observer runs before Load returns, so the loader disappears while it is still starting
    // the job. The caller must nevertheless get its null and completion.
    loader->SetFetchObserver([&](const std::string&) { loader.reset(); });
    answer = Load(Url("/a.gif"));
    EXPECT_FALSE(loader);
    EXPECT_TRUE(answer->completed);
    EXPECT_EQ(answer->values, std::vector<Data>{nullptr});
}

}  // namespace GifLoaderTesting
}  // namespace Tamsine
