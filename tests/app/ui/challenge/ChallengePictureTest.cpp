/*
 * Opens the challenge screen, fills a page with hand-built display models, takes a picture and
 * checks that the expected texts can be read in it. Each test waits for the set-up task to finish
 * before the shot, because the page is built over several frames. The texts follow from the models
 * and from the fixture's fixed clock, so a change to either changes what the picture must show.
 */
#include <gtest/gtest.h>

#include "ChallengeViewFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ChallengeViewTesting {
namespace {

class ChallengePictureTest : public ScreenText::ViewPictures<ChallengeViewFixture> {
protected:
    ChallengePictureTest() : ViewPictures("challenge_") {}
};

TEST_F(ChallengePictureTest, ThePostPageDrawsTheLikeLadderThePostsTheReactionsAndTheirRenewals) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto like = std::make_shared<Tamsine::Challenge::LikeChallengeDisplayModel>(
        RewardsOf(Category::Like, {{"l1", 10, pb::Status::Complete}, {"l2", 30, pb::Status::Reward}}), 12,
        Tamsine::TimeUtility::ServerTimeToUtcDateTime(Now + Day));
    // The clock stands at 10:00 in Tokyo, so 19 hours later is 05:00 the next morning, the hour
    // the daily renewal text names.
    auto post = std::make_shared<Tamsine::Challenge::PostChallengeDisplayModel>(
        RewardsOf(Category::Post, {{"p1", 1, pb::Status::InProgress, "coin", 10, "コーデを投稿しよう"}}),
        Tamsine::TimeUtility::ServerTimeToUtcDateTime(Now + 19 * Hour));
    // Sunday 05:00 in Tokyo.
    auto reaction = std::make_shared<Tamsine::Challenge::ReactionChallengeDisplayModel>(
        "", RewardInfoList{}, 0, "フォロワーを増やそう", RewardsOf(Category::Reaction, {{"f1", 3}}), 1, "", RewardInfoList{}, 0,
        "", RewardInfoList{}, 0, Tamsine::TimeUtility::ServerTimeToUtcDateTime(Now + 2 * Day + 19 * Hour));
    Finish(screen->SetupPostTabChallenge(like, post, reaction));
    EXPECT_TRUE(ScreenText::Shows(Shot("post"), {"チャレンジ", "コーデ", "12 いいね", "10 いいね", "30 いいね", "受取済み",
                                                  "毎日05:00に更新されます", "コーデを投稿しよう",
                                                  "毎週日曜日05:00に更新されます", "フォロワーを増やそう"}));
}

TEST_F(ChallengePictureTest, TheLoginPageDrawsATwelveDayLadderFilledToDayFive) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    // As the presenter does: the tab is chosen once the bar has placed its selector.
    clock.AdvanceFrames(2);
    screen->SelectTab(TabType::Login);
    // Twelve steps with the first five waiting for receipt, and a matching total of 5, which the
    // page shows as the fifth day.
    Finish(screen->SetupLoginTabChallenge({LoopOf(LadderOf("d", 12, 5), 5)}, {}));
    // The two tabs get opposite flags, so one picture covers both badge settings.
    screen->SetClearTabBadge(TabType::Login, true, false);
    screen->SetClearTabBadge(TabType::Post, false, true);
    EXPECT_TRUE(ScreenText::Shows(Shot("login"), {"ログイン", "5日目", "全てクリアで翌日リセットされます", "1日", "2日", "7日"}));
}

TEST_F(ChallengePictureTest, AnEventShowsItsTitleTermAndDescription) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    // As the presenter does: the tab is chosen once the bar has placed its selector.
    clock.AdvanceFrames(2);
    screen->SelectTab(TabType::Login);
    // The default term runs 30 days from the fixture's clock, so an event starting on the 1st
    // reads as ending on the 31st. The expected description is the title behind a fixed prefix, as
    // EventOf builds it.
    Finish(screen->SetupLoginTabChallenge({}, {EventOf("冬のログインイベント", LadderOf("e", 3, 1), 1)}));
    EXPECT_TRUE(ScreenText::Shows(Shot("event"), {"冬のログインイベント", "2026/1/1〜2026/1/31", "説明冬のログインイベント",
                                                   "1日目", "3日"}));
}

}  // namespace
}  // namespace ChallengeViewTesting
