/*
 * Drives a RawImageLoader end to end against a local HTTP server and checks three things: what
 * callers receive, what lies in the cache directory and what the server was asked. SetUp scripts
 * and starts the server, writes the pictures it serves and then builds the loader. Loads that need
 * disk or network move forward as Frame pumps the test clock, so a test starts a load, runs frames
 * until it settles and then reads the recorded answer. Calling Make in mid-test swaps in a new
 * loader with empty memory over the same cache directory, which stands for a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/FileTimes.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/asset/HashCreator.h"
#include "framework/asset/RawImageLoader.h"
#include "localserver/HttpServer.h"

namespace Brivel::Asset {
namespace RawImageLoaderTesting {

namespace fs = std::filesystem;
using TexturePtr = std::shared_ptr<Engine::Texture2D>;

// Fills the buffer with 255 and then overwrites the first byte of every pixel, so green, blue and
// alpha stay at 255. PngOf(4, 2, 200) makes 4 * 2 * 4 = 32 bytes and writes 200 at offsets 0, 4,
// and so on up to 28. The tests mostly tell pictures apart by width, so sizes matter more than
// colours.
std::string PngOf(int width, int height, std::uint8_t red) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
    std::vector<std::uint8_t> file;
    std::string error;
    EXPECT_TRUE(Engine::ImageCodec::EncodePng(rgba, width, height, true, file, error)) << error;
    return std::string(file.begin(), file.end());
}

// Pictures below /tag/ with a scripted entity tag, answering 304 to a matching If-None-Match.
class TaggedPictures {
public:
    // Body and tag change under one lock, so a response being built in Answer cannot pair the new
    // picture with the old tag.
    void Set(std::string body, std::optional<std::string> tag) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        tag_ = std::move(tag);
    }
    LocalServer::RouteResponse Answer(const LocalServer::RouteRequest&) {
        std::lock_guard lock(mutex_);
        LocalServer::RouteResponse response;
        response.contentType = "image/png";
        response.body = body_;
        // An absent tag leaves the header out altogether, which is a different answer from an
        // empty tag.
        if (tag_) response.headers.push_back({"ETag", *tag_});
        return response;
    }

private:
    std::mutex mutex_;
    std::string body_;
    std::optional<std::string> tag_;
};

// What one subscription has received. A null texture is recorded as a value too, so a list holding
// one nullptr means "answered with none", while an empty list means "not answered yet".
struct Answer {
    std::vector<TexturePtr> values;
    bool completed = false;
};

// Owns the server, the directories and the loader for one test. Loads made through Load are all
// referenced by the shared composite `references`, so clearing it drops them together.
class RawImageLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        server.Route("/tag/", [this](const LocalServer::RouteRequest& request) {
            // The first operand is needed because two empty optionals compare equal: without it, a
            // request with no If-None-Match would get a 304 while currentTag is unset, and the
            // loader would have no picture to store.
            if (const auto match = LastIfNoneMatch(request.path); match && match == currentTag) {
                LocalServer::RouteResponse notModified;
                notModified.status = 304;
                return notModified;
            }
            return pictures.Answer(request);
        });
        server.Start();
        // The bytes are kept in a member as well as on the site, so that a test can serve them
        // under a tag or compare a stored copy with them byte for byte.
        red = PngOf(4, 2, 200);
        std::ofstream(site() / "red.png", std::ios::binary) << red;
        std::ofstream(site() / "broken.png", std::ios::binary) << "not a picture";
        Make();
    }
    void TearDown() override {
        // The loader goes before the server stops, so no loader is left that could still ask it
        // for something.
        loader.reset();
        server.Stop();
    }
    fs::path site() const { return paths.root() / "site"; }
    fs::path cache() const { return paths.root() / "raw"; }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    void Make() {
        // Without this reset the new loader would be constructed, and would scan the cache
        // directory, while the old one was still alive: the assignment below destroys the old
        // object after make_unique has finished.
        loader.reset();
        loader = std::make_unique<RawImageLoader>(client, "", cache().string(), ParallelLoadParam{50, 50, 0, 0});
    }
    // The scripted route sees the request's If-None-Match through the server's record.
    std::optional<std::string> LastIfNoneMatch(const std::string& path) const {
        const auto requests = server.Requests();
        // Walks backwards so that the latest request for the path decides. The result is empty
        // both when the path was never requested and when its last request carried no such header;
        // tests that must tell these apart also check the request count.
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->path == path) return it->Header("If-None-Match");
        return std::nullopt;
    }
    // The handlers hold the answer by shared pointer, so it stays valid for a late callback even
    // if the test has let go of it, as in Settle(Load(...)).
    std::shared_ptr<Answer> Load(const std::string& url, bool downloadOnly = false) {
        auto answer = std::make_shared<Answer>();
        loader->LoadAsync(url, references, downloadOnly)
            .Subscribe([answer](const TexturePtr& texture) { answer->values.push_back(texture); },
                       [answer] { answer->completed = true; });
        return answer;
    }
    // Lets the HTTP client, the thread pool and the main-thread queue run dry before the clock
    // moves, so results of background work are there when the next frame runs.
    void Frame() {
        clock.PumpUntil([&] {
            return client->PendingCount() == 0 && Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0;
        }, 5);
        clock.Advance();
    }
    // The 300 frames bound the wait, so a load that never answers fails the test instead of
    // hanging it. ASSERT_TRUE returns from this helper alone; the calling test goes on with its
    // next statement.
    void RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 300 && !done(); ++frame) Frame();
        ASSERT_TRUE(done());
    }
    // Until the answer is out and every download has ended.
    void Settle(const std::shared_ptr<Answer>& answer) {
        // Completion alone would not be enough. When a stored copy is shown, the value handed out
        // says nothing about the revalidation, yet the checks on files, tags and request counts
        // depend on its outcome.
        RunUntil([&] { return answer->completed && !loader->downloader().IsUpdating(); });
    }
    // Directory iteration has no fixed order, hence the sort. generic_string gives forward slashes
    // on every platform, which is what StoredName builds.
    std::vector<std::string> StoredFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(cache()))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), cache()).generic_string());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::size_t Requests(const std::string& path) const { return server.RequestCount(path); }
    static std::string NameOf(const std::string& pathPart) { return HashCreator::ComputeMD5Hash(pathPart); }
    // The layout on disk: a folder named after the first digit of the hash, then hash, dot and
    // encoded tag. A hash starting with d and the tag "a" give "d/d....61"; an empty tag leaves
    // the dot at the end.
    static std::string StoredName(const std::string& pathPart, const std::string& tag) {
        const std::string name = NameOf(pathPart);
        return name.substr(0, 1) + "/" + name + "." + RawImageDownloader::EncodeTag(tag);
    }

    // Declaration order matters from here on. The server's initializer reads paths, and its route
    // reads pictures and currentTag, so these are built before the server and outlive it.
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    TaggedPictures pictures;
    std::optional<std::string> currentTag;
    // The lambda runs during construction, so the site directory exists before the server is given
    // it as its root.
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        fs::create_directories(paths.root() / "site");
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::shared_ptr<Engine::CompositeDisposable> references = std::make_shared<Engine::CompositeDisposable>();
    std::unique_ptr<RawImageLoader> loader;
    std::string red;
};

TEST_F(RawImageLoaderTest, PictureNameIsTheMd5OfEverythingAfterTheHost) {
    EXPECT_EQ(RawImageLoader::PictureName("https://a.example/img/x.png?v=1"), "d42804ad601be2f2e0859d7f3dcc3fa2");
    EXPECT_EQ(RawImageLoader::PictureName("https://b.example/img/x.png?v=1"), "d42804ad601be2f2e0859d7f3dcc3fa2")
        << "the host is not part of the name";
    // In the literal each pair is one backslash, so the address reads
    // https:\\a.example\img\x.png?v=1. It gives the same name as the form with slashes.
    EXPECT_EQ(RawImageLoader::PictureName("https:\\\\a.example\\img\\x.png?v=1"), "d42804ad601be2f2e0859d7f3dcc3fa2");
    // Without a scheme there is no host to cut off, so there is no name.
    EXPECT_EQ(RawImageLoader::PictureName("a/b"), std::nullopt);
}

// Both loads start before any frame runs, so the second finds the first one's request still open
// and joins it.
TEST_F(RawImageLoaderTest, TwoLoadsInOneFrameShareOneDownloadAndCountTwoReferences) {
    auto first = Load(Url("/red.png"));
    auto second = Load(Url("/red.png"));
    EXPECT_EQ(loader->requests().size(), 1u);
    Settle(first);
    ASSERT_EQ(first->values.size(), 1u);
    ASSERT_EQ(second->values.size(), 1u);
    ASSERT_TRUE(first->values[0]);
    // Compares pointers, not pixels: both callers hold the very same texture.
    EXPECT_EQ(first->values[0], second->values[0]);
    EXPECT_EQ(first->values[0]->width(), 4);
    // PNG is lossless, so the red byte 200 comes back as exactly 200 / 255 and needs no tolerance.
    EXPECT_EQ(first->values[0]->GetPixel(0, 0).r, 200.0f / 255.0f);
    EXPECT_EQ(Requests("/red.png"), 1u);
    const std::string name = NameOf("red.png");
    ASSERT_TRUE(loader->textureCache().contains(name));
    EXPECT_EQ(loader->textureCache().at(name)->referenceCount, 2);

    // From memory: at once, no disk or network.
    auto third = Load(Url("/red.png"));
    EXPECT_TRUE(third->completed);
    EXPECT_EQ(third->values, (std::vector<TexturePtr>{first->values[0]}));
    EXPECT_EQ(loader->textureCache().at(name)->referenceCount, 3);
    // The count goes from 3 to 0, but the entry stays in the cache: losing its references does not
    // remove it, Compress does.
    references->Clear();
    EXPECT_EQ(loader->textureCache().at(name)->referenceCount, 0);
}

// Each case is answered inside Subscribe, before any frame runs: one null value, then completion.
TEST_F(RawImageLoaderTest, NothingIsAskedForWhatCannotBeLoaded) {
    Engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    struct Case {
        std::string what;
        std::function<Engine::Rx::Observable<TexturePtr>()> load;
    };
    // The cast in the last case selects the GameObject overload; a bare nullptr could just as well
    // become an empty shared pointer to a composite.
    const Case cases[] = {
        {"cancelled token", [&] { return loader->LoadAsync(Url("/red.png"), cancelled.Token()); }},
        {"empty address", [&] { return loader->LoadAsync("", Engine::CancellationToken()); }},
        {"plain http elsewhere", [&] { return loader->LoadAsync("http://example.com/red.png", Engine::CancellationToken()); }},
        {"no scheme", [&] { return loader->LoadAsync("red.png", Engine::CancellationToken()); }},
        {"missing object", [&] { return loader->LoadAsync(Url("/red.png"), static_cast<const Engine::GameObject*>(nullptr)); }},
    };
    for (const auto& c : cases) {
        std::vector<TexturePtr> values;
        bool completed = false;
        c.load().Subscribe([&](const TexturePtr& texture) { values.push_back(texture); }, [&] { completed = true; });
        EXPECT_TRUE(completed) << c.what;
        EXPECT_EQ(values, (std::vector<TexturePtr>{nullptr})) << c.what;
    }
    EXPECT_TRUE(loader->requests().empty());
    // Running a frame first gives a request that was merely queued the chance to reach the server,
    // so the empty list means none was made.
    Frame();
    EXPECT_TRUE(server.Requests().empty());
}

// Covers two kinds of failure: an error status, and a successful response whose body cannot be
// decoded. The single request for /gone.png shows that a 404 is not retried.
TEST_F(RawImageLoaderTest, FailedDownloadGivesNoneAndLeavesNoFile) {
    server.ScriptFailure("/gone.png", {404});
    auto gone = Load(Url("/gone.png"));
    auto broken = Load(Url("/broken.png"));
    Settle(gone);
    Settle(broken);
    EXPECT_EQ(gone->values, (std::vector<TexturePtr>{nullptr}));
    EXPECT_EQ(broken->values, (std::vector<TexturePtr>{nullptr})) << "a body that is no picture";
    EXPECT_TRUE(StoredFiles().empty());
    EXPECT_EQ(Requests("/gone.png"), 1u);
}

TEST_F(RawImageLoaderTest, WeakTagIsStoredAsHexAndSentBackUnchanged) {
    // The tag holds quotes, a slash, two dots and a backslash, all of which would disturb a file
    // name or lead to another folder if they were used as they are.
    const std::string weak = "W/\"v1.2/..\\x\"";
    pictures.Set(red, weak);
    auto first = Load(Url("/tag/a.png"));
    Settle(first);
    ASSERT_TRUE(first->values.at(0));
    EXPECT_EQ(StoredFiles(), (std::vector<std::string>{StoredName("tag/a.png", weak)}))
        << "no server text becomes a path";
    EXPECT_EQ(loader->temporaryCache().at(NameOf("tag/a.png")), weak) << "the tag table learns at once";

    // A new loader finds the file by scanning; the stored copy is shown and revalidated.
    currentTag = weak;
    Make();
    auto second = Load(Url("/tag/a.png"));
    Settle(second);
    ASSERT_EQ(second->values.size(), 1u);
    ASSERT_TRUE(second->values[0]);
    EXPECT_EQ(second->values[0]->width(), 4);
    EXPECT_EQ(LastIfNoneMatch("/tag/a.png"), weak);
    // One request is the first download, the other the revalidation by the new loader.
    EXPECT_EQ(Requests("/tag/a.png"), 2u);
    EXPECT_EQ(StoredFiles(), (std::vector<std::string>{StoredName("tag/a.png", weak)})) << "a 304 keeps the file";
}

TEST_F(RawImageLoaderTest, RevalidationAnsweredWithANewVersionReplacesTheFile) {
    pictures.Set(red, "\"one\"");
    Settle(Load(Url("/tag/b.png")));
    Make();
    // The new version is 1 pixel wide and the old one 4, so the width tells which of the two was
    // shown.
    pictures.Set(PngOf(1, 1, 9), "\"two\"");
    auto shown = Load(Url("/tag/b.png"));
    Settle(shown);
    ASSERT_TRUE(shown->values.at(0));
    EXPECT_EQ(shown->values[0]->width(), 4) << "the stored copy is what is shown";
    // The list holds exactly one file, so the copy stored under the first tag is gone and not
    // merely joined by a second one.
    EXPECT_EQ(StoredFiles(), (std::vector<std::string>{StoredName("tag/b.png", "\"two\"")}));
    EXPECT_EQ(loader->temporaryCache().at(NameOf("tag/b.png")), "\"two\"");

    // Once it has left memory, the new version is shown from disk.
    references->Clear();
    loader->Compress(0);
    clock.AdvanceRealTime(1);
    loader->Compress(0);
    auto again = Load(Url("/tag/b.png"));
    Settle(again);
    ASSERT_TRUE(again->values.at(0));
    EXPECT_EQ(again->values[0]->width(), 1);
}

TEST_F(RawImageLoaderTest, MissingTagGivesANameEndingInADotAndNoIfNoneMatch) {
    pictures.Set(red, std::nullopt);
    Settle(Load(Url("/tag/c.png")));
    EXPECT_EQ(StoredFiles(), (std::vector<std::string>{StoredName("tag/c.png", "")}));
    EXPECT_TRUE(StoredFiles()[0].ends_with("."));
    Make();
    // The scan enters an untagged file with an empty tag. The picture is therefore known to be
    // stored although there is nothing to revalidate it with; at would throw if the entry were
    // missing.
    EXPECT_EQ(loader->temporaryCache().at(NameOf("tag/c.png")), "");
    auto second = Load(Url("/tag/c.png"));
    Settle(second);
    EXPECT_TRUE(second->values.at(0));
    EXPECT_EQ(LastIfNoneMatch("/tag/c.png"), std::nullopt);
}

TEST_F(RawImageLoaderTest, PictureThatLeftMemoryIsRevalidatedNotDownloadedAgain) {
    pictures.Set(red, "\"t\"");
    // Setting this before the first load does no harm: that load has no tag to send, so the route
    // answers with the picture and not with a 304.
    currentTag = "\"t\"";
    Settle(Load(Url("/tag/d.png")));
    references->Clear();
    clock.AdvanceRealTime(1);
    loader->Compress(0);
    EXPECT_TRUE(loader->textureCache().empty());
    auto again = Load(Url("/tag/d.png"));
    Settle(again);
    EXPECT_TRUE(again->values.at(0));
    EXPECT_EQ(LastIfNoneMatch("/tag/d.png"), "\"t\"") << "the same loader knows the stored tag";
}

TEST_F(RawImageLoaderTest, ScanKeepsOneCopyPerPictureAndLeavesOtherNamesAlone) {
    const std::string name = NameOf("x.png");
    const fs::path folder = cache() / name.substr(0, 1);
    fs::create_directories(folder);
    // Names the scan must not take for stored pictures: a second suffix after the hash, a suffix
    // that is not hex, and a name that is no hash. The first uses 61 and 62, the hex forms of "a"
    // and "b", so it looks close to a valid name.
    const std::string strangers[] = {name + ".61.62", name + ".zz", "notes.txt.old"};
    for (const auto& file : {name + "." + RawImageDownloader::EncodeTag("a"), name + "." + RawImageDownloader::EncodeTag("b")})
        std::ofstream(folder / file) << "x";
    for (const auto& file : strangers) std::ofstream(folder / file) << "x";
    Make();
    ASSERT_TRUE(loader->temporaryCache().contains(name));
    // Which of the two copies survives is left open, so the test reads the winner from the table
    // and then expects its file to be there and the other to be gone.
    const std::string kept = loader->temporaryCache().at(name);
    EXPECT_TRUE(kept == "a" || kept == "b");
    EXPECT_TRUE(fs::exists(folder / (name + "." + RawImageDownloader::EncodeTag(kept))));
    EXPECT_FALSE(fs::exists(folder / (name + "." + RawImageDownloader::EncodeTag(kept == "a" ? "b" : "a"))));
    for (const auto& file : strangers) EXPECT_TRUE(fs::exists(folder / file)) << file;
    EXPECT_EQ(loader->temporaryCache().size(), 1u);
}

TEST_F(RawImageLoaderTest, CompressDropsOnlyUnreferencedEntriesAndDestroysTheirTextures) {
    auto kept = Load(Url("/red.png"));
    Settle(kept);
    std::ofstream(site() / "blue.png", std::ios::binary) << PngOf(2, 2, 1);
    // Here the reference hangs on a token instead of the shared composite, so cancelling it
    // releases blue.png while red.png keeps its reference.
    Engine::CancellationTokenSource scope;
    std::vector<TexturePtr> blue;
    loader->LoadAsync(Url("/blue.png"), scope.Token()).Subscribe([&](const TexturePtr& texture) { blue.push_back(texture); });
    RunUntil([&] { return !blue.empty(); });
    scope.Cancel();
    clock.AdvanceSeconds(0.5);
    // Half a second has passed since blue.png lost its reference. That is less than the 1 asked
    // for here, so both entries stay; the call with 0 below then drops it.
    loader->Compress(1);
    EXPECT_EQ(loader->textureCache().size(), 2u) << "not unreferenced for long enough";
    loader->Compress(0);
    EXPECT_EQ(loader->textureCache().size(), 1u);
    EXPECT_TRUE(loader->textureCache().contains(NameOf("red.png"))) << "a referenced entry stays whatever its age";
    // The texture's end shows after the next frame. The test's shared pointer keeps the C++ object
    // itself valid, so IsAlive can still be called on it.
    clock.Advance();
    EXPECT_FALSE(blue[0]->IsAlive()) << "a holder sees the texture missing";
}

TEST_F(RawImageLoaderTest, ClearCacheDeletesByLastAccessOrAll) {
    Settle(Load(Url("/red.png")));
    std::ofstream(site() / "old.png", std::ios::binary) << PngOf(1, 1, 5);
    Settle(Load(Url("/old.png")));
    const auto now = Engine::DateTime::UtcNow();
    const std::string redFile = (cache() / StoredFiles()[0]).string();
    const std::string oldFile = (cache() / StoredFiles()[1]).string();
    // The files are sorted by hash, so redFile and oldFile stand merely for the first and second
    // file. The two choices below sort this out: recent ends up as the copy of red.png in either
    // order, stale as that of old.png.
    const bool redFirst = StoredFiles()[0].find(NameOf("red.png")) != std::string::npos;
    const std::string recent = redFirst ? redFile : oldFile;
    const std::string stale = redFirst ? oldFile : redFile;
    ASSERT_TRUE(Engine::FileTimes::SetLastAccessTimeUtc(recent, now.AddDays(-2)));
    ASSERT_TRUE(Engine::FileTimes::SetLastAccessTimeUtc(stale, now.AddDays(-4)));
    const auto shown = loader->textureCache().begin()->second->Texture;
    // With a limit of 3 days, the file last read 2 days ago stays and the one read 4 days ago
    // goes.
    loader->ClearCache(false, 3);
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(loader->textureCache().empty());
    clock.Advance();
    EXPECT_FALSE(shown->IsAlive()) << "textures go even while referenced";
    EXPECT_EQ(loader->temporaryCache().size(), 1u) << "scanned again";

    // The first argument overrides the age: a limit of 30 days would have kept the file read 2
    // days ago, yet it is deleted.
    loader->ClearCache(true, 30);
    EXPECT_TRUE(StoredFiles().empty());
    EXPECT_TRUE(loader->temporaryCache().empty());
}

TEST_F(RawImageLoaderTest, LoadingAStoredPictureRenewsItsLastAccess) {
    Settle(Load(Url("/red.png")));
    const fs::path file = cache() / StoredFiles()[0];
    ASSERT_TRUE(Engine::FileTimes::SetLastAccessTimeUtc(file, Engine::DateTime::UtcNow().AddDays(-10)));
    // Empties the memory cache. Otherwise the load would be answered from there without touching
    // the file.
    Make();
    Settle(Load(Url("/red.png")));
    EXPECT_GT(Engine::FileTimes::GetLastAccessTimeUtc(file)->Ticks(), Engine::DateTime::UtcNow().AddDays(-1).Ticks());
}

TEST_F(RawImageLoaderTest, ProgressCountsFinishedDownloadsUpToOne) {
    for (const char* name : {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png"})
        std::ofstream(site() / name, std::ios::binary) << PngOf(1, 1, 3);
    // This download ends before GetProgress is called, so it must not show up in the count.
    Settle(Load(Url("/red.png")));
    auto progress = loader->GetProgress(4);
    std::vector<float> values;
    auto subscription = progress->OnChangedValue().Subscribe([&](float value) { values.push_back(value); });
    EXPECT_EQ(progress->Value(), 0.0f) << "the count starts again at 0";
    for (const char* name : {"/p1.png", "/p2.png", "/p3.png", "/p4.png", "/p5.png"}) Settle(Load(Url(name)));
    // Five downloads against a target of 4: the fifth would give 1.25 and is held at 1, but
    // observers are still told. The starting 0 is not sent to a new subscriber.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
    progress->Dispose();
    EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(RawImageLoaderTest, ClearAnswersPendingCallersWithNone) {
    // The delay holds the response back during the single frame below, so that Clear meets a load
    // that is still open.
    server.ScriptDelay("/red.png", 30);
    auto pending = Load(Url("/red.png"));
    Frame();
    loader->Clear();
    // No frame runs in between, so Clear itself delivers the answer.
    EXPECT_TRUE(pending->completed);
    EXPECT_EQ(pending->values, (std::vector<TexturePtr>{nullptr}));
    EXPECT_TRUE(loader->requests().empty());
    server.ScriptDelay("/red.png", 0);
    auto later = Load(Url("/red.png"));
    Settle(later);
    EXPECT_TRUE(later->values.at(0)) << "a later load starts afresh";
}

TEST_F(RawImageLoaderTest, UnreadableStoredCopyHealsInTheSameLoad) {
    pictures.Set(red, "\"h\"");
    Settle(Load(Url("/tag/e.png")));
    const fs::path file = cache() / StoredName("tag/e.png", "\"h\"");
    // The damaged file keeps its name, and with it the tag, so the scan has no sign that the
    // content is bad; it shows when the picture is decoded.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "garbage";
    currentTag = "\"h\"";  // were the tag sent, the server would answer 304 and nothing could be shown
    Make();
    auto healed = Load(Url("/tag/e.png"));
    Settle(healed);
    // Exactly one value: the caller is not first told "none" and then given the picture.
    ASSERT_EQ(healed->values.size(), 1u);
    ASSERT_TRUE(healed->values[0]);
    EXPECT_EQ(healed->values[0]->width(), 4) << "no stand-in texture";
    EXPECT_EQ(LastIfNoneMatch("/tag/e.png"), std::nullopt);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), red) << "the stored copy is whole again";
}

TEST_F(RawImageLoaderTest, DownloadOnlyStoresWithoutTextureAndAJoinerThatWantsOneGetsIt) {
    auto only = Load(Url("/red.png"), true);
    Settle(only);
    EXPECT_EQ(only->values, (std::vector<TexturePtr>{nullptr}));
    EXPECT_EQ(StoredFiles().size(), 1u);
    EXPECT_TRUE(loader->textureCache().empty());

    // With a stored copy, download-only asks nothing.
    auto stored = Load(Url("/red.png"), true);
    Settle(stored);
    EXPECT_EQ(stored->values, (std::vector<TexturePtr>{nullptr}));
    // The count is still 1, so download-only does not even revalidate a copy that is already
    // stored.
    EXPECT_EQ(Requests("/red.png"), 1u);

    std::ofstream(site() / "green.png", std::ios::binary) << PngOf(3, 3, 50);
    // The order is the point: the request is opened by a caller who wants no texture, and the
    // second caller must still get one from that same download.
    auto downloadOnly = Load(Url("/green.png"), true);
    auto wantsTexture = Load(Url("/green.png"));
    EXPECT_EQ(loader->requests().size(), 1u);
    Settle(wantsTexture);
    ASSERT_EQ(wantsTexture->values.size(), 1u);
    ASSERT_TRUE(wantsTexture->values[0]);
    EXPECT_EQ(wantsTexture->values[0]->width(), 3);
    EXPECT_EQ(Requests("/green.png"), 1u);
}

TEST_F(RawImageLoaderTest, DestroyingTheLoaderInsideACallersHandlerIsSafe) {
    bool called = false;
    loader->LoadAsync(Url("/red.png"), references).Subscribe([&](const TexturePtr&) {
        called = true;
        loader.reset();
    });
    // Settle cannot be used here, because it dereferences loader and the handler has reset it.
    for (int frame = 0; frame < 300 && !called; ++frame) Frame();
    EXPECT_TRUE(called);
    EXPECT_EQ(loader, nullptr);
    // One more frame lets work that was still queued run after the loader is gone.
    Frame();
}

TEST_F(RawImageLoaderTest, ReferenceFollowsTheSceneObject) {
    auto* holder = Engine::GameObject::Create("holder");
    std::vector<TexturePtr> values;
    loader->LoadAsync(Url("/red.png"), holder).Subscribe([&](const TexturePtr& texture) { values.push_back(texture); });
    RunUntil([&] { return !values.empty(); });
    // A reference into the cache map, valid as long as the entry stays there; nothing in this test
    // compresses or clears the cache.
    const auto& entry = loader->textureCache().at(NameOf("red.png"));
    EXPECT_EQ(entry->referenceCount, 1);
    // Destroying the holder releases the reference, seen here once the clock has advanced. The
    // entry itself remains, now with a count of 0.
    Engine::Object::Destroy(holder);
    clock.Advance();
    EXPECT_EQ(entry->referenceCount, 0);
}

}  // namespace RawImageLoaderTesting
}  // namespace Brivel::Asset
