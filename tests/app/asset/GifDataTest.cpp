/*
 * Checks the decoding of animated GIFs into textures with delays, and the loader that reads them
 * from a folder and caches them. The test files are encoded in memory, so the expected colours and
 * times follow from the frame index. Decoding finishes only while the test clock is pumped, so
 * results are read after waiting for completion. The loader cases also show how use scopes protect
 * cached entries when the cache is compressed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/FolderGifLoader.h"
#include "app/asset/GifData.h"
#include "engine/core/Color32.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GifTestFile.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

// Frame i of `count` is palette index i % 4 with delay `delay(i)`.
std::vector<std::uint8_t> Frames(int count, int width = 4, int height = 4, int (*delay)(int) = nullptr) {
    GifTest::File file;
    file.width = width;
    file.height = height;
    // Four colours in the order black, red, green, blue, so the colour of a decoded frame tells
    // which source frame it was.
    file.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < count; ++i)
        file.frames.push_back(GifTest::Solid(width, height, static_cast<std::uint8_t>(i % 4), delay ? delay(i) : 10));
    return GifTest::Encode(file);
}

std::shared_ptr<GifData> Decode(Engine::TestClock& clock, std::vector<std::uint8_t> bytes,
                                Engine::CancellationToken token = {}) {
    auto data = std::make_shared<GifData>();
    auto task = data->SetGifData(std::move(bytes), token);
    // The task is pumped to its end, and it must not be faulted even for bad bytes or a cancelled
    // token. Such failures show up as an empty frame list instead.
    EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_FALSE(task.IsFaulted());
    return data;
}

// Delays are given in hundredths of a second. 0 and 1 are replaced by 0.1 s, while 2 is the first
// value taken as it is and gives 0.02 s.
TEST(GifDataTest, DelaysBelowTwoHundredthsShowForATenth) {
    EXPECT_FLOAT_EQ(GifData::DelaySeconds(0), 0.1f);
    EXPECT_FLOAT_EQ(GifData::DelaySeconds(1), 0.1f);
    EXPECT_FLOAT_EQ(GifData::DelaySeconds(2), 0.02f);
    EXPECT_FLOAT_EQ(GifData::DelaySeconds(150), 1.5f);
    Engine::TestClock clock;
    // The frame index serves as the delay, so the three frames carry 0, 1 and 2 and cover both
    // sides of the limit.
    const auto data = Decode(clock, Frames(3, 4, 4, [](int i) { return i; }));
    EXPECT_EQ(data->Delays, (std::vector<float>{0.1f, 0.1f, 0.02f}));
}

TEST(GifDataTest, KeepsAboutAHundredFramesDroppingEvenly) {
    // Delays 1, 2, 3, ... seconds, so each kept delay tells which frames it took over.
    const auto delaysOf = [](int count) {
        std::vector<float> delays;
        for (int i = 0; i < count; ++i) delays.push_back(static_cast<float>(i + 1));
        return delays;
    };
    const auto thirty = GifData::SelectFrames(delaysOf(30));
    ASSERT_EQ(thirty.size(), 30u);
    // A short animation is left alone: every index is kept with its own delay.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(thirty[static_cast<std::size_t>(i)], (std::pair<int, float>{i, i + 1.0f}));

    const auto hundredOne = GifData::SelectFrames(delaysOf(101));
    // One frame over a hundred already causes dropping, and the result is 99 frames and not 100.
    // The first one kept is index 1, which also takes over the time of index 0: 1 + 2 = 3 seconds.
    ASSERT_EQ(hundredOne.size(), 99u);
    EXPECT_EQ(hundredOne.front(), (std::pair<int, float>{1, 1.0f + 2.0f}));

    const auto twoHundred = GifData::SelectFrames(delaysOf(200));
    // Every second frame stays and adds the delay of the dropped frame before it, so the total
    // running time is unchanged. For k = 1 that is index 3 with 3 + 4 = 7 seconds.
    ASSERT_EQ(twoHundred.size(), 100u);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(twoHundred[static_cast<std::size_t>(k)],
                  (std::pair<int, float>{2 * k + 1, static_cast<float>(2 * k + 1) + static_cast<float>(2 * k + 2)}));
    EXPECT_EQ(GifData::SelectFrames(delaysOf(150)).size(), 100u);
    EXPECT_TRUE(GifData::SelectFrames({}).empty());

    // End to end: the 2nd, 4th, ... of 200 decoded frames, each showing two frames' time.
    Engine::TestClock clock;
    const auto data = Decode(clock, Frames(200));
    ASSERT_EQ(data->Frames.size(), 100u);
    // Each source frame has the default delay of 10, that is 0.1 s, and two of them add up to 0.2
    // s.
    EXPECT_FLOAT_EQ(data->Delays[0], 0.2f);
    const Engine::Color32 secondFrame = data->Frames[0]->GetPixels32()[0];
    // The first kept frame is source index 1, which is red. The next one is index 3, which is
    // blue.
    EXPECT_EQ(secondFrame, Engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(data->Frames[1]->GetPixels32()[0], Engine::Color32(0, 0, 255, 255));
}

TEST(GifDataTest, SidesAreRoundedUpToMultiplesOfFour) {
    Engine::TestClock clock;
    GifTest::File file;
    file.width = 99;
    file.height = 50;
    file.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}};
    auto frame = GifTest::Solid(99, 50, 1);
    // One pixel in a different colour fixes the position of the image inside the larger texture; a
    // plain frame would not show a flip.
    frame.indices[0] = 2;  // the top-left pixel green
    file.frames = {frame};
    const auto data = Decode(clock, GifTest::Encode(file));
    ASSERT_EQ(data->Frames.size(), 1u);
    const auto& texture = *data->Frames[0];
    // 99 is rounded up to 100 and 50 to 52. The extra column is on the right, and the two extra
    // rows are split between top and bottom.
    ASSERT_EQ(texture.width(), 100);
    ASSERT_EQ(texture.height(), 52);
    // Rows count from the bottom in a texture: the image fills rows 1 to 50 and columns 0 to 98.
    const auto pixel = [&](int x, int y) { return Engine::Color32(texture.GetPixel(x, y)); };
    EXPECT_EQ(pixel(0, 50), Engine::Color32(0, 255, 0, 255));
    EXPECT_EQ(pixel(98, 1), Engine::Color32(255, 0, 0, 255));
    // The padding is transparent, checked above the image, below it and to its right.
    EXPECT_EQ(pixel(0, 51).a, 0);
    EXPECT_EQ(pixel(0, 0).a, 0);
    EXPECT_EQ(pixel(99, 25).a, 0);

    // Sides that are already multiples of four must not grow.
    const auto exact = Decode(clock, Frames(1, 100, 52));
    EXPECT_EQ(exact->Frames[0]->width(), 100);
    EXPECT_EQ(exact->Frames[0]->height(), 52);
}

TEST(GifDataTest, BadBytesAndCancellationAreLoggedAndLeaveNoFrames) {
    Engine::TestClock clock;
    Engine::Testing::LogCapture log;
    EXPECT_TRUE(Decode(clock, {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'})->Frames.empty());
    auto bytes = Frames(3);
    // Cutting off the last 8 bytes leaves a file that starts well and ends too early. None of its
    // frames may be kept, not even complete ones.
    bytes.resize(bytes.size() - 8);
    EXPECT_TRUE(Decode(clock, bytes)->Frames.empty());
    Engine::CancellationTokenSource cancelled;
    // Cancelled before decoding starts, so valid bytes must give no frames either.
    cancelled.Cancel();
    EXPECT_TRUE(Decode(clock, Frames(3), cancelled.Token())->Frames.empty());
    // One error for each of the three attempts, cancellation included.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
}

TEST(GifDataTest, CommentsGoToTheLog) {
    Engine::TestClock clock;
    Engine::Testing::LogCapture log;
    GifTest::File file;
    auto frame = GifTest::Solid(1, 1, 1);
    frame.commentBefore = "made by a test";
    file.frames = {frame};
    EXPECT_EQ(Decode(clock, GifTest::Encode(file))->Frames.size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "made by a test"));
}

TEST(GifDataTest, ScopesCountUsers) {
    GifData data;
    EXPECT_FALSE(data.IsUsed());
    auto first = data.Scope();
    auto second = data.Scope();
    EXPECT_EQ(data.UseCount(), 2);
    first.Dispose();
    // Disposing the same scope again must not count twice: the use count goes from 2 to 1 and
    // stays there, because the second scope is still open.
    first.Dispose();
    EXPECT_EQ(data.UseCount(), 1);
    second.Dispose();
    EXPECT_FALSE(data.IsUsed());
}

// Gives each test its own folder with a.gif of two frames and b.gif of three, so the frame count
// tells which file was loaded.
class FolderGifLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("gif-loader-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Write("a.gif", Frames(2));
        Write("b.gif", Frames(3));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    }
    // What the stream gave, once it completed.
    struct Outcome {
        std::vector<std::shared_ptr<GifData>> values;
        // Kept apart from the values, because a load that finds nothing also completes, after
        // giving a single null.
        bool completed = false;
    };
    std::shared_ptr<Outcome> Load(FolderGifLoader& loader, const std::string& url) {
        // Shared with both callbacks, so it stays alive while the load is still running after this
        // function has returned.
        auto outcome = std::make_shared<Outcome>();
        loader.LoadAsync(url).Subscribe([outcome](const std::shared_ptr<GifData>& d) { outcome->values.push_back(d); },
                                        [outcome] { outcome->completed = true; });
        return outcome;
    }

    Engine::TestClock clock;
    std::filesystem::path folder;
};

TEST_F(FolderGifLoaderTest, LoadsOnceJoinsRequestsAndCaches) {
    FolderGifLoader loader(folder);
    auto first = Load(loader, "https://media.example/x/a.gif?cid=1&is_verified=True");
    // Differs from the first address only in its query, and is asked for while that load is still
    // open. Both have to end with the same object from a single read.
    auto joined = Load(loader, "https://media.example/x/a.gif?cid=1");
    ASSERT_TRUE(clock.PumpUntil([&] { return first->completed && joined->completed; }));
    ASSERT_EQ(first->values.size(), 1u);
    ASSERT_TRUE(first->values[0]);
    EXPECT_EQ(first->values[0]->Frames.size(), 2u);
    EXPECT_EQ(joined->values, first->values);
    // A bare file name finds the entry that was loaded through a full address, since the cache
    // goes by the file name.
    auto cached = Load(loader, "a.gif");
    EXPECT_TRUE(cached->completed) << "a cached GIF comes at once";
    EXPECT_EQ(cached->values, first->values);
    EXPECT_EQ(loader.ReadCount(), 1);
}

TEST_F(FolderGifLoaderTest, MissingFilesAndNamesThatAreNoFileGiveNothing) {
    FolderGifLoader loader(folder);
    Engine::Testing::LogCapture log;
    // Besides the missing file these are an empty address, a parent folder, an encoded slash and a
    // name that ends in a slash. The last four are turned down before the disk is read, so a name
    // cannot lead out of the folder.
    for (const char* url : {"", "https://x/missing.gif", "https://x/..", "https://x/a%2fb.gif", "https://x/dir/"}) {
        SCOPED_TRACE(url);
        auto outcome = Load(loader, url);
        ASSERT_TRUE(clock.PumpUntil([&] { return outcome->completed; }));
        ASSERT_EQ(outcome->values.size(), 1u);
        EXPECT_FALSE(outcome->values[0]);
    }
    EXPECT_EQ(loader.ReadCount(), 1) << "only missing.gif names a file to look for";
    // The query and the fragment are both cut off before the last part of the path is taken.
    EXPECT_EQ(FolderGifLoader::FileNameOf("https://x/y/200w.gif?is_verified=False#f"), "200w.gif");
    // Only the one parameter goes and the others keep their order. When it was the only one, the
    // question mark goes too.
    EXPECT_EQ(FolderGifLoader::WithoutVerifiedFlag("https://x/a.gif?cid=1&is_verified=True&rid=2"),
              "https://x/a.gif?cid=1&rid=2");
    EXPECT_EQ(FolderGifLoader::WithoutVerifiedFlag("https://x/a.gif?is_verified=False"), "https://x/a.gif");
}

TEST_F(FolderGifLoaderTest, CompressEvictsUnusedEntriesOldestFirst) {
    // The cache has room for one entry, so loading both files puts it one over. Nothing is evicted
    // until Compress is called.
    FolderGifLoader loader(folder, 1);
    auto a = Load(loader, "a.gif");
    auto b = Load(loader, "b.gif");
    ASSERT_TRUE(clock.PumpUntil([&] { return a->completed && b->completed; }));
    // The open scope marks b.gif as in use, which leaves a.gif as the one entry that may go.
    auto scope = b->values[0]->Scope();
    // Held so that the texture can still be asked about after the eviction. Holding it does not
    // keep it alive for the engine.
    auto aTexture = a->values[0]->Frames[0];
    loader.Compress();
    EXPECT_FALSE(loader.IsCached("a.gif"));
    EXPECT_TRUE(loader.IsCached("b.gif"));
    EXPECT_FALSE(aTexture->IsAlive()) << "evicted frames are destroyed";

    Write("c.gif", Frames(1));
    auto c = Load(loader, "c.gif");
    ASSERT_TRUE(clock.PumpUntil([&] { return c->completed; }));
    // Now b.gif is the older entry but still in use, so the newer, unused c.gif is evicted in its
    // place.
    loader.Compress();
    EXPECT_TRUE(loader.IsCached("b.gif")) << "in use";
    EXPECT_FALSE(loader.IsCached("c.gif"));

    // With room for nothing, even an open scope does not protect an entry: it leaves the cache and
    // its frames are cleared, although the test still holds the object.
    FolderGifLoader none(folder, 0);
    auto d = Load(none, "a.gif");
    ASSERT_TRUE(clock.PumpUntil([&] { return d->completed; }));
    auto dScope = d->values[0]->Scope();
    none.Compress();
    EXPECT_EQ(none.CachedCount(), 0u);
    EXPECT_TRUE(d->values[0]->Frames.empty());
}

}  // namespace
}  // namespace Tamsine
