/*
 * Checks the way from the screen buffer out to a PNG file and to a texture. The first test paints
 * a recognisable screen, writes it, loads the file back and compares corners, then tries a path
 * that cannot be written. The second changes the resolution and checks that the buffer takes the
 * new size and stays opaque.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;

TEST(ScreenshotTest, WritesTheScreenAsAPngWithItsTopRowFirst) {
    TestClock clock;
    Screen::SetResolution(8, 6);
    ScreenBuffer::Clear(Color32(0, 0, 255, 255));
    // Rows run from the bottom up, so in a screen 6 high row 5 is the top one.
    ScreenBuffer::texture().pixelBuffer()[5 * 8 + 0] = Color32(255, 0, 0, 255);  // top-left

    // The process id keeps test processes running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("plumetta-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "shot.png";
    ASSERT_TRUE(Screenshot::WritePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument stop the line from being parsed as a
    // function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The starting size is arbitrary, as LoadImage replaces it with that of the file.
    auto decoded = Texture2D::Create(1, 1);
    ASSERT_TRUE(decoded->LoadImage(bytes));
    EXPECT_EQ(decoded->width(), 8);
    EXPECT_EQ(decoded->height(), 6);
    // An odd number of row flips between writing and loading would put the red pixel at (0, 0).
    EXPECT_PIXEL(*decoded, 0, 5, Color32(255, 0, 0, 255), 0);
    EXPECT_PIXEL(*decoded, 0, 0, Color32(0, 0, 255, 255), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png.tmp"));

    // The parent folder does not exist, and the failure must come back as false.
    EXPECT_FALSE(Screenshot::WritePng((folder / "missing" / "shot.png").string()));
    std::filesystem::remove_all(folder);
}

TEST(ScreenshotTest, ScreenBufferFollowsTheScreenSizeAndStaysOpaque) {
    TestClock clock;
    Screen::SetResolution(30, 20);
    EXPECT_EQ(ScreenBuffer::width(), 30);
    EXPECT_EQ(ScreenBuffer::height(), 20);
    // Clears with alpha 0 on purpose: the buffer must still read 255.
    ScreenBuffer::Clear(Color32(10, 20, 30, 0));
    EXPECT_PIXEL(ScreenBuffer::texture(), 3, 3, Color32(10, 20, 30, 255), 0);
    Screen::SetResolution(12, 16);
    EXPECT_EQ(ScreenBuffer::texture().width(), 12);
    // After the resize the earlier colour is gone and the pixel is opaque black.
    EXPECT_PIXEL(ScreenBuffer::texture(), 3, 3, Color32(0, 0, 0, 255), 0);
    auto capture = Screenshot::CaptureAsTexture();
    EXPECT_EQ(capture->format(), TextureFormat::RGB24);
    EXPECT_EQ(capture->height(), 16);
}
