/*
 * Sends simulated taps through the event system and a physics raycaster to the box that
 * AvatarTapController hangs under an avatar, and checks which of them reach the callback. SetUp
 * builds the avatar, the event objects and an orthographic camera, and TapAt turns a world point
 * into a screen tap. The callbacks append their index to a shared list, which thus records both
 * how often and with which index they ran.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarTapController.h"
#include "app/define/LayerDefine.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

namespace AvatarTapTesting {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Tamsine::Avatar;
using Tamsine::AvatarTapController;

class AvatarTapTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
    // Built from clock, so it has to be declared after it.
    Engine::InputSimulator input{clock};
    Avatar* avatar = nullptr;
    Engine::Camera* camera = nullptr;
    std::vector<std::int32_t> taps;
    // References rather than raw pointers, because a test may destroy the avatar itself. Get then
    // returns null and TearDown skips that entry.
    std::vector<Engine::ObjectRef<GameObject>> nodes;

    void SetUp() override {
        // Runs again before each test, so registering has to bear repetition.
        Tamsine::AvatarBody::Register();
        GameObject* body = Tamsine::AvatarBody::Build(nullptr);
        nodes.emplace_back(body);
        avatar = body->AddComponent<Avatar>();
        avatar->Init();

        GameObject* events = GameObject::Create("EventSystem");
        nodes.emplace_back(events);
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        GameObject* eye = GameObject::Create("Camera");
        nodes.emplace_back(eye);
        // With a half-height of 5 the view runs from y = -0.5 to 9.5. The taps just outside the
        // box, at -0.38 and 9.1, are therefore still on screen, and a miss is due to the box
        // alone.
        eye->transform()->SetPosition({0, 4.5f, -10});
        camera = eye->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        // Lets the event system find colliders through this camera; the tap area has only a
        // collider to be hit by.
        eye->AddComponent<Engine::PhysicsRaycaster>();
    }
    void TearDown() override {
        for (auto& node : nodes)
            if (GameObject* go = node.Get()) Engine::Object::DestroyImmediate(go);
    }

    void TapAt(Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        input.Tap(Vector2{p.x, p.y});
    }
};

TEST_F(AvatarTapTest, AreaSitsUnderTheAvatarOnTheTapLayer) {
    AvatarTapController tap(*avatar);
    GameObject* area = tap.ColliderGameObject();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->name(), "AvatarTapArea");
    EXPECT_EQ(area->transform()->parent(), avatar->transform());
    EXPECT_EQ(area->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(area->layer(), Tamsine::LayerDefine::AvatarTapLayer);
    // The layer's name has to resolve as well, since a later test masks the layer by name.
    EXPECT_EQ(Engine::LayerMask::LayerToName(area->layer()), "AvatarTap");
    auto* box = area->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The edges follow from centre and size: 4.36 - 4.7 = -0.34 and 4.36 + 4.7 = 9.06 in height, 5
    // / 2 = 2.5 to each side.
    EXPECT_EQ(box->center(), Vector3(0, 4.36f, 0));
    EXPECT_EQ(box->size(), Vector3(5, 9.4f, 0));
}

TEST_F(AvatarTapTest, TapsWithinTheBoxEdgesReachTheCallbackWithTheIndex) {
    AvatarTapController tap(*avatar);
    tap.SetEsaTapAction([this](std::int32_t index) { taps.push_back(index); }, 7);
    struct Case {
        float x, y;
        bool reaches;
    };
    // 2.5 to each side of the origin, from 0.34 below it to 9.06 above it.
    const Case cases[] = {
        {0, 4.36f, true},   {2.45f, 4, true},  {2.55f, 4, false}, {-2.45f, 4, true},
        {-2.55f, 4, false}, {0, -0.3f, true},  {0, -0.38f, false}, {0, 9.02f, true},
        {0, 9.1f, false},   {-2.45f, 9.02f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        taps.clear();
        TapAt({c.x, c.y, 0});
        // Comparing the whole list also catches a tap that is reported twice or with another
        // index.
        EXPECT_EQ(taps, c.reaches ? std::vector<std::int32_t>{7} : std::vector<std::int32_t>{});
    }
}

TEST_F(AvatarTapTest, AreaFollowsTheAvatarAndEndsWithIt) {
    AvatarTapController tap(*avatar);
    tap.SetEsaTapAction([this](std::int32_t index) { taps.push_back(index); }, 2);
    avatar->SetDirection(Tamsine::AvatarDef::Direction::RightDown);
    // The camera sees 2.81 to each side of x = 0.
    avatar->SetPosition(0.2f, 0, 0);
    // The avatar moves only 0.2 so that both edges stay in view: these taps fall at x = 2.65,
    // -2.25 and -2.35, and only the last lies outside the box, whose left edge is now at -2.3.
    TapAt({0.2f + 2.45f, 1, 0});
    TapAt({0.2f - 2.45f, 1, 0});
    TapAt({0.2f - 2.55f, 1, 0});
    EXPECT_EQ(taps, (std::vector<std::int32_t>{2, 2}));

    // A camera that leaves the layer out of its event layers takes no taps of the area.
    camera->SetEventMask(~Engine::LayerMask::GetMask("AvatarTap"));
    TapAt({0.2f, 4, 0});
    EXPECT_EQ(taps.size(), 2u);
    // Restored so that the missing tap after the avatar's end can't be put down to the mask.
    camera->SetEventMask(Engine::LayerMask::Everything());

    // The area is a child of the avatar and goes with it, while the controller lives on and must
    // then report null.
    Engine::Object::DestroyImmediate(avatar->gameObject());
    EXPECT_EQ(tap.ColliderGameObject(), nullptr);
    TapAt({0.2f, 4, 0});
    EXPECT_EQ(taps.size(), 2u);
    // Nothing is checked afterwards: the call passes by returning although its avatar is gone.
    tap.SetEsaTapAction([this](std::int32_t index) { taps.push_back(index); }, 3);
}

}  // namespace AvatarTapTesting
