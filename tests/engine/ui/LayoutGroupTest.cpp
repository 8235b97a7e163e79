#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A child's rect measured from its parent's top-left corner, y downward: (left, top, width, height).
Rect Placed(GameObject* child) {
    RectTransform* rect = RT(child);
    auto* parent = static_cast<RectTransform*>(rect->parent());
    const Vector3 p = rect->localPosition();
    const Rect own = rect->rect();
    const Rect outer = parent->rect();
    return Rect(p.x + own.xMin() - outer.xMin(), outer.yMax() - (p.y + own.yMax()), own.width(), own.height());
}

LayoutElement* Element(GameObject* go, float minW, float prefW, float flexW, float minH = -1, float prefH = -1,
                       float flexH = -1) {
    auto* e = go->AddComponent<LayoutElement>();
    e->SetMinWidth(minW);
    e->SetPreferredWidth(prefW);
    e->SetFlexibleWidth(flexW);
    e->SetMinHeight(minH);
    e->SetPreferredHeight(prefH);
    e->SetFlexibleHeight(flexH);
    return e;
}

class LayoutTest : public ::testing::Test {
protected:
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);

    GameObject* Container(Vector2 size) { return Node("container", canvas->transform(), size); }
};

}  // namespace

TEST_F(LayoutTest, HorizontalGroupSharesRoomByMinPreferredAndFlexibleSizes) {
    GameObject* row = Container({400, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding(RectOffset(10, 20, 5, 15));
    group->SetSpacing(10);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    GameObject* a = Node("a", row->transform());
    GameObject* b = Node("b", row->transform());
    GameObject* c = Node("c", row->transform());
    Element(a, 50, 100, 0, -1, 40);
    Element(b, 20, 50, 1, -1, 60, 1);
    Element(c, -1, 30, 2, 90);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(row));

    // Preferred 230 of 400: the surplus 170 goes 1 : 2 to b and c.
    ExpectRect(Placed(a), Rect(10, 5, 100, 40));
    ExpectRect(Placed(b), Rect(120, 5, 50 + 170.0f / 3, 80));
    ExpectRect(Placed(c), Rect(120 + 50 + 170.0f / 3 + 10, 5, 30 + 340.0f / 3, 90));
    EXPECT_FLOAT_EQ(group->minWidth(), 120);
    EXPECT_FLOAT_EQ(group->preferredWidth(), 230);
    EXPECT_FLOAT_EQ(group->flexibleWidth(), 3);
    EXPECT_FLOAT_EQ(group->minHeight(), 110);
    EXPECT_FLOAT_EQ(group->preferredHeight(), 110);
    EXPECT_FLOAT_EQ(group->flexibleHeight(), 1);

    // Centred across: each child in the 100-high band less padding.
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(row));
    EXPECT_NEAR(Placed(a).y(), 25, 1e-3f);
    EXPECT_NEAR(Placed(b).y(), 5, 1e-3f);
    EXPECT_NEAR(Placed(c).y(), 0, 1e-3f);

    // Between minimum and preferred, every child is the same fraction of the way (here half).
    RT(row)->SetSizeDelta({175, 100});
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(row));
    ExpectRect(Placed(a), Rect(10, 25, 75, 40));
    ExpectRect(Placed(b), Rect(95, 5, 35, 80));
    ExpectRect(Placed(c), Rect(140, 0, 15, 90));

    // Reversed arrangement runs right to left.
    RT(row)->SetSizeDelta({400, 100});
    group->SetReverseArrangement(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(row));
    EXPECT_NEAR(Placed(c).x(), 10, 1e-3f);
    EXPECT_NEAR(Placed(a).x() + Placed(a).width(), 380, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupPlacesUncontrolledChildrenInExpandedCells) {
    GameObject* column = Container({200, 300});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(5);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(true);
    group->SetChildAlignment(TextAnchor::LowerCenter);
    GameObject* a = Node("a", column->transform(), {50, 40});
    GameObject* b = Node("b", column->transform(), {80, 60});
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(column));

    // Cells of 40 + 97.5 and 60 + 97.5; each child sits at the bottom of its cell, centred across.
    ExpectRect(Placed(a), Rect(75, 97.5f, 50, 40));
    ExpectRect(Placed(b), Rect(60, 240, 80, 60));

    // Scaled children take their scaled room when childScale is on.
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::UpperLeft);
    group->SetChildScaleHeight(true);
    RT(a)->SetLocalScale({1, 0.5f, 1});
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(column));
    EXPECT_NEAR(Placed(b).y(), 25, 1e-3f);
    EXPECT_FLOAT_EQ(group->preferredHeight(), 20 + 5 + 60);
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCornerAndAxis) {
    GameObject* gridGo = Container({330, 200});
    auto* grid = gridGo->AddComponent<GridLayoutGroup>();
    grid->SetPadding(RectOffset(10, 10, 10, 10));
    grid->SetCellSize({100, 50});
    grid->SetSpacing({5, 5});
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Node("cell", gridGo->transform(), {1, 1}));

    struct Case {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        TextAnchor alignment;
        std::vector<Vector2> expected;  // each cell's top-left from the grid's top-left
    };
    const std::vector<Case> cases = {
        // Three columns fit in 310: (330 - 20 + 5) / 105.
        {"rows from the upper left", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible, TextAnchor::UpperLeft,
         {{10, 10}, {115, 10}, {220, 10}, {10, 65}, {115, 65}}},
        {"rows from the lower right", GridLayoutGroup::Corner::LowerRight, GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible, TextAnchor::UpperLeft,
         {{220, 65}, {115, 65}, {10, 65}, {220, 10}, {115, 10}}},
        // Three rows fit in 180: (200 - 20 + 5) / 55.
        {"columns first", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical,
         GridLayoutGroup::Constraint::Flexible, TextAnchor::UpperLeft,
         {{10, 10}, {10, 65}, {10, 120}, {115, 10}, {115, 65}}},
        // Two columns, three rows: a 205 x 160 block centred in 310 x 180.
        {"two columns centred", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount, TextAnchor::MiddleCenter,
         {{62.5f, 20}, {167.5f, 20}, {62.5f, 75}, {167.5f, 75}, {62.5f, 130}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetConstraint(c.constraint);
        grid->SetChildAlignment(c.alignment);
        LayoutRebuilder::ForceRebuildLayoutImmediate(RT(gridGo));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectRect(Placed(cells[i]), Rect(c.expected[i].x, c.expected[i].y, 100, 50));
        }
    }

    // Its own sizes: a square-ish block preferred (3 columns), one column at least, and the rows
    // the width makes.
    grid->SetConstraint(GridLayoutGroup::Constraint::Flexible);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(gridGo));
    EXPECT_FLOAT_EQ(grid->minWidth(), 20 + 105 - 5);
    EXPECT_FLOAT_EQ(grid->preferredWidth(), 20 + 3 * 105 - 5);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 20 + 2 * 55 - 5);
    grid->SetConstraintCount(0);
    EXPECT_EQ(grid->constraintCount(), 1);
}

TEST_F(LayoutTest, ContentSizeFitterSizesItsRectToTheLayout) {
    GameObject* list = Container({10, 10});
    RT(list)->SetPivot({0.5f, 1});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->SetPadding(RectOffset(0, 0, 5, 5));
    group->SetSpacing(10);
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    GameObject* a = Node("a", list->transform());
    GameObject* b = Node("b", list->transform());
    Element(a, 40, 120, -1, -1, 30);
    Element(b, 70, 90, -1, -1, 50);
    clock.Advance();

    // Min width 70; preferred height 5 + 30 + 10 + 50 + 5. The children fill the fitted width.
    ExpectNear(RT(list)->sizeDelta(), {70, 100});
    ExpectRect(Placed(a), Rect(0, 5, 70, 30));
    ExpectRect(Placed(b), Rect(0, 45, 70, 50));

    // A child's new preference reaches the fitter on the next frame.
    b->GetComponent<LayoutElement>()->SetPreferredHeight(80);
    EXPECT_NEAR(RT(list)->sizeDelta().y, 100, 1e-4f);
    clock.Advance();
    EXPECT_NEAR(RT(list)->sizeDelta().y, 130, 1e-4f);

    // Unconstrained leaves the size alone.
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::Unconstrained);
    RT(list)->SetSizeDelta({70, 12});
    clock.Advance();
    EXPECT_NEAR(RT(list)->sizeDelta().y, 12, 1e-4f);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenLeaveTheLayout) {
    GameObject* row = Container({300, 50});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    std::vector<GameObject*> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(Node("child", row->transform(), {7, 7}));
        Element(children.back(), -1, 50, -1);
    }
    auto* ignorer = children[1]->GetComponent<LayoutElement>();
    ignorer->SetIgnoreLayout(true);
    clock.Advance();
    EXPECT_NEAR(Placed(children[0]).x(), 0, 1e-4f);
    EXPECT_NEAR(Placed(children[2]).x(), 50, 1e-4f);
    // The ignored child keeps its own rect.
    ExpectNear(RT(children[1])->sizeDelta(), {7, 7});
    EXPECT_FLOAT_EQ(group->preferredWidth(), 100);

    ignorer->SetIgnoreLayout(false);
    clock.Advance();
    EXPECT_NEAR(Placed(children[2]).x(), 100, 1e-4f);

    // Switching a child off relays the others on the next frame, even a child with no UI
    // component of its own to say so.
    group->SetSpacing(10);
    GameObject* plain = Node("plain", row->transform(), {25, 25});
    RT(plain)->SetAsFirstSibling();
    clock.Advance();
    EXPECT_NEAR(Placed(children[0]).x(), 10, 1e-4f);  // after the plain child (width 0) and a spacing
    plain->SetActive(false);
    clock.Advance();
    EXPECT_NEAR(Placed(children[0]).x(), 0, 1e-4f);
    children[0]->SetActive(false);
    clock.Advance();
    EXPECT_NEAR(Placed(children[1]).x(), 0, 1e-4f);
    EXPECT_NEAR(Placed(children[2]).x(), 60, 1e-4f);
    EXPECT_FLOAT_EQ(group->preferredWidth(), 110);
}

namespace {

// A layout element behind another base and a virtual one, so its interface sits away from the
// component's start: what the layout reads of it goes through that offset.
struct PaddingBase {
    virtual ~PaddingBase() = default;
    double padding[3] = {1, 2, 3};
};
class SizedElement : public MonoBehaviour, public PaddingBase, public virtual ILayoutElement {
public:
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return min; }
    float preferredWidth() const override { return preferred; }
    float flexibleWidth() const override { return flexible; }
    float minHeight() const override { return min / 2; }
    float preferredHeight() const override { return preferred / 2; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return priority; }
    float min = -1, preferred = -1, flexible = -1;
    int priority = 1;
};

}  // namespace

TEST_F(LayoutTest, SizesReadAtOnceMatchTheSeparateReadsAndPlaceChildrenByThem) {
    // Exactly the preferred widths: no room for the flexible ones to grow into.
    GameObject* row = Container({235, 50});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    struct Case {
        float min, preferred, flexible;
        int priority;
        bool enabled;
        float plainPreferred;  // the plain LayoutElement beside it, priority 1
    } cases[] = {
        {10, 60, -1, 1, true, 40},   // equal priorities: the larger preferred
        {10, 30, 2, 2, true, 90},    // the higher priority wins though smaller
        {80, 30, -1, 1, true, 40},   // preferred raised to the minimum
        {10, 60, 1, 1, false, 40},   // disabled: only the plain element counts
        {-1, -1, -1, 5, true, 25},   // no opinion at the higher priority
    };
    std::vector<GameObject*> children;
    for (const Case& c : cases) {
        GameObject* child = Node("child", row->transform(), {5, 5});
        Element(child, -1, c.plainPreferred, -1, -1, c.plainPreferred, -1);
        auto* sized = child->AddComponent<SizedElement>();
        sized->min = c.min;
        sized->preferred = c.preferred;
        sized->flexible = c.flexible;
        sized->priority = c.priority;
        sized->SetEnabled(c.enabled);
        children.push_back(child);
    }
    clock.Advance();
    const float expectedWidths[] = {60, 30, 80, 40, 25};
    float x = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        RectTransform* rect = RT(children[i]);
        for (int axis : {0, 1}) {
            float min = 0, preferred = 0, flexible = 0;
            LayoutUtility::GetSizes(rect, axis, min, preferred, flexible);
            EXPECT_FLOAT_EQ(min, LayoutUtility::GetMinSize(rect, axis));
            EXPECT_FLOAT_EQ(preferred, LayoutUtility::GetPreferredSize(rect, axis));
            EXPECT_FLOAT_EQ(flexible, LayoutUtility::GetFlexibleSize(rect, axis));
        }
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), expectedWidths[i]);
        EXPECT_NEAR(Placed(children[i]).x(), x, 1e-4f);
        EXPECT_NEAR(Placed(children[i]).width(), expectedWidths[i], 1e-4f);
        x += expectedWidths[i];
    }
    EXPECT_FLOAT_EQ(group->preferredWidth(), x);
    GameObject* row2 = Container({400, 50});
    row2->AddComponent<HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
    // Another object of the same type reads its own values through the same offset.
    GameObject* other = Node("other", row2->transform(), {5, 5});
    other->AddComponent<SizedElement>()->preferred = 123;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(row2));
    EXPECT_NEAR(Placed(other).width(), 123, 1e-4f);
}
