/*
 * Checks how a rectangle becomes a layout record in JSON: Android records carry whole numbers, iOS
 * records keep their fractions. The static update and ToJson steps are tried on given rectangles,
 * then GetLayoutJson runs the whole path from a RectTransform, with and without a canvas camera.
 */
#include "framework/ui/NativeLayout.h"

#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "NativeTextFakes.h"
#include "engine/render/Camera.h"
#include "framework/ui/NativeTextService.h"
#include "tests/support/CaseName.h"

namespace {

using Brivel::UI::NativeLayout;

// A tie goes to the even neighbour, so 100.5 gives 100 and 101.5 gives 102. NaN gives 0, and a
// value too large for an int stops at the largest one.
struct RoundCase {
    float value;
    int sent;
};

class NativeLayoutRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(NativeLayoutRounding, RoundsHalfToEven) {
    NativeLayout::AndroidLayoutParam param;
    float v = GetParam().value;
    NativeLayout::UpdateAndroidParam(param, 0, 1, 0, false, Engine::Rect(v, v, v, v));
    EXPECT_EQ(param.x, GetParam().sent);
    EXPECT_EQ(param.y, GetParam().sent);
    EXPECT_EQ(param.w, GetParam().sent);
    EXPECT_EQ(param.h, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Values, NativeLayoutRounding,
                         ::testing::Values(RoundCase{100.5f, 100}, RoundCase{101.5f, 102}, RoundCase{-0.5f, 0},
                                           RoundCase{-1.5f, -2}, RoundCase{2.49f, 2}, RoundCase{2.51f, 3},
                                           RoundCase{NAN, 0}, RoundCase{1e20f, 2147483647}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) {
                             // The value names the test, but GoogleTest allows no dash or dot in
                             // such a name, so "-0.5" has to pass through CaseName.
                             std::ostringstream text;
                             text << info.param.value;
                             return Engine::Testing::CaseName(text.str());
                         });

TEST(NativeLayout, RecordsSerialiseCompactInFieldOrder) {
    NativeLayout::AndroidLayoutParam android;
    NativeLayout::UpdateAndroidParam(android, 2, 41, 7, false, Engine::Rect(10.4f, 20.6f, 300, 40.5f));
    EXPECT_EQ(NativeLayout::ToJson(android),
              R"({"id":41,"parentId":7,"type":2,"fit":false,"x":10,"y":21,"w":300,"h":40})");

    NativeLayout::IosLayoutParam ios;
    NativeLayout::UpdateIosParam(ios, 0, 41, 0, true, Engine::Rect(10.25f, 20.5f, 300, 40.5f));
    EXPECT_EQ(NativeLayout::ToJson(ios),
              R"({"id":41,"parentId":0,"type":0,"fit":true,"x":10.25,"y":20.5,"w":300.0,"h":40.5})");
}

class NativeLayoutCameraTest : public NativeTextTest::ServiceFixture {};

TEST_F(NativeLayoutCameraTest, ACameraCanvasIsMeasuredThroughItsCamera) {
    Init();
    // An orthographic camera at the origin showing 1920 world units high on the 1080 x 1920
    // screen: world (0, 0) is the screen's centre and one world unit is one pixel.
    auto* cameraObject = Engine::GameObject::Create("UICamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    // Half the visible height: 960 gives the 1920 units.
    camera->SetOrthographicSize(960);
    auto* target = Engine::GameObject::CreateUI("target");
    auto* rect = static_cast<Engine::RectTransform*>(target->transform());
    rect->SetSizeDelta({200, 50});

    NativeLayout layout;
    auto* cameraCanvas = Engine::GameObject::CreateUI("CameraCanvas")->AddComponent<Engine::Canvas>();
    cameraCanvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    cameraCanvas->SetWorldCamera(camera);
    // The target spans -100 to 100 and -25 to 25 around the origin. Through the camera its left
    // edge is 540 - 100 = 440, and its top edge 960 + 25 = 985 from the bottom. The record counts
    // y from the top, hence 1920 - 985 = 935. Without the camera the same steps give -100 and 1920
    // - 25 = 1895.
    EXPECT_EQ(layout.GetLayoutJson(0, 5, 3, *rect, cameraCanvas, true),
              R"({"id":5,"parentId":3,"type":0,"fit":true,"x":440,"y":935,"w":200,"h":50})");
    // Without a camera the world points are taken as screen points.
    EXPECT_EQ(layout.GetLayoutJson(1, 5, 0, *rect, nullptr, false),
              R"({"id":5,"parentId":0,"type":1,"fit":false,"x":-100,"y":1895,"w":200,"h":50})");
}

}  // namespace
