/*
 * Opens the outfit scene on a new avatar post, raises its choose-avatar list and reads the title
 * back from a picture of the screen. The screen size, camera renderer, canvas source and native
 * text plugin are put in place before the scene's own set-up, so the scene comes up with
 * everything it is drawn with. The test then runs frames until the opening has finished, lets the
 * list fade in, writes a PNG and hands that file to text recognition.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "engine/input/Screen.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/coord/scene/CoordSceneFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordSceneTests {
namespace {

using Tamsine::Coord::Define;

// The outfit scene drawn headless, its choose-avatar list read back by OCR.
class CoordChooserScreenTest : public CoordSceneFixture {
protected:
    void SetUp() override {
        // The skip returns before anything is installed and keeps the test body from running.
        // TearDown still runs after it, with drawingRegistration as it was constructed.
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese is not installed";
        Engine::Screen::SetResolution(750, 1334);
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        drawingRegistration = drawing->Register();
        CoordSceneFixture::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the scene goes first, while the text plugin is still registered.
        CoordSceneFixture::TearDown();
        drawingRegistration.Dispose();
    }

    // Declared before the registration, so it is destroyed after it.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration drawingRegistration;
};

TEST_F(CoordChooserScreenTest, TheChooseAvatarListShowsItsTitle) {
    Define::CoordSceneParam param;
    param.postType = Tamsine::UI::NewPostType::Avatar;
    CoordScene& scene = Open({{std::string(Define::SceneParamNewPost), param}});
    auto opening = scene.AvatarSelectPresenter().OpenMyAvatarSelectView(true);
    // At most 600 passes, so an opening that does not finish fails the assertion below instead of
    // hanging the run.
    for (int i = 0; i < 600 && !opening.IsCompleted(); ++i) Frames();
    ASSERT_TRUE(opening.IsCompleted());
    ASSERT_NE(opening.Result(), nullptr);
    // A second open while it shows yields nothing.
    auto second = scene.AvatarSelectPresenter().OpenAvatarSelectView({});
    for (int i = 0; i < 600 && !second.IsCompleted(); ++i) Frames();
    EXPECT_EQ(second.Result(), nullptr);
    Frames(90);  // faded in, native texts drawn
    const std::filesystem::path file = ScreenText::PictureFolder() / "coord_choose_avatar.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string())) << file;
    EXPECT_TRUE(ScreenText::Shows(file, {"GLIMMを選択"}));
}

}  // namespace
}  // namespace CoordSceneTests
