/*
 * Checks reading texture pixels back into a caller's byte buffer. A request takes the pixels as
 * they are when it is made, but the buffer is filled and the callback run only on a later frame or
 * at shutdown. Callbacks write into a ReadbackResult, which shows how often and with what outcome
 * a request ended. TestClock moves the frames, while MainThread::Drain runs posted work without
 * leaving the current one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderTexture.h"

using namespace Engine;

namespace {

struct ReadbackResult {
    // A count and not a flag, so that a request completing twice would show.
    int calls = 0;
    bool hasError = false;
    bool done = false;
    int width = 0;
};

// The callback keeps a reference, so the result must outlive the request, even one completed only
// by shutdown.
AsyncGPUReadback::Callback Recording(ReadbackResult& result) {
    return [&result](const AsyncGPUReadbackRequest& request) {
        ++result.calls;
        result.hasError = request.hasError;
        result.done = request.done;
        result.width = request.width;
    };
}

void SetReadbackPixel(RenderTexture& texture, int x, int y, Color32 colour) {
    // Rows lie one after another: in a texture 2 wide, pixel (1, 1) is element 1 * 2 + 1 = 3.
    texture.pixelBuffer()[static_cast<std::size_t>(y) * texture.width() + x] = colour;
}

}  // namespace

TEST(AsyncGPUReadbackTest, CopiesBgraBottomRowFirstWhenAskedAndCompletesOnALaterFrame) {
    TestClock clock;
    auto texture = RenderTexture::Create(2, 2);
    SetReadbackPixel(*texture, 0, 0, {10, 20, 30, 40});
    SetReadbackPixel(*texture, 1, 1, {50, 60, 70, 80});
    // Four pixels of four bytes each. The fill value appears in neither pixel set above, so any
    // byte written early would show.
    std::vector<std::uint8_t> buffer(16, 0xEE);
    ReadbackResult result;

    auto request = AsyncGPUReadback::RequestIntoNativeArray(buffer, texture.get(), Recording(result));
    // Drawn over straight after the request: the read-back keeps what was there when asked.
    texture->Clear({0, 0, 0, 0});
    MainThread::Drain();
    EXPECT_EQ(result.calls, 0) << "a drain in the asking frame must not complete it";
    EXPECT_FALSE(request->done);
    EXPECT_EQ(buffer[0], 0xEE) << "the buffer is filled on completion only";
    EXPECT_EQ(AsyncGPUReadback::Pending(), 1);

    clock.Advance();
    ASSERT_EQ(result.calls, 1);
    EXPECT_TRUE(result.done);
    EXPECT_FALSE(result.hasError);
    EXPECT_EQ(result.width, 2);
    EXPECT_EQ(AsyncGPUReadback::Pending(), 0);
    // Bytes come out as blue, green, red, alpha, so {10, 20, 30, 40} reads 30, 20, 10, 40. Element
    // 0 comes first; pixel (1, 1) is element 3 and starts at byte 12.
    EXPECT_EQ((std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 4)), (std::vector<std::uint8_t>{30, 20, 10, 40}));
    EXPECT_EQ((std::vector<std::uint8_t>(buffer.begin() + 12, buffer.end())), (std::vector<std::uint8_t>{70, 60, 50, 80}));
}

TEST(AsyncGPUReadbackTest, SeveralInFlightCompleteInOrderEachWithItsOwnPixels) {
    TestClock clock;
    auto texture = RenderTexture::Create(1, 1);
    std::vector<std::uint8_t> first(4), second(4), third(4);
    std::vector<int> order;
    std::uint8_t shade = 1;
    for (auto* buffer : {&first, &second, &third}) {
        texture->Clear({shade, 0, 0, 255});
        // The callback needs its own copy, as shade has moved on by the time it runs.
        const int index = shade;
        auto request = AsyncGPUReadback::RequestIntoNativeArray(*buffer, texture.get(),
                                                                [&order, index](const AsyncGPUReadbackRequest&) {
                                                                    order.push_back(index);
                                                                });
        ++shade;
    }
    EXPECT_EQ(AsyncGPUReadback::Pending(), 3);
    clock.Advance();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // Byte 2 is red. The texture ends with red at 3, so the 1 and 2 found here show that each
    // request kept its own pixels.
    EXPECT_EQ(first[2], 1);
    EXPECT_EQ(second[2], 2);
    EXPECT_EQ(third[2], 3);
    EXPECT_EQ(AsyncGPUReadback::Pending(), 0);
}

TEST(AsyncGPUReadbackTest, ErrorsLeaveTheBufferUntouched) {
    TestClock clock;
    auto texture = RenderTexture::Create(2, 2);
    texture->Clear({1, 2, 3, 4});
    std::vector<std::uint8_t> buffer(16, 0xEE);
    // One byte short of the 2 * 2 * 4 = 16 that the texture needs.
    std::vector<std::uint8_t> small(15, 0xEE);
    ReadbackResult scripted, tooSmall, missing, afterScript;

    // The script hits the first request, which is otherwise valid; the second fails for its short
    // buffer and the third for having no texture. All three still report through their callbacks,
    // with done set.
    AsyncGPUReadback::FailNext(1);
    auto a = AsyncGPUReadback::RequestIntoNativeArray(buffer, texture.get(), Recording(scripted));
    auto b = AsyncGPUReadback::RequestIntoNativeArray(small, texture.get(), Recording(tooSmall));
    auto c = AsyncGPUReadback::RequestIntoNativeArray(buffer, nullptr, Recording(missing));
    clock.Advance();

    for (const auto* failed : {&scripted, &tooSmall, &missing}) {
        EXPECT_EQ(failed->calls, 1);
        EXPECT_TRUE(failed->hasError);
        EXPECT_TRUE(failed->done);
    }
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(16, 0xEE));
    EXPECT_EQ(small, std::vector<std::uint8_t>(15, 0xEE));

    // The script covered one request only.
    auto d = AsyncGPUReadback::RequestIntoNativeArray(buffer, texture.get(), Recording(afterScript));
    clock.Advance();
    EXPECT_FALSE(afterScript.hasError);
    // Blue comes first, so the 3 of {1, 2, 3, 4} lands in byte 0.
    EXPECT_EQ(buffer[0], 3);
}

TEST(AsyncGPUReadbackTest, ShutdownCompletesWhatIsPendingAndForgetsTheScript) {
    // The buffer and result live outside the block because they are checked after the clock and
    // texture are gone.
    auto buffer = std::make_shared<std::vector<std::uint8_t>>(4);
    ReadbackResult result;
    {
        TestClock clock;
        auto texture = RenderTexture::Create(1, 1);
        texture->Clear({9, 8, 7, 6});
        auto request = AsyncGPUReadback::RequestIntoNativeArray(*buffer, texture.get(), Recording(result));
        // Scripted after the request, so the pending one still succeeds. Were the script kept past
        // shutdown, the fresh request below would fail.
        AsyncGPUReadback::FailNext(5);
        Application::Shutdown();
    }
    EXPECT_EQ(result.calls, 1);
    // The real blue value of {9, 8, 7, 6}: shutdown delivers the pixels and does not merely drop
    // the request.
    EXPECT_EQ((*buffer)[0], 7);
    EXPECT_EQ(AsyncGPUReadback::Pending(), 0);

    TestClock clock;
    auto texture = RenderTexture::Create(1, 1);
    ReadbackResult fresh;
    auto request = AsyncGPUReadback::RequestIntoNativeArray(*buffer, texture.get(), Recording(fresh));
    clock.Advance();
    EXPECT_FALSE(fresh.hasError);
}

TEST(AsyncGPUReadbackTest, APumpInsideTheAskingFrameFindsNoWorkLeftAndTheNextFrameCompletesIt) {
    TestClock clock;
    auto texture = RenderTexture::Create(1, 1);
    std::vector<std::uint8_t> buffer(4, 0);
    ReadbackResult result;
    AsyncGPUReadback::RequestIntoNativeArray(buffer, texture.get(), Recording(result));

    // The one item that runs finds the asking frame still current and leaves the read-back
    // pending.
    EXPECT_EQ(MainThread::Drain(), 1u);
    // A pump that drains until idle must end: the read-back is not posted again within the frame.
    EXPECT_EQ(MainThread::Drain(), 0u);
    EXPECT_EQ(MainThread::PendingCount(), 0u);
    EXPECT_EQ(result.calls, 0);

    clock.Advance();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(AsyncGPUReadback::Pending(), 0);
}
