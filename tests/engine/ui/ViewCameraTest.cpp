#include <gtest/gtest.h>

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ViewCamera.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;
using namespace UiTest;

namespace {

class ViewCameraTest : public ::testing::Test {
protected:
    ViewCameraTest() { Screen::SetResolution(1000, 500); }
    ~ViewCameraTest() override {
        for (GameObject* go : made)
            if (go) Object::DestroyImmediate(go);
    }
    Camera* MakeCamera(const char* name, const char* tag = nullptr) {
        GameObject* eye = GameObject::Create(name);
        made.push_back(eye);
        if (tag) eye->SetTag(tag);
        auto* camera = eye->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        eye->transform()->SetPosition({0, 0, -10});
        return camera;
    }
    Canvas* MakeCanvas(RenderMode mode, Camera* camera) {
        GameObject* go = GameObject::CreateUI("Canvas");
        made.push_back(go);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetRenderMode(mode);
        canvas->SetWorldCamera(camera);
        return canvas;
    }

    TestClock clock;
    std::vector<GameObject*> made;
};

TEST_F(ViewCameraTest, EachKindOfCanvasIsSeenThroughItsOwnCamera) {
    Camera* own = MakeCamera("own");
    Camera* main = MakeCamera("main", "MainCamera");
    struct Case {
        RenderMode mode;
        Camera* camera;
        Camera* seenThrough;
    };
    const Case cases[] = {
        {RenderMode::ScreenSpaceOverlay, own, nullptr},  // an overlay ignores a camera set on it
        {RenderMode::ScreenSpaceCamera, own, own},
        {RenderMode::ScreenSpaceCamera, nullptr, nullptr},  // drawn as an overlay then
        {RenderMode::WorldSpace, own, own},
        {RenderMode::WorldSpace, nullptr, main},
    };
    for (const Case& c : cases) {
        Canvas* canvas = MakeCanvas(c.mode, c.camera);
        GameObject* row = Node("row", canvas->rectTransform());
        GameObject* button = Node("button", row->transform());
        EXPECT_EQ(ViewCameraOf(canvas), c.seenThrough) << Enums::ToString(c.mode);
        EXPECT_EQ(ViewCameraOf(button->transform()), c.seenThrough) << Enums::ToString(c.mode);
        // A hidden element still knows the tree it belongs to.
        row->SetActive(false);
        EXPECT_EQ(ViewCameraOf(button->transform()), c.seenThrough) << Enums::ToString(c.mode);
    }
    // Without a main camera a world canvas has none to be seen through.
    main->gameObject()->SetActive(false);
    EXPECT_EQ(ViewCameraOf(MakeCanvas(RenderMode::WorldSpace, nullptr)), nullptr);
    // Outside any canvas there is no tree.
    GameObject* loose = GameObject::CreateUI("loose");
    made.push_back(loose);
    EXPECT_EQ(ViewCameraOf(loose->transform()), nullptr);
}

TEST_F(ViewCameraTest, TheOutermostCanvasDecidesForNestedOnes) {
    Camera* own = MakeCamera("own");
    Canvas* outer = MakeCanvas(RenderMode::ScreenSpaceCamera, own);
    GameObject* inner = Node("inner", outer->rectTransform());
    inner->AddComponent<Canvas>()->SetOverrideSorting(true);
    GameObject* button = Node("button", inner->transform());
    EXPECT_EQ(ViewCameraOf(button->transform()), own);
}

// A point of a camera canvas is found at the same screen place on an overlay canvas, whose units
// are screen pixels from the middle of the screen.
TEST_F(ViewCameraTest, PivotsMapAcrossTreesThroughTheirScreenPoint) {
    Camera* camera = MakeCamera("camera");
    Canvas* seen = MakeCanvas(RenderMode::ScreenSpaceCamera, camera);
    seen->SetScaleFactor(2);  // 500 x 250 units fill the 1000 x 500 pixels
    Canvas* overlay = MakeCanvas(RenderMode::ScreenSpaceOverlay, nullptr);
    clock.Advance();
    GameObject* anchor = Node("anchor", seen->rectTransform(), {40, 40}, {100, 50});
    RT(anchor)->SetPivot({0, 0});  // the pivot, not the middle, is the point

    const Vector2 screen = PivotToScreenPoint(RT(anchor));
    ExpectNear(screen, {700, 350}, 0.01f);
    Vector2 local;
    ASSERT_TRUE(ScreenPointToLocalPoint(overlay->rectTransform(), screen, local));
    ExpectNear(local, {200, 100}, 0.01f);
    // And back into the camera canvas, in its own units.
    ASSERT_TRUE(ScreenPointToLocalPoint(seen->rectTransform(), screen, local));
    ExpectNear(local, {100, 50}, 0.01f);

    // A plane seen edge-on is never met: the conversion fails and says so.
    seen->SetRenderMode(RenderMode::WorldSpace);
    seen->rectTransform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(ScreenPointToLocalPoint(seen->rectTransform(), screen, local));
    EXPECT_FALSE(ScreenPointToLocalPoint(nullptr, screen, local));
}

}  // namespace
