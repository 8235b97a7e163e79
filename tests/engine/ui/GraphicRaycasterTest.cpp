/*
 * Checks which UI graphics a screen point hits and in what order, mostly by sending a
 * PointerEventData through EventSystem::RaycastAll and comparing the names it returns, frontmost
 * first. Images usually share one rectangle and one query point, so that sorting, grouping or a
 * switched-off part decides the result rather than geometry. Two tests drive InputSimulator
 * instead, to show that real presses and taps follow the same hits. The later tests add canvases
 * drawn by a camera, where the point also has to pass through that camera's view. The clock is
 * declared before the scene in every test, so it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestScene.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

using namespace Engine;
using namespace EventTest;

namespace GraphicRaycasterTests {
namespace {

// Position and size, not two corners: the rectangle runs from 100 to 300 on both axes, and Point
// below is its centre.
const Rect Area{100, 100, 200, 200};
const Vector2 Point{200, 200};

// The names of everything under `point`, frontmost first.
std::vector<std::string> NamesUnder(EventSystem* system, Vector2 point) {
    PointerEventData data(system);
    data.SetPosition(point);
    std::vector<RaycastResult> results;
    system->RaycastAll(data, results);
    std::vector<std::string> names;
    for (const auto& r : results) names.push_back(r.gameObject ? r.gameObject->name() : "(gone)");
    return names;
}

// An image stretched over `parent`.
Image* Stretched(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* rect = static_cast<RectTransform*>(go->transform());
    // Anchors at opposite corners plus a zero size delta make the rectangle equal to the parent's,
    // so the image covers its canvas whatever size the canvas takes.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return go->AddComponent<Image>();
}

}  // namespace

// All three images share a canvas, so sibling order alone ranks the two that overlap. The point
// (400, 400) lies beyond Area, which ends at 300, and short of "elsewhere", which starts at 500.
TEST(GraphicRaycasterTest, LaterSiblingsAreInFrontAndMissesAreLeftOut) {
    TestClock clock;
    EventScene scene;
    EventScene::MakeImage("back", scene.root(), Area);
    EventScene::MakeImage("front", scene.root(), Area);
    EventScene::MakeImage("elsewhere", scene.root(), {500, 500, 50, 50});

    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), (std::vector<std::string>{"front", "back"}));
    EXPECT_TRUE(NamesUnder(scene.eventSystem, {400, 400}).empty());
}

TEST(GraphicRaycasterTest, HigherSortingOrderCanvasComesFirst) {
    TestClock clock;
    EventScene scene;
    Canvas* top = EventScene::MakeCanvas("Top", 5);
    EventScene::MakeImage("onTop", top->transform(), Area);
    EventScene::MakeImage("onBase", scene.root(), Area);

    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), (std::vector<std::string>{"onTop", "onBase"}));

    // The order is changed after a raycast has already run, so the new value must be picked up by
    // the next one. At -1 the canvas falls behind the base canvas, although it is the later root.
    top->SetSortingOrder(-1);
    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), (std::vector<std::string>{"onBase", "onTop"}));
}

TEST(GraphicRaycasterTest, EqualSortingOrdersFollowDrawOrder) {
    TestClock clock;
    EventScene scene;
    Canvas* second = EventScene::MakeCanvas("Second", 0);
    // This image is created before the one on the first canvas, so creation order of the graphics
    // would give the opposite result to the one expected.
    EventScene::MakeImage("onSecond", second->transform(), Area);
    EventScene::MakeImage("onFirst", scene.root(), Area);

    // Canvases of one order draw in hierarchy order: the later root is drawn on top.
    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), (std::vector<std::string>{"onSecond", "onFirst"}));
}

TEST(GraphicRaycasterTest, NonBlockingGroupsAndNonTargetsLetRaysThrough) {
    // One row of settings for the covering image and its group, with the names expected under the
    // point, frontmost first.
    struct Case {
        const char* name;
        bool groupBlocks;
        bool groupEnabled;
        bool raycastTarget;
        std::vector<std::string> expected;
    };
    // The second and third rows differ in whether the group is enabled: a disabled group's refusal
    // to block is ignored, so the cover is hit again.
    const Case cases[] = {
        {"blocking group", true, true, true, {"cover", "below"}},
        {"group not blocking", false, true, true, {"below"}},
        {"disabled group has no effect", false, false, true, {"cover", "below"}},
        {"not a raycast target", true, true, false, {"below"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        EventScene scene;
        // Order 1 puts the cover in front of "below". When "below" stands alone in the result, the
        // cover was skipped rather than merely sorted behind.
        Canvas* top = EventScene::MakeCanvas("Top", 1);
        EventScene::MakeImage("below", scene.root(), Area);
        GameObject* panel = GameObject::CreateUI("panel", top->transform());
        auto* group = panel->AddComponent<CanvasGroup>();
        // The group sits on the panel and the image is its child, so the setting has to reach the
        // image through the hierarchy.
        group->SetBlocksRaycasts(c.groupBlocks);
        group->SetEnabled(c.groupEnabled);
        Image* cover = EventScene::MakeImage("cover", panel->transform(), Area);
        cover->SetRaycastTarget(c.raycastTarget);

        EXPECT_EQ(NamesUnder(scene.eventSystem, Point), c.expected);
    }
}

TEST(GraphicRaycasterTest, GroupThatIgnoresParentsBlocksAgain) {
    TestClock clock;
    EventScene scene;
    GameObject* outer = GameObject::CreateUI("outer", scene.root());
    outer->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    GameObject* inner = GameObject::CreateUI("inner", outer->transform());
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    // Without this the outer group's refusal would apply to the image as well. With it the search
    // for groups stops at the inner one, which still blocks by default.
    innerGroup->SetIgnoreParentGroups(true);
    EventScene::MakeImage("image", inner->transform(), Area);

    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), std::vector<std::string>{"image"});
}

TEST(GraphicRaycasterTest, TapGoesToTheGraphicBelowANonBlockingCover) {
    TestClock clock;
    EventScene scene;
    EventProbe* below = scene.MakeProbe("below", scene.root(), Area);
    Canvas* top = EventScene::MakeCanvas("Top", 3);
    EventProbe* cover = scene.MakeProbe("cover", top->transform(), Area);
    // Here the group is on the same object as the graphic, not on a parent, and it governs that
    // graphic too.
    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    InputSimulator input(clock);

    input.Tap(Point);
    EXPECT_EQ(cover->Count("click"), 1);
    EXPECT_EQ(below->Count("click"), 0);

    // The counts add up over both taps: the cover stays at 1 from the first, while "below" goes
    // from 0 to 1 with the second.
    group->SetBlocksRaycasts(false);
    input.Tap(Point);
    EXPECT_EQ(cover->Count("click"), 1);
    EXPECT_EQ(below->Count("click"), 1);
}

TEST(GraphicRaycasterTest, SwitchedOffRaycasterHitsNothing) {
    TestClock clock;
    EventScene scene;
    Canvas* top = EventScene::MakeCanvas("Top", 1);
    EventScene::MakeImage("onTop", top->transform(), Area);
    EventScene::MakeImage("onBase", scene.root(), Area);

    // The canvas and its image stay enabled. Each canvas is searched by its own raycaster, so
    // switching this one off removes "onTop" and leaves the base canvas unaffected.
    top->GetComponent<GraphicRaycaster>()->SetEnabled(false);

    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), std::vector<std::string>{"onBase"});
}

TEST(GraphicRaycasterTest, DisabledAndInactiveGraphicsAreNotHit) {
    TestClock clock;
    EventScene scene;
    Image* disabled = EventScene::MakeImage("disabled", scene.root(), Area);
    Image* inactive = EventScene::MakeImage("inactive", scene.root(), Area);
    EventScene::MakeImage("plain", scene.root(), Area);

    // One image loses just its component and the other its whole object. Either is enough to drop
    // it, and "plain" shows that the rest of the canvas is still searched.
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);

    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), std::vector<std::string>{"plain"});
}

TEST(GraphicRaycasterTest, RaycastPaddingWidensTheArea) {
    TestClock clock;
    EventScene scene;
    Image* image = EventScene::MakeImage("image", scene.root(), Area);

    EXPECT_TRUE(NamesUnder(scene.eventSystem, {95, 200}).empty());
    // Padding is an inset, so a negative value grows the area. The left edge moves from 100 to 90,
    // which brings x = 95 inside; the other three edges stay put.
    image->SetRaycastPadding({-10, 0, 0, 0});
    EXPECT_EQ(NamesUnder(scene.eventSystem, {95, 200}), std::vector<std::string>{"image"});
}

namespace {

// A camera looking down +z from z = -10, showing 10 world units of height on the screen.
struct CameraCanvasScene {
    CameraCanvasScene() {
        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographic(true);
        // The orthographic size is half the visible height, so 5 gives the 10 units.
        camera->SetOrthographicSize(5);
        GameObject* canvasObject = GameObject::CreateUI("CameraCanvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        // The camera is at z = -10, so the canvas plane lies at world z = -10 + 50 = 40.
        canvas->SetPlaneDistance(50);
        // A canvas needs a raycaster of its own before its graphics can be hit.
        canvasObject->AddComponent<GraphicRaycaster>();
    }
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace

TEST(GraphicRaycasterTest, CameraCanvasIsHitThroughItsCamera) {
    TestClock clock;
    EventScene scene;
    CameraCanvasScene view;
    // 200 x 200 canvas units in the middle: with the canvas filling the view that is the middle
    // 200 x 200 screen pixels.
    GameObject* go = GameObject::CreateUI("middle", view.canvas->transform());
    static_cast<RectTransform*>(go->transform())->SetSizeDelta({200, 200});
    go->AddComponent<Image>();

    PointerEventData data(scene.eventSystem);
    data.SetPosition({375, 667});
    std::vector<RaycastResult> results;
    scene.eventSystem->RaycastAll(data, results);
    // This must stop the test on failure, because the checks below index the first result.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject.Get(), go);
    EXPECT_EQ(results[0].module->eventCamera(), view.camera);
    // The canvas stands 50 units in front of the camera; rays start on its near plane.
    EXPECT_NEAR(results[0].distance, 50.0f - view.camera->nearClipPlane(), 1e-3f);
    EXPECT_NEAR(results[0].worldPosition.z, 40.0f, 1e-3f);

    // The image reaches 100 pixels each way from (375, 667), so it spans x 275 to 475 and y 567 to
    // 767. That puts 470 inside, and 480 and y = 770 just outside.
    EXPECT_EQ(NamesUnder(scene.eventSystem, {470, 667}), std::vector<std::string>{"middle"});
    EXPECT_TRUE(NamesUnder(scene.eventSystem, {480, 667}).empty());
    EXPECT_TRUE(NamesUnder(scene.eventSystem, {375, 770}).empty());
}

TEST(GraphicRaycasterTest, OverlayCanvasIsInFrontOfACameraCanvas) {
    TestClock clock;
    EventScene scene;
    CameraCanvasScene view;
    // The stretched image fills the camera's view, so the point hits both canvases and the
    // overlay's place in front is really tested.
    Stretched("world", view.canvas->transform());
    EventScene::MakeImage("overlay", scene.root(), Area);

    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), (std::vector<std::string>{"overlay", "world"}));
}

TEST(GraphicRaycasterTest, PointsOutsideTheCamerasViewHitNothing) {
    TestClock clock;
    EventScene scene;
    CameraCanvasScene view;
    // The camera draws into the left half of the screen.
    view.camera->SetRect({0, 0, 0.5f, 1});
    Stretched("world", view.canvas->transform());

    EXPECT_EQ(NamesUnder(scene.eventSystem, {300, 600}), std::vector<std::string>{"world"});
    EXPECT_TRUE(NamesUnder(scene.eventSystem, {400, 600}).empty());
}

TEST(GraphicRaycasterTest, PressOnACameraCanvasCarriesItsCamera) {
    TestClock clock;
    EventScene scene;
    CameraCanvasScene view;
    Image* image = Stretched("world", view.canvas->transform());
    auto* probe = image->gameObject()->AddComponent<EventProbe>();
    InputSimulator input(clock);

    // The pointer is held down while the cameras are checked, so the probe's last event data
    // belongs to the press. Both cameras come from the canvas that was hit.
    input.Press({300, 600});
    EXPECT_EQ(probe->last.pressEventCamera(), view.camera);
    EXPECT_EQ(probe->last.enterEventCamera(), view.camera);
    // Releasing over the same object completes the click counted below.
    input.Release();

    EXPECT_EQ(probe->Count("click"), 1);
}

TEST(GraphicRaycasterTest, HigherCameraDepthComesFirst) {
    TestClock clock;
    EventScene scene;
    // Both scenes place camera and canvas identically, so distance cannot separate the hits and
    // camera depth has to.
    CameraCanvasScene near;
    CameraCanvasScene far;
    near.camera->SetDepth(2);
    far.camera->SetDepth(1);
    near.canvas->gameObject()->SetName("NearCanvas");
    Stretched("behind", far.canvas->transform());
    Stretched("infront", near.canvas->transform());

    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), (std::vector<std::string>{"infront", "behind"}));
    // Dropping from 2 to 0 puts this camera below the other's depth of 1, and the next raycast
    // reverses the order.
    near.camera->SetDepth(0);
    EXPECT_EQ(NamesUnder(scene.eventSystem, Point), (std::vector<std::string>{"behind", "infront"}));
}

}  // namespace GraphicRaycasterTests
