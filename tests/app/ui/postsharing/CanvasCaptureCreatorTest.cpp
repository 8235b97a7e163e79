/*
 * Renders UI canvases off screen through the capture rig and checks the pixels, the rig's camera
 * and canvas settings, and the release of its pooled texture and game objects. The plain fixture
 * installs the camera renderer and the canvas draw source, so frames stepped on the test clock
 * draw each rig's canvas into its own texture, which the tests then read back by pixel. The native
 * text test runs on the UI kit's fixture instead, because the text service is driven by the
 * layers, and it judges the result by reading the words in a PNG it writes. Tests step the clock
 * before they expect a disposed root to be gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/post/rendering/CanvasCaptureCreator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextGroup.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostSharingTesting {
namespace {

using Tamsine::CanvasCapture::CanvasCaptureCreator;

// The two drawing helpers are public because CanvasCaptureTextTest, which does not derive from
// this fixture, also calls Paint.
class CanvasCaptureCreatorTest : public ::testing::Test {
protected:
    CanvasCaptureCreatorTest() {
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
    }
    ~CanvasCaptureCreatorTest() override {
        // The rigs of the test body are gone by now. This last step comes before the renderer is
        // taken out, so the frame still runs with it installed.
        clock.Advance();
        Engine::CameraRenderer::Install(false);
    }

public:
    // An image of `color` at X Y W H from the canvas's top-left corner.
    static Engine::Image* Paint(Engine::Transform* canvas, Engine::Color color, float x, float y, float width, float height) {
        auto* go = Engine::GameObject::CreateUI("Paint", canvas);
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        // Both anchors and the pivot sit on the top-left corner, so the size delta is the size
        // itself and the position is an offset from that corner. Y points up in the rect, hence
        // the minus sign below: x 50, y 10 becomes the position (50, -10).
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({width, height});
        rect->SetAnchoredPosition({x, -y});
        auto* image = go->AddComponent<Engine::Image>();
        image->SetColor(color);
        return image;
    }
    // The pixel X Y counted from the top-left corner (the buffer's row 0 is the bottom).
    static Engine::Color32 PixelAt(const Engine::RenderTexture& texture, int x, int y) {
        // In a texture of 100 by 40 the pixel (10, 20) lies in row 40 - 1 - 20 = 19, which is
        // entry 19 * 100 + 10 = 1910. There is no range check, so X and Y must lie inside the
        // texture.
        return texture.pixelBuffer()[static_cast<std::size_t>(texture.height() - 1 - y) * texture.width() + x];
    }

protected:
    Engine::TestClock clock;
    Engine::Testing::LogCapture logs;
};

TEST_F(CanvasCaptureCreatorTest, BuildsItsRigFarAwayWithACameraAndACanvasOfConstantPixels) {
    CanvasCaptureCreator rig({200, 60});
    // The index comes from a running counter that earlier rigs have moved on, so it is worked out
    // from the root's position instead of being fixed here. The cast cuts fractions off: an x of
    // 3500 would give 3 and then fail the next check against 3000.
    const std::uint64_t index = static_cast<std::uint64_t>(rig.Root()->transform()->position().x / 1000);
    EXPECT_EQ(rig.Root()->name(), "CanvasCaptureRoot");
    EXPECT_EQ(rig.Root()->transform()->position(), Engine::Vector3(static_cast<float>(index) * 1000, 4000, 0));

    auto* camera = rig.Root()->GetComponentInChildren<Engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->name(), "Camera");
    EXPECT_TRUE(camera->orthographic());
    EXPECT_EQ(camera->orthographicSize(), 8);
    EXPECT_EQ(camera->nearClipPlane(), -1);
    EXPECT_EQ(camera->farClipPlane(), 1);
    EXPECT_EQ(camera->depth(), -5);
    EXPECT_EQ(camera->cullingMask(), -1);
    EXPECT_EQ(camera->clearFlags(), Engine::CameraClearFlags::SolidColor);
    // Clearing to transparent black is what lets the other tests tell an undrawn pixel by its
    // alpha of 0.
    EXPECT_EQ(camera->backgroundColor(), Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(camera->targetTexture(), rig.RenderTex());

    Engine::GameObject* canvasObject = rig.CanvasRoot()->gameObject();
    EXPECT_EQ(canvasObject->name(), "Canvas");
    auto* canvas = canvasObject->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera(), camera);
    EXPECT_EQ(canvas->planeDistance(), 1);
    EXPECT_EQ(canvas->sortingOrder(), 32767);
    auto* scaler = canvasObject->GetComponent<Engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // Constant pixel size with a factor of 1 makes one canvas unit one pixel of the texture. Paint
    // and PixelAt rely on this when they use the same coordinates.
    EXPECT_EQ(scaler->uiScaleMode(), Engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    EXPECT_EQ(scaler->scaleFactor(), 1);
    EXPECT_EQ(scaler->referencePixelsPerUnit(), 100);
    EXPECT_NE(canvasObject->GetComponent<Brivel::UI::NativeTextGroup>(), nullptr);

    ASSERT_NE(rig.RenderTex(), nullptr);
    EXPECT_EQ(rig.RenderTex()->width(), 200);
    EXPECT_EQ(rig.RenderTex()->height(), 60);
    EXPECT_EQ(rig.RenderTex()->depth(), 0);
}

TEST_F(CanvasCaptureCreatorTest, EachRigTakesTheNextIndex) {
    // Asking for the index uses it up. If the first call gives 4, the second gives 5 and the rig
    // takes 6, so its root stands at x 6000.
    const std::uint64_t first = CanvasCaptureCreator::Index();
    EXPECT_EQ(CanvasCaptureCreator::Index(), first + 1);
    CanvasCaptureCreator rig({8, 8});
    EXPECT_EQ(rig.Root()->transform()->position().x, static_cast<float>(first + 2) * 1000);
}

TEST_F(CanvasCaptureCreatorTest, TwoRigsSitApartAndEachDrawsOnlyItsOwnCanvasOverTransparentBlack) {
    CanvasCaptureCreator red({100, 40});
    CanvasCaptureCreator blue({100, 40});
    EXPECT_EQ(blue.Root()->transform()->position().x - red.Root()->transform()->position().x, 1000);
    // Red fills columns 0 to 49 and blue columns 50 to 99. Each rig therefore has an empty half
    // exactly where the other one paints, and a leak in either direction would show at x 10 or x
    // 90.
    Paint(red.CanvasRoot(), {1, 0, 0, 1}, 0, 0, 50, 40);
    Paint(blue.CanvasRoot(), {0, 0, 1, 1}, 50, 0, 50, 40);
    clock.AdvanceFrames(2);

    EXPECT_EQ(PixelAt(*red.RenderTex(), 10, 20), Engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(*red.RenderTex(), 90, 20).a, 0) << "nothing drawn there: transparent";
    EXPECT_EQ(PixelAt(*blue.RenderTex(), 10, 20).a, 0) << "the red rig's image is not in the blue rig's texture";
    EXPECT_EQ(PixelAt(*blue.RenderTex(), 90, 20), Engine::Color32(0, 0, 255, 255));
}

TEST_F(CanvasCaptureCreatorTest, DisposeGivesTheTextureBackAndDestroysTheRigOnceEvenWhenCalledTwice) {
    // The count covers the whole pool, so the test compares against its value at the start and not
    // against zero.
    const int before = Engine::RenderTexture::temporariesInUse();
    auto rig = std::make_unique<CanvasCaptureCreator>(Engine::Vector2Int(64, 16));
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before + 1);
    // The reference turns false once the object is destroyed, which a raw pointer could not tell.
    const Engine::ObjectRef<Engine::GameObject> root(rig->Root());
    bool disposed = false;
    rig->Disposables().Add(Engine::Disposable::Create([&] { disposed = true; }));

    rig->Dispose();
    EXPECT_TRUE(disposed);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before);
    EXPECT_EQ(rig->RenderTex(), nullptr);
    clock.Advance();
    EXPECT_FALSE(root);
    // With the destructor below, the rig has now been told to release three times. The count must
    // stay at its starting value and not drop below it.
    rig->Dispose();
    rig.reset();
    clock.Advance();
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before);
    EXPECT_FALSE(logs.Contains(Engine::LogType::Error, "")) << "a second release is not asked for";
}

TEST_F(CanvasCaptureCreatorTest, DroppingTheRigReleasesItToo) {
    const int before = Engine::RenderTexture::temporariesInUse();
    // Declared outside the block so that it outlives the rig and can show that the destructor
    // alone destroyed the root.
    Engine::ObjectRef<Engine::GameObject> root;
    {
        CanvasCaptureCreator rig({32, 32});
        root = rig.Root();
    }
    clock.Advance();
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before);
    EXPECT_FALSE(root);
}

TEST_F(CanvasCaptureCreatorTest, ASizeTheTexturePoolRefusesLeavesNoRigBehind) {
    const int before = Engine::RenderTexture::temporariesInUse();
    // A zero width, a negative height, and a size of 1,048,576 a side, whose 2^40 pixels do not
    // fit a 32-bit int.
    for (Engine::Vector2Int size : {Engine::Vector2Int(0, 10), Engine::Vector2Int(10, -1), Engine::Vector2Int(1 << 20, 1 << 20)}) {
        // When a constructor throws, the object's destructor does not run, so whatever the rig had
        // taken by then must already be released on the way out.
        EXPECT_THROW(CanvasCaptureCreator rig(size), Engine::ArgumentException);
    }
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), before);
    EXPECT_EQ(Engine::GameObject::Find("CanvasCaptureRoot"), nullptr);
}

// The layers drive the native text service, as in the app.
class CanvasCaptureTextTest : public ScreenText::ViewPictures<UiKitTest::UiKitFixture> {
protected:
    CanvasCaptureTextTest() : ViewPictures("canvas_capture_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // The native text service starts a few frames in; a text made before is never shown.
        clock.AdvanceFrames(10);
    }
};

TEST_F(CanvasCaptureTextTest, ANativeTextUnderTheCanvasIsDrawnIntoTheTexture) {
    CanvasCaptureCreator rig({600, 120});
    // The text is nearly black and the rig clears to transparent, so a white ground is painted
    // first to give the text reader contrast.
    CanvasCaptureCreatorTest::Paint(rig.CanvasRoot(), {1, 1, 1, 1}, 0, 0, 600, 120);
    auto* go = Engine::GameObject::CreateUI("Name", rig.CanvasRoot());
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(go->transform()));
    auto* text = go->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(44);
    text->SetColor({0.1f, 0.1f, 0.1f, 1});
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetIsRealTime(false);
    text->SetText("ひなた ID:@hinata");
    clock.AdvanceFrames(60);

    auto picture = Engine::Texture2D::Create(600, 120);
    // ReadPixels copies from the active render texture, so the rig's texture is made active for
    // the read and set back to null afterwards.
    Engine::RenderTexture::SetActive(rig.RenderTex().get());
    picture->ReadPixels(Engine::Rect(0, 0, 600, 120), 0, 0);
    picture->Apply();
    Engine::RenderTexture::SetActive(nullptr);
    const auto file = ScreenText::PictureFolder() / "canvas_capture_native_text.png";
    const std::vector<std::uint8_t> png = picture->EncodeToPNG();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is read below.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_TRUE(ScreenText::Shows(file, {"ひなた", "hinata"}));
}

}  // namespace
}  // namespace PostSharingTesting
