#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

void ExpectCorners(const RectTransform* t, Vector2 min, Vector2 max) {
    std::array<Vector3, 4> corners = t->GetWorldCorners();
    ExpectNear(corners[0], {min.x, min.y, 0});  // bottom-left
    ExpectNear(corners[1], {min.x, max.y, 0});  // top-left
    ExpectNear(corners[2], {max.x, max.y, 0});  // top-right
    ExpectNear(corners[3], {max.x, min.y, 0});  // bottom-right
}

class DimensionCounter : public Component {
public:
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

RectTransform* Ui(const char* name, Transform* parent = nullptr) {
    return static_cast<RectTransform*>(GameObject::CreateUI(name, parent)->transform());
}

// An 800 x 600 root with its pivot in the middle: its rect runs from (-400, -300) to (400, 300).
class RectTransformTest : public ::testing::Test {
protected:
    TestClock clock;
    RectTransform* root = nullptr;
    RectTransform* stretched = nullptr;  // fills the root, inset (10, 20) bottom-left, (30, 40) top-right
    RectTransform* corner = nullptr;     // 100 x 50 in the top-right corner, 5 in from each side

    void SetUp() override {
        root = Ui("root");
        root->SetSizeDelta({800, 600});
        stretched = Ui("stretched", root);
        stretched->SetAnchorMin({0, 0});
        stretched->SetAnchorMax({1, 1});
        stretched->SetOffsetMin({10, 20});
        stretched->SetOffsetMax({-30, -40});
        corner = Ui("corner", root);
        corner->SetAnchorMin({1, 1});
        corner->SetAnchorMax({1, 1});
        corner->SetPivot({1, 1});
        corner->SetSizeDelta({100, 50});
        corner->SetAnchoredPosition({-5, -5});
    }
};

}  // namespace

TEST_F(RectTransformTest, DefaultsAndRootSize) {
    RectTransform* lone = Ui("lone");
    EXPECT_EQ(lone->rect(), Rect(-50, -50, 100, 100));
    EXPECT_TRUE(lone->anchorMin() == Vector2(0.5f, 0.5f));
    EXPECT_TRUE(lone->pivot() == Vector2(0.5f, 0.5f));
    // A root (or a child of a plain transform) sees no parent rect: its size is sizeDelta even
    // with stretched anchors.
    lone->SetAnchorMin({0, 0});
    lone->SetAnchorMax({1, 1});
    EXPECT_EQ(lone->rect(), Rect(-50, -50, 100, 100));
    Transform* plain = GameObject::Create("plain")->transform();
    RectTransform* under = Ui("under", plain);
    under->SetAnchorMax({1, 1});
    EXPECT_EQ(under->rect().size(), Vector2(100, 100));

    EXPECT_EQ(root->rect(), Rect(-400, -300, 800, 600));
    ExpectCorners(root, {-400, -300}, {400, 300});
}

TEST_F(RectTransformTest, StretchedChildFromOffsets) {
    // 800 - 10 - 30 wide, 600 - 20 - 40 high.
    EXPECT_EQ(stretched->rect(), Rect(-380, -270, 760, 540));
    EXPECT_TRUE(stretched->sizeDelta() == Vector2(-40, -60));
    // The pivot sits at the middle of the inset box: the anchor point (0, 0) plus (-10, -10).
    EXPECT_TRUE(stretched->anchoredPosition() == Vector2(-10, -10));
    ExpectNear(stretched->localPosition(), {-10, -10, 0});
    EXPECT_TRUE(stretched->offsetMin() == Vector2(10, 20));
    EXPECT_TRUE(stretched->offsetMax() == Vector2(-30, -40));
    ExpectCorners(stretched, {-390, -280}, {370, 260});
    std::array<Vector3, 4> local = stretched->GetLocalCorners();
    ExpectNear(local[0], {-380, -270, 0});
    ExpectNear(local[2], {380, 270, 0});
}

TEST_F(RectTransformTest, CornerAnchorAndPivot) {
    EXPECT_EQ(corner->rect(), Rect(-100, -50, 100, 50));
    ExpectNear(corner->localPosition(), {395, 295, 0});
    ExpectCorners(corner, {295, 245}, {395, 295});
    EXPECT_TRUE(corner->offsetMin() == Vector2(-105, -55));
    EXPECT_TRUE(corner->offsetMax() == Vector2(-5, -5));

    // A new pivot keeps the anchored position: the rect moves around it.
    corner->SetPivot({0, 0});
    EXPECT_EQ(corner->rect(), Rect(0, 0, 100, 50));
    ExpectCorners(corner, {395, 295}, {495, 345});
}

TEST_F(RectTransformTest, NestedRects) {
    RectTransform* half = Ui("half", stretched);
    half->SetAnchorMin({0, 0});
    half->SetAnchorMax({0.5f, 1});
    half->SetPivot({0, 0});
    half->SetSizeDelta({0, 0});
    // Half the stretched child's 760 x 540, from its bottom-left corner.
    EXPECT_EQ(half->rect(), Rect(0, 0, 380, 540));
    ExpectNear(half->localPosition(), {-380, -270, 0});
    ExpectCorners(half, {-390, -280}, {-10, 260});

    RectTransform* inner = Ui("inner", half);
    inner->SetAnchorMin({0.5f, 0.5f});
    inner->SetAnchorMax({0.5f, 0.5f});
    inner->SetSizeDelta({20, 10});
    inner->SetAnchoredPosition({4, -6});
    // The centre of half is (-200, -10) in the world; the inner rect 20 x 10 around (+4, -6).
    ExpectCorners(inner, {-206, -21}, {-186, -11});
}

TEST_F(RectTransformTest, RotatedAndScaledRoot) {
    root->SetLocalEulerAngles({0, 0, 90});
    root->SetLocalScale({2, 2, 1});
    // corner's top-right (395, 295) in the root: doubled, then (x, y) -> (-y, x).
    std::array<Vector3, 4> corners = corner->GetWorldCorners();
    ExpectNear(corners[2], {-590, 790, 0});
    ExpectNear(corners[0], {-490, 590, 0});
}

TEST_F(RectTransformTest, ParentResizeNotifiesAndPropagates) {
    RectTransform* half = Ui("half", stretched);
    half->SetAnchorMin({0, 0});
    half->SetAnchorMax({0.5f, 1});
    half->SetSizeDelta({0, 0});
    auto* rootCount = root->gameObject()->AddComponent<DimensionCounter>();
    auto* stretchedCount = stretched->gameObject()->AddComponent<DimensionCounter>();
    auto* halfCount = half->gameObject()->AddComponent<DimensionCounter>();
    auto* cornerCount = corner->gameObject()->AddComponent<DimensionCounter>();

    root->SetSizeDelta({1000, 600});
    EXPECT_EQ(rootCount->changes, 1);
    EXPECT_EQ(stretchedCount->changes, 1);
    EXPECT_EQ(halfCount->changes, 1);
    EXPECT_EQ(cornerCount->changes, 0);  // fixed size: it only moves
    EXPECT_EQ(stretched->rect().width(), 960);
    EXPECT_EQ(half->rect().width(), 480);
    ExpectCorners(stretched, {-490, -280}, {470, 260});
    ExpectCorners(corner, {395, 245}, {495, 295});
    EXPECT_TRUE(corner->anchoredPosition() == Vector2(-5, -5));

    // Setting the same values again changes nothing.
    root->SetSizeDelta({1000, 600});
    stretched->SetOffsetMin({10, 20});
    EXPECT_EQ(rootCount->changes, 1);
    EXPECT_EQ(stretchedCount->changes, 1);
    // Own changes notify too.
    corner->SetSizeDelta({120, 50});
    EXPECT_EQ(cornerCount->changes, 1);
}

TEST_F(RectTransformTest, EdgeAndSizeHelpers) {
    RectTransform* bar = Ui("bar", root);
    bar->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 200);
    bar->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
    EXPECT_TRUE(bar->anchorMin() == Vector2(0, 1));
    EXPECT_TRUE(bar->anchorMax() == Vector2(0, 1));
    EXPECT_TRUE(bar->anchoredPosition() == Vector2(110, -45));
    ExpectCorners(bar, {-390, 230}, {-190, 280});

    bar->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 100);
    bar->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 5, 10);
    ExpectCorners(bar, {300, -295}, {400, -285});

    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_EQ(stretched->rect().width(), 300);
    EXPECT_EQ(stretched->sizeDelta().x, -500);
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_EQ(stretched->rect().height(), 100);

    // offsetMin / offsetMax round trips for several pivots.
    for (Vector2 pivot : {Vector2(0, 0), Vector2(0.5f, 0.5f), Vector2(1, 0.25f)}) {
        RectTransform* r = Ui("r", root);
        r->SetAnchorMin({0.2f, 0.1f});
        r->SetAnchorMax({0.6f, 0.9f});
        r->SetPivot(pivot);
        r->SetOffsetMin({7, -3});
        r->SetOffsetMax({-11, 13});
        EXPECT_TRUE(r->offsetMin() == Vector2(7, -3)) << pivot;
        EXPECT_TRUE(r->offsetMax() == Vector2(-11, 13)) << pivot;
        // Anchor box: x from -400 + 160 to -400 + 480, y from -300 + 60 to -300 + 540.
        ExpectCorners(r, {-240 + 7, -240 - 3}, {80 - 11, 240 + 13});
    }
}

TEST_F(RectTransformTest, PositionsStayConsistent) {
    corner->SetAnchoredPosition3D({-15, -25, 7});
    ExpectNear(corner->localPosition(), {385, 275, 7});
    EXPECT_TRUE(corner->anchoredPosition3D() == Vector3(-15, -25, 7));
    // Setting the local position moves the anchored one with it.
    corner->SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(corner->anchoredPosition() == Vector2(-400, -300));
    corner->SetPosition({100, 100, 0});
    EXPECT_TRUE(corner->anchoredPosition() == Vector2(-300, -200));
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredValuesOrTheWorld) {
    RectTransform* other = Ui("other", root);
    other->SetAnchorMin({0, 0});
    other->SetAnchorMax({0, 0});
    other->SetPivot({0, 0});
    other->SetSizeDelta({200, 100});
    other->SetAnchoredPosition({50, 50});  // world (-350, -250) to (-150, -150)

    // Keeping local values keeps the anchored ones: the corner rect sits in the new parent's
    // top-right corner.
    corner->SetParent(other, false);
    EXPECT_TRUE(corner->anchoredPosition() == Vector2(-5, -5));
    ExpectCorners(corner, {-255, -205}, {-155, -155});

    // Keeping the world placement recomputes them.
    corner->SetParent(root, true);
    ExpectCorners(corner, {-255, -205}, {-155, -155});
    EXPECT_TRUE(corner->anchoredPosition() == Vector2(-555, -455));
}

TEST_F(RectTransformTest, AddingARectTransformToAPlainObject) {
    GameObject* go = GameObject::Create("plain", root);
    go->transform()->SetLocalPosition({30, 40, 0});
    RectTransform* rt = go->AddComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(go->transform(), rt);
    ExpectNear(rt->localPosition(), {30, 40, 0});
    EXPECT_TRUE(rt->anchoredPosition() == Vector2(30, 40));
    EXPECT_EQ(rt->rect(), Rect(-50, -50, 100, 100));
}
