// The home scene as a user sees it after a load that reached the feed, and its quit dialog,
// drawn headless on the reference screen with their native texts and read back by OCR.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/Screen.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/home/HomeSceneFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace HomeSceneTests {

class HomeScenePictureTest : public HomeSceneFixture {
protected:
    void SetUp() override {
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese is not installed";
        Engine::Screen::SetResolution(750, 1334);
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        drawingRegistration = drawing->Register();
        HomeSceneFixture::SetUp();
    }
    void TearDown() override {
        HomeSceneFixture::TearDown();
        drawingRegistration.Dispose();
    }
    std::filesystem::path Shot(const std::string& name) {
        Run(90);  // faded in, native texts drawn
        const std::filesystem::path file = ScreenText::PictureFolder() / (name + ".png");
        EXPECT_TRUE(Engine::Screenshot::WritePng(file.string())) << file;
        return file;
    }

    std::shared_ptr<Engine::Platform::NativeTextPlugin> drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration drawingRegistration;
};

TEST_F(HomeScenePictureTest, TheFeedShowsItsFirstPostAfterTheLoad) {
    SignIn();
    LoadHome();
    ASSERT_EQ(LastEnd(), LoadEnd::Feed);
    EXPECT_TRUE(ScreenText::Shows(Shot("home_feed"), {"summer", "coordinate", "いいね", "コメント"}));
}

TEST_F(HomeScenePictureTest, TheQuitDialogAsksWithItsTwoButtons) {
    SignIn();
    LoadHome();
    op->SceneEntity().OnBack();
    EXPECT_TRUE(ScreenText::Shows(Shot("home_quit_dialog"), {"アプリケーションを終了します", "OK", "キャンセル"}));
}

}  // namespace HomeSceneTests
