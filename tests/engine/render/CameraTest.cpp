/*
 * Checks what a camera reports about itself: default settings, conversions between world, viewport
 * and screen space, matrices, render targets, and the static lookups and render hook that cameras
 * share. Each test creates a TestClock first, builds its cameras with MakeCamera and then queries
 * them directly or through Camera's static functions. Converted points are compared by ExpectNear
 * within a tolerance, because they are float results. Screen resolution and the render handler are
 * static state, so a test that depends on either sets it itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

// The default position puts the z = 0 plane 10 units in front of the camera, which is where the
// depth of 10 in many expected points comes from. The returned pointer is the component on the new
// object, so it must not be used once that object is destroyed.
Camera* MakeCamera(const std::string& name, Vector3 position = {0, 0, -10}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go->AddComponent<Camera>();
}

// A failure is reported at these lines rather than at the caller, so `what` has to identify the
// case. EXPECT rather than ASSERT lets all three axes be reported together.
void ExpectNear(Vector3 got, Vector3 want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace

TEST(CameraTest, DefaultsSuitA2DApp) {
    TestClock clock;
    Camera* camera = MakeCamera("Camera");
    EXPECT_TRUE(camera->orthographic());
    EXPECT_EQ(camera->orthographicSize(), 5.0f);
    // As a signed int, -1 has every bit set, so no layer is excluded by default.
    EXPECT_EQ(camera->cullingMask(), -1);
    EXPECT_EQ(camera->clearFlags(), CameraClearFlags::Skybox);
    EXPECT_EQ(camera->rect(), Rect(0, 0, 1, 1));
    EXPECT_EQ(camera->targetTexture(), nullptr);
    // The resolution changes after the camera exists, so the sizes below must follow the current
    // screen and not one captured at creation.
    Screen::SetResolution(750, 1334);
    EXPECT_EQ(camera->pixelWidth(), 750);
    EXPECT_EQ(camera->pixelHeight(), 1334);
    EXPECT_NEAR(camera->aspect(), 750.0f / 1334.0f, 1e-6);
}

TEST(CameraTest, OrthographicScreenPointsOfKnownWorldPoints) {
    TestClock clock;
    Camera* camera = MakeCamera("Camera", {10, 20, -10});
    camera->SetTargetTexture(RenderTexture::Create(200, 100));  // aspect 2: 20 x 10 world units
    struct Case {
        Rect viewport;
        Vector3 world;
        Vector3 screen;
    };
    const Case cases[] = {
        {Rect(0, 0, 1, 1), {10, 20, 0}, {100, 50, 10}},
        {Rect(0, 0, 1, 1), {20, 25, 0}, {200, 100, 10}},
        {Rect(0, 0, 1, 1), {0, 15, 5}, {0, 0, 15}},
        // The right half: 100 x 100 pixels, so 10 x 10 world units.
        {Rect(0.5f, 0, 0.5f, 1), {10, 20, 0}, {150, 50, 10}},
        {Rect(0.5f, 0, 0.5f, 1), {15, 25, 0}, {200, 100, 10}},
        // A viewport reaching past the target is clamped to it.
        {Rect(0.5f, -1, 1, 2), {10, 20, 0}, {150, 50, 10}},
    };
    for (const Case& c : cases) {
        // Second case traced: the world point is (10, 5) from the camera, exactly half the 20 x 10
        // view, so it lands on the top right corner (200, 100). Its depth is 0 - (-10) = 10. The
        // third case is the opposite corner, and its world z of 5 gives depth 15.
        camera->SetRect(c.viewport);
        std::string what = c.viewport.ToString() + " " + c.world.ToString();
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-3f, what);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-3f, what);
    }
    // The loop ends on the clamped viewport, so the right half is set again explicitly. Its pixel
    // rectangle starts at x = 100, hence screen x 200 becomes (200 - 100) / 100 = 1, and viewport
    // (0, 0) maps to world (10 - 5, 20 - 5) = (5, 15).
    camera->SetRect(Rect(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(camera->pixelRect(), Rect(100, 0, 100, 100));
    EXPECT_EQ(camera->aspect(), 1.0f);
    ExpectNear(camera->ViewportToScreenPoint({0.5f, 0.5f, 3}), {150, 50, 3}, 1e-4f, "viewport centre");
    ExpectNear(camera->ScreenToViewportPoint({200, 25, 3}), {1, 0.25f, 3}, 1e-4f, "screen to viewport");
    ExpectNear(camera->WorldToViewportPoint({15, 25, 0}), {1, 1, 10}, 1e-4f, "world to viewport");
    ExpectNear(camera->ViewportToWorldPoint({0, 0, 10}), {5, 15, 0}, 1e-4f, "viewport to world");
}

TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
    TestClock clock;
    Screen::SetResolution(750, 1334);
    struct Case {
        const char* name;
        Vector3 position;
        float rollDegrees;
        float size;
        Rect viewport;
        int targetWidth;  // 0: the screen
        int targetHeight;
        bool orthographic;
    };
    const Case cases[] = {
        {"screen", {0, 0, -10}, 0, 5, Rect(0, 0, 1, 1), 0, 0, true},
        {"moved, viewport", {3.5f, -7, -2}, 0, 6.67f, Rect(0.1f, 0.2f, 0.5f, 0.6f), 0, 0, true},
        {"rolled", {1, 2, -10}, 90, 3, Rect(0, 0, 1, 1), 0, 0, true},
        {"target texture", {-4, 8, -5}, 30, 12, Rect(0.25f, 0.25f, 0.5f, 0.5f), 512, 640, true},
        {"perspective", {2, 1, -10}, 15, 5, Rect(0, 0, 1, 1), 300, 200, false},
    };
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -2, 0}, {-20, 13, 4}, {3.5f, -7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.name, c.position);
        camera->transform()->SetRotation(Quaternion::Euler(0, 0, c.rollDegrees));
        camera->SetOrthographicSize(c.size);
        camera->SetRect(c.viewport);
        camera->SetOrthographic(c.orthographic);
        // A width of 0 leaves the target unset, so those cases measure against the 750 x 1334
        // screen.
        if (c.targetWidth) camera->SetTargetTexture(RenderTexture::Create(c.targetWidth, c.targetHeight));
        for (Vector3 world : points) {
            Vector3 screen = camera->WorldToScreenPoint(world);
            // Rotation here is about z only, so depth stays the plain z difference for the rolled
            // and the perspective cases too. Tilting a camera about x or y would invalidate this
            // check.
            EXPECT_NEAR(screen.z, world.z - c.position.z, 1e-3f);
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f, world.ToString());
            Vector3 viewport = camera->WorldToViewportPoint(world);
            ExpectNear(camera->ScreenToViewportPoint(screen), viewport, 1e-4f, world.ToString());
            ExpectNear(camera->ViewportToWorldPoint(viewport), world, 2e-3f, world.ToString());
        }
        // The camera's own position sits at the centre of its pixel rectangle.
        Vector3 centre = camera->WorldToScreenPoint(c.position + Vector3(0, 0, 1));
        // For the "target texture" case the rectangle is (128, 160, 256, 320) in a 512 x 640
        // target, so the centre is (256, 320). A point straight ahead lands there under both
        // projections, whatever the roll.
        Rect pixels = camera->pixelRect();
        EXPECT_NEAR(centre.x, pixels.center().x, 1e-2f);
        EXPECT_NEAR(centre.y, pixels.center().y, 1e-2f);
    }
}

TEST(CameraTest, RollTurnsTheView) {
    TestClock clock;
    Camera* camera = MakeCamera("Camera", {0, 0, -10});
    // A square target makes the view reach 5 units both ways at the default size. After the roll
    // the point 5 units up lies 5 units to the camera's right, so viewport x is 1 and y stays at
    // 0.5.
    camera->SetTargetTexture(RenderTexture::Create(100, 100));
    camera->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    // Rolled a quarter turn counter-clockwise, the camera's right is the world's up.
    ExpectNear(camera->WorldToViewportPoint({0, 5, 0}), {1, 0.5f, 10}, 1e-4f, "world up");
}

TEST(CameraTest, MatricesFollowTheCameraConventions) {
    TestClock clock;
    Camera* camera = MakeCamera("Camera", {1, 2, -10});
    camera->SetTargetTexture(RenderTexture::Create(400, 200));
    camera->SetNearClipPlane(1);
    camera->SetFarClipPlane(21);
    // Camera space looks down -z: a point in front of the camera has negative z.
    ExpectNear(camera->worldToCameraMatrix().MultiplyPoint3x4({1, 2, -5}), {0, 0, -5}, 1e-5f, "in front");
    // Half the height is the default size 5 and the aspect is 2, so (10, 5) is the view's corner.
    // Depth runs from -1 at the near plane to 1 at the far plane, with camera space z negative at
    // both.
    ExpectNear(camera->projectionMatrix().MultiplyPoint({10, 5, -1}), {1, 1, -1}, 1e-5f, "near corner");
    ExpectNear(camera->projectionMatrix().MultiplyPoint({-10, -5, -21}), {-1, -1, 1}, 1e-5f, "far corner");
    ExpectNear(camera->cameraToWorldMatrix().MultiplyPoint3x4({0, 0, -5}), {1, 2, -5}, 1e-5f, "back to world");
}

TEST(CameraTest, DestroyedTargetFallsBackToTheScreen) {
    TestClock clock;
    Screen::SetResolution(300, 600);
    Camera* camera = MakeCamera("Camera");
    auto target = RenderTexture::Create(64, 32);
    camera->SetTargetTexture(target);
    EXPECT_EQ(camera->pixelWidth(), 64);
    // The local pointer still holds the texture after this call, so the null target below must
    // come from the texture being destroyed, not from its last reference going away.
    Object::DestroyImmediate(target.get());
    EXPECT_EQ(camera->targetTexture(), nullptr);
    EXPECT_EQ(camera->pixelWidth(), 300);
    EXPECT_EQ(camera->pixelHeight(), 600);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    TestClock clock;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("Untagged");
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    first->gameObject()->SetTag("MainCamera");
    second->gameObject()->SetTag("MainCamera");
    EXPECT_NE(Camera::main(), untagged);
    EXPECT_EQ(Camera::main(), first);

    // Disabling the component and deactivating its object both take a camera out of the running.
    // With both tagged cameras out, the result is null even though the untagged one is still
    // enabled.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);

    // The second camera is still inactive here, so destroying the first leaves no candidate until
    // the second is activated again.
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    second->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), second);
}

TEST(CameraTest, AllCamerasRunInDepthOrder) {
    TestClock clock;
    Camera* back = MakeCamera("Back");
    Camera* front = MakeCamera("Front");
    Camera* middleA = MakeCamera("MiddleA");
    Camera* middleB = MakeCamera("MiddleB");
    Camera* off = MakeCamera("Off");
    back->SetDepth(-1);
    front->SetDepth(5);
    middleA->SetDepth(2);
    // Equal depths check the tie: the camera created first comes first. The disabled camera's
    // depth of 0 would place it between back and middleA if it were listed.
    middleB->SetDepth(2);
    off->SetDepth(0);
    off->SetEnabled(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{back, middleA, middleB, front}));

    // The list is read only after the clock advances, unlike the DestroyImmediate checks above,
    // which expect the effect at once.
    Object::Destroy(middleA->gameObject());
    clock.Advance();
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{back, middleB, front}));
}

TEST(CameraTest, RenderGoesThroughTheInstalledHandler) {
    TestClock clock;
    Camera* camera = MakeCamera("Camera");
    // An explicit Render() reaches the handler even though the camera is disabled.
    camera->SetEnabled(false);
    camera->Render();  // no handler: nothing happens

    std::vector<Camera*> rendered;
    Camera::SetRenderHandler([&](Camera& c) { rendered.push_back(&c); });
    camera->Render();
    camera->Render();
    // The handler captures `rendered` by reference and is held statically, so it must be removed
    // before that vector goes out of scope. The third Render() then adds nothing, leaving two
    // entries.
    Camera::SetRenderHandler(nullptr);
    camera->Render();
    EXPECT_EQ(rendered, (std::vector<Camera*>{camera, camera}));
}
