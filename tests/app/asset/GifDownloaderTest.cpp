/*
 * Runs real GifDownloader jobs against a local HTTP server and checks what each one reports, what
 * it leaves on disk and how many requests it cost. The fixture serves a three-frame GIF from a
 * temporary folder, Run hands a job to the scheduler and turns the test clock until the result
 * arrives, and ServerTag asks the server which tag it gives that GIF. The jobs share one cache
 * path, so a copy stored early in a test changes what a later job in it finds. ServerTag sends a
 * request of its own, which the server's counts include.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asset/GifData.h"
#include "app/asset/GifDownloader.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "framework/core/DataCompressor.h"
#include "localserver/GifEncoder.h"
#include "localserver/HttpServer.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace GifDownloaderTesting {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Result = Brivel::Asset::RequestResult<GifResult>;

// A file that cannot be opened gives an empty vector instead of an error, so a missing copy looks
// like an empty one here.
Bytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the parent folders first, because an ofstream does not make them. The stream is a
// temporary, so the file is flushed and closed before the function returns and a job can read it
// at once.
void WriteFile(const fs::path& file, const Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class GifDownloaderTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(site);
        // Three solid frames of 10 x 6. Tests count on the three frames, and on the width of 10
        // lying over a side cap of 8 and exactly on one of 10.
        gif = LocalServer::EncodeSolidGif(10, 6, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, 5);
        std::ofstream(site / "a.gif", std::ios::binary) << gif;
        // Answers 200 with the body and sets no ETag, whatever the request's headers say. A job
        // that sends a known tag here therefore still gets a full body and never a 304.
        server.Route("/untagged/", [this](const LocalServer::RouteRequest&) {
            return LocalServer::RouteResponse{200, gif, "image/gif"};
        });
        server.Start();
    }
    void TearDown() override {
        // The scheduler goes before the server stops, so it cannot start or retry a request
        // against a server that is gone.
        scheduler.reset();
        server.Stop();
    }

    // Runs one job to its reported end.
    Result Run(std::shared_ptr<GifDownloader> job) {
        std::optional<Result> result;
        // Subscribed before the job is added, so a result reported early is not missed. The
        // callback writes to a local by reference, which is why the subscription must be disposed
        // before this method returns.
        auto subscription = scheduler->ResultObservable().Subscribe([&](const Result& r) { result = r; });
        scheduler->AddRequest(std::move(job));
        // Frames with real time between them: disk reads and decoding run on the worker pool.
        for (int frame = 0; frame < 1000 && !result; ++frame) {
            clock.PumpUntil([&] { return result.has_value(); }, 0.01);
            clock.Advance();
        }
        subscription.Dispose();
        // A job that never reports fails here after 1000 frames instead of hanging the test, and
        // the caller goes on with a default Result.
        EXPECT_TRUE(result.has_value());
        return result.value_or(Result{});
    }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    // Fetches /a.gif once and returns its ETag without the quotes, the form in which jobs take and
    // report tags. An empty string means the server sent none. The cast is needed because the
    // method is const while pumping the clock is not.
    std::string ServerTag() const {
        Engine::Task<Engine::Net::HttpResponse> head = client->GetAsync(Url("/a.gif"));
        const_cast<Engine::TestClock&>(clock).PumpUntil([&] { return head.IsCompleted(); });
        std::string tag = head.Result().ETag().value_or("");
        std::erase(tag, '"');
        return tag;
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    // Members are built in the order they are declared, so paths must stay above this line,
    // cachePath and server, which all read it while being built.
    fs::path site = paths.root() / "site";
    // The path without a tag. StoredFile adds the tag to it, and a body without one is stored
    // under this path plus a dot.
    fs::path cachePath = paths.temporaryCachePath() / "gif" / "a" / "abc";
    std::string gif;
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<ParallelGifDownloader> scheduler =
        std::make_unique<ParallelGifDownloader>(client, "", Brivel::Asset::ParallelLoadParam{50, 50, 0, 0});
};

TEST_F(GifDownloaderTest, ADownloadIsStoredDeflatedUnderItsHexTagAndDecoded) {
    const std::string tag = ServerTag();
    ASSERT_FALSE(tag.empty());
    // The arguments are key, address, known tag, cache path and the download-only flag, with
    // optional caps after them. The empty tag means no copy is known, so the server answers with
    // the full body.
    Result result = Run(GifDownloader::Create("abc", Url("/a.gif"), "", cachePath.string(), false));
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.statusCode, 200);
    ASSERT_TRUE(result.result.done);
    EXPECT_EQ(result.result.etag, tag);
    ASSERT_TRUE(result.result.gifData);
    EXPECT_EQ(result.result.gifData->Frames.size(), 3u);
    const fs::path stored = GifDownloader::StoredFile(cachePath.string(), tag);
    EXPECT_NE(stored.filename().string().find('.'), std::string::npos);
    // The file holds the deflated body, so it has to be inflated before it can equal the served
    // bytes.
    EXPECT_EQ(Brivel::DataCompressor::Decompress(ReadFile(stored)), BytesOf(gif));

    // Without an ETag the name ends in "." and the copy under the known tag goes; download-only
    // stores without decoding.
    Result untagged = Run(GifDownloader::Create("abc", Url("/untagged/a.gif"), tag, cachePath.string(), true));
    ASSERT_TRUE(untagged.result.done);
    EXPECT_EQ(untagged.result.gifData, nullptr);
    EXPECT_EQ(untagged.result.etag, "");
    EXPECT_EQ(Brivel::DataCompressor::Decompress(ReadFile(cachePath.string() + ".")), BytesOf(gif));
    EXPECT_FALSE(fs::exists(stored));
}

TEST_F(GifDownloaderTest, AKnownTagIsRevalidatedAndA304EndsDoneWithoutData) {
    const std::string tag = ServerTag();
    Result result = Run(GifDownloader::Create("abc", Url("/a.gif"), tag, cachePath.string(), false));
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(result.statusCode, 304);
    EXPECT_TRUE(result.result.done);
    EXPECT_EQ(result.result.gifData, nullptr);
    // The list also holds the request made by ServerTag, so the job's own is the last one. The tag
    // was stripped of its quotes, and the header must carry them again: a tag of t1 would be sent
    // as "t1" in quotes.
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Header("If-None-Match"), "\"" + tag + "\"");
}

TEST_F(GifDownloaderTest, A404FailsAtOnceWithoutARetry) {
    Result result = Run(GifDownloader::Create("abc", Url("/none.gif"), "", cachePath.string(), false));
    EXPECT_EQ(result.statusCode, 404);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(server.RequestCount("/none.gif"), 1u);
}

TEST_F(GifDownloaderTest, ARefusedAddressFailsWithoutARequest) {
    Result result = Run(GifDownloader::Create("abc", "http://gifs.example/a.gif", "", cachePath.string(), false));
    // No response was received, so the status stays 0 and only the error text tells what happened.
    EXPECT_EQ(result.statusCode, 0);
    EXPECT_EQ(result.error, "refused address.");
    EXPECT_EQ(client->PendingCount(), 0u);
}

TEST_F(GifDownloaderTest, ALocalJobReadsItsCopyWithoutTheServerAndFetchesWhenItIsGone) {
    // The server never issued the tag t1, so a job can only be served under it from this file.
    WriteFile(GifDownloader::StoredFile(cachePath.string(), "t1"), Brivel::DataCompressor::Compress(BytesOf(gif)));
    Result local = Run(GifDownloader::CreateForLocal("abc", Url("/a.gif"), "t1", cachePath.string(), false));
    ASSERT_TRUE(local.result.done);
    ASSERT_TRUE(local.result.gifData);
    EXPECT_EQ(local.result.gifData->Frames.size(), 3u);
    EXPECT_EQ(local.result.etag, "t1");
    // A download-only job is done as soon as its copy is there, and hands out no decoded data.
    Result only = Run(GifDownloader::CreateForLocal("abc", Url("/a.gif"), "t1", cachePath.string(), true));
    EXPECT_TRUE(only.result.done);
    EXPECT_EQ(only.result.gifData, nullptr);
    EXPECT_EQ(server.RequestCount("/a.gif"), 0u);

    // One request is made here. No copy is stored under the real tag, so the local job turns to
    // the server, sends that tag and gets a 304, which makes the second request counted below.
    const std::string tag = ServerTag();
    Result gone = Run(GifDownloader::CreateForLocal("abc", Url("/a.gif"), tag, cachePath.string(), false));
    EXPECT_EQ(gone.statusCode, 304);
    EXPECT_TRUE(gone.result.done);
    EXPECT_EQ(server.RequestCount("/a.gif"), 2u);
}

TEST_F(GifDownloaderTest, ACopyThatDoesNotInflateFailsTheJobAndIsDeleted) {
    const fs::path stored = GifDownloader::StoredFile(cachePath.string(), "t1");
    WriteFile(stored, BytesOf("not deflate at all"));
    Result result = Run(GifDownloader::CreateForLocal("abc", Url("/a.gif"), "t1", cachePath.string(), false));
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.result.gifData, nullptr);
    EXPECT_FALSE(fs::exists(stored));
    // The broken copy ends the job. It does not fall back to a download, unlike a copy that is
    // absent.
    EXPECT_EQ(server.RequestCount("/a.gif"), 0u);
}

TEST_F(GifDownloaderTest, AFailedStoreLeavesTheCopyOfAnotherJobAlone) {
    const std::string tag = ServerTag();
    const fs::path other = GifDownloader::StoredFile(cachePath.string(), tag);
    WriteFile(other, Brivel::DataCompressor::Compress(BytesOf(gif)));
    // A folder takes the name of the part file. The child inside matters, because a plain remove
    // fails on a folder that is not empty, so the job cannot clear it away.
    fs::create_directories(other.string() + ".part/blocked");  // the new body cannot be written
    Result result = Run(GifDownloader::Create("abc", Url("/a.gif"), "", cachePath.string(), false));
    EXPECT_FALSE(result.error.empty());
    // The download itself succeeded; the error comes from storing the body.
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(Brivel::DataCompressor::Decompress(ReadFile(other)), BytesOf(gif));
}

TEST_F(GifDownloaderTest, AJobWithCapsStopsABodyPastTheirBytesAndRefusesWithoutStoringOrRetrying) {
    Engine::GifDecoder::Limits caps;
    caps.maxBytes = 1 << 20;
    caps.maxSide = 8;
    // Ten times the cap: the transfer is cut once the cap is passed.
    std::string big = gif;
    // The last byte of a GIF is its trailer, so the zeros go in just before it. They add 10 << 20
    // = 10485760 bytes against a cap of 1 << 20 = 1048576.
    big.insert(big.size() - 1, std::string(10 << 20, '\0'));
    std::ofstream(site / "big.gif", std::ios::binary) << big;
    Result tooLong = Run(GifDownloader::Create("abc", Url("/big.gif"), "", cachePath.string(), false, caps));
    EXPECT_EQ(tooLong.error, "The response is larger than 1048576 bytes.");
    EXPECT_EQ(tooLong.result.gifData, nullptr);
    EXPECT_EQ(server.RequestCount("/big.gif"), 1u);

    // 10 x 6 is over a side of 8: refused by the decoder, never stored, and not tried again.
    Result wide = Run(GifDownloader::Create("abc", Url("/a.gif"), "", cachePath.string(), false, caps));
    EXPECT_EQ(wide.error, "The GIF is over its caps or could not be read whole.");
    EXPECT_EQ(wide.result.gifData, nullptr);
    EXPECT_EQ(server.RequestCount("/a.gif"), 1u);
    // Passes when the folder is absent and also when it exists but is empty, so only a leftover
    // file fails it.
    EXPECT_FALSE(fs::exists(cachePath.parent_path()) && !fs::is_empty(cachePath.parent_path()));

    // A disk copy the caps refuse stays for loads without them.
    const fs::path stored = GifDownloader::StoredFile(cachePath.string(), "t1");
    WriteFile(stored, Brivel::DataCompressor::Compress(BytesOf(gif)));
    Result local = Run(GifDownloader::CreateForLocal("abc", Url("/a.gif"), "t1", cachePath.string(), false, caps));
    EXPECT_FALSE(local.error.empty());
    EXPECT_EQ(local.result.gifData, nullptr);
    // A refusal by caps says nothing against the file itself, so it is kept, while a copy that
    // does not inflate is deleted.
    EXPECT_TRUE(fs::exists(stored));
    Result uncapped = Run(GifDownloader::CreateForLocal("abc", Url("/a.gif"), "t1", cachePath.string(), false));
    ASSERT_TRUE(uncapped.result.gifData);
    EXPECT_EQ(uncapped.result.gifData->Frames.size(), 3u);
    // Still the one request of the capped download above: both local jobs read the disk.
    EXPECT_EQ(server.RequestCount("/a.gif"), 1u);

    // The cap is inclusive, so a width of 10 passes a side of 10.
    caps.maxSide = 10;
    Result within = Run(GifDownloader::Create("abc", Url("/a.gif"), "", cachePath.string(), false, caps));
    ASSERT_TRUE(within.result.gifData) << within.error;
    EXPECT_EQ(within.result.gifData->Frames.size(), 3u);
}

// A body past the cap is cut again at every try, so the scheduler does not fetch it twice.
TEST_F(GifDownloaderTest, ABodyPastTheByteCapIsNotTriedAgain) {
    std::string big = gif;
    // The padding alone equals the limit, so the GIF's own bytes take the body past it. No caps
    // are given, which leaves the downloader's built-in limit to apply.
    big.insert(big.size() - 1, std::string(GifDownloader::MaxBodyBytes, '\0'));
    std::ofstream(site / "huge.gif", std::ios::binary) << big;
    Result result = Run(GifDownloader::Create("abc", Url("/huge.gif"), "", cachePath.string(), false));
    EXPECT_EQ(result.error, "The response is larger than " + std::to_string(GifDownloader::MaxBodyBytes) + " bytes.");
    EXPECT_EQ(result.result.gifData, nullptr);
    EXPECT_EQ(server.RequestCount("/huge.gif"), 1u);
}

// The copy must carry over everything that describes the job, including the local flag and the
// caps, but not its progress.
TEST_F(GifDownloaderTest, CloneIsAFreshJobOfTheSameGif) {
    auto job = GifDownloader::CreateForLocal("abc", Url("/a.gif"), "t1", cachePath.string(), true);
    auto copy = std::dynamic_pointer_cast<GifDownloader>(job->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Key(), "abc");
    EXPECT_EQ(copy->Url(), Url("/a.gif"));
    EXPECT_EQ(copy->etag(), "t1");
    EXPECT_EQ(copy->FilePath(), cachePath.string());
    EXPECT_TRUE(copy->Local());
    EXPECT_TRUE(copy->downloadOnly());
    EXPECT_FALSE(copy->IsDone());
    Engine::GifDecoder::Limits caps;
    caps.maxFrames = 7;
    auto capped = std::dynamic_pointer_cast<GifDownloader>(
        GifDownloader::Create("abc", Url("/a.gif"), "", cachePath.string(), false, caps)->Clone());
    ASSERT_TRUE(capped && capped->caps());
    EXPECT_EQ(capped->caps()->maxFrames, 7);
}

}  // namespace GifDownloaderTesting
}  // namespace Tamsine
