/*
 * Plays password-protected zip archives of generated WAV recordings through a ChatVoiceLoader and
 * checks the clip, the downloads made and the files left in the voice cache. Serve puts an archive
 * in a map that the route below /voice/ reads, Play loads its URL and pumps frames until the task
 * ends, and Requests and CachedFiles then show whether the network or the cache answered. Tests
 * that expect a failure call LoadVoice and Finish themselves, because Play takes the result
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/asset/cache/ChatVoiceLoader.h"
#include "app/utility/ZipUtility.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "framework/core/InvalidDataException.h"
#include "localserver/HttpServer.h"

namespace Tamsine {
namespace ChatVoiceLoaderTests {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Loaders::ChatVoiceLoader;
using Clip = std::shared_ptr<Engine::AudioClip>;

// 16-bit PCM, 8000 Hz, `frames` frames of `channels` channels.
Bytes Wav(int channels, int frames) {
    // Writes the low bytes of value, least significant first, as WAV requires: 8000 in 4 bytes
    // becomes 40 1F 00 00 in hex.
    auto put = [](Bytes& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    Bytes file = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the first 8 bytes of the file, so the 44-byte header counts as 36.
    // Wav(2, 300) has 300 * 2 * 2 = 1200 data bytes, so 1236 is written and the file is 1244 bytes
    // long.
    put(file, 36 + dataBytes, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(file, 16, 4);
    put(file, 1, 2);
    put(file, static_cast<std::uint32_t>(channels), 2);
    put(file, 8000, 4);
    put(file, 8000u * 2u * static_cast<std::uint32_t>(channels), 4);
    put(file, static_cast<std::uint32_t>(channels * 2), 2);
    put(file, 16, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put(file, dataBytes, 4);
    // A repeatable ramp; put keeps the low 16 bits, so sample 676 (65572) wraps to 36.
    for (std::uint32_t i = 0; i < dataBytes / 2; ++i) put(file, i * 97u, 2);
    return file;
}

std::size_t CachedFiles() {
    const fs::path folder = TemporaryFileCache::CachePathOf(TemporaryFileCache::FileType::ChatVoice);
    std::size_t files = 0;
    if (!fs::exists(folder)) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) files += entry.is_regular_file();
    return files;
}

class ChatVoiceLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every path below /voice/ serves the archive the test put there.
        server.Route("/voice/", [this](const LocalServer::RouteRequest& request) {
            LocalServer::RouteResponse response;
            response.contentType = "application/zip";
            // The route and Serve share archives, so both hold the mutex while they touch it.
            std::lock_guard lock(mutex);
            auto found = archives.find(request.path);
            if (found == archives.end()) return LocalServer::RouteResponse{404, "", "text/plain"};
            response.body.assign(found->second.begin(), found->second.end());
            return response;
        });
        server.Start();
    }
    void TearDown() override {
        loader.reset();
        // mutex and archives are declared after server and so are destroyed before it. Stopping
        // the server here keeps the route from reading them once they are gone.
        server.Stop();
    }

    Bytes Zip(const std::string& entry, const Bytes& content, const std::string& password = "room-pass") {
        Engine::Task<Bytes> zip = ZipUtility::FileToZipBytes(entry, content, password);
        EXPECT_TRUE(clock.PumpUntil([&] { return zip.IsCompleted(); }));
        return zip.Result();
    }
    std::string Serve(const std::string& path, Bytes archive) {
        std::lock_guard lock(mutex);
        archives["/voice/" + path] = std::move(archive);
        return server.BaseUrl() + "/voice/" + path;
    }
    std::size_t Requests(const std::string& path) const { return server.RequestCount("/voice/" + path); }

    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        // Short pumps alternate with frame steps, so work that waits for a frame can move on too.
        // After 600 frames the loop gives up and the method returns false.
        for (int frame = 0; frame < 600 && !task.IsCompleted(); ++frame) {
            clock.PumpUntil([&] { return task.IsCompleted(); }, 0.05);
            clock.Advance();
        }
        return task.IsCompleted();
    }
    Clip Play(const std::string& url, const std::string& password = "room-pass") {
        Engine::Task<Clip> play = loader->LoadVoice(url, password);
        EXPECT_TRUE(Finish(play));
        return play.Result();
    }
    // Moves the wall clock on by one second, so that uses before and after the call have different
    // times and a clear order.
    void Later() { clock.SetWallTicks(clock.WallTicks() + Engine::Clocks::TicksPerSecond); }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    LocalServer::HttpServer server;
    std::mutex mutex;
    std::map<std::string, Bytes> archives;
    std::unique_ptr<ChatVoiceLoader> loader = std::make_unique<ChatVoiceLoader>();
};

TEST_F(ChatVoiceLoaderTest, AMessagePlayedTwiceIsDownloadedOnce) {
    const std::string url = Serve("a.zip", Zip("voice.wav", Wav(2, 300)));
    for (int play = 0; play < 2; ++play) {
        Clip clip = Play(url);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), "VoiceMessage");
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frequency(), 8000);
        EXPECT_EQ(clip->samples(), 300);
    }
    EXPECT_EQ(Requests("a.zip"), 1u);
    EXPECT_EQ(CachedFiles(), 1u);
}

TEST_F(ChatVoiceLoaderTest, ASentMessagePlaysWithoutADownload) {
    const std::string url = server.BaseUrl() + "/voice/sent.zip";
    loader->AddVoice(Zip("voice.wav", Wav(1, 50)), url);
    Clip clip = Play(url);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 50);
    EXPECT_EQ(Requests("sent.zip"), 0u);
}

TEST_F(ChatVoiceLoaderTest, TheEntryNameDoesNotMatterAndAnEmptyRecordingIsNull) {
    EXPECT_TRUE(Play(Serve("other.zip", Zip("recording 1.wav", Wav(1, 10)))));
    // A zip entry of zero bytes is a message without sound: the task succeeds with a null clip
    // instead of failing.
    EXPECT_EQ(Play(Serve("empty.zip", Zip("voice.wav", {}))), nullptr);
}

TEST_F(ChatVoiceLoaderTest, The31stMessageDeletesTheArchiveUsedLongestAgo) {
    const Bytes archive = Zip("voice.wav", Wav(1, 8));
    // Plays run 0, 1, 0, 2, 3 and so on up to 30. Archive 30 is the 31st, and the one used longest
    // ago is then 1, since 0 was played again after it.
    for (int i = 0; i <= 30; ++i) {
        ASSERT_TRUE(Play(Serve(std::to_string(i), archive)));
        Later();
        if (i == 0) continue;
        if (i == 1) {  // playing the first again makes it the newest
            ASSERT_TRUE(Play(server.BaseUrl() + "/voice/0"));
            Later();
        }
    }
    EXPECT_EQ(CachedFiles(), 30u);
    // The order of these two plays matters. Archive 0 is now the oldest one left, and playing it
    // first renews it; playing 1 first would store another archive and push 0 out.
    ASSERT_TRUE(Play(server.BaseUrl() + "/voice/0"));
    ASSERT_TRUE(Play(server.BaseUrl() + "/voice/1"));
    EXPECT_EQ(Requests("0"), 1u);
    EXPECT_EQ(Requests("1"), 2u);
}

TEST_F(ChatVoiceLoaderTest, AFailedDownloadFailsTheTaskAndCachesNothing) {
    Engine::Task<Clip> missing = loader->LoadVoice(server.BaseUrl() + "/voice/none.zip", "room-pass");
    ASSERT_TRUE(Finish(missing));
    try {
        missing.Result();
        ADD_FAILURE() << "a 404 played";
    } catch (const Loaders::VoiceDownloadException& e) {
        EXPECT_EQ(e.StatusCode(), 404);
    }
    EXPECT_EQ(CachedFiles(), 0u);
}

TEST_F(ChatVoiceLoaderTest, AnArchiveThatDoesNotOpenOrDecodeStaysOutOfTheCache) {
    Bytes damaged = Zip("voice.wav", Wav(1, 400));
    damaged.resize(damaged.size() / 2);
    struct Case {
        std::string path;
        Bytes archive;
        std::string password;
    };
    const std::vector<Case> cases = {
        {"damaged.zip", damaged, "room-pass"},
        {"wrong-password.zip", Zip("voice.wav", Wav(1, 40)), "other-pass"},
        {"not-wav.zip", Zip("voice.wav", Bytes{'n', 'o', 't', ' ', 'w', 'a', 'v'}), "room-pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = Serve(c.path, c.archive);
        // The second attempt has to reach the server again; a bad archive left in the cache would
        // keep the request count at 1.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Engine::Task<Clip> play = loader->LoadVoice(url, c.password);
            ASSERT_TRUE(Finish(play));
            EXPECT_TRUE(play.IsFaulted());
        }
        EXPECT_EQ(Requests(c.path), 2u);
        EXPECT_EQ(CachedFiles(), 0u);
    }
}

TEST_F(ChatVoiceLoaderTest, OnlyHttpsOrLoopbackHttpIsFetched) {
    // Plain http is refused for a host that is not loopback, and ftp is refused even for one that
    // is. The error arrives through the task rather than from the call.
    for (const char* url : {"http://voice.example/a.zip", "file:///etc/passwd", "ftp://127.0.0.1/a.zip", ""}) {
        SCOPED_TRACE(url);
        Engine::Task<Clip> play = loader->LoadVoice(url, "room-pass");
        ASSERT_TRUE(Finish(play));
        EXPECT_THROW(play.Result(), Engine::ArgumentException);
        EXPECT_EQ(loader->httpClient().PendingCount(), 0u);
    }
}

TEST_F(ChatVoiceLoaderTest, CancellingOrDestroyingTheLoaderEndsAPendingDownload) {
    const std::string url = Serve("slow.zip", Zip("voice.wav", Wav(1, 8)));
    server.ScriptDelay("/voice/slow.zip", 2);
    Engine::CancellationTokenSource cancel;
    Engine::Task<Clip> cancelled = loader->LoadVoice(url, "room-pass", cancel.Token());
    cancel.Cancel();
    ASSERT_TRUE(Finish(cancelled));
    EXPECT_TRUE(cancelled.IsCanceled());

    Engine::Task<Clip> orphan = loader->LoadVoice(url, "room-pass");
    loader.reset();
    // Destroying the loader must still end the task, or its awaiter would wait for ever. A fault
    // and a cancellation are both accepted.
    ASSERT_TRUE(Finish(orphan));
    EXPECT_FALSE(orphan.IsCompletedSuccessfully());
    EXPECT_EQ(CachedFiles(), 0u);
}

}  // namespace ChatVoiceLoaderTests
}  // namespace Tamsine
