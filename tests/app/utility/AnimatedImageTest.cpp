/*
 * Drives AnimatedImage through loads, playback, sizing, cancelling and destruction, with GIF data
 * handed over by the test instead of read from a source. A scripted loader records the requested
 * addresses and holds one subject per address, so a test decides when, and whether, an answer
 * arrives. The fixture installs that loader in a static slot, builds a UI object with a RawImage
 * and an AnimatedImage, and moves time with a TestClock. A load notices its answer on a later
 * frame, so the usual order is request, publish, advance the clock, then check. The last test
 * swaps the script for a FolderGifLoader and a GIF encoded to disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/FolderGifLoader.h"
#include "app/asset/GifData.h"
#include "app/asset/GifLoader.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "tests/support/GifTestFile.h"

namespace Tamsine {
namespace {

// A GIF source the test answers by hand: each address gets a subject the test publishes to.
class ScriptedGifLoader final : public GifLoader, public IGifLoader {
public:
    // The map creates the subject on the first request or first publish, whichever comes first,
    // and hands back the same one for a repeated address. The request is recorded on each call, so
    // the size of `requests` tells a real reload from a skipped one.
    Engine::Rx::Observable<std::shared_ptr<GifData>> LoadAsync(std::string url) override {
        requests.push_back(url);
        return streams[url].AsObservable();
    }
    void Compress() override { ++compressions; }
    GifLoader& Gif() override { return *this; }

    std::map<std::string, Engine::Rx::Subject<std::shared_ptr<GifData>>> streams;
    std::vector<std::string> requests;
    int compressions = 0;
};

// Builds one texture per delay, which keeps Frames and Delays the same length. Nothing is drawn
// into the textures; tests tell frames apart by pointer.
std::shared_ptr<GifData> MadeGif(const std::vector<float>& delays, int width = 8, int height = 8) {
    auto gif = std::make_shared<GifData>();
    for (float delay : delays) {
        gif->Frames.push_back(Engine::Texture2D::Create(width, height));
        gif->Delays.push_back(delay);
    }
    return gif;
}

class AnimatedImageTest : public testing::Test {
protected:
    void SetUp() override {
        // The slot is static and holds a plain pointer to a fixture member, so TearDown has to
        // clear it before the member is destroyed.
        AnimatedImage::SetLoader(&loader);
        Engine::GameObject* go = Engine::GameObject::CreateUI("Gif");
        raw = go->AddComponent<Engine::RawImage>();
        image = go->AddComponent<AnimatedImage>();
        mark = Engine::GameObject::CreateUI("Mark", go->transform());
        image->SetOfficialMark(mark);
    }
    void TearDown() override { AnimatedImage::SetLoader(nullptr); }

    // Loads `url` and answers it with `gif`.
    Engine::Task<void> Play(const std::string& url, std::shared_ptr<GifData> gif, bool isNativeSize = false,
                            float maxSize = 100) {
        // The load must subscribe before the answer is published, because a subject does not
        // replay earlier values. For the same reason an address is good for one Play per test:
        // once completed, its subject ends a new subscriber without a GIF.
        auto task = image->LoadAsync(url, isNativeSize, false, false, maxSize);
        loader.streams[url].OnNext(std::move(gif));
        loader.streams[url].OnCompleted();
        // The load checks once a frame whether it is done.
        clock.Advance(0);
        return task;
    }
    Engine::Vector2 Size() const { return static_cast<Engine::RectTransform*>(image->transform())->sizeDelta(); }

    // Declared first, so the clock is constructed before the loader and destroyed after it.
    Engine::TestClock clock;
    ScriptedGifLoader loader;
    Engine::RawImage* raw = nullptr;
    AnimatedImage* image = nullptr;
    Engine::GameObject* mark = nullptr;
};

TEST_F(AnimatedImageTest, ShowsTheFrameWhosePeriodHoldsThePlayPosition) {
    const auto gif = MadeGif({0.1f, 0.1f, 0.2f});
    auto task = Play("a", gif);
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_EQ(image->frames().size(), 3u);
    // End times are running sums of the delays: 0.1, 0.1 and 0.2 give ends at 0.1, 0.2 and 0.4,
    // and the last end is the length.
    EXPECT_FLOAT_EQ(image->frames()[1].EndTime, 0.2f);
    EXPECT_FLOAT_EQ(image->Length(), 0.4f);
    EXPECT_TRUE(raw->enabled());
    EXPECT_EQ(raw->texture(), gif->Frames[0].get());

    // While the scope is held the frame loop does not move the position, so the steps below depend
    // on the explicit UpdateFrame calls alone.
    auto pause = image->PauseScope();
    // The positions reached are 0.15, 0.20, 0.35 and 0.45. The second sits on the end of frame 1
    // and still shows it; the last passes the length of 0.4 and starts again in frame 0.
    struct Step {
        float advance;
        int frame;
    } steps[] = {{0.15f, 1}, {0.05f, 1}, {0.15f, 2}, {0.1f, 0}};
    for (const auto& step : steps) {
        image->UpdateFrame(step.advance);
        EXPECT_EQ(image->CurrentFrameIndex(), step.frame) << "at " << image->time();
        EXPECT_EQ(raw->texture(), gif->Frames[static_cast<std::size_t>(step.frame)].get());
    }
    // From 0.35 by 0.1 the position wraps to 0.05.
    EXPECT_NEAR(image->time(), 0.05f, 1e-5f);

    // Paused, the frame loop leaves it; resumed, it plays on.
    clock.AdvanceFrames(3, 0.1);
    EXPECT_EQ(image->CurrentFrameIndex(), 0);
    pause.Dispose();
    // From 0.05 a step of 0.1 reaches 0.15, inside the second frame, which shows that the loop
    // moves the image again.
    clock.Advance(0.1);
    EXPECT_EQ(image->CurrentFrameIndex(), 1);
    image->Restart();
    EXPECT_EQ(image->time(), 0.0f);
    EXPECT_EQ(image->CurrentFrameIndex(), 0);
    // One load asks for compression once and takes one use of the GIF; neither playing nor
    // restarting adds to the counts.
    EXPECT_EQ(loader.compressions, 1);
    EXPECT_EQ(gif->UseCount(), 1);
}

TEST_F(AnimatedImageTest, SizesTheWidget) {
    // The longer side is scaled to the maximum and the other follows: 200x100 with 300 gives a
    // factor of 1.5, hence 300x150. A smaller picture is enlarged too, as the 64x64 one shows.
    ASSERT_TRUE(Play("wide", MadeGif({0.1f}, 200, 100), false, 300).IsCompleted());
    EXPECT_EQ(Size(), Engine::Vector2(300, 150));
    ASSERT_TRUE(Play("tall", MadeGif({0.1f}, 100, 200), false, 300).IsCompleted());
    EXPECT_EQ(Size(), Engine::Vector2(150, 300));
    ASSERT_TRUE(Play("square", MadeGif({0.1f}, 64, 64), false, 300).IsCompleted());
    EXPECT_EQ(Size(), Engine::Vector2(300, 300));
    // With native size asked for, the maximum of 300 is ignored and the texture's own size is
    // used.
    ASSERT_TRUE(Play("native", MadeGif({0.1f}, 200, 100), true, 300).IsCompleted());
    EXPECT_EQ(Size(), Engine::Vector2(200, 100));
    // No size asked for: the widget keeps its size.
    ASSERT_TRUE(Play("keep", MadeGif({0.1f}, 40, 20), false, 0).IsCompleted());
    EXPECT_EQ(Size(), Engine::Vector2(200, 100));
}

TEST_F(AnimatedImageTest, TheVerifiedMarkFollowsTheAddressWhenAsked) {
    // No answer is ever published in this test, so the mark has to be set by the call itself and
    // not by the arrival of frames.
    image->Load("https://x/a.gif?is_verified=True", false, false, true, 100);
    EXPECT_TRUE(mark->activeSelf());
    // The address is the same as before, yet the mark is worked out again from the flag.
    image->Load("https://x/a.gif?is_verified=True", false, false, false, 100);
    EXPECT_FALSE(mark->activeSelf());
    // The value is compared without regard to case and may be followed by further parameters; a
    // value such as "yes" does not count as true.
    image->Load("https://x/a.gif?is_verified=tRUE&x=1", false, false, true, 100);
    EXPECT_TRUE(mark->activeSelf());
    image->Load("https://x/a.gif?is_verified=yes", false, false, true, 100);
    EXPECT_FALSE(mark->activeSelf());
    image->Load("https://x/a.gif?is_verified=True", true, true, false, 100);
    EXPECT_EQ(loader.requests.back(), "https://x/a_d.gif?is_verified=True") << "the down-sampled file";
}

TEST_F(AnimatedImageTest, TheSameAddressIsNotReloadedUntilCleared) {
    ASSERT_TRUE(Play("a", MadeGif({0.1f, 0.1f})).IsCompleted());
    // Moves to the second frame first, since a restart would otherwise look the same as no
    // restart.
    image->UpdateFrame(0.15f);
    EXPECT_TRUE(image->LoadAsync("a", false, false, false, 100).IsCompleted());
    EXPECT_EQ(loader.requests.size(), 1u);
    EXPECT_EQ(image->CurrentFrameIndex(), 1) << "not restarted";

    image->Clear();
    EXPECT_FALSE(raw->enabled());
    EXPECT_EQ(raw->texture(), nullptr);
    EXPECT_TRUE(image->frames().empty());
    // The old subject has already completed and would end the new load by itself. Erasing it gives
    // the second request a fresh one that stays silent, so the load can be seen pending.
    loader.streams.erase("a");
    auto again = image->LoadAsync("a", false, false, false, 100);
    EXPECT_EQ(loader.requests.size(), 2u);
    EXPECT_FALSE(again.IsCompleted());
}

TEST_F(AnimatedImageTest, ALoadWaitsWithTheIndicatorUntilItsFramesArrive) {
    int loaded = 0;
    auto subscription = image->OnLoaded().Subscribe([&](const Engine::Rx::Unit&) { ++loaded; });
    auto task = image->LoadAsync("a", false, false, false, 100);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(raw->enabled());
    ASSERT_NE(image->loading(), nullptr);
    EXPECT_EQ(image->loading()->transform()->parent(), image->transform());
    // Frames passing without an answer do not end the load.
    clock.AdvanceFrames(3);
    EXPECT_FALSE(task.IsCompleted());
    // The stream is not completed here: the first GIF is enough to finish the load.
    loader.streams["a"].OnNext(MadeGif({0.1f}));
    clock.Advance();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(image->loading(), nullptr);
    EXPECT_EQ(loaded, 1);
    subscription.Dispose();
}

TEST_F(AnimatedImageTest, AStreamThatEndsWithoutAGifCompletesTheLoad) {
    auto task = image->LoadAsync("a", false, false, false, 100);
    // A null GIF followed by completion ends the task without a fault, but nothing is shown, so
    // the RawImage stays disabled.
    loader.streams["a"].OnNext(nullptr);
    loader.streams["a"].OnCompleted();
    clock.Advance();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(raw->enabled());
    EXPECT_NE(image->loading(), nullptr) << "the indicator stays";

    // Here the stream completes without publishing any value, not even null.
    auto empty = image->LoadAsync("b", false, false, false, 100);
    loader.streams["b"].OnCompleted();
    clock.Advance();
    EXPECT_TRUE(empty.IsCompleted());
    // A blank address finishes at once, with no frame needed.
    EXPECT_TRUE(image->LoadAsync("  ", false, false, false, 100).IsCompleted());
}

TEST_F(AnimatedImageTest, ClearANewLoadAndTheTokenEachEndAPendingLoadQuietly) {
    auto first = image->LoadAsync("a", false, false, false, 100);
    image->Clear();
    // No frame has run since Clear, so the pending task must end inside the call and not at the
    // next per-frame check.
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(first.IsFaulted());
    // A late answer to a cancelled load shows nothing.
    loader.streams["a"].OnNext(MadeGif({0.1f}));
    EXPECT_TRUE(image->frames().empty());

    auto second = image->LoadAsync("b", false, false, false, 100);
    // Starting a load ends the one before it, again within the call; the newest stays pending.
    auto third = image->LoadAsync("c", false, false, false, 100);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());

    // The token belongs to the fourth load, so cancelling it has to end that load without a newer
    // one or a Clear.
    Engine::CancellationTokenSource source;
    auto fourth = image->LoadAsync("d", false, false, false, 100, source.Token());
    EXPECT_TRUE(third.IsCompleted());
    source.Cancel();
    EXPECT_TRUE(fourth.IsCompleted());
    EXPECT_FALSE(fourth.IsFaulted());
}

TEST_F(AnimatedImageTest, DestructionEndsAPendingLoadAndReleasesTheGif) {
    const auto gif = MadeGif({0.1f});
    ASSERT_TRUE(Play("a", gif).IsCompleted());
    EXPECT_TRUE(gif->IsUsed());
    // The new load gives up the shown GIF as soon as it starts, before its own answer is known.
    auto pending = image->LoadAsync("b", false, false, false, 100);
    EXPECT_FALSE(gif->IsUsed()) << "a new load lets go of the shown GIF";
    Engine::Object::Destroy(image->gameObject());
    clock.Advance();
    EXPECT_TRUE(pending.IsCompleted());
    EXPECT_FALSE(pending.IsFaulted());
    // Publishing after the object is gone must not reach the component; there is nothing left to
    // check except that the call returns.
    loader.streams["b"].OnNext(MadeGif({0.1f}));
}

// Two zero delays make a length of 0, into which no position can be wrapped, so time stays at 0
// even after a step of 0.5.
TEST_F(AnimatedImageTest, FramesWithoutTimeHoldTheFirstOne) {
    ASSERT_TRUE(Play("zero", MadeGif({0, 0})).IsCompleted());
    image->UpdateFrame(0.5f);
    clock.AdvanceFrames(2);
    EXPECT_EQ(image->time(), 0.0f);
    EXPECT_EQ(image->CurrentFrameIndex(), 0);
}

TEST_F(AnimatedImageTest, TheSpriteCoversTheFirstFrame) {
    // Before a load there is no first frame, and the sprite is null.
    EXPECT_EQ(image->GetSprite(), nullptr);
    ASSERT_TRUE(Play("a", MadeGif({0.1f}, 16, 8)).IsCompleted());
    const auto sprite = image->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, 16, 8));
    EXPECT_EQ(sprite->pivot(), Engine::Vector2(0, 0));
}

TEST(AnimatedImageFolderTest, PlaysAGifFileThroughTheFolderLoader) {
    Engine::TestClock clock;
    // The process id in the name keeps test runs that share a temporary directory out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("animated-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    GifTest::File file;
    file.width = 12;
    file.height = 8;
    // GIF delays count hundredths of a second, so 10 and 30 make the 0.4 seconds expected below.
    file.frames = {GifTest::Solid(12, 8, 1, 10), GifTest::Solid(12, 8, 0, 30)};
    const auto bytes = GifTest::Encode(file);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the loader reads it.
    std::ofstream(folder / "200w.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    FolderGifLoader loader(folder);
    AnimatedImage::SetLoader(&loader);
    Engine::GameObject* go = Engine::GameObject::CreateUI("Gif");
    go->AddComponent<Engine::RawImage>();
    auto* image = go->AddComponent<AnimatedImage>();
    auto task = image->LoadAsync("https://media.example/v1/200w.gif?is_verified=False", false, false, true, 120);
    // Reading and decoding happen on the worker pool; the load looks once a frame.
    for (int i = 0; i < 1000 && !task.IsCompleted(); ++i) {
        clock.PumpUntil([] { return false; }, 0.005);
        clock.Advance();
    }
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_EQ(image->frames().size(), 2u);
    EXPECT_FLOAT_EQ(image->Length(), 0.4f);
    // The 12x8 picture is scaled by 10 to meet the maximum of 120.
    EXPECT_EQ(static_cast<Engine::RectTransform*>(go->transform())->sizeDelta(), Engine::Vector2(120, 80));
    AnimatedImage::SetLoader(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Tamsine
