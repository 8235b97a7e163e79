/*
 * Drives a VideoPlayer through preparing, playing, ending, failing and being interrupted, using
 * small clips that are encoded on the spot and reach it as a file or from a server started in the
 * test. The fixture gathers the player's events in completed and errors, and the tests compare
 * these with the player's state and with the frame number read back from the texture's pixels. Two
 * kinds of time are in play: PumpUntil waits in real time for fetch and decode, while the Advance
 * calls step the game time that picks the frame. The usual order is therefore url, prepare and
 * wait, play, then step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/video/VideoPlayer.h"
#include "localserver/HttpServer.h"
#include "localserver/Server.h"
#include "localserver/TitleMovie.h"
#include "tests/support/LogCapture.h"

namespace VideoPlayerTests {

using namespace Engine;
namespace fs = std::filesystem;

// The clips the tests play: 10 frames a second, so frame i covers [i / 10, (i + 1) / 10).
LocalServer::MovieShape SmallShape(int frames = 20, int width = 64, int height = 36) {
    // The default of 20 frames gives a clip of 20 / 10 = 2 seconds. The times and frame numbers
    // expected below are worked out from this rate, so changing it means reworking them.
    LocalServer::MovieShape shape;
    shape.width = width;
    shape.height = height;
    shape.framesPerSecond = 10;
    shape.frames = frames;
    return shape;
}

// Encodes the default clip on the first call and hands out the same bytes afterwards. The language
// runs this initialisation once even if a route handler and the test body get here together.
const std::string& SmallClip() {
    static const std::string clip = LocalServer::EncodeMovie(SmallShape());
    return clip;
}

// The stream is a temporary that closes at the end of its statement, so the whole file is on disk
// before a player is pointed at it. Binary mode keeps newline bytes in the clip from being
// translated.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The generated clips' frame number, read from the grey of the left half (luma 16 + 7 i), away from
// the moving half, which a strong downscale blends in.
int FrameShown(RenderTexture& texture) {
    // Samples the middle row at an eighth of the width: for the 32 x 18 texture that is row 9,
    // column 4, index 9 * 32 + 4 = 292.
    auto pixels = texture.pixelBuffer();
    const Color32 p = pixels[static_cast<std::size_t>(texture.height() / 2) * texture.width() + texture.width() / 8];
    // Luma 16 to 235 is stretched to 0 to 255 on the way to RGB, so one frame step of 7 becomes 7
    // * 255 / 219, about 8.15. Frame 5 has a red of about 41, and 41 / 8.15 = 5.03 rounds to 5;
    // the rounding absorbs small coding losses.
    return static_cast<int>(std::lround(p.r / (7.0 * 255.0 / 219.0)));
}

// Counts the direct entries of a folder. A folder that was never created counts as empty, since a
// directory_iterator on a missing path would throw.
std::size_t FilesIn(const fs::path& folder) {
    std::error_code ignored;
    if (!fs::exists(folder, ignored)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Gives a test one player with its target texture and event handlers already attached. No url is
// set, so nothing is prepared until the test asks for it.
class VideoPlayerTest : public ::testing::Test {
protected:
    // The members, and with them the paths and the clock, are constructed before this body runs,
    // so the object is created with both in place.
    VideoPlayerTest() {
        object = GameObject::Create("Video");
        player = object->AddComponent<VideoPlayer>();
        texture = RenderTexture::Create(32, 18);
        player->SetTargetTexture(texture.get());
        player->PrepareCompleted().Subscribe([this](VideoPlayer* p) {
            ++completed;
            EXPECT_EQ(p, player);
        });
        // Messages are collected rather than failing the test here, because many tests expect an
        // error and check how many came and what they say.
        player->ErrorReceived().Subscribe([this](const std::string& message) { errors.push_back(message); });
    }

    fs::path WriteClip(const std::string& bytes, const std::string& name = "clip.mp4") {
        auto path = paths.root() / name;
        WriteBytes(path, bytes);
        return path;
    }

    // Prepares and waits (in real time, the game clock standing) until it ends either way.
    bool PrepareAndWait() {
        player->Prepare();
        // True means only that preparing ended, with success or with an error, so callers go on to
        // check errors or IsPrepared. A message left over from an earlier round would end the wait
        // at once, which is why loops clear errors first.
        return clock.PumpUntil([&] { return player->IsPrepared() || !errors.empty(); });
    }

    fs::path CacheFolder() const { return paths.temporaryCachePath() / "video"; }

    // Members are destroyed in reverse order, so the clock goes before the paths, and the
    // temporary folders outlast it.
    ScopedPaths paths;
    TestClock clock;
    Testing::LogCapture logs;
    GameObject* object = nullptr;
    VideoPlayer* player = nullptr;
    std::shared_ptr<RenderTexture> texture;
    int completed = 0;
    std::vector<std::string> errors;
};

// One way of writing a file's location as a url. The plain function pointer accepts only lambdas
// without captures, so the file arrives as an argument.
struct UrlCase {
    const char* name;
    std::string (*make)(const fs::path& file);
};

class VideoPlayerLocalUrlTest : public VideoPlayerTest, public ::testing::WithParamInterface<UrlCase> {};

// Width and Height stay 0 until the clip is prepared, then report the clip's own size, not that of
// the smaller target texture.
TEST_P(VideoPlayerLocalUrlTest, PreparesALocalFileAndShowsTheFirstFrameScaledTheRightWayUp) {
    player->SetUrl(GetParam().make(WriteClip(SmallClip())));
    EXPECT_EQ(player->Width(), 0);
    EXPECT_EQ(player->Height(), 0);
    ASSERT_TRUE(PrepareAndWait());
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(player->Width(), 64);
    EXPECT_EQ(player->Height(), 36);
    // The tolerance is a little over one frame of 0.1 s, so a length that is off by a single frame
    // still passes.
    EXPECT_NEAR(player->Length(), 2.0, 0.11);
    EXPECT_FALSE(player->IsPlaying());
    // Scaled to the texture's 32 x 18: frame 0, and the white band at the top (the buffer's last row).
    EXPECT_EQ(FrameShown(*texture), 0);
    auto pixels = texture->pixelBuffer();
    // Index 17 * 32 + 4 is the top row and index 4 the bottom row of the same column. The bottom
    // one shows the grey of frame 0, close to black, so a picture upside down would fail both
    // checks.
    EXPECT_GT(pixels[static_cast<std::size_t>(17) * 32 + 4].r, 230);
    EXPECT_LT(pixels[4].r, 40);
    EXPECT_EQ(pixels[4].a, 255);
    // A second Prepare of a prepared player fires nothing more.
    player->Prepare();
    // A repeated completion could arrive with a later frame, so two frames pass before the count
    // is read again.
    clock.AdvanceFrames(2);
    EXPECT_EQ(completed, 1);
}

// The last lambda turns the case name into a part of the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    UrlForms, VideoPlayerLocalUrlTest,
    ::testing::Values(UrlCase{"PlainPath", [](const fs::path& file) { return file.string(); }},
                      UrlCase{"FileUrl", [](const fs::path& file) { return "file://" + file.string(); }}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, PreparesTheTitleMovieFromTheLocalServerThroughTheCache) {
    LocalServer::Server server;
    server.Start();
    player->SetUrl(server.httpBaseUrl() + LocalServer::TitleMoviePath);
    ASSERT_TRUE(PrepareAndWait());
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(player->Width(), 320);
    EXPECT_EQ(player->Height(), 180);
    // At 15 frames a second one frame lasts about 0.067 s, so the tolerance is again one frame.
    // The single request counted below shows that preparing fetches the movie once.
    EXPECT_NEAR(player->Length(), 2.0, 0.07);
    EXPECT_EQ(server.http().RequestCount(LocalServer::TitleMoviePath), 1u);
    // The download is let go of once decoded from memory.
    EXPECT_EQ(FilesIn(CacheFolder()), 0u);
    player->SetLooping(true);
    player->Play();
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(FrameShown(*texture), 7);  // 15 frames a second
    server.Shutdown();
}

// Steps of 1/60 s do not line up with the clip's frames of 0.1 s, so the frame must come from the
// accumulated time: 33 / 60 = 0.55 s lies in frame 5, which covers 0.5 to 0.6.
TEST_F(VideoPlayerTest, FramesFollowGameTimeAndAPausedTimeScaleHoldsTheFrame) {
    player->SetUrl(WriteClip(SmallClip()).string());
    ASSERT_TRUE(PrepareAndWait());
    auto updates = texture->updateCount();
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    clock.AdvanceFrames(33, 1.0 / 60);  // 0.55 s
    EXPECT_NEAR(player->Time(), 0.55, 1e-6);
    EXPECT_EQ(FrameShown(*texture), 5);
    EXPECT_GT(texture->updateCount(), updates);

    Time::SetTimeScale(0);
    // A fresh baseline: during the paused second the texture must not even be rewritten with the
    // same picture, which the frame number alone would not reveal.
    updates = texture->updateCount();
    clock.AdvanceSeconds(1.0);
    EXPECT_NEAR(player->Time(), 0.55, 1e-6);
    EXPECT_EQ(FrameShown(*texture), 5);
    EXPECT_EQ(texture->updateCount(), updates);

    Time::SetTimeScale(2);
    // 15 / 60 = 0.25 s of unscaled time counts double, taking the player from 0.55 to 1.05 s and
    // so into frame 10.
    clock.AdvanceFrames(15, 1.0 / 60);  // 0.5 s of game time
    EXPECT_NEAR(player->Time(), 1.05, 1e-6);
    EXPECT_EQ(FrameShown(*texture), 10);
    Time::SetTimeScale(1);
}

// What is expected once the clock has gone past the end of the 2 second clip, for one setting of
// looping.
struct EndCase {
    const char* name;
    bool looping;
    bool playingAfter;
    double timeAfter;
    int frameAfter;
};

class VideoPlayerEndTest : public VideoPlayerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(VideoPlayerEndTest, AtTheEndALoopingPlayerStartsOverAndAnotherStops) {
    const auto& c = GetParam();
    player->SetUrl(WriteClip(SmallClip()).string());
    player->SetLooping(c.looping);
    ASSERT_TRUE(PrepareAndWait());
    player->Play();
    clock.Advance(0.05);
    // 0.05 + 23 * 0.1 = 2.35 s. A looping player wraps to 2.35 - 2.0 = 0.35 s, frame 3; the other
    // is held at 2.0 s and keeps showing the last frame, 19.
    clock.AdvanceFrames(23, 0.1);  // 2.35 s: past the end
    EXPECT_EQ(player->IsPlaying(), c.playingAfter);
    EXPECT_NEAR(player->Time(), c.timeAfter, 1e-6);
    EXPECT_EQ(FrameShown(*texture), c.frameAfter);
    // Play again: a stopped one starts from the beginning, a looping one goes on.
    player->Play();
    // The looping player goes from 0.35 to 0.5 s, frame 5, as Play on a running player changes
    // nothing. The stopped one starts from 0 and reaches 0.15 s, frame 1.
    clock.Advance(0.15);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(FrameShown(*texture), c.looping ? 5 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, VideoPlayerEndTest,
                         ::testing::Values(EndCase{"Looping", true, true, 0.35, 3},
                                           EndCase{"NotLooping", false, false, 2.0, 19}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Play on an unprepared player starts the preparing itself and is remembered, while IsPlaying
// stays false until the clip is ready.
TEST_F(VideoPlayerTest, PlayBeforePrepareStartsOncePreparedAndStopRewinds) {
    player->SetUrl(WriteClip(SmallClip()).string());
    player->Play();
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_TRUE(clock.PumpUntil([&] { return player->IsPrepared(); }));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(completed, 1);
    // 17 * 0.05 = 0.85 s, frame 8.
    clock.AdvanceFrames(17, 0.05);
    EXPECT_EQ(FrameShown(*texture), 8);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0);
    EXPECT_TRUE(player->IsPrepared());
    player->Play();
    // Frame 1 at 0.15 s proves the rewind; going on from 0.85 s would have shown frame 10. Stop
    // keeps the clip prepared, so no second wait is needed.
    clock.Advance(0.15);
    EXPECT_EQ(FrameShown(*texture), 1);
}

TEST_F(VideoPlayerTest, ATargetSetLaterShowsTheCurrentFrameAndADestroyedOneDetaches) {
    // Removes the fixture's texture, so the clip is prepared and played with nothing to draw on.
    player->SetTargetTexture(nullptr);
    player->SetUrl(WriteClip(SmallClip()).string());
    ASSERT_TRUE(PrepareAndWait());
    player->Play();
    clock.AdvanceFrames(7, 0.05);
    auto other = RenderTexture::Create(8, 8);
    // The clock is not stepped between this call and the check, so setting the target must itself
    // draw the current frame: 7 * 0.05 = 0.35 s, frame 3.
    player->SetTargetTexture(other.get());
    EXPECT_EQ(FrameShown(*other), 3);
    Object::DestroyImmediate(other.get());
    EXPECT_EQ(player->TargetTexture(), nullptr);
    // Reaches 0.65 s, well before the end, so the player can only have stopped here because of the
    // lost target.
    clock.AdvanceFrames(3, 0.1);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(errors.empty());
}

// Tightens one limit. The function gets the clip's size in bytes because that is known only after
// encoding.
struct CapCase {
    const char* name;
    void (*limit)(VideoLimits& limits, std::uint64_t fileBytes);
    const char* message;
};

class VideoPlayerCapTest : public VideoPlayerTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(VideoPlayerCapTest, AFileOverACapIsAnErrorLocallyAndOverHttp) {
    const auto& c = GetParam();
    LocalServer::HttpServer server;
    server.Route("/clip.mp4", [](const LocalServer::RouteRequest&) {
        LocalServer::RouteResponse response;
        response.body = SmallClip();
        response.contentType = "video/mp4";
        return response;
    });
    server.Start();
    // Starts from the default limits, so the one changed by the case is the one that can refuse
    // the clip.
    VideoLimits limits;
    c.limit(limits, SmallClip().size());
    for (const std::string& url : {WriteClip(SmallClip()).string(), server.BaseUrl() + "/clip.mp4"}) {
        SCOPED_TRACE(url);
        // Without this the wait of the second round would return at once on the first round's
        // message.
        errors.clear();
        player->SetUrl(url);
        player->SetLimits(limits);
        ASSERT_TRUE(PrepareAndWait());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_FALSE(player->IsPreparing());
        EXPECT_EQ(player->Width(), 0);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(FilesIn(CacheFolder()), 0u);
        player->SetUrl("");
    }
}

// The pixel and byte caps lie one below the clip's own values, 64 * 36 = 2304 pixels against a cap
// of 2303, to pin the exact boundary.
INSTANTIATE_TEST_SUITE_P(
    Caps, VideoPlayerCapTest,
    ::testing::Values(CapCase{"Pixels", [](VideoLimits& l, std::uint64_t) { l.maxPixels = 64 * 36 - 1; }, "pixels"},
                      CapCase{"Duration", [](VideoLimits& l, std::uint64_t) { l.maxDurationSeconds = 1.5; }, "longer"},
                      CapCase{"FileBytes", [](VideoLimits& l, std::uint64_t size) { l.maxFileBytes = size - 1; },
                              "cap of"}),
    [](const ::testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

// The counterpart of the cap cases: a value equal to its cap is still accepted, so the limits are
// inclusive.
TEST_F(VideoPlayerTest, AtTheCapsExactlyTheClipPrepares) {
    VideoLimits limits;
    limits.maxPixels = 64 * 36;
    limits.maxFileBytes = SmallClip().size();
    limits.maxDurationSeconds = 2.0;
    player->SetLimits(limits);
    player->SetUrl(WriteClip(SmallClip()).string());
    ASSERT_TRUE(PrepareAndWait());
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(completed, 1);
}

struct BadFileCase {
    const char* name;
    std::string (*bytes)();
};

class VideoPlayerBadFileTest : public VideoPlayerTest, public ::testing::WithParamInterface<BadFileCase> {};

// A failed prepare leaves the player usable: Play tries again and earns a second error. The frames
// stepped afterwards would let a third one show up.
TEST_P(VideoPlayerBadFileTest, ReportsAnErrorAndNeverCompletes) {
    player->SetUrl(WriteClip(GetParam().bytes()).string());
    ASSERT_TRUE(PrepareAndWait());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(player->IsPrepared());
    player->Play();
    clock.PumpUntil([&] { return errors.size() == 2; });
    clock.AdvanceFrames(3);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(completed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VideoPlayerBadFileTest,
    ::testing::Values(BadFileCase{"Truncated", [] { return SmallClip().substr(0, SmallClip().size() / 2); }},
                      BadFileCase{"Garbage",
                                  [] {
                                      // The formula gives the same bytes on each run. As 131 is
                                      // odd, any 256 bytes in a row hold each byte value once.
                                      std::string bytes(4096, '\0');
                                      for (std::size_t i = 0; i < bytes.size(); ++i)
                                          bytes[i] = static_cast<char>(i * 131 + 7);
                                      return bytes;
                                  }},
                      BadFileCase{"Empty", [] { return std::string(); }},
                      // A header that claims a container but holds nothing behind it.
                      BadFileCase{"HeaderOnly", [] { return SmallClip().substr(0, 64); }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, AMissingFileA404AndNoUrlAreErrors) {
    LocalServer::HttpServer server;
    server.Start();
    for (const std::string& url : {(paths.root() / "missing.mp4").string(), server.BaseUrl() + "/title_movie/none.mp4",
                                   std::string()}) {
        SCOPED_TRACE(url);
        errors.clear();
        player->SetUrl(url);
        ASSERT_TRUE(PrepareAndWait());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_FALSE(player->IsPrepared());
    }
    // The vector was cleared at the start of each round, so it now holds the message of the last
    // url in the list.
    EXPECT_NE(errors[0].find("no url"), std::string::npos);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(FilesIn(CacheFolder()), 0u);
}

TEST_F(VideoPlayerTest, A404SaysTheStatus) {
    LocalServer::HttpServer server;
    server.Start();
    player->SetUrl(server.BaseUrl() + "/title_movie/none.mp4");
    ASSERT_TRUE(PrepareAndWait());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("404"), std::string::npos) << errors[0];
}

// Destroying or stopping while the fetch or the decode is pending: nothing fires, nothing is left.
enum class Interruption { DestroyObject, DestroyPlayer, Stop, NewUrl };

// Where the prepare is caught, in the fetch or in the local file's decode, and what interrupts it.
struct PendingCase {
    const char* name;
    bool overHttp;
    Interruption interruption;
};

class VideoPlayerPendingTest : public VideoPlayerTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(VideoPlayerPendingTest, InterruptingAPendingPrepareIsQuiet) {
    const auto& c = GetParam();
    LocalServer::HttpServer server;
    server.Route("/slow.mp4", [](const LocalServer::RouteRequest&) {
        LocalServer::RouteResponse response;
        response.body = SmallClip();
        return response;
    });
    // The answer is held back for half a second, so the interruption below comes while the fetch
    // is still open.
    server.ScriptDelay("/slow.mp4", 0.5);
    server.Start();
    player->SetUrl(c.overHttp ? server.BaseUrl() + "/slow.mp4" : WriteClip(SmallClip()).string());
    player->Play();
    EXPECT_TRUE(player->IsPreparing());
    switch (c.interruption) {
        case Interruption::DestroyObject:
            Object::DestroyImmediate(object);
            break;
        case Interruption::DestroyPlayer:
            Object::DestroyImmediate(player);
            break;
        case Interruption::Stop:
            player->Stop();
            EXPECT_FALSE(player->IsPreparing());
            break;
        case Interruption::NewUrl:
            player->SetUrl(WriteClip(SmallClip(), "other.mp4").string());
            break;
    }
    // Long enough for the slow answer and the decode to have come back.
    clock.PumpUntil([] { return false; }, 1.0);
    // Decoding may still occupy the pool after the wait. Once it is idle, the frames that follow
    // give a late result its chance to be delivered, and only then do the zero counts mean
    // anything.
    ThreadPool::WaitIdle();
    clock.AdvanceFrames(5);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(FilesIn(CacheFolder()), 0u);
    // In the other cases the player has been destroyed and its pointer must not be used. Here both
    // the prepare and the remembered Play are gone, and a new url alone does not start another
    // prepare.
    if (c.interruption == Interruption::Stop || c.interruption == Interruption::NewUrl) {
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_FALSE(player->IsPlaying());
        // The player still works afterwards.
        ASSERT_TRUE(PrepareAndWait());
        EXPECT_EQ(completed, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, VideoPlayerPendingTest,
    ::testing::Values(PendingCase{"FetchDestroyObject", true, Interruption::DestroyObject},
                      PendingCase{"FetchDestroyPlayer", true, Interruption::DestroyPlayer},
                      PendingCase{"FetchStop", true, Interruption::Stop},
                      PendingCase{"FetchNewUrl", true, Interruption::NewUrl},
                      PendingCase{"DecodeDestroyObject", false, Interruption::DestroyObject},
                      PendingCase{"DecodeStop", false, Interruption::Stop}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, AHandlerMayDestroyThePlayerInsidePrepareCompleted) {
    player->SetUrl(WriteClip(SmallClip()).string());
    player->PrepareCompleted().Subscribe([this](VideoPlayer*) { Object::DestroyImmediate(object); });
    player->Play();
    // Waits on the fixture's own counter, since the handler destroys the object and with it the
    // player that IsPrepared would have to be called on.
    ASSERT_TRUE(clock.PumpUntil([&] { return completed == 1; }));
    clock.AdvanceFrames(3);
    EXPECT_TRUE(errors.empty());
}

// The fixture's clock shuts the engine down with the answer not yet taken in.
TEST_F(VideoPlayerTest, ShuttingTheEngineDownWithAFetchInFlightIsSafe) {
    LocalServer::HttpServer server;
    server.Route("/slow.mp4", [](const LocalServer::RouteRequest&) {
        LocalServer::RouteResponse response;
        response.body = SmallClip();
        return response;
    });
    server.ScriptDelay("/slow.mp4", 0.3);
    server.Start();
    player->SetUrl(server.BaseUrl() + "/slow.mp4");
    player->Prepare();
    // The condition never holds, so this pumps for the full 0.1 s. The answer takes 0.3 s, so the
    // test ends and its fixture is torn down with the fetch still open.
    clock.PumpUntil([] { return false; }, 0.1);
    EXPECT_EQ(completed, 0);
}

}  // namespace VideoPlayerTests
