/*
 * Checks how CanvasExtension turns screen points into canvas units measured from the centre. The
 * canvas size is static state shared by the tests, and a point is converted through the main
 * camera once that size is set.
 */
#include <gtest/gtest.h>

#include "app/utility/graphics/CanvasExtension.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Tamsine {
namespace {

class CanvasExtensionTest : public ::testing::Test {
protected:
    CanvasExtensionTest() { Engine::Screen::SetResolution(1080, 1920); }
    // Puts the static size back to zero, which the first test relies on whatever order the tests
    // run in.
    ~CanvasExtensionTest() override { CanvasExtension::SetStaticValues({0, 0}); }
    Engine::TestClock clock;
};

TEST_F(CanvasExtensionTest, BeforeTheSizeIsSetEveryPointIsTheOrigin) {
    EXPECT_EQ(CanvasExtension::CanvasSize(), Engine::Vector2(0, 0));
    EXPECT_EQ(CanvasExtension::PointerToPos({100, 300}), Engine::Vector2(0, 0));
}

TEST_F(CanvasExtensionTest, PointsBecomeCanvasUnitsAroundTheCentreThroughTheMainCamera) {
    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Engine::Camera>();
    CanvasExtension::SetStaticValues({750, 1334});
    EXPECT_EQ(CanvasExtension::CanvasSize(), Engine::Vector2(750, 1334));

    EXPECT_EQ(CanvasExtension::PointerToPos({540, 960}), Engine::Vector2(0, 0));
    // The bottom right corner lies half a canvas from the centre: 750 / 2 = 375 and -1334 / 2 =
    // -667.
    const Engine::Vector2 corner = CanvasExtension::PointerToPos({1080, 0});
    EXPECT_NEAR(corner.x, 375, 1e-3);
    EXPECT_NEAR(corner.y, -667, 1e-3);

    CanvasExtension::SetStaticValues({100, 200});
    EXPECT_EQ(CanvasExtension::PointerToPos({540, 960}), Engine::Vector2(0, 0));
}

}  // namespace
}  // namespace Tamsine
