/*
 * Checks the reward contents of the challenge screen row by row: what a row shows for its status,
 * what its buttons report, and how texts, timers and progress follow the model. Tests build
 * display models from short step lists, hand them to a content directly or through the set-ups of
 * the screen, and read the rows back. Models stay shared with the rows, so changing a status or
 * the next start time on the model must alter the display without another set-up. Contents that
 * fill over several frames return a task, while the like and post contents are ready when Setup
 * returns.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeViewFixture.h"
#include "app/ui/challenge/ChallengeProgressSlider.h"
#include "app/ui/challenge/LikeRewardContent.h"
#include "app/ui/challenge/LikeRewardTimerEffect.h"
#include "app/ui/challenge/LoopLoginRewardContent.h"
#include "app/ui/challenge/PostRewardContent.h"
#include "app/ui/challenge/ReactionRewardContent.h"
#include "app/ui/challenge/ReactionRewardItemGroup.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/CancellationToken.h"

namespace ChallengeViewTesting {
namespace {

using Tamsine::Challenge::LikeChallengeDisplayModel;
using Tamsine::Challenge::PostChallengeDisplayModel;
using Tamsine::Challenge::ReactionChallengeDisplayModel;
using Tamsine::UI::Challenge::LikeRewardContent;
using Tamsine::UI::Challenge::LikeRewardItem;
using Tamsine::UI::Challenge::LoopLoginRewardContent;
using Tamsine::UI::Challenge::TitledRewardItem;

// The next start time is given in Unix milliseconds, which lets tests write it as an offset from
// Now or from the synchronised clock.
std::shared_ptr<LikeChallengeDisplayModel> LikeOf(const std::vector<Step>& steps, int total, std::int64_t next) {
    return std::make_shared<LikeChallengeDisplayModel>(RewardsOf(Category::Like, steps), total,
                                                       Tamsine::TimeUtility::ServerTimeToUtcDateTime(next));
}

std::shared_ptr<ReactionChallengeDisplayModel> ReactionOf(const std::vector<Step>& like, const std::vector<Step>& followed,
                                                          const std::vector<Step>& mashUp, const std::vector<Step>& mix) {
    // Sunday 2026-01-04 05:00 in Tokyo.
    const std::int64_t reset = Now + 2 * Day + 19 * Hour;
    // Titles and counts are fixed, so tests vary only the steps: the counts are 4 for likes, 2 for
    // followers, 0 for mash-ups and 1 for mixes. The reset lies 67 hours after Now, which puts Now
    // at Thursday 2026-01-01 10:00 in Tokyo.
    return std::make_shared<ReactionChallengeDisplayModel>(
        "いいね", RewardsOf(Category::Reaction, like), 4, "フォロワー", RewardsOf(Category::Reaction, followed), 2,
        "マッシュアップ", RewardsOf(Category::Reaction, mashUp), 0, "ミックス", RewardsOf(Category::Reaction, mix), 1,
        Tamsine::TimeUtility::ServerTimeToUtcDateTime(reset));
}

// Opens the screen before the body of a test runs. A failed assertion in SetUp makes GoogleTest
// skip that body, so tests can use the pointer without a check of their own.
class RewardContentsTest : public ChallengeViewFixture {
protected:
    ChallengeView* screen = nullptr;
    void SetUp() override {
        screen = Open();
        ASSERT_NE(screen, nullptr);
    }
    // Looks the content up through the screen on every call, so it must not be called before SetUp
    // has run.
    LikeRewardContent& Like() { return *screen->likeRewardContent; }
};

// The status parts a row shows, in the order badge, receive, disabled receive, received.
template <class Row>
std::vector<bool> PartsOf(const Row& row) {
    // Works for any row type that uses these four member names. The order of the list is what the
    // expected values in the tests rely on.
    return {ShownOf(row.clearBadge), ShownOf(row.receiveButton), ShownOf(row.disableButton), ShownOf(row.acquiredLayer)};
}
// LikeRewardItem names its parts differently, so it gets an overload, which the compiler prefers
// to the template. The order must match the template for one expected list to serve every row
// type.
std::vector<bool> PartsOf(const LikeRewardItem& row) {
    return {ShownOf(row.clearBadge), ShownOf(row.getEnableButton), ShownOf(row.getDisableButton), ShownOf(row.donePanel)};
}

TEST_F(RewardContentsTest, EveryRowTypeShowsThePartsOfItsStatusAndFollowsItsChanges) {
    struct Case {
        pb::Status::Enum status;
        std::vector<bool> parts;
    };
    // An unreached step shows only the disabled button, a claimable one the badge with the receive
    // button, and a received one only the received layer.
    const Case cases[] = {{pb::Status::InProgress, {false, false, true, false}},
                          {pb::Status::Reward, {true, true, false, false}},
                          {pb::Status::Complete, {false, false, false, true}}};
    // The models are kept in variables because the loop below changes the statuses through them
    // after the rows have been made.
    const auto like = LikeOf({{"l1", 5}}, 0, Now);
    const auto post = std::make_shared<PostChallengeDisplayModel>(RewardsOf(Category::Post, {{"p1", 1}}),
                                                                  Tamsine::TimeUtility::ServerTimeToUtcDateTime(Now));
    const auto reaction = ReactionOf({{"r1", 1}}, {}, {}, {});
    const auto loop = LoopOf({{"d1", 1}}, 0);
    Finish(screen->SetupPostTabChallenge(like, post, reaction));
    Finish(screen->SetupLoginTabChallenge({loop}, {}));
    // The objects of the like ladder include arrows as well as rows, so the row has to be fetched
    // as a component; index 0 is a row.
    const LikeRewardItem& likeRow = *Like().RewardObjects()[0]->GetComponent<LikeRewardItem>();
    const auto& postRow = *screen->postRewardContent->RewardItems()[0];
    const auto& reactionRow = *screen->reactionRewardContent->likeRewardGroup->RewardItems()[0];
    const auto& loginRow = *screen->LoopLoginRewardContents()[0]->RewardItems()[0];
    for (const Case& c : cases) {
        // The rows follow the steps without a new set-up.
        for (const auto& info : {like->RewardInfos()[0], post->RewardInfos()[0], reaction->LikeRewardInfos()[0],
                                 loop->RewardInfos()[0]})
            info->Status().SetValue(c.status);
        // No frame passes between SetValue and these checks, so the rows have to react within the
        // call itself.
        EXPECT_EQ(PartsOf(likeRow), c.parts) << c.status;
        EXPECT_EQ(PartsOf(postRow), c.parts) << c.status;
        EXPECT_EQ(PartsOf(reactionRow), c.parts) << c.status;
        EXPECT_EQ(PartsOf(loginRow), c.parts) << c.status;
    }
}

TEST_F(RewardContentsTest, TapsOnTheReceiveButtonAndTheIconReachTheScreenAsTheStepsIds) {
    const auto like = LikeOf({{"l1", 5, pb::Status::Reward, "ribbon"}}, 0, Now);
    const auto post = std::make_shared<PostChallengeDisplayModel>(
        RewardsOf(Category::Post, {{"p1", 1, pb::Status::Reward, "shoes"}}), Tamsine::TimeUtility::ServerTimeToUtcDateTime(Now));
    // Only the mix group gets a step, so this test covers the path from the last of the four
    // reaction groups up to the screen.
    const auto reaction = ReactionOf({}, {}, {}, {{"m1", 1, pb::Status::Reward, "gem"}});
    Finish(screen->SetupPostTabChallenge(like, post, reaction));
    std::vector<std::string> rewards, items;
    auto r = screen->OnReceiveRewardObs().Subscribe([&](const std::string& id) { rewards.push_back(id); });
    auto d = screen->OnOpenItemDetailObs().Subscribe([&](const std::string& id) { items.push_back(id); });
    const LikeRewardItem& likeRow = *Like().RewardObjects()[0]->GetComponent<LikeRewardItem>();
    const auto& postRow = *screen->postRewardContent->RewardItems()[0];
    const auto& mixRow = *screen->reactionRewardContent->mixRewardGroup->RewardItems()[0];
    Tap(likeRow.getEnableButton.Get());
    Tap(postRow.receiveButton.Get());
    Tap(mixRow.receiveButton.Get());
    // The disabled button of a reached step is hidden, and a tap on one does nothing anyway.
    Tap(mixRow.disableButton.Get());
    Tap(likeRow.iconButton.Get());
    Tap(postRow.iconButton.Get());
    Tap(mixRow.iconButton.Get());
    // m1 appears once although two buttons of its row were tapped: the disabled one adds nothing
    // to the stream.
    EXPECT_EQ(rewards, (std::vector<std::string>{"l1", "p1", "m1"}));
    EXPECT_EQ(items, (std::vector<std::string>{"ribbon", "shoes", "gem"}));
    r.Dispose();
    d.Dispose();
}

TEST_F(RewardContentsTest, ALoginLadderOfTwelveDaysYieldsAfterRowsOneSixAndEleven) {
    // The content is made from the template by hand so that the test holds its task and can count
    // the rows after every frame, without the waits of a whole page in between.
    LoopLoginRewardContent& content = *screen->loopLoginRewardContentTemplate.Instantiate(screen->loopLoginContentRoot.Get());
    const auto model = LoopOf(LadderOf("d", 12, 5), 5);
    Engine::Task<void> setup = content.Setup(model, "", {});
    // Setup runs up to its first wait before it returns, so the first entry is taken before any
    // frame has passed.
    std::vector<std::size_t> rowsPerFrame{content.RewardItems().size()};
    // The limit of 10 entries ends the loop if the set-up never completes; the comparison below
    // then fails.
    while (!setup.IsCompleted() && rowsPerFrame.size() < 10) {
        clock.Advance();
        rowsPerFrame.push_back(content.RewardItems().size());
    }
    // The waits come after rows 1, 6 and 11, that is at the zero-based indexes 0, 5 and 10. Twelve
    // rows therefore need three more frames, and the last of them adds only row 12.
    EXPECT_EQ(rowsPerFrame, (std::vector<std::size_t>{1, 6, 11, 12}));
    EXPECT_EQ(content.RewardItems()[11]->titleText->text(), "12日");
    EXPECT_EQ(content.progressSlider->currentProgressText->text(), "5日目");

    // Cancelling during the first wait keeps the one row made.
    Engine::CancellationTokenSource cancel;
    Engine::Task<void> again = content.Setup(model, "", cancel.Token());
    // The cancel comes before any frame has passed, while the second set-up is still in its first
    // wait. That set-up had already replaced the twelve earlier rows with its own first one.
    cancel.Cancel();
    clock.Advance();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(content.RewardItems().size(), 1u);
    // More frames than the rest of the ladder would need show that the cancelled set-up does not
    // resume.
    clock.AdvanceFrames(3);
    EXPECT_EQ(content.RewardItems().size(), 1u);
    EXPECT_EQ(content.rewardParent->childCount(), 1u);
}

// A ladder of n steps has n rows and n - 1 arrows, 2n - 1 objects in all: 3 steps give 5 objects
// and 1 step gives 1, with no arrow at either end.
TEST_F(RewardContentsTest, TheLikeLadderPutsArrowsBetweenItsRows) {
    struct Case {
        int steps;
        std::size_t objects;
    };
    for (const Case c : {Case{3, 5}, Case{1, 1}}) {
        Like().Setup(LikeOf(LadderOf("l", c.steps), 12, Now + Hour * 5));
        // The content is set up again in the second case, and this frame lets the earlier objects
        // leave the root before its children are counted.
        clock.Advance();
        const auto& objects = Like().RewardObjects();
        ASSERT_EQ(objects.size(), c.objects);
        std::size_t rows = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const bool isRow = objects[i]->GetComponent<LikeRewardItem>() != nullptr;
            // Rows sit at even indexes and arrows at odd ones, so the row of step k, counted from
            // 0, is at index 2k.
            EXPECT_EQ(isRow, i % 2 == 0) << i;
            rows += isRow;
        }
        EXPECT_EQ(rows, static_cast<std::size_t>(c.steps));
        EXPECT_EQ(Like().rewardContentRoot->childCount(), c.objects);
    }
    EXPECT_TRUE(ShownOf(Like().gameObject()));
    EXPECT_EQ(Like().totalLikeCountText->text(), "12 いいね");
    // This reads the ladder of the last case, whose only step is at 1. The total of 12 above comes
    // from the model and does not depend on the steps.
    EXPECT_EQ(Like().RewardObjects()[0]->GetComponent<LikeRewardItem>()->likeCountText->text(), "1 いいね");
}

TEST_F(RewardContentsTest, TheLikePanelsSwitchOnlyWhenTheLastStepIsReceived) {
    // The first step is already received and two can still be claimed, so the panels must stay as
    // they are after one more receipt and switch after the second.
    const auto model = LikeOf({{"l1", 1, pb::Status::Complete}, {"l2", 5, pb::Status::Reward}, {"l3", 9, pb::Status::Reward}}, 6,
                              Now + 3 * Hour + 30 * Minute);
    Like().Setup(model);
    EXPECT_TRUE(ShownOf(Like().totalLikeCountParent));
    EXPECT_FALSE(ShownOf(Like().nextTimeRoot));
    model->RewardInfos()[1]->Status().SetValue(pb::Status::Complete);
    EXPECT_TRUE(ShownOf(Like().totalLikeCountParent));
    model->RewardInfos()[2]->Status().SetValue(pb::Status::Complete);
    EXPECT_FALSE(ShownOf(Like().totalLikeCountParent));
    EXPECT_TRUE(ShownOf(Like().nextTimeRoot));
    // The remaining time is cut down to whole hours, so 3 hours 30 minutes reads as 3. The half
    // hour also absorbs the time that passed on the clock while the screen opened.
    EXPECT_EQ(Like().remainingTimeText->text(), "3時間");
}

TEST_F(RewardContentsTest, TheRemainingTimeFollowsTheNextStartTime) {
    struct Case {
        std::int64_t left;
        const char* text;
    };
    // The only step is already received, so the content is in the state that shows the remaining
    // time.
    const auto model = LikeOf({{"l1", 1, pb::Status::Complete}}, 1, Now + Day);
    Like().Setup(model);
    // From the synchronised clock as it stands, which the opening moved on.
    const std::int64_t now = Tamsine::TimeUtility::GetCurrentUnixTimestampMillis();
    // A unit is used only when more than one of it is left: exactly a day reads as 24 hours and
    // exactly an hour as 60 minutes. From one minute down to 0 the text is "1分未満", and only a time
    // already past reads "0秒".
    for (const Case c : {Case{3 * Day + Hour, "3日"}, Case{Day, "24時間"}, Case{Hour, "60分"}, Case{5 * Minute, "5分"},
                         Case{Minute, "1分未満"}, Case{0, "1分未満"}, Case{-Minute, "0秒"}}) {
        // The new time reaches the text without another Setup. The clock is not moved inside the
        // loop, so the time left is exact, which the cases on a boundary need.
        model->UpdateNextLikeChallengeStartTime(Tamsine::TimeUtility::ServerTimeToUtcDateTime(now + c.left));
        EXPECT_EQ(Like().remainingTimeText->text(), c.text) << c.left;
    }
}

TEST_F(RewardContentsTest, APostContentShowsItsStepsAndTheDailyRenewal) {
    // 05:00 in Tokyo.
    const auto post = std::make_shared<PostChallengeDisplayModel>(
        RewardsOf(Category::Post, {{"p1", 1, pb::Status::InProgress, "coin", 10, "コーデを投稿しよう"}, {"p2", 3}}),
        Tamsine::TimeUtility::ServerTimeToUtcDateTime(Now + 19 * Hour));
    auto& content = *screen->postRewardContent;
    content.Setup(post);
    EXPECT_TRUE(ShownOf(content.gameObject()));
    // Nineteen hours after Now, at 10:00 in Tokyo, it is 05:00 on the next day. The text shows
    // only the time of day, with the hour padded to two digits.
    EXPECT_EQ(content.resetTimeText->text(), "毎日05:00に更新されます");
    ASSERT_EQ(content.RewardItems().size(), 2u);
    EXPECT_EQ(content.RewardItems()[0]->titleText->text(), "コーデを投稿しよう");
    EXPECT_EQ(content.RewardItems()[0]->descriptionText->text(), "説明p1");
    // A set-up again leaves only its own rows; one without steps hides the content.
    content.Setup(post);
    // One frame passes before the children are counted, so that rows from the first set-up are out
    // of the root.
    clock.Advance();
    EXPECT_EQ(content.contentRoot->childCount(), 2u);
    content.Setup(std::make_shared<PostChallengeDisplayModel>(RewardInfoList{}, Engine::DateTime{}));
    // The empty step list is what hides the content; the rows of the set-up before must not keep
    // it visible.
    EXPECT_FALSE(ShownOf(content.gameObject()));
}

TEST_F(RewardContentsTest, AReactionModelWithOnlyFollowersShowsThatGroupAlone) {
    auto& content = *screen->reactionRewardContent;
    Finish(content.Setup(ReactionOf({}, {{"f1", 1}, {"f2", 10, pb::Status::InProgress}}, {}, {}), {}));
    EXPECT_TRUE(ShownOf(content.gameObject()));
    // The weekday and the time come from the fixed reset in ReactionOf, which is Sunday 05:00 in
    // Tokyo.
    EXPECT_EQ(content.resetDateText->text(), "毎週日曜日05:00に更新されます");
    EXPECT_FALSE(ShownOf(content.likeRewardGroup));
    EXPECT_TRUE(ShownOf(content.followedRewardGroup));
    EXPECT_FALSE(ShownOf(content.mashUpRewardGroup));
    EXPECT_FALSE(ShownOf(content.mixRewardGroup));
    const auto& group = *content.followedRewardGroup;
    EXPECT_EQ(group.titleText->text(), "フォロワー");
    ASSERT_EQ(group.RewardItems().size(), 2u);
    // A reaction row is titled with the bare count of its step, here 10. The progress text is the
    // follower count of 2 that ReactionOf sets, without the day suffix of the login ladder.
    EXPECT_EQ(group.RewardItems()[1]->titleText->text(), "10");
    EXPECT_EQ(group.progressSlider->currentProgressText->text(), "2");

    // Groups are set up a frame apart; a second set-up replaces the first one's rows.
    Engine::Task<void> again = content.Setup(ReactionOf({{"l1", 1}}, {}, {}, {{"m1", 2}}), {});
    // The like group is filled before Setup returns, while the mix group, the last one, has to
    // wait for later frames. This is why one has its row here and the other is still empty.
    EXPECT_EQ(content.likeRewardGroup->RewardItems().size(), 1u);
    EXPECT_TRUE(content.mixRewardGroup->RewardItems().empty());
    EXPECT_FALSE(again.IsCompleted());
    Finish(again);
    EXPECT_EQ(content.mixRewardGroup->RewardItems().size(), 1u);
    EXPECT_FALSE(ShownOf(content.followedRewardGroup));
    // A group without steps in the new model is emptied as well as hidden, so the follower rows of
    // the first set-up do not linger.
    EXPECT_TRUE(content.followedRewardGroup->RewardItems().empty());

    // With no steps in any of the four groups the content hides itself as a whole.
    Finish(content.Setup(ReactionOf({}, {}, {}, {}), {}));
    EXPECT_FALSE(ShownOf(content.gameObject()));
}

TEST_F(RewardContentsTest, ARewardOfNoAmountShowsTheTileWithoutACount) {
    const auto loop = LoopOf({{"d1", 1, pb::Status::Reward, "coin", 0}, {"d2", 2, pb::Status::InProgress, "coin", 30}}, 1);
    Finish(screen->SetupLoginTabChallenge({loop}, {}));
    const auto& rows = screen->LoopLoginRewardContents()[0]->RewardItems();
    ASSERT_EQ(rows.size(), 2u);
    // An amount of 0 leaves the count blank instead of writing x0, while an amount of 30 reads
    // x30.
    EXPECT_EQ(rows[0]->rewardIcon->count->text(), "");
    EXPECT_EQ(rows[1]->rewardIcon->count->text(), "x30");
}

TEST_F(RewardContentsTest, ThePostPageFillsItsContentsAFrameApartAndShowsOnlyThoseGiven) {
    // The null post model stands between two given ones: its content must stay hidden without
    // stopping the reaction content after it from being filled.
    Engine::Task<void> setup = screen->SetupPostTabChallenge(LikeOf(LadderOf("l", 2), 0, Now), nullptr,
                                                             ReactionOf({{"r1", 1}}, {}, {}, {}));
    // Post is the tab the screen opens on, yet its page is hidden while it fills and comes back
    // when the task ends.
    EXPECT_FALSE(ShownOf(screen->postRoot));
    Finish(setup);
    EXPECT_TRUE(ShownOf(screen->postRoot));
    EXPECT_TRUE(ShownOf(screen->likeRewardContent));
    EXPECT_FALSE(ShownOf(screen->postRewardContent));
    EXPECT_TRUE(ShownOf(screen->reactionRewardContent));
}

TEST_F(RewardContentsTest, TheTimerEffectDropsIntoPlaceOverHalfASecondEachTimeItShows) {
    // The step starts at Reward, which keeps the timer panel hidden, so the effect has not yet
    // moved the text when its resting place is read below.
    const auto model = LikeOf({{"l1", 1, pb::Status::Reward}}, 0, Now + Day);
    Like().Setup(model);
    Engine::GameObject* text = Like().remainingTimeText->gameObject();
    ASSERT_NE(text->GetComponent<Tamsine::UI::Challenge::LikeRewardTimerEffect>(), nullptr);
    auto* rect = static_cast<Engine::RectTransform*>(text->transform());
    const float start = rect->localPosition().y;
    // The drop starts half the height of the text above its resting place; a text 40 high would
    // start 20 higher.
    const float raised = start + rect->rect().height() / 2;
    // With a height of 0 both positions would be the same and the checks below would say nothing
    // about movement.
    ASSERT_GT(raised, start);
    // The second round shows that the effect plays again on a later showing and still ends at the
    // first resting place, not at one shifted by the earlier run.
    for (int round = 0; round < 2; ++round) {
        // Receiving the only step shows the timer panel, and the text must be at the raised
        // position at once, before any frame passes.
        model->RewardInfos()[0]->Status().SetValue(pb::Status::Complete);
        EXPECT_NEAR(rect->localPosition().y, raised, 1e-3);
        clock.AdvanceSeconds(0.25);
        EXPECT_GT(rect->localPosition().y, start);
        EXPECT_LT(rect->localPosition().y, raised);
        // Together with the first 0.25 seconds this makes 0.55, just past the half second of the
        // effect, so the text must be back in place.
        clock.AdvanceSeconds(0.3);
        EXPECT_NEAR(rect->localPosition().y, start, 1e-3);
        // Going back to Reward hides the timer panel again, so that the next round starts with a
        // fresh showing.
        model->RewardInfos()[0]->Status().SetValue(pb::Status::Reward);
    }
}

}  // namespace
}  // namespace ChallengeViewTesting
