#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatViewFixture.h"
#include "engine/input/AppLifecycle.h"
#include "framework/input/ChatInputField.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace ChatViewTesting {
namespace {

using Brivel::Input::ChatInputFieldMode;

class NativeChatViewTest : public ChatViewFixture {};

// ---- where a room opens

TEST_F(NativeChatViewTest, ARoomWithUnreadMessagesOpensWithTheUnreadLineAtTheTop) {
    // Room puts the unread line of these arguments at row 21. The assertion on its type fails
    // first if that layout changes, before the position checks can mislead.
    const auto rows = Room(20, true, 12);
    NativeChatView* view = OpenRoom(rows);
    ASSERT_NE(view, nullptr);
    const int unreadRow = 21;
    ASSERT_TRUE(dynamic_cast<NativeChatUnReadItem::Data*>(rows[unreadRow].get()));
    auto* line = CellOf<StandInCell<NativeChatUnReadItem::Data>>(*view, unreadRow);
    ASSERT_NE(line, nullptr);
    // Its top edge at the window's top edge (less the list's padding); the row above is out of view.
    const float windowTop = Corners(RectOfGo(view->ScrollListView()->gameObject()))[1].y;
    // Together the two checks put the line's top edge from 0 to 13 units below the window's top.
    // The first alone would also accept a line cut off by the window.
    EXPECT_NEAR(Corners(line->RectTransform())[1].y, windowTop, 13.0f);
    EXPECT_LE(Corners(line->RectTransform())[1].y, windowTop);
    auto* above = CellOf<StandInCell<NativeChatMessageItem::Data>>(*view, unreadRow - 1);
    // A row out of view need not have a cell. If it has one, its lower edge must be at or above
    // the window's top, with half a unit allowed for rounding.
    if (above) {
        EXPECT_GE(Corners(above->RectTransform())[0].y, windowTop - 0.5f);
    }
}

TEST_F(NativeChatViewTest, ARoomWithoutUnreadMessagesShowsTheNewestRowAtTheBottom) {
    const auto rows = Room(30, false, 0);
    NativeChatView* view = OpenRoom(rows);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(*view).second, rows.Count() - 1);
    // Showing the last row is not enough: the lowest cell must also end at the window's lower
    // edge, within 13 units.
    EXPECT_NEAR(LowestCellBottom(*view), WindowBottom(*view), 13.0f);
}

// Setup is called here without the rest of what OpenRoom does. Although the rows include unread
// ones, the list stays at row 0, so choosing the opening position is a separate step from binding.
TEST_F(NativeChatViewTest, SetupAloneBindsTheRowsFromTheTop) {
    NativeChatView* view = OpenView();
    ASSERT_NE(view, nullptr);
    const auto rows = Room(30, true, 5);
    view->Setup(rows, {}, {}, {}, {}, {});
    clock.AdvanceFrames(3);
    EXPECT_EQ(Shown(*view).first, 0);
}

// ---- the keyboard

class NativeChatKeyboardTest : public ChatViewFixture {
protected:
    // Gives the layers a bottom inset of 34, so that the tests can see it taken off the keyboard's
    // height.
    NativeChatKeyboardTest() { Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {0, SafeBottom, 0, 0}); }
    static constexpr float SafeBottom = 34;

    NativeChatView* OpenWithBar() {
        // Without unread messages the room opens at its newest row, which is where the bottom test
        // has to start.
        NativeChatView* view = OpenRoom(Room(30, false, 0));
        if (view) view->SetupInputField(ChatInputFieldMode::TextAndVoice);
        return view;
    }
    // Reports a keyboard height through the bar's own action, so the bar must have been set up.
    // Three frames then let the list lay itself out again.
    void Report(NativeChatView& view, int height) {
        view.InputField()->onHeightChangedAction().Invoke(height);
        clock.AdvanceFrames(3);
    }
};

TEST_F(NativeChatKeyboardTest, TheKeyboardOpeningAtTheBottomKeepsTheLastRowInView) {
    NativeChatView* view = OpenWithBar();
    ASSERT_NE(view, nullptr);
    const int last = view->ScrollListView()->DataCount() - 1;
    // If the list did not start at its end, this would test the scrolled-up case instead.
    ASSERT_EQ(Shown(*view).second, last);
    Report(*view, 600);
    // The view is raised by the height less the inset: 600 - 34 = 566. Only the bottom offset
    // moves, the left one stays 0.
    EXPECT_FLOAT_EQ(view->Rect()->offsetMin().y, 600 - SafeBottom);
    EXPECT_FLOAT_EQ(view->Rect()->offsetMin().x, 0);
    EXPECT_EQ(Shown(*view).second, last);
    EXPECT_NEAR(LowestCellBottom(*view), WindowBottom(*view), 13.0f);
    // And closing it again.
    Report(*view, 100);
    // From 600 down to 100 the window grows again, and the last row has to follow its lower edge
    // down.
    EXPECT_EQ(Shown(*view).second, last);
    EXPECT_NEAR(LowestCellBottom(*view), WindowBottom(*view), 13.0f);
}

TEST_F(NativeChatKeyboardTest, TheKeyboardOpeningWhileScrolledUpLeavesTheRowsWhereTheyAre) {
    NativeChatView* view = OpenWithBar();
    ASSERT_NE(view, nullptr);
    view->ScrollListView()->ToIndex(5);
    clock.AdvanceFrames(3);
    const auto before = Shown(*view);
    auto* top = CellOf<StandInCell<NativeChatMessageItem::Data>>(*view, before.first);
    ASSERT_NE(top, nullptr);
    // The cell's place on the screen is remembered, since the same first row could still be shown
    // at a shifted position.
    const float topY = Corners(top->RectTransform())[1].y;
    Report(*view, 600);
    EXPECT_EQ(Shown(*view).first, before.first);
    // The window loses height from below, so rows drop out of view at the end while the first one
    // stays put.
    EXPECT_LT(Shown(*view).second, before.second);
    EXPECT_FLOAT_EQ(Corners(top->RectTransform())[1].y, topY);
}

TEST_F(NativeChatKeyboardTest, TheSameHeightTwiceChangesNothing) {
    NativeChatView* view = OpenWithBar();
    ASSERT_NE(view, nullptr);
    Report(*view, 600);
    // The height is remembered as reported, 600, not as the 566 it moves the view by.
    EXPECT_EQ(view->PrevKeyboardHeight(), 600);
    // Moved by someone else: a repeated report must not put it back.
    view->Rect()->SetOffsetMin({0, 10});
    view->ScrollListView()->ToTop();
    clock.AdvanceFrames(3);
    Report(*view, 600);
    // Acting on the repeated report would have set 566 here again.
    EXPECT_FLOAT_EQ(view->Rect()->offsetMin().y, 10);
    EXPECT_EQ(Shown(*view).first, 0);
}

// ---- paging

TEST_F(NativeChatViewTest, MoreLoadFiresOnceEachTimeTheFirstRowComesIntoView) {
    // Opened at the bottom, 40 rows leave the first one out of view, so the count starts at 0 and
    // the scroll to the top is the first arrival.
    NativeChatView* view = OpenRoom(Room(40, false, 0));
    ASSERT_NE(view, nullptr);
    int loads = 0;
    view->MoreLoadObs().Subscribe([&](Engine::Rx::Unit) { ++loads; }).AddTo(subscriptions);
    EXPECT_EQ(loads, 0);
    view->ScrollListView()->ToTop();
    clock.AdvanceFrames(3);
    EXPECT_EQ(loads, 1);
    // Still at the top while the rows below change.
    view->ScrollListView()->ToIndex(0);
    clock.AdvanceFrames(3);
    EXPECT_EQ(loads, 1);
    // The first row has to leave the view before its return counts as a second arrival.
    view->ScrollListView()->ToBottom();
    clock.AdvanceFrames(3);
    view->ScrollListView()->ToTop();
    clock.AdvanceFrames(3);
    EXPECT_EQ(loads, 2);
}

// ---- cells

TEST_F(NativeChatViewTest, TextAndVoiceCellsOpenTheMenuAndVoiceCellsGetTheViewsPlayer) {
    // The ids number the rows in the order they are made, so the text is m1 and the voice v2.
    NativeChatView::Collection rows;
    rows.Add(Text("こんにちは"));
    rows.Add(Voice());
    rows.Add(Date());
    NativeChatView* view = OpenRoom(rows);
    ASSERT_NE(view, nullptr);
    std::vector<std::string> opened;
    view->MessageMenuOpenObs().Subscribe([&](const std::string& id) { opened.push_back(id); }).AddTo(subscriptions);

    auto* text = CellOf<StandInCell<NativeChatMessageItem::Data>>(*view, 0);
    auto* voice = CellOf<StandInVoiceCell>(*view, 1);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->initializeCount, 1);
    // Voice cells share the view's one source and do not bring their own.
    EXPECT_EQ(voice->audioSource, view->AudioSource());
    // The loader is called by hand to show that it is the one the fixture gave the view: the call
    // must turn up in the fixture's list with both arguments.
    ASSERT_TRUE(voice->loader);
    (void)voice->loader("https://cdn/voice.zip", "secret", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"clip https://cdn/voice.zip secret"}));

    text->Press();
    voice->Press();
    EXPECT_EQ(opened, (std::vector<std::string>{"m1", "v2"}));
}

TEST_F(NativeChatViewTest, ARowKindWithoutACellIsLeftOutWithoutHarm) {
    NativeChatView::Collection rows;
    // Kind 99 has no cell in the list. The row still takes up index 0, so the text after it is
    // looked for at index 1.
    rows.Add(std::make_shared<AsyncListItemData>(99));
    rows.Add(Text("あと"));
    NativeChatView* view = OpenRoom(rows);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(CellOf<StandInCell<NativeChatMessageItem::Data>>(*view, 1), nullptr);
}

// ---- the bar

TEST_F(NativeChatViewTest, TheBarIsCreatedOnceAndItsButtonsReachTheCallbacks) {
    NativeChatView* view = OpenRoom(Room(30, false, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsInitInputField());
    view->SetupInputField(ChatInputFieldMode::TextAndVoice);
    ASSERT_TRUE(view->IsInitInputField());
    auto* bar = view->InputField();
    // The receiver's name identifies one creation of the bar. A second setup with another mode
    // must keep it, which shows that nothing was created anew.
    const std::string receiver = bar->ReceiverName();
    EXPECT_EQ(bar->MaxTextCount(), 1000);
    view->SetupInputField(ChatInputFieldMode::TextOnly);
    EXPECT_EQ(bar->ReceiverName(), receiver);

    // The list is moved away from the end first, otherwise the scroll made by the send could not
    // be seen.
    view->ScrollListView()->ToTop();
    clock.AdvanceFrames(3);
    bar->onStampAction().Invoke();
    bar->onVoiceAction().Invoke();
    bar->onTextEditedAction().Invoke("こん");
    bar->onSendAction().Invoke("こんにちは");
    clock.AdvanceFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"stamp", "voice", "typing こん", "send こんにちは"}));
    // A send brings the newest rows back.
    EXPECT_EQ(Shown(*view).second, view->ScrollListView()->DataCount() - 1);
}

TEST_F(NativeChatViewTest, ADisposedBarReachesNothingAndIsCreatedAgainOnTheNextSetup) {
    NativeChatView* view = OpenRoom(Room(3, false, 0));
    ASSERT_NE(view, nullptr);
    view->SetupInputField(ChatInputFieldMode::TextAndVoice);
    auto* bar = view->InputField();
    const std::string first = bar->ReceiverName();
    view->DisposeInputField();
    EXPECT_FALSE(view->IsInitInputField());
    bar->onSendAction().Invoke("lost");
    EXPECT_TRUE(calls.empty());
    view->SetupInputField(ChatInputFieldMode::TextAndVoice);
    EXPECT_TRUE(view->IsInitInputField());
    // The bar object outlives its disposal, so the pointer cannot show that it was created again;
    // the new receiver name does.
    EXPECT_NE(bar->ReceiverName(), first);
    bar->onSendAction().Invoke("again");
    EXPECT_EQ(calls, (std::vector<std::string>{"send again"}));
}

TEST_F(NativeChatViewTest, ClosingTheViewDisposesTheBar) {
    NativeChatView* view = OpenRoom(Room(3, false, 0));
    ASSERT_NE(view, nullptr);
    view->SetupInputField(ChatInputFieldMode::TextAndVoice);
    auto* bar = view->InputField();
    // The close is awaited to its end, so the checks see the state it leaves behind and not a step
    // on the way.
    Await(view->CloseWait(false));
    EXPECT_FALSE(view->IsInitInputField());
    bar->onSendAction().Invoke("after");
    EXPECT_TRUE(calls.empty());
}

TEST_F(NativeChatViewTest, TheApplicationsFocusIsReported) {
    NativeChatView* view = OpenRoom(Room(3, false, 0));
    ASSERT_NE(view, nullptr);
    std::vector<bool> focus;
    // The stream carries focus, not pause: false when the application loses it, true when it comes
    // back.
    view->OnAppPauseObs().Subscribe([&](bool has) { focus.push_back(has); }).AddTo(subscriptions);
    Engine::AppLifecycle::SetFocus(false);
    Engine::AppLifecycle::SetFocus(true);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace ChatViewTesting
