/*
 * Checks ray tests against box colliders at three levels: a single collider, the physics queries
 * over all objects, and taps that reach a click handler through a camera, a raycaster and the
 * event system. Many of the boxes have no depth, so the tests pin down how a flat box behaves at
 * its edges, from behind and edge-on. Objects are made through a scene helper that destroys them
 * when the test ends, because the queries take no scene argument and a leftover collider could be
 * hit by a later test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/StandaloneInputModule.h"

using namespace Engine;

namespace PhysicsTests {
namespace {

const Vector3 TapCenter{0, 4.36f, 0};
// Depth 0 makes the box a flat plate in the plane z = 0, on which the distances and normals
// expected below rest.
const Vector3 TapSize{5, 9.4f, 0};

BoxCollider* MakeBox(const char* name, Vector3 center, Vector3 size, Transform* parent = nullptr) {
    GameObject* node = GameObject::Create(name, parent);
    auto* box = node->AddComponent<BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    return box;
}

// Straight into the screen, from in front of everything.
Ray Forward(float x, float y) { return Ray({x, y, -10}, {0, 0, 1}); }

// Keeps track of the objects a test makes and destroys them when it goes out of scope. They are
// held through ObjectRef, so a node the test has already destroyed gives null from Get and is
// skipped, as happens to two boxes in the layer mask test.
struct Scene {
    ~Scene() {
        for (auto& node : nodes)
            if (GameObject* go = node.Get()) Object::DestroyImmediate(go);
    }
    BoxCollider* Box(const char* name, Vector3 center, Vector3 size, Transform* parent = nullptr) {
        BoxCollider* box = MakeBox(name, center, size, parent);
        nodes.emplace_back(box->gameObject());
        return box;
    }
    GameObject* Node(const char* name) {
        GameObject* go = GameObject::Create(name);
        nodes.emplace_back(go);
        return go;
    }
    std::vector<ObjectRef<GameObject>> nodes;
};

}  // namespace

TEST(BoxColliderTest, FlatBoxIsHitInsideItsEdgesOnly) {
    Scene scene;
    BoxCollider* box = scene.Box("tap", TapCenter, TapSize);
    struct Case {
        float x, y;
        bool hit;
    };
    // Centre 4.36 and half height 4.7: from 0.34 below the origin to 9.06 above; 2.5 to each side.
    const Case cases[] = {
        {0, 4.36f, true},   {2.49f, 4, true},  {2.51f, 4, false},  {-2.49f, 4, true}, {-2.51f, 4, false},
        {0, -0.33f, true},  {0, -0.35f, false}, {0, 9.05f, true},   {0, 9.07f, false}, {2.49f, 9.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        RaycastHit hit;
        EXPECT_EQ(box->Raycast(Forward(c.x, c.y), hit, Physics::Infinity), c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(hit.collider, box);
        // The ray starts at z = -10 and the plate lies at z = 0, so the distance is 10. The normal
        // faces the side the ray came from, which is -z.
        EXPECT_FLOAT_EQ(hit.distance, 10);
        EXPECT_NEAR(hit.point.x, c.x, 1e-5f);
        EXPECT_NEAR(hit.point.y, c.y, 1e-5f);
        EXPECT_NEAR(hit.point.z, 0, 1e-5f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    }
}

TEST(BoxColliderTest, FlatBoxTakesRaysFromBehindButNotAlongsideOrTooShort) {
    Scene scene;
    BoxCollider* box = scene.Box("tap", TapCenter, TapSize);
    RaycastHit hit;
    // From z = 5 looking back the distance is 5, and the normal now points to +z: a flat box has
    // two faces and reports the one the ray meets.
    ASSERT_TRUE(box->Raycast(Ray({1, 2, 5}, {0, 0, -1}), hit, Physics::Infinity));
    EXPECT_FLOAT_EQ(hit.distance, 5);
    EXPECT_NEAR(hit.normal.z, 1, 1e-5f);
    // This ray runs parallel to the plate at z = 0.01, so it never crosses the plate's plane.
    EXPECT_FALSE(box->Raycast(Ray({-10, 2, 0.01f}, {1, 0, 0}), hit, Physics::Infinity));
    // The plate is 10 away. A limit of 9.5 falls short, while a limit of exactly 10 still counts
    // as a hit.
    EXPECT_FALSE(box->Raycast(Forward(0, 4), hit, 9.5f));
    EXPECT_TRUE(box->Raycast(Forward(0, 4), hit, 10));
    // Pointing away from it.
    EXPECT_FALSE(box->Raycast(Ray({0, 4, -10}, {0, 0, -1}), hit, Physics::Infinity));
}

TEST(BoxColliderTest, FollowsItsNodesPlacementScaleAndTurn) {
    Scene scene;
    GameObject* avatar = scene.Node("avatar");
    avatar->transform()->SetLocalPosition({3, 1, 0});
    avatar->transform()->SetLocalScale({2, 1, 0.4f});
    avatar->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    BoxCollider* box = scene.Box("tap", TapCenter, TapSize, avatar->transform());
    RaycastHit hit;
    // 2.5 wide on each side at scale 2 is 5 either way of x = 3; the turn mirrors nothing that matters.
    EXPECT_TRUE(box->Raycast(Forward(3 + 4.9f, 5), hit, Physics::Infinity));
    EXPECT_TRUE(box->Raycast(Forward(3 - 4.9f, 5), hit, Physics::Infinity));
    EXPECT_FALSE(box->Raycast(Forward(3 + 5.1f, 5), hit, Physics::Infinity));
    // The y scale is 1 and the node sits at y = 1, so the lower edge is at 1 - 0.34 = 0.66: a ray
    // at 0.67 hits and one at 0.65 misses.
    EXPECT_TRUE(box->Raycast(Forward(3, 1 - 0.33f), hit, Physics::Infinity));
    EXPECT_FALSE(box->Raycast(Forward(3, 1 - 0.35f), hit, Physics::Infinity));
    // A node squashed flat along an axis the ray crosses hides the box.
    avatar->transform()->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(box->Raycast(Forward(3, 5), hit, Physics::Infinity));
}

TEST(BoxColliderTest, RayStartingInsideHitsAtOnce) {
    Scene scene;
    BoxCollider* box = scene.Box("solid", {0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    // The origin is already inside, so the distance is 0 and not the 1 it takes to reach the face
    // where the ray leaves.
    ASSERT_TRUE(box->Raycast(Ray({0, 0, 0}, {0, 1, 0}), hit, Physics::Infinity));
    EXPECT_FLOAT_EQ(hit.distance, 0);
    ASSERT_TRUE(box->Raycast(Ray({0, -5, 0}, {0, 1, 0}), hit, Physics::Infinity));
    // From y = -5 to the lower face at y = -1.
    EXPECT_FLOAT_EQ(hit.distance, 4);
    EXPECT_NEAR(hit.normal.y, -1, 1e-5f);
}

TEST(BoxColliderTest, ARayFromNowhereHitsNothing) {
    Scene scene;
    BoxCollider* box = scene.Box("solid", {0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    // Every ordered comparison with NaN is false, so a range test that rejects only when a
    // comparison succeeds would let such a ray through. The infinite origin is a related case: no
    // finite distance leads from it to a face.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(box->Raycast(Ray({nan, 0, -5}, {0, 0, 1}), hit, Physics::Infinity));
    EXPECT_FALSE(box->Raycast(Ray({0, 0, nan}, {0, 0, 1}), hit, Physics::Infinity));
    EXPECT_FALSE(box->Raycast(Ray({std::numeric_limits<float>::infinity(), 0, 0}, {1, 0, 0}), hit, Physics::Infinity));
}

TEST(PhysicsTest, RaycastFindsTheNearestLiveColliderOnTheMask) {
    Scene scene;
    // The farther box is made first, so a query that simply took colliders in order of creation
    // would fail here.
    BoxCollider* back = scene.Box("back", {0, 0, 3}, {4, 4, 0});
    BoxCollider* front = scene.Box("front", {0, 0, 0}, {4, 4, 0});
    BoxCollider* aside = scene.Box("aside", {10, 0, 0}, {4, 4, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(0, 0), hit));
    EXPECT_EQ(hit.collider, front);
    // The list comes nearest first: front at distance 10, then back at 13. The box at x = 10 is
    // off the ray and must not appear.
    const std::vector<RaycastHit> all = Physics::RaycastAll(Forward(0, 0));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, front);
    EXPECT_EQ(all[1].collider, back);

    // A disabled collider and an inactive object are both passed over. Each state is restored
    // before the next check, so only one cause is tested at a time.
    front->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Forward(0, 0), hit));
    EXPECT_EQ(hit.collider, back);
    front->SetEnabled(true);
    front->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Forward(0, 0), hit));
    EXPECT_EQ(hit.collider, back);
    front->gameObject()->SetActive(true);

    constexpr int Layer = 12;
    front->gameObject()->SetLayer(Layer);
    // The mask has one bit for each layer. With ~(1 << 12) only layer 12 is left out, so the
    // nearer box is ignored; with 1 << 12 only that layer is kept.
    ASSERT_TRUE(Physics::Raycast(Forward(0, 0), hit, Physics::Infinity, ~(1 << Layer)));
    EXPECT_EQ(hit.collider, back);
    ASSERT_TRUE(Physics::Raycast(Forward(0, 0), hit, Physics::Infinity, 1 << Layer));
    EXPECT_EQ(hit.collider, front);

    // With both gone nothing is left at x = 0, while the third box spans x from 8 to 12 and is
    // still found.
    Object::DestroyImmediate(front->gameObject());
    Object::DestroyImmediate(back->gameObject());
    EXPECT_FALSE(Physics::Raycast(Forward(0, 0), hit));
    EXPECT_TRUE(Physics::Raycast(Forward(10, 0), hit));
    EXPECT_EQ(hit.collider, aside);
}

namespace {

// Counts clicks, so a test can tell a tap that arrived once from one that was lost or delivered
// twice.
class TapProbe : public MonoBehaviour, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// A camera as the avatar views use: orthographic, looking along +z at the rig.
struct PointerScene : Scene {
    // The event system and its input module share one node, and the raycaster sits on the camera's
    // node. A tap becomes a pointer event, the raycaster finds the box under it, and the click
    // goes to the handler on that box's node.
    PointerScene() {
        GameObject* systemNode = Node("EventSystem");
        systemNode->AddComponent<EventSystem>();
        systemNode->AddComponent<StandaloneInputModule>();
        GameObject* eye = Node("Camera");
        eye->transform()->SetPosition({0, 4.5f, -10});
        camera = eye->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        raycaster = eye->AddComponent<PhysicsRaycaster>();
    }
    // Tests name points in the world and convert them here, so they need not know the screen size.
    // The depth is dropped because a tap has only two coordinates.
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Camera* camera = nullptr;
    PhysicsRaycaster* raycaster = nullptr;
};

}  // namespace

TEST(PhysicsRaycasterTest, TapOnABoxClicksItsNodeOnTheCamerasEventLayers) {
    TestClock clock;
    PointerScene scene;
    BoxCollider* box = scene.Box("tap", TapCenter, TapSize);
    auto* probe = box->gameObject()->AddComponent<TapProbe>();
    InputSimulator input(clock);

    // The box reaches 2.5 to each side, so 2.4 lands on it and 2.6 lands beside it, and the second
    // tap must leave the count at 1.
    input.Tap(scene.ScreenOf({2.4f, 9, 0}));
    EXPECT_EQ(probe->clicks, 1);
    input.Tap(scene.ScreenOf({2.6f, 9, 0}));
    EXPECT_EQ(probe->clicks, 1);

    constexpr int Layer = 13;
    box->gameObject()->SetLayer(Layer);
    // The camera's mask and the raycaster's mask must both let the layer through. First the camera
    // leaves out layer 13, then the camera allows it but the raycaster's mask is empty; the count
    // rises to 2 only once both include it.
    scene.camera->SetEventMask(~(1 << Layer));
    input.Tap(scene.ScreenOf({0, 4, 0}));
    EXPECT_EQ(probe->clicks, 1);
    scene.camera->SetEventMask(1 << Layer);
    scene.raycaster->SetEventMask(0);
    input.Tap(scene.ScreenOf({0, 4, 0}));
    EXPECT_EQ(probe->clicks, 1);
    scene.raycaster->SetEventMask(LayerMask::Everything());
    input.Tap(scene.ScreenOf({0, 4, 0}));
    EXPECT_EQ(probe->clicks, 2);
}

TEST(PhysicsRaycasterTest, NearerBoxTakesTheClick) {
    TestClock clock;
    PointerScene scene;
    BoxCollider* back = scene.Box("back", TapCenter, TapSize);
    // One unit nearer to the camera and smaller, covering x from -1 to 1 and y from 3.36 to 5.36.
    // The tap at the centre lies over both boxes and must go to this one alone, while the tap at
    // (2, 8) lies over the back box only.
    BoxCollider* front = scene.Box("front", {0, 4.36f, -1}, {2, 2, 0});
    auto* backProbe = back->gameObject()->AddComponent<TapProbe>();
    auto* frontProbe = front->gameObject()->AddComponent<TapProbe>();
    InputSimulator input(clock);

    input.Tap(scene.ScreenOf({0, 4.36f, 0}));
    input.Tap(scene.ScreenOf({2, 8, 0}));
    EXPECT_EQ(frontProbe->clicks, 1);
    EXPECT_EQ(backProbe->clicks, 1);
}

}  // namespace PhysicsTests
