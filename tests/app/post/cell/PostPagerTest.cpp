/*
 * Checks the row of page dots: how many there are, their scale, colour and position, and how the
 * row slides as the page changes. Up to seven pages get one dot each; beyond that, nine dots form
 * a window of five full-size main dots with two smaller ones on either side. Setup builds the row,
 * and UpdateSelect then moves the selection, either at once or with a slide that the TestClock
 * drives. Pages should be stepped with Select, which lets each slide finish before the next
 * begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/post/cell/PostPager.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"

namespace PostPagerTesting {
namespace {

using Tamsine::UI::PostPager;

const Engine::Color Selected{1, 0, 0, 1};
const Engine::Color Unselected{0.5f, 0.5f, 0.5f, 1};

// Nine dots 14 wide, 12 apart, 8 from the left, with two small sizes given out of order.
class PostPagerTest : public ::testing::Test {
protected:
    PostPagerTest() {
        PostPager::RegisterTemplate();
        pager = Engine::Template<PostPager>::Load(PostPager::TemplatePath).Instantiate(nullptr);
        // The expected rows show 0.75 next to the main dots and 0.5 at the outer edge, so the
        // order given here must not matter.
        pager->smallPointSizes = {0.75f, 0.5f};
        pager->selectColor = Selected;
        pager->unselectColor = Unselected;
    }
    ~PostPagerTest() override { Engine::Object::DestroyImmediate(pager->gameObject()); }

    // The step of 26 is a dot plus a gap, 14 + 12. The offset of 15 is the left margin of 8 plus
    // half a dot, so dot 2 rests at 67.
    static float RestX(int i) { return 26.0f * static_cast<float>(i) + 15.0f; }
    std::vector<float> Scales() const {
        std::vector<float> scales;
        for (const auto& dot : pager->PointClones()) scales.push_back(dot->transform()->localScale().x);
        return scales;
    }
    // Returns -1 when no dot has the selected colour. The scan goes on after a match so that a
    // second selected dot fails the test.
    int SelectedDot() const {
        int found = -1;
        for (std::size_t i = 0; i < pager->PointClones().size(); ++i)
            if (pager->PointClones()[i]->color() == Selected) {
                EXPECT_EQ(found, -1) << "two dots are selected";
                found = static_cast<int>(i);
            }
        return found;
    }
    float X(int i) const { return pager->PointClones()[static_cast<std::size_t>(i)]->rectTransform()->anchoredPosition().x; }
    void ExpectAtRest() const {
        for (int i = 0; i < static_cast<int>(pager->PointClones().size()); ++i) EXPECT_FLOAT_EQ(X(i), RestX(i)) << "dot " << i;
    }
    // The 0.6 seconds outlast the half-second slide, so the row is at rest when this returns.
    void Select(int page) {
        pager->UpdateSelect(page, false);
        clock.AdvanceSeconds(0.6);
    }

    Engine::TestClock clock;
    PostPager* pager = nullptr;
};

TEST_F(PostPagerTest, PagesUpToSevenGetOnePlainDotEachAndMoreGetTheNineDotWindow) {
    // Widths are dots plus gaps plus 16 for both margins: seven dots give 98 + 72 + 16 = 186. In
    // the nine-dot window page 0 sits on dot 2, the first main dot, and dots 0 and 1 have scale 0
    // because no pages come before it.
    struct Case {
        int pages;
        int dots;
        float width;
        std::vector<float> scales;
        int selected;
    } cases[] = {
        {1, 1, 14 + 16, {1}, 0},
        {7, 7, 7 * 14 + 6 * 12 + 16, {1, 1, 1, 1, 1, 1, 1}, 0},
        {8, 9, 9 * 14 + 8 * 12 + 16, {0, 0, 1, 1, 1, 1, 1, 0.75f, 0.5f}, 2},
        {20, 9, 9 * 14 + 8 * 12 + 16, {0, 0, 1, 1, 1, 1, 1, 0.75f, 0.5f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages");
        pager->Setup(c.pages);
        // Passing true places the dots without a slide, so they are checked at rest with no clock
        // advance.
        pager->UpdateSelect(0, true);
        ASSERT_EQ(pager->PointClones().size(), static_cast<std::size_t>(c.dots));
        EXPECT_FLOAT_EQ(pager->pointRoot->sizeDelta().x, c.width);
        EXPECT_EQ(Scales(), c.scales);
        EXPECT_EQ(SelectedDot(), c.selected);
        ExpectAtRest();
    }
    EXPECT_EQ(pager->MainPointCount(), 5);
}

TEST_F(PostPagerTest, ARunThroughTwentyPagesSlidesTheWindowAtItsEndsBothWays) {
    // A small dot has scale 0 when its page does not exist. At page 5 the main dots stand for
    // pages 1 to 5, so dot 1 is page 0 at 0.75 and dot 0 is empty. At page 18 they stand for 14 to
    // 18, leaving only page 19 on the right. Going back, the selection moves from dot 6 to dot 2
    // before the window slides again at page 14.
    struct Step {
        int page;
        int selected;
        std::vector<float> scales;
    } steps[] = {
        {1, 3, {0, 0, 1, 1, 1, 1, 1, 0.75f, 0.5f}},      {4, 6, {0, 0, 1, 1, 1, 1, 1, 0.75f, 0.5f}},
        {5, 6, {0, 0.75f, 1, 1, 1, 1, 1, 0.75f, 0.5f}},  {6, 6, {0.5f, 0.75f, 1, 1, 1, 1, 1, 0.75f, 0.5f}},
        {18, 6, {0.5f, 0.75f, 1, 1, 1, 1, 1, 0.75f, 0}}, {19, 6, {0.5f, 0.75f, 1, 1, 1, 1, 1, 0, 0}},
        {18, 5, {0.5f, 0.75f, 1, 1, 1, 1, 1, 0, 0}},     {15, 2, {0.5f, 0.75f, 1, 1, 1, 1, 1, 0, 0}},
        {14, 2, {0.5f, 0.75f, 1, 1, 1, 1, 1, 0.75f, 0}}, {0, 2, {0, 0, 1, 1, 1, 1, 1, 0.75f, 0.5f}},
    };
    pager->Setup(20);
    pager->UpdateSelect(0, true);
    // Has to match the page selected above, since the loop steps one page at a time from here.
    int page = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("page " + std::to_string(step.page));
        while (page != step.page) Select(page += page < step.page ? 1 : -1);
        EXPECT_EQ(SelectedDot(), step.selected);
        EXPECT_EQ(Scales(), step.scales);
        ExpectAtRest();
    }
}

TEST_F(PostPagerTest, LeavingTheMiddleSlidesEveryDotOneStepOverHalfASecond) {
    pager->Setup(20);
    pager->UpdateSelect(0, true);
    // Page 4 puts the selection on the last main dot, so the next page has to slide the window.
    for (int page = 1; page <= 4; ++page) Select(page);

    pager->UpdateSelect(5, false);
    // Forward: each dot starts one step to the right, with the scale of its right neighbour, and
    // shrinks or grows into its own.
    EXPECT_FLOAT_EQ(X(0), RestX(0) + 26);
    EXPECT_FLOAT_EQ(X(8), RestX(8) + 26);
    EXPECT_FLOAT_EQ(pager->PointClones()[1]->transform()->localScale().x, 1.0f);
    clock.AdvanceSeconds(0.25);
    EXPECT_GT(X(0), RestX(0));
    EXPECT_LT(X(0), RestX(0) + 26);
    // Together with the 0.25 seconds above this passes the half second the slide takes.
    clock.AdvanceSeconds(0.3);
    ExpectAtRest();
    EXPECT_FLOAT_EQ(pager->PointClones()[1]->transform()->localScale().x, 0.75f);

    // Backward past the first main dot: they start one step to the left.
    for (int page = 4; page >= 1; --page) Select(page);
    pager->UpdateSelect(0, false);
    clock.Advance();
    EXPECT_LT(X(3), RestX(3));
    clock.AdvanceSeconds(0.6);
    ExpectAtRest();
    EXPECT_EQ(SelectedDot(), 2);
}

TEST_F(PostPagerTest, TheSamePageTwiceStartsNoSlide) {
    pager->Setup(20);
    pager->UpdateSelect(0, true);
    // Page 6 is on the last main dot, where a further step forward would slide the window.
    for (int page = 1; page <= 6; ++page) Select(page);
    const std::vector<float> before = Scales();
    pager->UpdateSelect(6, false);
    clock.Advance();
    ExpectAtRest();
    EXPECT_EQ(Scales(), before);
    EXPECT_EQ(SelectedDot(), 6);
}

TEST_F(PostPagerTest, ASecondSetupContinuesFromTheLastSelection) {
    pager->Setup(20);
    pager->UpdateSelect(0, true);
    for (int page = 1; page <= 6; ++page) Select(page);
    pager->Setup(20);
    // The second Setup replaces the dots of the first rather than adding to them.
    ASSERT_EQ(pager->PointClones().size(), 9u);
    // The main position is kept: the next page slides the window rather than starting over.
    pager->UpdateSelect(7, false);
    EXPECT_FLOAT_EQ(X(0), RestX(0) + 26);
    clock.AdvanceSeconds(0.6);
    EXPECT_EQ(SelectedDot(), 6);
}

TEST_F(PostPagerTest, HostileCountsAndIndicesNeitherCrashNorGrowTheRow) {
    for (int pages : {0, -5, 2147483647}) {
        SCOPED_TRACE(pages);
        pager->Setup(pages);
        EXPECT_LE(pager->PointClones().size(), 9u);
        // The smallest int is written as a subtraction because 2147483648 does not fit in an int.
        // These calls follow each other with no clock advance, so each new selection meets a slide
        // that may still be running.
        for (int select : {2147483647, -2147483647 - 1, 3}) pager->UpdateSelect(select, false);
        clock.AdvanceSeconds(0.6);
        for (float scale : Scales()) EXPECT_TRUE(std::isfinite(scale));
    }
}

}  // namespace
}  // namespace PostPagerTesting
