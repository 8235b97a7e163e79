#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/TestClock.h"
#include "engine/input/GUIUtility.h"
#include "engine/input/Screen.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/window/GameWindow.h"

using namespace Engine;

// SDL's dummy video driver makes windows without a display, so the frame path runs here as it
// does on a desktop.
TEST(GameWindowTest, OpensShowsFramesAndCloses) {
    TestClock clock;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Screen::SetResolution(60, 100);
    CameraRenderer::Install();
    if (!GameWindow::Open("Test")) GTEST_SKIP() << "SDL's dummy video driver is not available";
    EXPECT_TRUE(GameWindow::isOpen());
    clock.AdvanceFrames(2);
    EXPECT_GE(ScreenBuffer::presentedFrames(), 2);
    GUIUtility::SetSystemCopyBuffer("copied");
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "copied");
    GameWindow::Close();
    EXPECT_FALSE(GameWindow::isOpen());
    GameWindow::Close();
    clock.Advance();
}
