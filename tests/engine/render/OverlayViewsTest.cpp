/*
 * Checks that overlay views are drawn over the finished frame, clipped, ordered and forgotten at
 * the right times. A view is registered, RenderFrame draws it, and TopDown reads the shared screen
 * texture back. Registration lasts as long as its handle, so the tests keep each handle in a
 * variable while rendering.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/OverlayViews.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;
using DrawTest::Solid;

namespace OverlayViewsTests {
namespace {

const Color32 Black(0, 0, 0, 255), Red(255, 0, 0, 255), Green(0, 255, 0, 255), Blue(0, 0, 255, 255);

// Screen pixel (x, y) counted from the top-left corner, as overlay views are placed.
Color32 TopDown(int x, int y) {
    // The texture counts rows from the bottom, so on a 20-pixel-high screen y = 4 reads row 15.
    RenderTexture& screen = ScreenBuffer::texture();
    return DrawTest::PixelAt(screen, x, screen.height() - 1 - y);
}

}  // namespace

TEST(OverlayViewsTest, ViewsDrawOverTheFrameInScreenPixelsFromTheTop) {
    TestClock clock;
    Screen::SetResolution(40, 20);
    Camera* camera = DrawTest::MakeCamera("Main", 10);
    camera->SetBackgroundColor(Color::blue());
    OverlayView view;
    // The rectangle covers x 0..9 and y 0..4, so (9, 4) is its last pixel and (10, 4) and (9, 5)
    // are the first ones outside. (0, 19) would be red if y were counted from the bottom.
    view.rect = Rect(0, 0, 10, 5);
    view.image = Solid(1, 1, Red);
    auto handle = OverlayViews::Register(view);
    CameraRenderer::RenderFrame();
    EXPECT_TRUE(DrawTest::Near(TopDown(0, 0), Red, 0));
    EXPECT_TRUE(DrawTest::Near(TopDown(9, 4), Red, 0));
    EXPECT_TRUE(DrawTest::Near(TopDown(10, 4), Blue, 0));
    EXPECT_TRUE(DrawTest::Near(TopDown(9, 5), Blue, 0));
    EXPECT_TRUE(DrawTest::Near(TopDown(0, 19), Blue, 0));
}

TEST(OverlayViewsTest, EachViewIsClippedByAllItsRectangles) {
    TestClock clock;
    Screen::SetResolution(40, 20);
    OverlayView view;
    view.rect = Rect(0, 0, 40, 20);
    view.image = Solid(1, 1, Green);
    view.clipRects = {Rect(5, 2, 20, 10), Rect(10, 0, 40, 8)};
    auto handle = OverlayViews::Register(view);
    CameraRenderer::RenderFrame();
    // Inside both: x 10..24, y 2..7.
    EXPECT_TRUE(DrawTest::Near(TopDown(10, 2), Green, 0));
    EXPECT_TRUE(DrawTest::Near(TopDown(24, 7), Green, 0));
    // Each point lies inside one clip rectangle and outside the other, so honouring just one of
    // them would fail. No camera was made, and what is left uncovered is black.
    EXPECT_TRUE(DrawTest::Near(TopDown(9, 5), Black, 0));
    EXPECT_TRUE(DrawTest::Near(TopDown(25, 5), Black, 0));
    EXPECT_TRUE(DrawTest::Near(TopDown(15, 1), Black, 0));
    EXPECT_TRUE(DrawTest::Near(TopDown(15, 8), Black, 0));
}

TEST(OverlayViewsTest, OrderVisibilityCallbacksAndHandleLifetime) {
    TestClock clock;
    Screen::SetResolution(20, 20);
    OverlayView top;
    top.rect = Rect(0, 0, 20, 20);
    // The top view is registered first, so only its higher order can put it over the later one.
    // Its callback fills the left half, and blue shows through on the right.
    top.order = 1;
    top.draw = [](OverlayPainter& painter) { painter.FillRect(Rect(0, 0, 10, 20), Color::red()); };
    auto topHandle = OverlayViews::Register(top);
    OverlayView bottom;
    bottom.rect = Rect(0, 0, 20, 20);
    bottom.image = Solid(1, 1, Blue);
    auto bottomHandle = OverlayViews::Register(bottom);
    CameraRenderer::RenderFrame();
    EXPECT_TRUE(DrawTest::Near(TopDown(2, 10), Red, 0));
    EXPECT_TRUE(DrawTest::Near(TopDown(15, 10), Blue, 0));

    // view() refers to the registered view itself, so the change takes effect at the next frame
    // without registering again.
    topHandle.view().visible = false;
    CameraRenderer::RenderFrame();
    EXPECT_TRUE(DrawTest::Near(TopDown(2, 10), Blue, 0));

    bottomHandle.Dispose();
    EXPECT_FALSE(bottomHandle.IsRegistered());
    EXPECT_EQ(OverlayViews::count(), 1u);
    {
        // Moving hands over the registration and leaves the source empty. The end of this block
        // destroys the new owner, which removes the last view.
        OverlayViewHandle moved = std::move(topHandle);
        EXPECT_TRUE(moved.IsRegistered());
        EXPECT_FALSE(topHandle.IsRegistered());
    }
    EXPECT_EQ(OverlayViews::count(), 0u);
    EXPECT_THROW(topHandle.view(), InvalidOperationException);
}

TEST(OverlayViewsTest, EngineShutdownForgetsTheViews) {
    // Declared outside the clock's scope so that it outlives the engine. The view must be gone
    // afterwards, and the handle must report that instead of claiming a view that no longer
    // exists.
    OverlayViewHandle survivor;
    {
        TestClock clock;
        survivor = OverlayViews::Register(OverlayView());
        EXPECT_EQ(OverlayViews::count(), 1u);
    }
    TestClock clock;
    EXPECT_EQ(OverlayViews::count(), 0u);
    EXPECT_FALSE(survivor.IsRegistered());
}

}  // namespace OverlayViewsTests
