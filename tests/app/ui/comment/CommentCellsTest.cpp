// The comment cells: the date texts across midnight in two time zones, the throttled vote taps,
// GIF comments, pictures without an address, owner rows, the emphasis colour, foreign records, the
// caption's fold, and the taps each cell turns into a stream.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "app/ui/comment/CommentCaptionItem.h"
#include "app/ui/comment/CommentFixedItems.h"
#include "app/ui/comment/CommentThreadTopItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/comment/CommentUiFixture.h"

namespace CommentUiTesting {
namespace {

using Tamsine::Comment::CommentCaptionItem;
using Tamsine::Comment::CommentCaptionItemData;
using Tamsine::Comment::CommentCellText;
using Tamsine::Comment::CommentDeletedItem;
using Tamsine::Comment::CommentDeletedItemData;
using Tamsine::Comment::CommentReplyDeletedItem;
using Tamsine::Comment::CommentReplyDeletedItemData;
using Tamsine::Comment::CommentThreadOpenReplyItem;
using Tamsine::Comment::CommentThreadOpenReplyItemData;
using Tamsine::Comment::CommentThreadReplyItem;
using Tamsine::Comment::CommentThreadTopItem;
using Vote = std::pair<std::string, bool>;

// Reads only the object's own active flag, not its parents', and counts a null component or object
// as hidden. A true result therefore also proves that the cell has the part.
bool Shown(Engine::Component* component) { return component && component->gameObject()->activeSelf(); }
bool Shown(Engine::GameObject* go) { return go && go->activeSelf(); }

class CommentCellsTest : public CommentUiFixture {};

// What decides between relative text and a date is the local calendar day, not the age. At 15:30
// UTC a comment 40 minutes old was written at 14:50 UTC: 23:50 the day before in Tokyo, so a date,
// but 09:50 the same morning in New York, so "40分前".
TEST_F(CommentCellsTest, TheDateTextIsRelativeOnTheLocalDayOfTheServerClockAndADateOtherwise) {
    const struct {
        // Whole hours ahead of UTC, negative to the west.
        int zone;
        std::int64_t created;
        // Hours and minutes are rounded down, with one minute as the least: 10 hours 20 minutes
        // gives "10時間前" and 30 seconds gives "1分前". Dates carry no leading zeros in month and day,
        // but do in the hour.
        const char* text;
    } cases[] = {
        // Tokyo: the clock reads 2026/1/2 00:30, so 23:50 the evening before is yesterday.
        {9, NowMillis - 20 * MinuteMillis, "20分前"},
        {9, NowMillis - 30 * 1000, "1分前"},
        {9, NowMillis - 40 * MinuteMillis, "2026/1/1 23:50"},
        {9, NowMillis - 24 * HourMillis, "2026/1/1 00:30"},
        // New York: the clock reads 2026/1/1 10:30; the same 14:50 UTC is this morning.
        {-5, NowMillis - 40 * MinuteMillis, "40分前"},
        {-5, NowMillis - 10 * HourMillis - 20 * MinuteMillis, "10時間前"},
        {-5, NowMillis - 10 * HourMillis - 40 * MinuteMillis, "2025/12/31 23:50"},
        // Ahead of the clock, today or on a later day: just now.
        {9, NowMillis + 1 * MinuteMillis, "1分前"},
        {-5, NowMillis + 20 * HourMillis, "1分前"},
        {9, NowMillis, "1分前"},
    };
    for (const auto& row : cases) {
        // Names a failing row by its zone and its offset from the clock, so the 40-minute row in
        // Tokyo reads "9 -2400000".
        SCOPED_TRACE(std::to_string(row.zone) + " " + std::to_string(row.created - NowMillis));
        SetZone(row.zone);
        // The creation time is handed over in UTC, so the zone set just before is the only thing
        // that can make two rows with the same offset differ.
        EXPECT_EQ(CommentCellText::DateText(Tamsine::TimeUtility::ServerTimeToUtcDateTime(row.created)), row.text);
    }
}

TEST_F(CommentCellsTest, TheCellShowsTheDateTextOfItsRow) {
    auto* cell = NewCell<CommentThreadTopItem>();
    Bind(cell, TopRow(1, CommentFields("c1", "あおい", "こんにちは", NowMillis - 3 * HourMillis)));
    // 12:30 UTC is 21:30 in Tokyo the day before the clock's 00:30.
    EXPECT_EQ(cell->commentDateText->text(), "2026/1/1 21:30");
    // The second row has the same creation time as the first. In New York 12:30 UTC is 07:30 on
    // the clock's own day, so the same moment now reads as three hours ago.
    SetZone(-5);
    Bind(cell, TopRow(2, CommentFields("c2", "あおい", "こんにちは", NowMillis - 3 * HourMillis)));
    EXPECT_EQ(cell->commentDateText->text(), "3時間前");
}

// A tap only asks: the stream carries the comment id and the opposite of the row's present state,
// and nothing on the cell changes until the row itself does.
TEST_F(CommentCellsTest, VoteTapsWithinTheThrottleCountOnceAndEachAsksForTheOtherStateOfTheRow) {
    auto* cell = NewCell<CommentThreadTopItem>();
    Fields fields = CommentFields("c1", "あおい", "こんにちは", NowMillis);
    // Starts the row as already marked bad, so that the first bad tap has to ask for false while
    // the first good tap asks for true.
    fields.isBad = true;
    auto row = TopRow(1, fields);
    Bind(cell, row);
    std::vector<Vote> goods;
    std::vector<Vote> bads;
    // The subscriptions are declared after the vectors their lambdas write to, so they are
    // destroyed first.
    auto goodSubscription = cell->GoodObs().Subscribe([&](const Vote& vote) { goods.push_back(vote); });
    auto badSubscription = cell->BadObs().Subscribe([&](const Vote& vote) { bads.push_back(vote); });

    cell->goodButton->onClick().Invoke();
    // Still inside the throttle window, so the second tap is dropped.
    clock.AdvanceSeconds(0.1);
    cell->goodButton->onClick().Invoke();
    EXPECT_EQ(goods, (std::vector<Vote>{{"c1", true}}));
    // Not accepted yet: the marks stay and a later tap asks for the same state.
    EXPECT_TRUE(Shown(cell->goodOffIcon.Get()));
    EXPECT_FALSE(Shown(cell->goodOnIcon.Get()));
    // This makes 0.35 seconds since the counted tap and 0.25 since the dropped one, and the gate
    // must be open again by then.
    clock.AdvanceSeconds(0.25);
    cell->goodButton->onClick().Invoke();
    EXPECT_EQ(goods, (std::vector<Vote>{{"c1", true}, {"c1", true}}));

    // The bad button has its own gate: a tap right after a good tap counts.
    cell->badButton->onClick().Invoke();
    // The clock has not moved since the tap above, so this one is dropped and a single request
    // remains.
    cell->badButton->onClick().Invoke();
    EXPECT_EQ(bads, (std::vector<Vote>{{"c1", false}}));

    // Accepted: the marks and count follow the row, and the next tap withdraws.
    row->isGood.SetValue(true);
    // The row is changed directly, standing in for an accepted vote; the bound cell must follow
    // without another Bind.
    row->isBad.SetValue(false);
    row->goodCount.SetValue(12345);
    EXPECT_TRUE(Shown(cell->goodOnIcon.Get()));
    EXPECT_FALSE(Shown(cell->goodOffIcon.Get()));
    EXPECT_TRUE(Shown(cell->badOffIcon.Get()));
    // 12345 divided by 10,000 is 1.2345, shown with one decimal.
    EXPECT_EQ(cell->goodCountText->text(), "1.2万");
    // The largest count must still pick the top unit without overflowing. Only the suffix is
    // checked here, not the digits.
    row->goodCount.SetValue(std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(cell->goodCountText->text().ends_with("兆"));
    row->goodCount.SetValue(12345);
    // The last counted good tap was at 0.35 seconds, so the gate needs this step before the
    // withdrawal can count.
    clock.AdvanceSeconds(0.25);
    cell->goodButton->onClick().Invoke();
    EXPECT_EQ(goods.back(), (Vote{"c1", false}));
}

// Rows are observable, so binding again has to end the subscriptions to the old row as well as
// show the new one. Taps must name the row bound last.
TEST_F(CommentCellsTest, AReboundCellFollowsOnlyItsNewRowAndTapsNameIt) {
    auto* cell = NewCell<CommentThreadTopItem>();
    auto first = TopRow(1, CommentFields("c1", "あおい", "one", NowMillis));
    auto second = TopRow(2, CommentFields("c2", "みどり", "two", NowMillis));
    Bind(cell, first);
    Bind(cell, second);
    // The old row changes after the cell has left it. Had its subscription survived, the count
    // would read 99 instead of the second row's 0.
    first->goodCount.SetValue(99);
    EXPECT_EQ(cell->goodCountText->text(), "0");
    std::vector<std::string> taps;
    auto options = cell->OpenOptionObs().Subscribe([&](const std::string& id) { taps.push_back("option " + id); });
    auto replies = cell->OpenReplyObs().Subscribe([&](const std::string& id) { taps.push_back("reply " + id); });
    auto profiles = cell->OpenProfile().Subscribe([&](const std::string& mid) { taps.push_back("profile " + mid); });
    cell->optionButton->onClick().Invoke();
    // The clock stands still during the loop, and the expected list holds a single reply entry
    // however many buttons the cell has.
    for (const auto& button : cell->replyButtons) button->onClick().Invoke();
    cell->commentUserIconButton->onClick().Invoke();
    cell->postUserIconButton->onClick().Invoke();
    // An empty mid is dropped.
    Fields noMids = CommentFields("c3", "名無し", "three", NowMillis);
    // Both ids are emptied, the commenter's and the post owner's, so neither icon has a profile to
    // open.
    noMids.commentUserMid.clear();
    noMids.postUserMid.clear();
    Bind(cell, TopRow(3, noMids));
    cell->commentUserIconButton->onClick().Invoke();
    cell->postUserIconButton->onClick().Invoke();
    // One shared list keeps the order of the taps across the three streams. The two taps on the
    // row without ids must add nothing to it.
    EXPECT_EQ(taps, (std::vector<std::string>{"option c2", "reply c2", "profile mid-c2", "profile owner-mid"}));
}

// A row with a GIF address hides its text even when it has some. The address is checked before the
// loader is asked, so a refused one leaves no request behind.
TEST_F(CommentCellsTest, AGifCommentShowsNoTextAndLoadsOnlyWebAddressesAsAnotherUsersGif) {
    gifs.answers[AllowedGif] = SolidGif(Engine::Color(0.2f, 0.7f, 0.4f, 1));
    auto* cell = NewCell<CommentThreadTopItem>();
    // The cell switches the picture's parent object on and off, so visibility is read there and
    // not on the image.
    Engine::GameObject* gifParent = cell->gifImage->transform()->parent()->gameObject();
    Fields gif = CommentFields("g1", "あおい", "this text is not shown", NowMillis);
    gif.gifUrl = AllowedGif;
    Bind(cell, TopRow(1, gif));
    clock.AdvanceFrames(2);
    EXPECT_FALSE(Shown(cell->commentText.Get()));
    EXPECT_TRUE(Shown(gifParent));
    EXPECT_EQ(gifs.requests, std::vector<std::string>{AllowedGif});
    EXPECT_TRUE(cell->gifImage->fromOtherUsers);
    // The solid test GIF has one frame, so a size of one shows that the answer was decoded and
    // reached the image.
    EXPECT_EQ(cell->gifImage->frames().size(), 1u);
    // Kept for the end of the test, where the same cell goes back to a short text and must lose
    // the height the GIF gave it.
    const float gifHeight = cell->RowHeight();

    // Three addresses fail by their scheme. The last is https on another host, so the right scheme
    // alone is not enough.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://media.gifs.example/a.gif",
                                "https://elsewhere.example/a.gif"}) {
        SCOPED_TRACE(refused);
        Fields other = CommentFields("g2", "あおい", "", NowMillis);
        other.gifUrl = refused;
        // The cell still holds the allowed GIF on the first pass, so the empty frames below also
        // prove that binding a refused row drops the earlier picture.
        Bind(cell, TopRow(2, other));
        clock.AdvanceFrames(2);
        EXPECT_FALSE(Shown(cell->commentText.Get()));
        EXPECT_TRUE(cell->gifImage->frames().empty());
    }
    // The list still holds only the first request: none of the four refused addresses reached the
    // loader.
    EXPECT_EQ(gifs.requests, std::vector<std::string>{AllowedGif});

    // Back to text: the GIF goes and the row is no taller than its text needs.
    Bind(cell, TopRow(3, CommentFields("t1", "あおい", "ふつうのコメント", NowMillis)));
    EXPECT_TRUE(Shown(cell->commentText.Get()));
    EXPECT_FALSE(Shown(gifParent));
    EXPECT_EQ(cell->commentText->text(), "ふつうのコメント");
    EXPECT_LT(cell->RowHeight(), gifHeight);
}

TEST_F(CommentCellsTest, AGifLoadStillRunningStopsWhenTheCellIsBoundAgain) {
    auto* cell = NewCell<CommentThreadTopItem>();
    Fields gif = CommentFields("g1", "あおい", "", NowMillis);
    gif.gifUrl = AllowedGif;
    // UpdateData is called directly and its task kept, because no answer is prepared for the
    // address and the load has to stay pending.
    Engine::Task<void> binding = cell->UpdateData(TopRow(1, gif));
    ASSERT_EQ(gifs.requests.size(), 1u);
    // The list cancels the binding's work before it binds the cell to another row.
    cell->ReleaseWait();
    Bind(cell, TopRow(2, CommentFields("t1", "あおい", "text", NowMillis)));
    // The old load delivers its GIF only now, when the cell already shows a text row. Without the
    // cancelling above, the frame would land in a cell that belongs to another comment.
    gifs.streams[AllowedGif].OnNext(SolidGif(Engine::Color(1, 0, 0, 1)));
    gifs.streams[AllowedGif].OnCompleted();
    clock.AdvanceFrames(2);
    EXPECT_TRUE(cell->gifImage->frames().empty());
}

TEST_F(CommentCellsTest, PicturesWithoutAnAddressShowTheDefaultThumbAtOnce) {
    auto* cell = NewCell<CommentThreadTopItem>();
    Fields fields = CommentFields("c1", "あおい", "text", NowMillis);
    // Brings in a second picture, the post owner's thumb beside the owner's good mark, so both
    // places for a picture are tested without an address.
    fields.isPostUserGood = true;
    Bind(cell, TopRow(1, fields));
    EXPECT_EQ(cell->userIcon->texture(), cell->defaultThumb.get());
    EXPECT_TRUE(cell->userIcon->enabled());
    EXPECT_TRUE(Shown(cell->ownerGoodIconRoot.Get()));
    EXPECT_EQ(cell->postUserThumb->texture(), cell->defaultThumb.get());
    // The default is set directly: no load is started for a missing address.
    EXPECT_TRUE(pictureLoads.empty());

    // An address loads; while it is out the default is not shown.
    fields.userIconUrl = "https://pictures.example/u1.png";
    // With the owner's mark off, only the user icon can ask for a picture, so exactly one load is
    // expected.
    fields.isPostUserGood = false;
    Bind(cell, TopRow(2, fields));
    EXPECT_EQ(pictureLoads, std::vector<std::string>{"https://pictures.example/u1.png"});
    EXPECT_NE(cell->userIcon->texture(), cell->defaultThumb.get());
    EXPECT_FALSE(Shown(cell->ownerGoodIconRoot.Get()));
}

// The name has two places, a plain text and a group for the post's owner, and exactly one is
// shown. Binding a plain row to the same cell afterwards checks that every mark left by the owner
// row is turned off again.
TEST_F(CommentCellsTest, AnOwnerRowShowsTheOwnerNameGroupAndMarksFollowTheRow) {
    auto* cell = NewCell<CommentThreadTopItem>();
    Fields owner = CommentFields("c1", "ポストのぬし", "text", NowMillis);
    owner.isPostOwner = true;
    owner.fanOfPostOwner = true;
    owner.isOriginOwner = true;
    Bind(cell, TopRow(1, owner));
    EXPECT_FALSE(Shown(cell->userNameText.Get()));
    EXPECT_TRUE(Shown(cell->ownerUserNameRoot.Get()));
    EXPECT_EQ(cell->ownerUserNameText->text(), "ポストのぬし");
    EXPECT_FALSE(Shown(cell->fanOfSelfIcon.Get()));
    EXPECT_TRUE(Shown(cell->fanOfPostOwnerIcon.Get()));
    EXPECT_TRUE(Shown(cell->postOriginalIcon.Get()));

    // Markup in both the name and the comment shows whether either text would interpret it.
    Fields plain = CommentFields("c2", "<b>ふつう</b>", "<color=red>赤</color>", NowMillis);
    plain.fanOnSelf = true;
    Bind(cell, TopRow(2, plain));
    EXPECT_TRUE(Shown(cell->userNameText.Get()));
    EXPECT_FALSE(Shown(cell->ownerUserNameRoot.Get()));
    EXPECT_TRUE(Shown(cell->fanOfSelfIcon.Get()));
    EXPECT_FALSE(Shown(cell->fanOfPostOwnerIcon.Get()));
    EXPECT_FALSE(Shown(cell->postOriginalIcon.Get()));
    // Other users' words stay plain text.
    EXPECT_EQ(cell->userNameText->text(), "<b>ふつう</b>");
    EXPECT_EQ(cell->commentText->text(), "<color=red>赤</color>");
    // With rich text off, the tags are drawn as typed characters and cannot colour or embolden
    // anything. The texts compared above would be equal either way, so the flags need their own
    // check.
    EXPECT_FALSE(cell->commentText->supportRichText());
    EXPECT_FALSE(cell->userNameText->supportRichText());
}

TEST_F(CommentCellsTest, ALongCommentGrowsItsRowAndARecycledCellShrinksBack) {
    auto* cell = NewCell<CommentThreadTopItem>();
    Bind(cell, TopRow(1, CommentFields("c1", "あおい", "みじかい", NowMillis)));
    // The height of a one-line row, measured through the same cell, is the base for both
    // comparisons below.
    const float shortRow = cell->RectTransform()->rect().height();
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "あ";
    Bind(cell, TopRow(2, CommentFields("c2", "あおい", text, NowMillis)));
    // 1,000 characters at 20 a unit on 600-unit lines: 34 lines of 30, not one line's height.
    EXPECT_GE(cell->RectTransform()->rect().height(), shortRow + 30 * 30);
    // The height reported for the row and the cell's real rectangle must agree, or neighbouring
    // rows would overlap or leave gaps.
    EXPECT_EQ(cell->RectTransform()->rect().height(), cell->RowHeight());
    Bind(cell, TopRow(3, CommentFields("c3", "あおい", "みじかい", NowMillis)));
    // Exact equality: nothing of the long text's height may remain in a cell that is used again.
    EXPECT_EQ(cell->RectTransform()->rect().height(), shortRow);
}

TEST_F(CommentCellsTest, OnlyTheEmphasisedRowTakesThePaletteColour) {
    auto* cell = NewCell<CommentThreadTopItem>();
    Fields top = CommentFields("c1", "あおい", "text", NowMillis);
    top.isEmphasize = true;
    Bind(cell, TopRow(1, top));
    EXPECT_EQ(cell->baseImage->color(), AttentionColor);
    Bind(cell, TopRow(2, CommentFields("c2", "あおい", "text", NowMillis)));
    // A plain row sets a fully transparent white, so the colour has to be written on every bind,
    // not only for emphasised rows.
    EXPECT_EQ(cell->baseImage->color(), Engine::Color(1, 1, 1, 0));
}

// Each cell accepts one kind of record. Given another, it drops its current data but leaves what
// it shows untouched, and the next record of its own kind works as usual.
TEST_F(CommentCellsTest, ARecordOfAnotherKindChangesNothingInTheCell) {
    auto* cell = NewCell<CommentThreadTopItem>();
    Bind(cell, TopRow(1, CommentFields("c1", "あおい", "text", NowMillis)));
    Bind(cell, std::make_shared<CommentDeletedItemData>(2));
    EXPECT_EQ(cell->CurrentData(), nullptr);
    // The earlier text stays although the data is gone, so the visible text is no sign that the
    // cell has a row.
    EXPECT_EQ(cell->commentText->text(), "text");

    auto* reply = NewCell<CommentThreadReplyItem>();
    // A top row carries much the same fields as a reply, but its type differs and the fresh reply
    // cell must stay empty.
    Bind(reply, TopRow(3, CommentFields("c3", "あおい", "not a reply", NowMillis)));
    EXPECT_EQ(reply->CurrentData(), nullptr);
    EXPECT_EQ(reply->commentText->text(), "");
    Bind(reply, ReplyRow(4, CommentFields("r1", "あおい", "a reply", NowMillis), "c1"));
    ASSERT_NE(reply->CurrentData(), nullptr);
    EXPECT_EQ(reply->commentText->text(), "a reply");
    // A reply has no reply icon.
    EXPECT_FALSE(Shown(reply->replyIcon.Get()));

    auto* deleted = NewCell<CommentDeletedItem>();
    // The two deleted records are separate kinds too: one made for replies does not fit the cell
    // for top comments.
    Bind(deleted, std::make_shared<CommentReplyDeletedItemData>(5));
    EXPECT_EQ(deleted->CurrentData(), nullptr);
    Bind(deleted, std::make_shared<CommentDeletedItemData>(6));
    EXPECT_NE(deleted->CurrentData(), nullptr);
    auto* replyDeleted = NewCell<CommentReplyDeletedItem>();
    Bind(replyDeleted, std::make_shared<CommentReplyDeletedItemData>(7));
    EXPECT_NE(replyDeleted->CurrentData(), nullptr);

    auto* open = NewCell<CommentThreadOpenReplyItem>();
    Bind(open, std::make_shared<CommentThreadOpenReplyItemData>(8, "c1", "3件の返信を表示"));
    Bind(open, std::make_shared<CommentDeletedItemData>(9));
    EXPECT_EQ(open->descriptionText->text(), "3件の返信を表示");
    std::vector<std::string> opened;
    auto openSubscription = open->OpenReplyObs().Subscribe([&](const std::string& id) { opened.push_back(id); });
    // The label still shows the first row's text, but the foreign record has cleared the data, so
    // this tap must emit nothing. The list below would otherwise begin with "c1".
    open->openReplyButton->onClick().Invoke();
    Bind(open, std::make_shared<CommentThreadOpenReplyItemData>(10, "c7", "1件の返信を表示"));
    open->openReplyButton->onClick().Invoke();
    EXPECT_EQ(opened, std::vector<std::string>{"c7"});
}

TEST_F(CommentCellsTest, HidingTheReplyButtonHidesEveryWayToOpenReplies) {
    auto* cell = NewCell<CommentThreadTopItem>();
    Bind(cell, TopRow(1, CommentFields("c1", "あおい", "text", NowMillis)));
    EXPECT_TRUE(Shown(cell->replyIcon.Get()));
    // Called between two binds, so the second Bind proves that the hiding belongs to the cell and
    // is not undone by a new row.
    cell->HideReplyButton();
    Bind(cell, TopRow(2, CommentFields("c2", "あおい", "text", NowMillis)));
    EXPECT_FALSE(Shown(cell->replyIcon.Get()));
    // Looks through the whole hierarchy because a button may be hidden by a parent while its own
    // flag is still on.
    for (const auto& button : cell->replyButtons) EXPECT_FALSE(button->gameObject()->activeInHierarchy());
}

// Builds a caption written five minutes before the clock, which is 00:25 on the same Tokyo day and
// so reads "5分前". Body and tags are taken by value and moved into the record.
std::shared_ptr<CommentCaptionItemData> Caption(std::uint64_t id, std::string body, std::vector<std::string> tags) {
    return std::make_shared<CommentCaptionItemData>(id, "owner-mid", "", "ぬし",
                                                    Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowMillis - 5 * MinuteMillis),
                                                    pb::LoginStatus::OLINE, std::move(body), std::move(tags));
}

std::string LongCaption() {
    std::string text;
    // 18 characters repeated 30 times make 540, far more than the folded body can hold.
    for (int i = 0; i < 30; ++i) text += "きょうのコーデはとてもかわいいです。";
    return text;
}

TEST_F(CommentCellsTest, TheCaptionShowsWholeFirstAndFoldsToAShortenedTextWithReadMore) {
    auto* cell = NewCell<CommentCaptionItem>();
    // The test keeps its own pointer to the row because the fold state lives there and is read and
    // set directly below.
    auto row = Caption(1, LongCaption(), {"なつ", "コーデ"});
    Bind(cell, row);
    EXPECT_EQ(cell->captionDateText->text(), "5分前");
    EXPECT_TRUE(Shown(cell->unfoldCaptionRoot.Get()));
    EXPECT_FALSE(Shown(cell->foldCaptionRoot.Get()));
    EXPECT_EQ(cell->unfoldCaptionBodyText->text(), LongCaption());
    // True when folding would cut something. The rest of the test needs that, so it stops here
    // otherwise.
    ASSERT_TRUE(cell->IsDecreased());
    EXPECT_TRUE(Shown(cell->foldUnfoldCaptionButtonRoot.Get()));
    const float wholeHeight = cell->RectTransform()->rect().height();

    std::vector<std::string> events;
    // Despite its name, this stream fires when the caption folds and stays silent when it unfolds.
    auto folds = cell->UnFoldCaptionObs().Subscribe([&](Engine::Rx::Unit) { events.push_back("folded"); });
    cell->foldUnfoldCaptionButton->onClick().Invoke();
    EXPECT_TRUE(row->isFoldCaption.Value());
    EXPECT_EQ(events, std::vector<std::string>{"folded"});
    EXPECT_TRUE(Shown(cell->foldCaptionRoot.Get()));
    EXPECT_FALSE(Shown(cell->unfoldCaptionRoot.Get()));
    EXPECT_NE(cell->foldCaptionBodyText->text(), LongCaption());
    // The shortened text must really fit the folded height; being different from the whole text
    // would not prove that.
    EXPECT_LE(cell->foldCaptionBodyText->preferredHeight(), cell->foldCaptionBodyMaxHeight);
    EXPECT_TRUE(Shown(cell->readMoreFoldCaptionButton.Get()));
    EXPECT_LT(cell->RectTransform()->rect().height(), wholeHeight);

    // Read more unfolds without announcing a fold.
    cell->readMoreFoldCaptionButton->onClick().Invoke();
    EXPECT_FALSE(row->isFoldCaption.Value());
    EXPECT_TRUE(Shown(cell->unfoldCaptionRoot.Get()));
    EXPECT_EQ(events.size(), 1u);

    // The fold state is the row's: a recycled cell shows it as the user left it.
    row->isFoldCaption.SetValue(true);
    auto* other = NewCell<CommentCaptionItem>();
    Bind(other, row);
    EXPECT_TRUE(Shown(other->foldCaptionRoot.Get()));
}

TEST_F(CommentCellsTest, ACaptionWithoutTagsNeverShowsTheFoldButton) {
    auto* cell = NewCell<CommentCaptionItem>();
    Bind(cell, Caption(1, LongCaption(), {}));
    // The text alone is long enough to be cut, yet the button stays hidden: it needs tags as well
    // as something to fold.
    EXPECT_TRUE(cell->IsDecreased());
    EXPECT_FALSE(Shown(cell->foldUnfoldCaptionButtonRoot.Get()));
    // A short caption with tags that fit has nothing to fold either.
    Bind(cell, Caption(2, "みじかい", {"なつ"}));
    EXPECT_FALSE(cell->IsDecreased());
    EXPECT_FALSE(Shown(cell->foldUnfoldCaptionButtonRoot.Get()));
    // Many tags overflow the single folded line.
    std::vector<std::string> tags;
    // Twelve tags, "たぐ0" to "たぐ11". The body is short, so only the tag line can be what overflows.
    for (int i = 0; i < 12; ++i) tags.push_back("たぐ" + std::to_string(i));
    Bind(cell, Caption(3, "みじかい", tags));
    EXPECT_TRUE(cell->IsDecreased());
    EXPECT_TRUE(Shown(cell->foldUnfoldCaptionButtonRoot.Get()));
}

TEST_F(CommentCellsTest, TheCaptionForwardsTagTapsAndTheOwnersProfile) {
    auto* cell = NewCell<CommentCaptionItem>();
    Bind(cell, Caption(1, "みじかい", {"なつ", "コーデ"}));
    std::vector<std::string> heard;
    auto tags = cell->OnTapTagObs().Subscribe([&](const std::string& tag) { heard.push_back("tag " + tag); });
    auto profiles = cell->OpenProfile().Subscribe([&](const std::string& mid) { heard.push_back("profile " + mid); });
    cell->commentUserIconButton->onClick().Invoke();
    // The folded group has its tag texts even while the whole caption is shown. They keep the
    // order of the record, so the first is "なつ".
    const auto& texts = cell->foldCaptionHashtagGroup->HashtagTexts();
    ASSERT_FALSE(texts.empty());
    // The tap target sits on the same object as the tag's text.
    auto* tagButton = texts.front()->gameObject()->GetComponent<Tamsine::UI::ExButton>();
    ASSERT_NE(tagButton, nullptr);
    tagButton->onClick().Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"profile owner-mid", "tag なつ"}));
}

}  // namespace
}  // namespace CommentUiTesting
