// The thread and reply screens: the empty-list and loading displays, the cells' taps reaching the
// screen's streams, the more-load signal, the sort tab, the back key, the input bar's height, and
// both screens drawn with text, GIF and deleted rows, read back by OCR.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/comment/CommentViewModels.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/ui/comment/CommentCaptionItem.h"
#include "app/ui/comment/CommentFixedItems.h"
#include "app/ui/comment/CommentReplyView.h"
#include "app/ui/comment/CommentSortTab.h"
#include "app/ui/comment/CommentThreadTopItem.h"
#include "app/ui/comment/CommentView.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "proto/comment.pb.h"
#include "tests/app/ui/comment/CommentUiFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CommentUiTesting {
namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Tamsine::Comment::CommentCaptionItem;
using Tamsine::Comment::CommentCaptionItemData;
using Tamsine::Comment::CommentDeletedItemData;
using Tamsine::Comment::CommentReplyView;
using Tamsine::Comment::CommentThreadOpenReplyItem;
using Tamsine::Comment::CommentThreadOpenReplyItemData;
using Tamsine::Comment::CommentThreadReplyItem;
using Tamsine::Comment::CommentThreadTopItem;
using Tamsine::Comment::CommentView;
using Tamsine::Comment::RowCollection;
using Vote = std::pair<std::string, bool>;

// A null object counts as hidden. Only the object's own switch is read, so one under an inactive
// parent still counts as shown.
bool ShownOnScreen(Engine::GameObject* go) { return go && go->activeSelf(); }

// Bans one exact address. It lies on the same host as AllowedGif, so a row using it differs from
// an allowed one by this list and not by its host.
class BannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view url) const override { return url == "https://media.gifs.example/media/banned/200.gif"; }
};

// Picks the list's live cells that cast to Cell, in the order ActiveCells gives them. The cast
// also accepts derived types, and a list without a match gives an empty vector, on which the
// tests' at(0) throws. The pointers are not owned, so they must not be used once the list has
// dropped its cells.
template <class Cell>
std::vector<Cell*> CellsOf(AsyncScrollListView* list) {
    std::vector<Cell*> cells;
    for (AsyncListCellView* cell : list->ActiveCells())
        if (auto* typed = dynamic_cast<Cell*>(cell)) cells.push_back(typed);
    return cells;
}

// Opens the two screens on the Front layer and builds plain rows; the picture tests further down
// derive from it as well.
class CommentScreensTest : public CommentUiFixture {
protected:
    template <class View>
    View* Open(Tamsine::SubLayerType type) {
        // The open is awaited first, and the ten frames after it let the screen settle before a
        // test reads or taps it. The result may be null, which is why each test asserts on it
        // before going on.
        View* view = Keep(Await(layers->AddAsync<View>(Tamsine::LayerType::Front, type)));
        clock.AdvanceFrames(10);
        return view;
    }
    CommentView* OpenThread() { return Open<CommentView>(Tamsine::SubLayerType::CommentView); }
    CommentReplyView* OpenReplies() { return Open<CommentReplyView>(Tamsine::SubLayerType::CommentReplyView); }

    // Numbers the rows upwards from firstId, using the same number for the row id and the comment
    // id: Comments(2) gives rows 1 and 2 holding "c1" and "c2". A test that puts its own row in
    // front passes a higher firstId to keep the row ids distinct. The names count from 0 whatever
    // firstId is.
    static RowCollection Comments(int count, std::uint64_t firstId = 1) {
        RowCollection rows;
        for (int i = 0; i < count; ++i) {
            const std::string id = "c" + std::to_string(firstId + static_cast<std::uint64_t>(i));
            rows.Add(TopRow(firstId + static_cast<std::uint64_t>(i), CommentFields(id, "なまえ" + std::to_string(i), "コメント", NowMillis)));
        }
        return rows;
    }
};

// Walks one collection through empty, filled and empty again, then binds a second one and changes
// the first behind its back. The display must react to each change of the bound collection without
// a new SetScrollViewCollection call.
TEST_F(CommentScreensTest, TheEmptyListDisplayFollowsOnlyTheCollectionBoundLast) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    // Before a collection is bound the display is hidden, so "not bound yet" and "bound but empty"
    // look different.
    EXPECT_FALSE(ShownOnScreen(view->noneObject.Get()));
    RowCollection first;
    view->SetScrollViewCollection(first);
    EXPECT_TRUE(ShownOnScreen(view->noneObject.Get()));
    first.Add(TopRow(1, CommentFields("c1", "あおい", "はじめ", NowMillis)));
    EXPECT_FALSE(ShownOnScreen(view->noneObject.Get()));
    first.RemoveAt(0);
    EXPECT_TRUE(ShownOnScreen(view->noneObject.Get()));

    RowCollection second = Comments(2);
    view->SetScrollViewCollection(second);
    EXPECT_FALSE(ShownOnScreen(view->noneObject.Get()));
    // The earlier collection no longer drives it.
    first.Add(TopRow(9, CommentFields("c9", "あおい", "x", NowMillis)));
    // Clearing the first collection is the telling step: a subscription left over from it would
    // show the empty display although the second one still holds two rows.
    first.Clear();
    EXPECT_FALSE(ShownOnScreen(view->noneObject.Get()));
    second.Clear();
    EXPECT_TRUE(ShownOnScreen(view->noneObject.Get()));
}

// The scope returned by DisplayLoadingScope is the switch: the display goes on when it is taken
// and off when it is disposed.
TEST_F(CommentScreensTest, TheLoadingDisplayLastsAsLongAsItsScopeAndOutlivingTheScreenIsHarmless) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(ShownOnScreen(view->loadingObject.Get()));
    Engine::Disposable scope = view->DisplayLoadingScope();
    EXPECT_TRUE(ShownOnScreen(view->loadingObject.Get()));
    scope.Dispose();
    EXPECT_FALSE(ShownOnScreen(view->loadingObject.Get()));
    // This second scope is still open when the screen is disposed. Disposing it three frames later
    // has no expectation after it; the test passes if the call gets through without touching the
    // screen that has gone.
    Engine::Disposable late = view->DisplayLoadingScope();
    view->Dispose();
    clock.AdvanceFrames(3);
    late.Dispose();
}

// Binds one row of each of five kinds, taps them by hand and compares a single log. As all six
// streams write to the same vector, the test checks the order of events and that no tap is heard
// twice, as well as the ids carried.
TEST_F(CommentScreensTest, TapsOfEveryWiredCellReachTheScreensStreams) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> heard;
    Engine::CompositeDisposable listening;
    listening.Add(view->GoodObs().Subscribe([&](const Vote& v) { heard.push_back("good " + v.first + (v.second ? " on" : " off")); }));
    listening.Add(view->BadObs().Subscribe([&](const Vote& v) { heard.push_back("bad " + v.first + (v.second ? " on" : " off")); }));
    listening.Add(view->OpenOptionObs().Subscribe([&](const std::string& id) { heard.push_back("option " + id); }));
    listening.Add(view->OpenReplyObs().Subscribe([&](const std::string& id) { heard.push_back("reply " + id); }));
    listening.Add(view->OpenProfileObs().Subscribe([&](const std::string& mid) { heard.push_back("profile " + mid); }));
    listening.Add(view->OnTapHashtagObs().Subscribe([&](const std::string& tag) { heard.push_back("tag " + tag); }));

    RowCollection rows;
    // The caption's user id is "owner-mid", which its icon tap must report, and its one hashtag is
    // what the tag tap must report.
    rows.Add(std::make_shared<CommentCaptionItemData>(1, "owner-mid", "", "ぬし",
                                                      Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowMillis),
                                                      pb::LoginStatus::OLINE, "みじかい", std::vector<std::string>{"なつ"}));
    rows.Add(TopRow(2, CommentFields("c1", "あおい", "ひとつめ", NowMillis)));
    // The last argument ties the reply to comment "c1", while its own id "r1" is what its vote
    // must carry.
    rows.Add(ReplyRow(3, CommentFields("r1", "ぬし", "へんじ", NowMillis), "c1"));
    rows.Add(std::make_shared<CommentThreadOpenReplyItemData>(4, "c1", "2件の返信を表示"));
    rows.Add(std::make_shared<CommentDeletedItemData>(5));
    view->SetScrollViewCollection(rows);
    clock.AdvanceFrames(5);
    AsyncScrollListView* list = view->ScrollListView();
    // All five rows have to be live at once, since the lookups below search the active cells only.
    ASSERT_EQ(list->ActiveCells().size(), 5u);

    auto* top = CellsOf<CommentThreadTopItem>(list).at(0);
    // Guards the lookup: the first cell that casts to the top item has to be the comment's own, or
    // the ids expected below would belong to another row.
    ASSERT_EQ(top->CurrentData()->commentId, "c1");
    // Neither vote was set on the row, so the first tap on each button reports it as switched on:
    // "good c1 on", then "bad c1 on".
    top->goodButton->onClick().Invoke();
    top->badButton->onClick().Invoke();
    top->optionButton->onClick().Invoke();
    top->replyButtons.at(0)->onClick().Invoke();
    top->commentUserIconButton->onClick().Invoke();
    auto* reply = CellsOf<CommentThreadReplyItem>(list).at(0);
    reply->goodButton->onClick().Invoke();
    // This row carries the parent's id, so its tap adds a second "reply c1" to the log, equal to
    // the one from the comment's own reply button.
    CellsOf<CommentThreadOpenReplyItem>(list).at(0)->openReplyButton->onClick().Invoke();
    auto* caption = CellsOf<CommentCaptionItem>(list).at(0);
    caption->commentUserIconButton->onClick().Invoke();
    // The hashtag's button sits on the same object as its text, so it is reached through the
    // text's game object.
    caption->foldCaptionHashtagGroup->HashtagTexts().at(0)->gameObject()->GetComponent<Tamsine::UI::ExButton>()->onClick().Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"good c1 on", "bad c1 on", "option c1", "reply c1", "profile mid-c1",
                                               "good r1 on", "reply c1", "profile owner-mid", "tag なつ"}));
    // In the thread list a comment offers its replies, an owner reply under it does not.
    EXPECT_TRUE(ShownOnScreen(top->replyIcon.Get()));
    EXPECT_FALSE(ShownOnScreen(reply->replyIcon.Get()));
}

// Folding changes the height of a row the list has already measured, so the cached height must
// follow the cell in both directions. Folding also resets the scroll offset, while unfolding is
// checked for its height alone.
TEST_F(CommentScreensTest, FoldingALongCaptionBackScrollsToTheTopAndEachFoldIsMeasuredAgain) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    std::string body;
    // Forty repeats make the body long enough for the fold button to appear, which the assertion
    // on its root checks before the button is used.
    for (int i = 0; i < 40; ++i) body += "きょうのコーデはとてもかわいいです。";
    // The comments take row ids 2 to 21, leaving id 1 for the caption inserted in front of them.
    RowCollection rows = Comments(20, 2);
    rows.Insert(0, std::make_shared<CommentCaptionItemData>(1, "owner-mid", "", "ぬし",
                                                            Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowMillis),
                                                            pb::LoginStatus::OLINE, body, std::vector<std::string>{"なつ", "あき"}));
    view->SetScrollViewCollection(rows);
    clock.AdvanceFrames(5);
    AsyncScrollListView* list = view->ScrollListView();
    auto* caption = CellsOf<CommentCaptionItem>(list).at(0);
    ASSERT_TRUE(ShownOnScreen(caption->foldUnfoldCaptionButtonRoot.Get()));
    // The user has scrolled a little down the long caption, then folds it.
    list->Scroller()->MoveContentPosY(200);
    clock.AdvanceFrames(2);
    // Without a real offset here, the later check for 0 would pass even if folding did not scroll.
    ASSERT_GT(list->Scroller()->ScrollOffset(), 0);
    // Taken before the tap, because the cache entry for row 0 is overwritten when the row is
    // measured again.
    const float unfolded = list->CellHeightCache().at(0);
    caption->foldUnfoldCaptionButton->onClick().Invoke();
    clock.AdvanceFrames(3);
    EXPECT_EQ(list->Scroller()->ScrollOffset(), 0);
    EXPECT_TRUE(ShownOnScreen(caption->foldCaptionRoot.Get()));
    // The list measured the row again a frame later: the folded caption is shorter.
    EXPECT_EQ(list->CellHeightCache().at(0), caption->RectTransform()->rect().height());
    EXPECT_LT(list->CellHeightCache().at(0), unfolded);
    // Read more: no scrolling, yet the row is measured again at its full height.
    caption->readMoreFoldCaptionButton->onClick().Invoke();
    clock.AdvanceFrames(3);
    EXPECT_EQ(list->CellHeightCache().at(0), unfolded);
}

// Follows one count through four positions: an empty list, the top of 30 rows, the bottom, and the
// top again. It may rise only in the third.
TEST_F(CommentScreensTest, TheMoreLoadSignalComesWhileTheLastRowIsInView) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    int signals = 0;
    auto listening = view->MoreLoadObs().Subscribe([&](Engine::Rx::Unit) { ++signals; });
    RowCollection empty;
    view->SetScrollViewCollection(empty);
    clock.AdvanceFrames(2);
    // An empty list has no last row to reach, so binding one must not ask for more.
    EXPECT_EQ(signals, 0);

    RowCollection rows = Comments(30);
    view->SetScrollViewCollection(rows);
    clock.AdvanceFrames(3);
    // The top of a long list does not reach the last row.
    EXPECT_EQ(signals, 0);
    AsyncScrollListView* list = view->ScrollListView();
    list->ToBottom();
    clock.AdvanceFrames(3);
    // The second value of the pair is the last displayed index. With 30 rows counted from 0, 29 is
    // the final row.
    EXPECT_EQ(list->CurrentDisplayIndexRp().Value().second, 29);
    // At least one signal is asked for rather than exactly one, as the signal may repeat on each
    // frame the last row stays in view.
    ASSERT_GE(signals, 1);
    // Back at the top: nothing more.
    list->ToTop();
    clock.AdvanceFrames(3);
    // The count is taken after the list has settled at the top, so signals sent at the bottom or
    // on the way up do not disturb the comparison. The small scroll that follows must add none.
    const int atTop = signals;
    list->Scroller()->MoveContentPosY(100);
    clock.AdvanceFrames(3);
    EXPECT_EQ(signals, atTop);
}

// The tab starts with the score toggle marked and moves the mark on a click. Clicks are passed on
// unfiltered, so a listener has to cope with receiving the same type twice in a row.
TEST_F(CommentScreensTest, TheSortTabMarksScoreFirstAndAnnouncesEveryClickEvenOfTheMarkedToggle) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    Tamsine::Comment::CommentSortTab* tab = view->commentSortTab.Get();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->toggles.size(), 2u);
    auto* score = tab->toggles[0].Get();
    auto* latest = tab->toggles[1].Get();
    EXPECT_EQ(score->SelectType(), pb::SORT_TYPE::SCORE);
    EXPECT_TRUE(score->IsChecked());
    EXPECT_FALSE(latest->IsChecked());
    std::vector<pb::SORT_TYPE> chosen;
    auto listening = view->SortTypeObs().Subscribe([&](pb::SORT_TYPE type) { chosen.push_back(type); });
    // Score is already marked, yet this click is expected in the list. The two clicks on the other
    // toggle then give NEW twice, three entries in all.
    score->button->onClick().Invoke();
    latest->button->onClick().Invoke();
    latest->button->onClick().Invoke();
    EXPECT_EQ(chosen, (std::vector<pb::SORT_TYPE>{pb::SORT_TYPE::SCORE, pb::SORT_TYPE::NEW, pb::SORT_TYPE::NEW}));
    EXPECT_TRUE(latest->IsChecked());
    EXPECT_FALSE(score->IsChecked());
    // Set up once: a second call neither re-marks nor doubles the listeners.
    tab->Setup();
    latest->button->onClick().Invoke();
    // Three entries plus this click make 4. Had the second Setup subscribed again, the one click
    // would have added two and made 5.
    EXPECT_EQ(chosen.size(), 4u);
    EXPECT_TRUE(latest->IsChecked());
}

// On the reply screen the key, like the back button, only publishes on BackObs and leaves closing
// to the listener; the thread screen closes itself.
TEST_F(CommentScreensTest, TheBackKeyClosesTheThreadScreenButOnlyAsksBackOnTheReplyScreen) {
    CommentReplyView* replies = OpenReplies();
    ASSERT_NE(replies, nullptr);
    // The reply screen has no sort tab, so code shared by both screens must allow for a null
    // reference here.
    EXPECT_EQ(replies->commentSortTab.Get(), nullptr);
    std::vector<std::string> heard;
    Engine::CompositeDisposable listening;
    listening.Add(replies->BackObs().Subscribe([&](Engine::Rx::Unit) { heard.push_back("back"); }));
    listening.Add(replies->CloseObs().Subscribe([&](Engine::Rx::Unit) { heard.push_back("close"); }));
    // True means the layer took the key, even though the reply screen stays open afterwards.
    EXPECT_TRUE(layers->OnBack());
    clock.AdvanceFrames(5);
    EXPECT_FALSE(replies->Closed());
    replies->backButton->onClick().Invoke();
    replies->closeButton->onClick().Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"back", "back", "close"}));
    // The reply screen is removed first, so that the next back key goes to the thread screen.
    replies->Dispose();
    clock.AdvanceFrames(3);

    CommentView* thread = OpenThread();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(layers->OnBack());
    // Closing takes some frames, so Closed is read after the clock has moved on and not straight
    // after OnBack.
    clock.AdvanceFrames(10);
    EXPECT_TRUE(thread->Closed());
}

// Both the comment and the replies under it are bound here, and no row may lead on to a further
// reply screen.
TEST_F(CommentScreensTest, ReplyScreenCellsNeverOfferReplies) {
    CommentReplyView* view = OpenReplies();
    ASSERT_NE(view, nullptr);
    RowCollection rows;
    Fields top = CommentFields("c1", "あおい", "もと", NowMillis);
    // Marks the first row alone, so that the colour checks at the end can compare an emphasised
    // row with a plain one.
    top.isEmphasize = true;
    rows.Add(TopRow(1, top));
    for (std::uint64_t i = 2; i < 6; ++i) rows.Add(ReplyRow(i, CommentFields("r" + std::to_string(i), "みどり", "へんじ", NowMillis), "c1"));
    view->SetScrollViewCollection(rows);
    clock.AdvanceFrames(5);
    const auto cells = CellsOf<CommentThreadTopItem>(view->ScrollListView());
    // The four reply rows are found by the top item cast too, so one comment and four replies make
    // five cells.
    ASSERT_EQ(cells.size(), 5u);
    for (CommentThreadTopItem* cell : cells) {
        EXPECT_FALSE(ShownOnScreen(cell->replyIcon.Get()));
        // The whole hierarchy is asked here, because a button may be hidden through a parent while
        // its own switch is still on.
        for (const auto& button : cell->replyButtons) EXPECT_FALSE(button->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(cells[0]->baseImage->color(), AttentionColor);
    // A plain row's base is white with alpha 0, so nothing of it is seen.
    EXPECT_EQ(cells[1]->baseImage->color(), Engine::Color(1, 1, 1, 0));
}

// The height arrives in screen pixels and is divided by the canvas scale before the safe area is
// taken off. At a scale of 2, a bar of 400 would lift the list's lower edge by 400 / 2 - 34 = 166
// units.
TEST_F(CommentScreensTest, ATallerInputBarLiftsTheListByItsHeightInCanvasUnitsLessTheSafeArea) {
    // The second value is the bottom inset of 34 that the expected offsets below subtract.
    Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {0, 34, 0, 0});
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    RowCollection rows = Comments(12);
    view->SetScrollViewCollection(rows);
    clock.AdvanceFrames(3);
    auto* rect = static_cast<Engine::RectTransform*>(view->ScrollListView()->transform());
    Engine::Canvas* canvas = view->GetComponentInParent<Engine::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    const float scale = canvas->scaleFactor();
    ASSERT_GT(scale, 0);
    const float heightBefore = rect->rect().height();
    view->SetupInputHeight(400);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, 400 / scale - 34);
    EXPECT_FLOAT_EQ(rect->offsetMin().x, 0);
    // The upper edge stays where it was, so the list loses exactly the height by which its lower
    // edge rises.
    EXPECT_NEAR(rect->rect().height(), heightBefore - (400 / scale - 34), 0.01);
    view->SetupInputHeight(100);
    // The offset is set afresh from each height rather than added to the last one, so a lower bar
    // brings the list down again.
    EXPECT_FLOAT_EQ(rect->offsetMin().y, 100 / scale - 34);
}

// Disposes the screen from inside a tap on one of its own cells, while another cell still waits
// for its GIF. Much of the test is that the calls after that run through; the explicit checks are
// one event and a destroyed cell.
TEST_F(CommentScreensTest, AScreenClosedFromItsOwnStreamOrWithAGifStillLoadingLeavesNothingBehind) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    RowCollection rows;
    Fields gif = CommentFields("g1", "あおい", "", NowMillis);
    gif.gifUrl = AllowedGif;
    rows.Add(TopRow(1, gif));
    rows.Add(TopRow(2, CommentFields("c1", "みどり", "text", NowMillis)));
    view->SetScrollViewCollection(rows);
    clock.AdvanceFrames(3);
    // One request and no prepared answer: the load is still open when the screen closes.
    ASSERT_EQ(gifs.requests, std::vector<std::string>{AllowedGif});
    int replies = 0;
    auto listening = view->OpenReplyObs().Subscribe([&](const std::string&) {
        ++replies;
        view->Dispose();
    });
    auto cells = CellsOf<CommentThreadTopItem>(view->ScrollListView());
    ASSERT_EQ(cells.size(), 2u);
    // An ObjectRef turns false once its object is destroyed, which a raw pointer could not tell.
    Engine::ObjectRef<CommentThreadTopItem> second(cells[1]);
    cells[1]->replyButtons.at(0)->onClick().Invoke();
    clock.AdvanceFrames(5);
    EXPECT_EQ(replies, 1);
    EXPECT_FALSE(second);
    // The GIF arrives after its cell has gone, and the rows live on in their model.
    gifs.streams[AllowedGif].OnNext(SolidGif(Engine::Color(1, 0, 0, 1)));
    gifs.streams[AllowedGif].OnCompleted();
    // The collection belongs to the test and outlives the list, so adding a row and changing a
    // count must not reach cells that have gone.
    rows.Add(TopRow(3, CommentFields("c2", "あか", "late", NowMillis)));
    std::static_pointer_cast<Tamsine::Comment::CommentThreadTopItemData>(rows[0])->goodCount.SetValue(5);
    clock.AdvanceFrames(3);
}

// Binds rows with extreme values and expects both cells to appear, so one bad record cannot stop
// the list.
TEST_F(CommentScreensTest, RowsWithBrokenTextOrHugeCountsStillBind) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    RowCollection rows;
    // The lengths are given explicitly to fix the byte counts. The name has two bytes that UTF-8
    // does not use and a cut-off two-byte sequence; the text has a lone continuation byte and an
    // encoded surrogate, both invalid as well.
    Fields broken = CommentFields("b1", std::string("\xff\xfe\xc3", 3), std::string("abc\x80\xed\xa0\x80", 7), NowMillis);
    broken.goodCount = std::numeric_limits<std::int64_t>::min();
    broken.commentDate = Engine::DateTime::MinValue;
    rows.Add(TopRow(1, broken));
    Fields future = CommentFields("b2", std::string(400, 'W'), "x", NowMillis);
    // The latest possible date lies in the future. It is shown as one minute ago, so a negative
    // age never reaches the label.
    future.commentDate = Engine::DateTime::MaxValue;
    future.goodCount = std::numeric_limits<std::int64_t>::max();
    rows.Add(TopRow(2, future));
    view->SetScrollViewCollection(rows);
    clock.AdvanceFrames(3);
    const auto cells = CellsOf<CommentThreadTopItem>(view->ScrollListView());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1]->commentDateText->text(), "1分前");
    // The long name is cut to the name's width.
    EXPECT_LT(cells[1]->userNameText->text().size(), 400u);
}

// The curtain starts hidden and follows the last value given to SetCurtainBg.
TEST_F(CommentScreensTest, TheCurtainShowsOnlyOnRequest) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(ShownOnScreen(view->curtainBgObject.Get()));
    view->SetCurtainBg(true);
    EXPECT_TRUE(ShownOnScreen(view->curtainBgObject.Get()));
    view->SetCurtainBg(false);
    EXPECT_FALSE(ShownOnScreen(view->curtainBgObject.Get()));
}

// Comment records as the server sends them.
std::shared_ptr<pb::Comment> Record(const std::string& id, const std::string& name, const std::string& text,
                                    std::int64_t created) {
    // The ids follow CommentFields, "mid-" plus the comment id for the writer and "owner-mid" for
    // the post's user, so records and hand-built rows agree. Counts, GIF, deleted mark and parent
    // id are left for the test to set.
    auto comment = std::make_shared<pb::Comment>();
    comment->set_comment_id(id);
    comment->set_comment(text);
    comment->set_create_time(created);
    comment->mutable_writer_profile()->set_mid("mid-" + id);
    comment->mutable_writer_profile()->set_name(name);
    comment->set_post_user_mid("owner-mid");
    return comment;
}

// Adds picture taking and the ban list to the screen tests. The list is a member, so it outlives
// the models that the test bodies build with it.
class CommentScreensPictureTest : public ScreenText::ViewPictures<CommentScreensTest> {
protected:
    CommentScreensPictureTest() : ViewPictures("comment_") {}
    BannedGifs banned;
};

// Runs server records through ThreadModel and reads the drawn result, so the model's choice of row
// for each record is tested together with the cells.
TEST_F(CommentScreensPictureTest, TheThreadScreenShowsNamesDatesTextsAGifAndDeletedRows) {
    // An answer prepared before the screen opens lets the GIF load finish without the test feeding
    // its stream.
    gifs.answers[AllowedGif] = SolidGif(Engine::Color(0.2f, 0.7f, 0.4f, 1));
    std::vector<std::shared_ptr<pb::Comment>> comments;
    // In the fixture's zone the clock shows 00:30, so twenty minutes ago is 00:10 on the same day
    // and reads as an age. The next record, forty minutes old, falls at 23:50 the day before and
    // is shown as a full date.
    auto first = Record("c1", "さくら", "とってもかわいいコーデ", NowMillis - 20 * MinuteMillis);
    first->set_like_count(12);
    // The three replies make the model add the row that offers to show them, "3件の返信を表示".
    first->set_comment_count(3);
    comments.push_back(first);
    auto gif = Record("c2", "みどり", "", NowMillis - 40 * MinuteMillis);
    gif->set_giphy_url(AllowedGif);
    comments.push_back(gif);
    auto deleted = Record("c3", "あおい", "けしました", NowMillis - 50 * MinuteMillis);
    deleted->set_deleted(true);
    comments.push_back(deleted);
    auto bannedGif = Record("c4", "あか", "", NowMillis - 55 * MinuteMillis);
    bannedGif->set_giphy_url("https://media.gifs.example/media/banned/200.gif");
    comments.push_back(bannedGif);
    Tamsine::Comment::ViewModel::ThreadModel thread(banned);
    thread.Init("post-1", comments, nullptr);
    // Adds the loading row, whose text is among those expected in the picture.
    thread.AddLoading();

    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    view->SetScrollViewCollection(thread.ListData());
    const auto picture = Shot("thread");
    EXPECT_TRUE(ScreenText::Shows(picture, {"コメント", "人気順", "新着順", "さくら", "20分前", "とってもかわいいコーデ",
                                            "3件の返信を表示", "みどり", "2026/1/1 23:50", "このコメントは削除されました",
                                            "このコメントは表示できません", "読み込み中"}));
}

// Draws a caption that is folded from the start, without a tap, and looks for its opening words,
// the read-more label and a hashtag.
TEST_F(CommentScreensPictureTest, ALongCaptionFoldsToItsFirstLinesWithReadMore) {
    std::string body = "きょうは海へおでかけ。";
    for (int i = 0; i < 12; ++i) body += "白いワンピースにむぎわら帽子をあわせました。";
    RowCollection rows;
    auto caption = std::make_shared<CommentCaptionItemData>(1, "owner-mid", "", "ぬし",
                                                            Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowMillis - 3 * MinuteMillis),
                                                            pb::LoginStatus::OLINE, body, std::vector<std::string>{"なつコーデ", "うみ"});
    // Set on the data before binding, so the cell takes its folded form from the row itself.
    caption->isFoldCaption.SetValue(true);
    rows.Add(caption);
    rows.Add(TopRow(2, CommentFields("c1", "さくら", "すてき", NowMillis - 10 * MinuteMillis)));
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    view->SetScrollViewCollection(rows);
    EXPECT_TRUE(ScreenText::Shows(Shot("caption_folded"), {"ぬし", "3分前", "きょうは海へおでかけ", "続きを読む", "#なつコーデ",
                                                           "さくら", "10分前", "すてき"}));
}

// Checks the words of the empty display as drawn, where the earlier test checks only its switch.
TEST_F(CommentScreensPictureTest, TheEmptyThreadScreenSaysSo) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    RowCollection none;
    view->SetScrollViewCollection(none);
    EXPECT_TRUE(ScreenText::Shows(Shot("thread_empty"), {"コメント", "まだコメントはありません"}));
}

// Draws CommentReplyModel's rows. Deleted and banned entries use wording for replies here,
// different from that of the thread screen.
TEST_F(CommentScreensPictureTest, TheReplyScreenShowsTheCommentAndItsReplies) {
    // At UTC-5 the clock shows 10:30, so a comment two hours old is from 08:30 the same day and
    // reads "2時間前". At UTC+9 it would fall on the day before and be shown as a date.
    SetZone(-5);
    auto top = Record("c1", "さくら", "このコーデどこで買えますか", NowMillis - 2 * HourMillis);
    top->set_comment_count(3);
    std::vector<std::shared_ptr<pb::Comment>> replies;
    // Ninety minutes are one and a half hours, and the age is cut down to whole hours: "1時間前".
    auto answer = Record("r1", "ぬし", "ショップで買えます", NowMillis - 90 * MinuteMillis);
    answer->set_is_post_user(true);
    answer->set_target_comment_id("c1");
    replies.push_back(answer);
    auto removed = Record("r2", "みどり", "けしました", NowMillis - 80 * MinuteMillis);
    removed->set_deleted(true);
    removed->set_target_comment_id("c1");
    replies.push_back(removed);
    auto banned = Record("r3", "あおい", "", NowMillis - 70 * MinuteMillis);
    banned->set_giphy_url("https://media.gifs.example/media/banned/200.gif");
    banned->set_target_comment_id("c1");
    replies.push_back(banned);
    // The local record named banned hides the fixture's ban list, so the member has to be named
    // through this.
    Tamsine::Comment::ViewModel::CommentReplyModel model(this->banned);
    model.Init(top, replies);

    CommentReplyView* view = OpenReplies();
    ASSERT_NE(view, nullptr);
    view->SetScrollViewCollection(model.ListData());
    const auto picture = Shot("reply");
    EXPECT_TRUE(ScreenText::Shows(picture, {"返信", "戻る", "閉じる", "さくら", "2時間前", "このコーデどこで買えますか", "ぬし",
                                            "1時間前", "ショップで買えます", "この返信は削除されました",
                                            "この返信は表示できません"}));
}

}  // namespace
}  // namespace CommentUiTesting
