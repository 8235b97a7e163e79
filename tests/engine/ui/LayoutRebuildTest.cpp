/*
 * Checks when and in what order UI layout is recomputed: which rect a change queues, when the
 * queued rebuild runs, and how an overridden pass or a competing size source alters the result.
 * The helper components cap a fitter's width, replace a group's horizontal placement, or log the
 * layout calls they get. Tests build objects under an overlay canvas, then either advance the
 * clock by one frame, which runs whatever is queued, or force a rebuild of one rect at once.
 * Results are read back from the rects, so a check placed before the frame or the forced rebuild
 * still sees the old layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/FixedAdvanceTextMeasurer.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A fitter that caps the width its base pass gives.
class CappedFitter : public ContentSizeFitter {
public:
    // Zero, the default, switches the cap off, so the fitter acts like its base until a test sets
    // a width.
    float maxWidth = 0;
    int horizontalPasses = 0;
    // The base pass has to come first: it writes the fitted width that is compared here and would
    // overwrite an earlier cap. The height is carried over as it stands, because the vertical pass
    // settles it later from the narrowed width.
    void SetLayoutHorizontal() override {
        ContentSizeFitter::SetLayoutHorizontal();
        ++horizontalPasses;
        RectTransform* rect = rectTransform();
        if (maxWidth > 0 && rect->sizeDelta().x > maxWidth) rect->SetSizeDelta({maxWidth, rect->sizeDelta().y});
    }
};

// A row that lays its children out right to left by replacing the horizontal pass.
class RightToLeftRow : public HorizontalLayoutGroup {
public:
    // Keeps a running right edge that starts inside the right padding and moves left by each
    // child's width plus the spacing. Left padding is not read and no spare width is shared out,
    // so children wider than the row in total run past its left edge.
    void SetLayoutHorizontal() override {
        float right = rectTransform()->rect().width() - static_cast<float>(padding().right);
        for (RectTransform* child : rectChildren()) {
            const float width = LayoutUtility::GetPreferredWidth(child);
            SetChildAlongAxis(child, 0, right - width, width);
            right -= width + spacing();
        }
    }
};

// Records the order of the layout calls it gets.
class Probe : public UIBehaviour, public ILayoutElement, public ILayoutController {
public:
    // Has to be set before the first layout call, which appends through it without a check. Probes
    // of one test share the same vector, so calls on different objects fall into a single
    // sequence.
    std::vector<std::string>* log = nullptr;
    void CalculateLayoutInputHorizontal() override { log->push_back(name() + ".calcH"); }
    void CalculateLayoutInputVertical() override { log->push_back(name() + ".calcV"); }
    void SetLayoutHorizontal() override { log->push_back(name() + ".setH"); }
    void SetLayoutVertical() override { log->push_back(name() + ".setV"); }
    // A negative size means no opinion, so a probe takes part in the passes without changing the
    // sizes of the group it sits beside.
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }
};

class LayoutRebuildTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the clock exists before the
    // canvas is built.
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
};

}  // namespace

TEST_F(LayoutRebuildTest, PassesRunHorizontalThenVerticalBottomUpThenTopDown) {
    std::vector<std::string> log;
    GameObject* root = Node("root", canvas->transform());
    root->AddComponent<VerticalLayoutGroup>();
    root->AddComponent<Probe>()->log = &log;
    GameObject* child = Node("child", root->transform());
    child->AddComponent<HorizontalLayoutGroup>();
    child->AddComponent<Probe>()->log = &log;
    GameObject* leaf = Node("leaf", child->transform());
    leaf->AddComponent<Probe>()->log = &log;
    // Drops anything logged while the hierarchy was being built, so the comparison covers the
    // forced rebuild alone.
    log.clear();
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(root));
    // Sizes are gathered from the leaf up because a group's own sizes come from its children, and
    // set from the root down because a parent decides its children's rects. Vertical input is
    // gathered only after the widths are set, which lets a height depend on a width.
    EXPECT_EQ(log, (std::vector<std::string>{"leaf.calcH", "child.calcH", "root.calcH", "root.setH", "child.setH",
                                             "leaf.setH", "leaf.calcV", "child.calcV", "root.calcV", "root.setV",
                                             "child.setV", "leaf.setV"}));
}

TEST_F(LayoutRebuildTest, ACustomHorizontalPassShapesTheVerticalPass) {
    // A wrapping text sized by a fitter whose width pass caps it at 100: the height pass then
    // sees the capped width and wraps the text onto two lines.
    GameObject* label = Node("label", canvas->transform());
    auto* text = label->AddComponent<Text>();
    text->SetMeasurer(std::make_shared<FixedAdvanceTextMeasurer>());
    text->SetFontSize(20);  // 10 units per character with the fixed-advance measurer
    text->SetText("Hello world!!");
    auto* fitter = label->AddComponent<CappedFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    clock.Advance();
    ExpectNear(RT(label)->sizeDelta(), {130, 20});

    fitter->maxWidth = 100;
    // Writing the plain field notifies nothing, so the label has to be marked by hand for the cap
    // to take effect.
    LayoutRebuilder::MarkLayoutForRebuild(RT(label));
    clock.Advance();
    // Ten characters fit in 100, so the text breaks at the space into two lines of 20.
    ExpectNear(RT(label)->sizeDelta(), {100, 40});
    EXPECT_GE(fitter->horizontalPasses, 2);

    // A new text resizes the label on the next frame.
    text->SetText("Hi");
    // Two characters need 20, which is under the cap, so the fitted width stands and the height
    // drops back to one line.
    clock.Advance();
    ExpectNear(RT(label)->sizeDelta(), {20, 20});
}

TEST_F(LayoutRebuildTest, ASubclassCanReplaceAGroupsPass) {
    GameObject* rowGo = Node("row", canvas->transform(), {300, 40});
    auto* row = rowGo->AddComponent<RightToLeftRow>();
    row->SetPadding(RectOffset(0, 10, 0, 0));
    row->SetSpacing(5);
    // With expansion off, the inherited vertical pass leaves the second child at its preferred
    // height of 30 instead of stretching it over the row's 40.
    row->SetChildForceExpandHeight(false);
    auto* first = Node("first", rowGo->transform())->AddComponent<LayoutElement>();
    first->SetPreferredWidth(50);
    first->SetPreferredHeight(20);
    auto* second = Node("second", rowGo->transform())->AddComponent<LayoutElement>();
    second->SetPreferredWidth(80);
    second->SetPreferredHeight(30);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(rowGo));
    // First child at the right edge less padding, the next to its left; the vertical pass is the
    // base group's.
    const Rect parentRect = RT(rowGo)->rect();
    // Adding the child's xMin to its local position gives its left edge, and subtracting the
    // parent's xMin measures that from the row's left side, whatever the pivots are.
    auto left = [&](LayoutElement* e) { return RT(e->gameObject())->localPosition().x + RT(e->gameObject())->rect().xMin() - parentRect.xMin(); };
    // The running edge starts at 300 - 10 = 290, so the first child begins at 290 - 50 = 240. The
    // next edge is 240 - 5 = 235, and 235 - 80 = 155.
    EXPECT_NEAR(left(first), 240, 1e-4f);
    EXPECT_NEAR(left(second), 155, 1e-4f);
    ExpectNear(RT(second->gameObject())->sizeDelta(), {80, 30});
}

TEST_F(LayoutRebuildTest, LayoutPropertiesGoByPriorityThenLargest) {
    GameObject* go = Node("element", canvas->transform());
    auto* image = go->AddComponent<Image>();
    image->SetSprite(MakeSprite(64, 32));  // preferred 64 x 32, priority 0
    auto* element = go->AddComponent<LayoutElement>();

    struct Case {
        const char* name;
        int priority;
        float preferredWidth;
        bool enabled;
        float expected;
        // Says which component must be reported as the source, so a right value taken from the
        // wrong component still fails.
        bool elementWins;
    };
    const std::vector<Case> cases = {
        {"higher priority wins even when smaller", 1, 30, true, 30, true},
        {"lower priority loses", -1, 30, true, 64, false},
        {"equal priority: the larger", 0, 30, true, 64, false},
        {"equal priority: the larger, the element", 0, 100, true, 100, true},
        {"no opinion", 1, -1, true, 64, false},
        {"disabled elements do not count", 1, 30, false, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Priority, width and enabled state are all set again for each case, so nothing carries
        // over from the one before.
        element->SetLayoutPriority(c.priority);
        element->SetPreferredWidth(c.preferredWidth);
        element->SetEnabled(c.enabled);
        ILayoutElement* source = nullptr;
        const float value = LayoutUtility::GetLayoutProperty(
            RT(go), [](ILayoutElement& e) { return e.preferredWidth(); }, 0, &source);
        EXPECT_FLOAT_EQ(value, c.expected);
        // Both sides are compared as interface pointers, since the interface part of a component
        // may lie at another address than the component itself.
        EXPECT_EQ(source, c.elementWins ? static_cast<ILayoutElement*>(element) : static_cast<ILayoutElement*>(image));
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(RT(go)), c.expected);
    }
    // Preferred sizes are never below the minimum.
    element->SetEnabled(true);
    element->SetLayoutPriority(1);
    // The element's preferred 10 beats the image's 64 by priority and is then raised to the
    // minimum of 120. It gives no height, so the preferred height still comes from the image.
    element->SetMinWidth(120);
    element->SetPreferredWidth(10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(RT(go)), 120);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(RT(go)), 120);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(RT(go)), 32);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(RT(go)), 0);
    // A null rect gives 0 instead of failing.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(nullptr), 0);
}

TEST_F(LayoutRebuildTest, MarkingQueuesTheOutermostGroupOnceUntilTheLayoutPhase) {
    GameObject* outer = Node("outer", canvas->transform(), {200, 200});
    auto* outerGroup = outer->AddComponent<VerticalLayoutGroup>();
    outerGroup->SetChildForceExpandHeight(false);
    GameObject* inner = Node("inner", outer->transform());
    auto* innerGroup = inner->AddComponent<HorizontalLayoutGroup>();
    innerGroup->SetChildForceExpandWidth(false);
    innerGroup->SetChildForceExpandHeight(false);
    GameObject* leaf = Node("leaf", inner->transform());
    auto* element = leaf->AddComponent<LayoutElement>();
    element->SetPreferredWidth(40);
    element->SetPreferredHeight(40);
    clock.Advance();
    EXPECT_EQ(CanvasUpdateRegistry::LayoutQueueCount(), 0u);
    ExpectNear(RT(inner)->sizeDelta(), {200, 40});

    // Several changes below the same root queue one rebuild, of the root, run in the Layout phase.
    element->SetPreferredHeight(70);
    element->SetPreferredWidth(60);
    LayoutRebuilder::MarkLayoutForRebuild(RT(inner));
    // The leaf and the inner row both lead up to the same outer group, so the three requests end
    // as one queue entry.
    EXPECT_EQ(CanvasUpdateRegistry::LayoutQueueCount(), 1u);
    EXPECT_NEAR(RT(inner)->sizeDelta().y, 40, 1e-4f);
    clock.Advance();
    EXPECT_EQ(CanvasUpdateRegistry::LayoutQueueCount(), 0u);
    ExpectNear(RT(inner)->sizeDelta(), {200, 70});
    ExpectNear(RT(leaf)->sizeDelta(), {60, 70});

    // ForceRebuildLayoutImmediate lays out at once, from the rect it is given.
    element->SetPreferredHeight(90);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(outer));
    ExpectNear(RT(inner)->sizeDelta(), {200, 90});
    // Rebuilding again changes nothing.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(outer));
    ExpectNear(RT(leaf)->sizeDelta(), {60, 90});

    // A rect without a layout controller and no group above is no layout root.
    GameObject* loose = Node("loose", canvas->transform());
    // Compared against a count taken here and not against zero, because no frame has run since the
    // last height change and the queue need not be empty.
    const std::size_t queued = CanvasUpdateRegistry::LayoutQueueCount();
    LayoutRebuilder::MarkLayoutForRebuild(RT(loose));
    LayoutRebuilder::MarkLayoutForRebuild(nullptr);
    EXPECT_EQ(CanvasUpdateRegistry::LayoutQueueCount(), queued);

    // A disabled group no longer counts as a root: its child is the root now.
    outerGroup->SetEnabled(false);
    // Runs whatever disabling the group queued, so the next change is laid out with the inner
    // group as root.
    clock.Advance();
    element->SetPreferredHeight(15);
    clock.Advance();
    ExpectNear(RT(leaf)->sizeDelta(), {60, 15});
    // The inner group sizes its children, not itself, so with the outer group off its own height
    // stays at 90.
    ExpectNear(RT(inner)->sizeDelta(), {200, 90});
}

TEST_F(LayoutRebuildTest, AGroupOrControllerAddedAfterAWalkPassedTheObjectCountsFromThen) {
    GameObject* loose = Node("loose", canvas->transform(), {200, 200});
    GameObject* leaf = Node("leaf", loose->transform());
    auto* element = leaf->AddComponent<LayoutElement>();
    element->SetPreferredHeight(40);
    clock.Advance();
    // Walked over once while neither object controls anything: no root.
    LayoutRebuilder::MarkLayoutForRebuild(RT(leaf));
    // Finding no root here must not settle the answer for good: the same leaf has to find the
    // group added next.
    LayoutRebuilder::MarkLayoutForRebuild(RT(loose));
    EXPECT_EQ(CanvasUpdateRegistry::LayoutQueueCount(), 0u);

    auto* group = loose->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    clock.Advance();
    ExpectNear(RT(leaf)->sizeDelta(), {200, 40});
    // No explicit mark this time: the setter alone must now reach the new group.
    element->SetPreferredHeight(70);
    clock.Advance();
    ExpectNear(RT(leaf)->sizeDelta(), {200, 70});

    // Gone again: the leaf is no layout root of its own.
    Object::DestroyImmediate(group);
    clock.Advance();
    const std::size_t queued = CanvasUpdateRegistry::LayoutQueueCount();
    LayoutRebuilder::MarkLayoutForRebuild(RT(leaf));
    EXPECT_EQ(CanvasUpdateRegistry::LayoutQueueCount(), queued);
    // A controller of its own makes it one.
    leaf->AddComponent<ContentSizeFitter>();
    // Whether or not adding the fitter already queued this rect, marking it must leave just one
    // new entry.
    LayoutRebuilder::MarkLayoutForRebuild(RT(leaf));
    EXPECT_EQ(CanvasUpdateRegistry::LayoutQueueCount(), queued + 1);
}

TEST_F(LayoutRebuildTest, RootSizeChangesAndNewChildrenRelayout) {
    GameObject* row = Node("row", canvas->transform(), {100, 20});
    row->AddComponent<HorizontalLayoutGroup>();
    GameObject* a = Node("a", row->transform());
    clock.Advance();
    // Children without sizes of their own share the row's width equally: 100 or 300 for one child,
    // 150 each for two. No step in this test marks the layout by hand.
    ExpectNear(RT(a)->sizeDelta(), {100, 20});
    RT(row)->SetSizeDelta({300, 20});
    clock.Advance();
    ExpectNear(RT(a)->sizeDelta(), {300, 20});
    GameObject* b = Node("b", row->transform());
    clock.Advance();
    ExpectNear(RT(a)->sizeDelta(), {150, 20});
    ExpectNear(RT(b)->sizeDelta(), {150, 20});
    Object::DestroyImmediate(b);
    clock.Advance();
    ExpectNear(RT(a)->sizeDelta(), {300, 20});
}
