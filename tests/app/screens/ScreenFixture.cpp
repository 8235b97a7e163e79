/*
 * Puts the screen size, the renderers and the drawing text plug-in in place before the base
 * fixture starts, and drops the plug-in's registration only after the base is torn down.
 */
#include "tests/app/screens/ScreenFixture.h"

#include "engine/input/Screen.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/support/screen/ScreenText.h"

namespace ScreenTests {

void ScreenFixture::SetUp() {
    Engine::Screen::SetResolution(750, 1334);
    // Every frame is drawn, as in the app.
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    drawingRegistration = drawing->Register();
    OperatorFixture::SetUp();
}

void ScreenFixture::TearDown() {
    OperatorFixture::TearDown();
    drawingRegistration.Dispose();
}

void ScreenFixture::Settle(int frames) { Frames(frames); }

std::filesystem::path ScreenFixture::Shot(const std::string& name) {
    const std::filesystem::path file = ScreenText::PictureFolder() / (name + ".png");
    // A failed write fails the test, yet the path is returned all the same.
    EXPECT_TRUE(Engine::Screenshot::WritePng(file.string())) << file;
    return file;
}

}  // namespace ScreenTests
