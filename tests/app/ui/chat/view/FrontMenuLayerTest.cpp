/*
 * Checks the message menu and the request notice that lie over the chat view: where the menu is
 * placed, how it fades, what closes it and which buttons it shows. The pivot cases call
 * SetAnchorPoint on a bare rect. The others open a room and go through the view, whose calls act
 * on the front layer that Open() keeps in `layer`. Placement tests hold a simulated finger down
 * before they open the menu, because its position is taken from the touch. Fades move on only as
 * the test advances `clock`.
 */
#include <gtest/gtest.h>

#include "ChatViewFixture.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace ChatViewTesting {
namespace {

using Option = MessageMenuItem::Option;

// ---- the pivot

struct AnchorCase {
    // Measured from the layer's centre, with x to the right and y upwards.
    Engine::Vector2 pos;
    Engine::Vector2 pivot;
};

class SetAnchorPointTest : public ::testing::TestWithParam<AnchorCase> {};

// Off the axes, a positive coordinate gives 1 and a negative one 0: {120, 80} gives {1, 1}, so the
// menu grows down and to the left. A y of 0 counts as below the centre. An x of 0 counts as left
// when the touch is above and as right otherwise, so {0, 80} gives {0, 1} while {0, 0} and {0,
// -80} give {1, 0}.
TEST_P(SetAnchorPointTest, TheMenuExtendsFromTheTouchTowardsTheLayersCentre) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Menu");
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    // Every expected pivot is made of zeros and ones, so starting from the middle shows that both
    // axes were really written.
    rect->SetPivot({0.5f, 0.5f});
    FrontMenuLayer::SetAnchorPoint(rect, GetParam().pos);
    EXPECT_EQ(rect->pivot(), GetParam().pivot) << GetParam().pos.x << ", " << GetParam().pos.y;
    // No fixture cleans up here, so the object is removed at once and does not linger into the
    // next case.
    Engine::Object::DestroyImmediate(go);
}

// The later rules win on the axes.
INSTANTIATE_TEST_SUITE_P(Quadrants, SetAnchorPointTest,
                         ::testing::Values(AnchorCase{{120, 80}, {1, 1}}, AnchorCase{{-120, 80}, {0, 1}},
                                           AnchorCase{{-120, -80}, {0, 0}}, AnchorCase{{120, -80}, {1, 0}},
                                           AnchorCase{{0, 0}, {1, 0}}, AnchorCase{{0, 80}, {0, 1}},
                                           AnchorCase{{0, -80}, {1, 0}}, AnchorCase{{120, 0}, {1, 0}},
                                           AnchorCase{{-120, 0}, {0, 0}}));

// ---- the menu on the chat view

class FrontMenuLayerTest : public ChatViewFixture {
protected:
    // Ten read texts under a date row, without an unread line. If the room fails to open, `layer`
    // stays null, so tests must assert on the result before they use it.
    NativeChatView* Open() {
        NativeChatView* view = OpenRoom(Room(10, false, 0));
        if (view) layer = view->FrontLayer();
        return view;
    }
    // Held at the screen point, as a long press is.
    void Hold(Engine::Vector2 point) {
        // The frame lets the press be taken in before the test goes on. The finger stays down
        // until Let() is called.
        input.Down(0, point);
        input.Frame();
    }
    void Let() {
        input.Up(0);
        input.Frame();
    }

    // Shares the fixture's clock, so simulated input and the fades run on the same frames.
    Engine::InputSimulator input{clock};
    FrontMenuLayer* layer = nullptr;
};

TEST_F(FrontMenuLayerTest, TheMenuAndTheNoticeStartHidden) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(Active(layer->Menu()));
    EXPECT_FALSE(Active(layer->RequestDescription()));
    EXPECT_FALSE(Active(layer->CloseButton()));
}

TEST_F(FrontMenuLayerTest, ATouchUpAndRightOfTheCentrePutsTheMenusUpperRightCornerAtTheFinger) {
    NativeChatView* view = Open();
    ASSERT_NE(view, nullptr);
    // The screen is 750 x 1334 and the layer covers it: this point is up and right of its centre.
    Hold({520, 900});
    // Half of 750 x 1334 is 375 x 667, so the touch lies 145 to the right of the centre and 233
    // above it. Both are positive, which leads to the pivot {1, 1} below.
    EXPECT_EQ(layer->GetMousePosition(), Engine::Vector2(520 - 375, 900 - 667));
    // Opened while the finger is still down, since the touch gives the position. Everything is
    // checked after the finger has lifted, so the release must neither move the menu nor close it.
    MessageMenuItem* menu = view->OpenMessageMenu();
    ASSERT_NE(menu, nullptr);
    Let();
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(menu->Rect()->pivot(), Engine::Vector2(1, 1));
    const auto corners = Corners(menu->Rect());
    // With the pivot at {1, 1} the upper right corner, index 2, is the point that sits at the
    // touch.
    EXPECT_NEAR(corners[2].x, 520, 0.5f);
    EXPECT_NEAR(corners[2].y, 900, 0.5f);
}

TEST_F(FrontMenuLayerTest, ATouchDownAndLeftPutsTheLowerLeftCornerAtTheFinger) {
    NativeChatView* view = Open();
    ASSERT_NE(view, nullptr);
    // Relative to the centre this is {-275, -367}; both are negative, so the pivot is {0, 0} and
    // the lower left corner, index 0, meets the finger.
    Hold({100, 300});
    MessageMenuItem* menu = view->OpenMessageMenu();
    ASSERT_NE(menu, nullptr);
    Let();
    EXPECT_EQ(menu->Rect()->pivot(), Engine::Vector2(0, 0));
    const auto corners = Corners(menu->Rect());
    EXPECT_NEAR(corners[0].x, 100, 0.5f);
    EXPECT_NEAR(corners[0].y, 300, 0.5f);
}

TEST_F(FrontMenuLayerTest, TheMenuFadesInAndOutInAQuarterSecondAndBlocksDraggingMeanwhile) {
    NativeChatView* view = Open();
    ASSERT_NE(view, nullptr);
    auto* scroller = view->VerticalScroller();
    MessageMenuItem* menu = view->OpenMessageMenu();
    ASSERT_NE(menu, nullptr);
    Engine::CanvasGroup* group = menu->Group();
    EXPECT_TRUE(Active(menu));
    EXPECT_TRUE(Active(layer->CloseButton()));
    // Nothing is visible yet, but the menu already takes input and dragging is already blocked:
    // neither waits for the fade.
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(scroller->ignoreDrag);
    // Half of the quarter second, in steps of 1/64 that floating point holds exactly. The wide
    // bounds prove that the fade is under way without fixing its curve.
    clock.AdvanceSeconds(0.125, 1.0 / 64);
    EXPECT_GT(group->alpha(), 0.2f);
    EXPECT_LT(group->alpha(), 0.8f);
    clock.AdvanceSeconds(0.2, 1.0 / 64);
    EXPECT_FLOAT_EQ(group->alpha(), 1);

    // Closing takes input away and hides the close button at once. The menu object stays active
    // and dragging stays blocked until the fade-out has ended.
    layer->Close();
    EXPECT_FALSE(group->interactable());
    EXPECT_TRUE(Active(menu));
    EXPECT_FALSE(Active(layer->CloseButton()));
    clock.AdvanceSeconds(0.125, 1.0 / 64);
    EXPECT_TRUE(Active(menu));
    EXPECT_LT(group->alpha(), 0.8f);
    EXPECT_TRUE(scroller->ignoreDrag);
    clock.AdvanceSeconds(0.2, 1.0 / 64);
    EXPECT_FALSE(Active(menu));
    EXPECT_FALSE(scroller->ignoreDrag);
}

TEST_F(FrontMenuLayerTest, OpeningAgainWhileFadingOutShowsTheMenuFully) {
    NativeChatView* view = Open();
    ASSERT_NE(view, nullptr);
    MessageMenuItem* menu = view->OpenMessageMenu();
    clock.AdvanceSeconds(0.3);
    layer->Close();
    // Less than the quarter second, so the fade-out is caught halfway, after the 0.3 seconds above
    // had shown the menu fully.
    clock.AdvanceSeconds(0.1);
    ASSERT_EQ(view->OpenMessageMenu(), menu);
    // Long enough for the interrupted fade-out to have ended as well. If reopening did not cancel
    // it, its end would hide the menu and release dragging here.
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(Active(menu));
    EXPECT_FLOAT_EQ(menu->Group()->alpha(), 1);
    EXPECT_TRUE(menu->Group()->interactable());
    EXPECT_TRUE(view->VerticalScroller()->ignoreDrag);
    // Dragging was blocked by two openings, yet a single finished close has to release it.
    layer->Close();
    clock.AdvanceSeconds(0.5);
    EXPECT_FALSE(view->VerticalScroller()->ignoreDrag);
}

TEST_F(FrontMenuLayerTest, CopyReportAndTheCloseButtonEachCloseTheMenuAndTheNotice) {
    NativeChatView* view = Open();
    ASSERT_NE(view, nullptr);
    // 0 presses copy, 1 report and 2 the close button. The same view serves all three rounds, so
    // each later round also shows that the menu opens again after a close.
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        view->ShowChatRequestDescription(true);
        MessageMenuItem* menu = view->OpenMessageMenu();
        menu->SetOptions(Option::Copy | Option::Report);
        clock.AdvanceSeconds(0.5);
        int copies = 0;
        int reports = 0;
        auto copy = menu->CopyObservable().Subscribe([&](Engine::Rx::Unit) { ++copies; });
        auto report = menu->ReportObservable().Subscribe([&](Engine::Rx::Unit) { ++reports; });
        // The flag is static, shared by all the buttons, so it would carry over from one round to
        // the next.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(which == 0 ? menu->CopyButton() : which == 1 ? menu->ReportButton() : layer->CloseButton());
        // The counters start at zero in each round, so a press must reach its own observable once
        // and the other one not at all; the close button reaches neither.
        EXPECT_EQ(copies, which == 0 ? 1 : 0);
        EXPECT_EQ(reports, which == 1 ? 1 : 0);
        EXPECT_FALSE(Active(layer->RequestDescription()));
        EXPECT_FALSE(menu->Group()->interactable());
        clock.AdvanceSeconds(0.5);
        EXPECT_FALSE(Active(menu));
        // The menu outlives the round while the counters do not, so the subscriptions that refer
        // to them have to end here.
        copy.Dispose();
        report.Dispose();
    }
}

TEST_F(FrontMenuLayerTest, TheNoticeShowsUntilTheLayerCloses) {
    NativeChatView* view = Open();
    ASSERT_NE(view, nullptr);
    view->ShowChatRequestDescription(true);
    EXPECT_TRUE(Active(layer->RequestDescription()));
    view->ShowChatRequestDescription(false);
    EXPECT_FALSE(Active(layer->RequestDescription()));
    // Shown once more, so that it is the close and not the earlier call with false that hides it.
    view->ShowChatRequestDescription(true);
    layer->Close();
    EXPECT_FALSE(Active(layer->RequestDescription()));
}

struct OptionCase {
    Option options;
    bool copy;
    bool report;
};

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class MessageMenuOptionsTest : public FrontMenuLayerTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(MessageMenuOptionsTest, TheMenuShowsTheButtonsItIsGiven) {
    NativeChatView* view = Open();
    ASSERT_NE(view, nullptr);
    MessageMenuItem* menu = view->OpenMessageMenu();
    // Given twice: the second set stands.
    menu->SetOptions(Option::Copy | Option::Report);
    // Coming from both buttons shows that options left out are switched off again: with None, both
    // have to disappear.
    menu->SetOptions(GetParam().options);
    EXPECT_EQ(Active(menu->CopyButton()), GetParam().copy);
    EXPECT_EQ(Active(menu->ReportButton()), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(Options, MessageMenuOptionsTest,
                         ::testing::Values(OptionCase{Option::None, false, false}, OptionCase{Option::Copy, true, false},
                                           OptionCase{Option::Report, false, true},
                                           OptionCase{Option::Copy | Option::Report, true, true}));

TEST_F(FrontMenuLayerTest, AMenuWithOneOptionIsOneRowHigh) {
    NativeChatView* view = Open();
    ASSERT_NE(view, nullptr);
    MessageMenuItem* menu = view->OpenMessageMenu();
    menu->SetOptions(Option::Copy | Option::Report);
    // Frames pass before each measurement so that the layout has caught up with the new set of
    // buttons.
    clock.AdvanceFrames(2);
    const float both = menu->Rect()->rect().height();
    menu->SetOptions(Option::Report);
    clock.AdvanceFrames(2);
    const float one = menu->Rect()->rect().height();
    // About half, with room for padding: if two rows were 200 high, one would have to be between
    // 80 and 120.
    EXPECT_GT(one, both * 0.4f);
    EXPECT_LT(one, both * 0.6f);
}

}  // namespace
}  // namespace ChatViewTesting
