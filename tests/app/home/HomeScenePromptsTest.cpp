// The account-linkage and store-review prompts of the home scene: when the check offers them, what
// each button stores, the preload of a new account's feed, and both prompts as a user sees them.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/home/HomeSceneParam.h"
#include "app/savedata/PromptDataAccessor.h"
#include "app/setting/SettingPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/prompt/LinkageDialog.h"
#include "app/ui/prompt/ReviewDialog.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/platform/InAppReview.h"
#include "engine/ui/Button.h"
#include "tests/app/application/SceneScreens.h"
#include "tests/app/home/HomePresenterFixture.h"
#include "tests/app/home/HomeSceneFixture.h"

namespace HomeSceneTests {

using HomePresenterTesting::Click;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::TemporaryKey;
using Tamsine::SaveData::PromptData::PromptLinkageData;
using Tamsine::SaveData::PromptData::PromptReviewData;
using Tamsine::UI::Prompt::LinkageDialog;
using Tamsine::UI::Prompt::ReviewDialog;

// 60 s of 1000 ms each. It serves as the margin that puts a wait clearly on one side of a day
// limit.
constexpr std::int64_t MinuteMillis = 60'000;
// 24 * 60 * 60'000 ms.
constexpr std::int64_t DayMillis = 86'400'000;

// Tests write the linkage and review records held by the accessor, run the scene's check, and
// compare both the held records and the stored document. Those two can differ until something
// saves, so the order of writing, saving and reading back matters throughout.
class HomeScenePromptsTest : public HomeSceneFixture {
protected:
    void SetUp() override {
        HomeSceneFixture::SetUp();
        // The review service is a shared instance whose journal outlives a test; without the
        // reset, calls from an earlier test would show up in the comparisons here.
        Engine::Platform::InAppReview::Instance().Reset();
    }

    static std::int64_t Now() { return Tamsine::TimeUtility::GetCurrentUnixTimestampMillis(); }
    // A wait that began that many whole days ago (and a minute more).
    static std::int64_t DaysAgo(std::int64_t days) { return Now() - days * DayMillis - MinuteMillis; }

    // Writing through the returned pointer changes the record in memory only; it reaches the store
    // with the next save.
    std::shared_ptr<PromptLinkageData> Linkage() { return Db().PromptDataAccessor().GetLinkageData(); }
    std::shared_ptr<PromptReviewData> Review() { return Db().PromptDataAccessor().GetReviewData(); }
    // The document as stored: the held one is dropped and read again.
    Tamsine::SaveData::PromptData::PromptDataAccessor::Data Stored() {
        // Dropping the held document also drops every unsaved change in it. Check in-memory
        // expectations before calling this, and fetch the records anew afterwards.
        Db().PromptDataAccessor().Dispose();
        return {0, *Review(), *Linkage()};
    }

    // Null when no such dialog is on the layer; a dialog that is closing may still be found, which
    // is why some callers also ask Closed().
    LinkageDialog* OpenLinkage() { return op->Layer()->GetFirst<LinkageDialog>(LayerType::Front, SubLayerType::LinkageDialog); }
    ReviewDialog* OpenReview() { return op->Layer()->GetFirst<ReviewDialog>(LayerType::Front, SubLayerType::ReviewDialog); }

    // Runs the check, noting each prompt it opens; each is closed without a button once seen.
    std::vector<std::string> PromptsOfCheck(HomeScene& home, bool showPostToast) {
        // Up to 20 rounds of 10 frames, so a check that never ends fails the expectation below and
        // does not hang the test. The loop goes on after the first prompt because a check can open
        // the review prompt once the linkage prompt is gone.
        std::vector<std::string> seen;
        Engine::Task<void> check = home.RunPromptCheck(showPostToast, {});
        for (int i = 0; i < 20 && !check.IsCompleted(); ++i) {
            Run(10);
            // A closed dialog can stay on the layer for some frames; without the Closed() test it
            // would be noted twice.
            if (LinkageDialog* linkage = OpenLinkage(); linkage && !linkage->Closed()) {
                seen.push_back("linkage");
                linkage->Close(false);
            } else if (ReviewDialog* review = OpenReview(); review && !review->Closed()) {
                // The suffix tells a later review prompt, which has the extra button, from the
                // first one.
                seen.push_back(review->NoShowButtonShown() ? "review+noshow" : "review");
                review->Close(false);
            }
        }
        Run(10);
        EXPECT_TRUE(check.IsCompleted());
        return seen;
    }

    // Opens the prompt through the check, presses the button and waits for the check to end.
    void Press(HomeScene& home, bool showPostToast, const std::function<Engine::Button*()>& button) {
        Engine::Task<void> check = home.RunPromptCheck(showPostToast, {});
        Run(30);
        Click(button());
        Run(30);
        EXPECT_TRUE(check.IsCompleted());
    }
};

TEST_F(HomeScenePromptsTest, TheCheckOffersEachPromptOnItsDayAndCount) {
    // Each row sets the whole state the check depends on: how the scene was entered, whether a
    // post just came back, and both records.
    struct Case {
        const char* name;
        bool fromTitle;
        bool showPostToast;
        // The linkage record: days since its wait began, complete, first prompt shown.
        std::int64_t linkageBase;
        // True in the review rows, so that a linkage base of 0, which is very long ago, cannot
        // bring up the linkage prompt.
        bool complete;
        bool alreadyFirstPrompt;
        // The review record.
        std::int64_t reviewBase;
        // The count stands before the first-show mark here, while PromptReviewData takes the mark
        // first; keep this in mind when editing the rows or the assignment in the loop.
        std::int32_t postCount;
        bool alreadyFirstShow;
        bool noShow;
        // In the order of opening; empty when nothing may open.
        std::vector<std::string> prompts;
    };
    SignIn();
    HomeScene& home = LoadHome();
    // The two ends of the range test the elapsed-time arithmetic. Now minus the smallest value
    // does not fit in 64 bits, yet that row expects the prompt as for any very old wait, while the
    // largest value counts as a wait that has not begun.
    const auto never = std::numeric_limits<std::int64_t>::max();
    // The limits the rows pin down are 2 days for the first linkage prompt and 9 for later ones, 1
    // day with 3 posts for the first review and 9 days with 10 posts for later ones. DaysAgo(2)
    // lies a minute past its limit and is due; two days less a minute is not. That second row
    // holds only while the clock moves less than a minute between building the table and running
    // it.
    const std::vector<Case> cases = {
        {"linkage on day 1", true, false, DaysAgo(1), false, false, 0, 0, false, false, {}},
        {"first linkage on day 2", true, false, DaysAgo(2), false, false, 0, 0, false, false, {"linkage"}},
        {"a minute short of day 2", true, false, Now() - 2 * DayMillis + MinuteMillis, false, false, 0, 0, false, false, {}},
        {"later linkage on day 8", true, false, DaysAgo(8), false, true, 0, 0, false, false, {}},
        {"later linkage on day 9", true, false, DaysAgo(9), false, true, 0, 0, false, false, {"linkage"}},
        {"linked account", true, false, DaysAgo(30), true, false, 0, 0, false, false, {}},
        {"not from the title", false, false, DaysAgo(30), false, false, 0, 0, false, false, {}},
        {"linkage wait starting later", true, false, Now() + 5 * DayMillis, false, false, 0, 0, false, false, {}},
        {"linkage wait at the clock's end", true, false, never, false, false, 0, 0, false, false, {}},
        {"linkage wait before the clock's start", true, false, std::numeric_limits<std::int64_t>::min(), false, true,
         0, 0, false, false, {"linkage"}},
        {"third post on day 0", false, true, 0, true, false, DaysAgo(0), 3, false, false, {}},
        {"second post on day 1", false, true, 0, true, false, DaysAgo(1), 2, false, false, {}},
        {"first review on day 1", false, true, 0, true, false, DaysAgo(1), 3, false, false, {"review"}},
        {"first review with no post back", false, false, 0, true, false, DaysAgo(1), 3, false, false, {}},
        {"later review at 9 posts", false, true, 0, true, false, DaysAgo(9), 9, true, false, {}},
        {"later review on day 8", false, true, 0, true, false, DaysAgo(8), 10, true, false, {}},
        {"later review", false, true, 0, true, false, DaysAgo(9), 10, true, false, {"review+noshow"}},
        {"later review at the highest count", false, true, 0, true, false, DaysAgo(9),
         std::numeric_limits<std::int32_t>::max(), true, false, {"review+noshow"}},
        {"review never again", false, true, 0, true, false, DaysAgo(30), 30, true, true, {}},
        {"review wait starting later", false, true, 0, true, false, Now() + DayMillis, 30, false, false, {}},
        {"both, linkage first", true, true, DaysAgo(2), false, false, DaysAgo(1), 3, false, false,
         {"linkage", "review"}},
    };
    // All rows share one loaded scene, so each must set everything the check reads and inherit
    // nothing from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *Linkage() = PromptLinkageData{c.linkageBase, c.complete, c.alreadyFirstPrompt};
        *Review() = PromptReviewData{c.reviewBase, c.alreadyFirstShow, c.postCount, c.noShow};
        // Saved up front, so that the stored values compared at the end are those of this row and
        // a later difference can only come from the check or the close.
        Db().PromptDataAccessor().Save();
        // The key is removed explicitly, as one left by an earlier row would make this row look
        // like an entry from the title.
        if (c.fromTitle)
            Temporary().Add(TemporaryKey::TitleToHome, true);
        else
            Temporary().Remove(TemporaryKey::TitleToHome);
        EXPECT_EQ(PromptsOfCheck(home, c.showPostToast), c.prompts);
        // The check marks a first prompt in memory; a close without a button stores nothing.
        const bool firstLinkage = !c.alreadyFirstPrompt && !c.prompts.empty() && c.prompts.front() == "linkage";
        const bool firstReview = !c.alreadyFirstShow && !c.prompts.empty() && c.prompts.back() == "review";
        // These read the held records and must come before Stored(), which drops them.
        EXPECT_EQ(Linkage()->AlreadyFirstPrompt, c.alreadyFirstPrompt || firstLinkage);
        EXPECT_EQ(Review()->AlreadyFirstShow, c.alreadyFirstShow || firstReview);
        const auto stored = Stored();
        // Still the row's own value, even where the held record has just been marked: for "first
        // linkage on day 2" memory says true and the store false.
        EXPECT_EQ(stored.LinkageData.AlreadyFirstPrompt, c.alreadyFirstPrompt);
        EXPECT_EQ(stored.LinkageData.BaseTimeStampMillis, c.linkageBase);
        EXPECT_EQ(stored.ReviewData.AlreadyFirstShow, c.alreadyFirstShow);
        EXPECT_EQ(stored.ReviewData.PostCount, c.postCount);
    }
}

TEST_F(HomeScenePromptsTest, TheLinkageButtons) {
    SignIn();
    HomeScene& home = LoadHome();
    const std::int64_t base = DaysAgo(2);

    // Later: the wait starts again now, stored with the first-prompt mark.
    *Linkage() = PromptLinkageData{base, false, false};
    // Added once for both presses below; the second check still counts as an entry from the title.
    Temporary().Add(TemporaryKey::TitleToHome, true);
    // Taken before the press as a lower bound. The old base lies two days back, so only a base
    // rewritten by the button can pass.
    const std::int64_t before = Now();
    Press(home, false, [&] { return OpenLinkage() ? OpenLinkage()->laterButton.Get() : nullptr; });
    EXPECT_EQ(OpenLinkage(), nullptr);
    auto stored = Stored();
    EXPECT_GE(stored.LinkageData.BaseTimeStampMillis, before);
    // The check set this mark in memory, and the save made by the button carried it into the
    // store.
    EXPECT_TRUE(stored.LinkageData.AlreadyFirstPrompt);
    EXPECT_FALSE(stored.LinkageData.IsComplete);

    // Settings: the account page opens and nothing is stored.
    *Linkage() = PromptLinkageData{base, false, false};
    // The press before stored a new base and the mark. Without this save the store would still
    // hold those, and the comparison with base below would fail although the button stored
    // nothing.
    Db().PromptDataAccessor().Save();
    Press(home, false, [&] { return OpenLinkage() ? OpenLinkage()->settingButton.Get() : nullptr; });
    EXPECT_EQ(OpenLinkage(), nullptr);
    ASSERT_NE(home.SettingPresenter(), nullptr);
    EXPECT_TRUE(home.SettingPresenter()->IsAccountLinkPageOpen());
    stored = Stored();
    // The base and the unset mark are what was saved above, so the mark made in memory by the
    // check was not written.
    EXPECT_EQ(stored.LinkageData.BaseTimeStampMillis, base);
    EXPECT_FALSE(stored.LinkageData.AlreadyFirstPrompt);
}

TEST_F(HomeScenePromptsTest, TheReviewButtons) {
    SignIn();
    HomeScene& home = LoadHome();
    // Nine days with the 12 posts used below meets the limits of a later prompt, 9 days and 10
    // posts, so the dialog also has its third button.
    const std::int64_t base = DaysAgo(9);
    // The dialog is looked up at the time of the press, since each press in this test opens a new
    // one.
    const auto reviewButton = [&]() -> Engine::Button* { return OpenReview() ? OpenReview()->reviewButton.Get() : nullptr; };
    const auto laterButton = [&]() -> Engine::Button* { return OpenReview() ? OpenReview()->laterButton.Get() : nullptr; };
    const auto noShowButton = [&]() -> Engine::Button* { return OpenReview() ? OpenReview()->noShowButton.Get() : nullptr; };

    // Later: a new wait of 9 days and 10 posts.
    *Review() = PromptReviewData{base, true, 12, false};
    const std::int64_t before = Now();
    Press(home, true, laterButton);
    auto stored = Stored();
    EXPECT_GE(stored.ReviewData.BaseTimeStampMillis, before);
    // Both halves of the wait start over: the count falls from 12 to 0 along with the new base.
    EXPECT_EQ(stored.ReviewData.PostCount, 0);
    EXPECT_FALSE(stored.ReviewData.NoShow);
    EXPECT_TRUE(Engine::Platform::InAppReview::Instance().Journal().empty());

    // Review: the store's flow runs and the prompt never comes back.
    *Review() = PromptReviewData{base, true, 12, false};
    Press(home, true, reviewButton);
    EXPECT_EQ(OpenReview(), nullptr);
    // Comparing the whole journal fixes the order, request before launch, and rules out further
    // calls.
    EXPECT_EQ(Engine::Platform::InAppReview::Instance().Journal(),
              (std::vector<std::string>{"RequestReviewFlow", "LaunchReviewFlow"}));
    stored = Stored();
    // The record was only set in memory, and the store held a count of 0 from the part before.
    // Finding 12 and the old base next to the mark shows that the button saved the held record and
    // changed nothing else in it.
    EXPECT_TRUE(stored.ReviewData.NoShow);
    EXPECT_EQ(stored.ReviewData.PostCount, 12);
    EXPECT_EQ(stored.ReviewData.BaseTimeStampMillis, base);

    // Do not show again.
    Engine::Platform::InAppReview::Instance().Reset();
    *Review() = PromptReviewData{base, true, 12, false};
    Press(home, true, noShowButton);
    stored = Stored();
    EXPECT_TRUE(stored.ReviewData.NoShow);
    EXPECT_EQ(stored.ReviewData.PostCount, 12);
    // Empty only because of the reset above; the review part left two entries.
    EXPECT_TRUE(Engine::Platform::InAppReview::Instance().Journal().empty());

    // The first prompt offers no way to stop it; its later button stores the first-show mark
    // with the next save.
    *Review() = PromptReviewData{DaysAgo(1), false, 3, false};
    // Not done through Press, because the open dialog has to be looked at before the click.
    Engine::Task<void> check = home.RunPromptCheck(true, {});
    Run(30);
    ASSERT_NE(OpenReview(), nullptr);
    EXPECT_FALSE(OpenReview()->NoShowButtonShown());
    Click(laterButton());
    Run(30);
    EXPECT_TRUE(check.IsCompleted());
    // Read before the save and before Stored(), so this is the mark in memory.
    EXPECT_TRUE(Review()->AlreadyFirstShow);
    Db().PromptDataAccessor().Save();
    EXPECT_TRUE(Stored().ReviewData.AlreadyFirstShow);
}

TEST_F(HomeScenePromptsTest, ASecondCheckMeanwhileWaitsForTheSamePromptAndOneButtonActsOnce) {
    SignIn();
    HomeScene& home = LoadHome();
    *Review() = PromptReviewData{DaysAgo(9), true, 10, false};
    // The first check gets its frames before the second begins, so the second one meets a prompt
    // that is already open.
    Engine::Task<void> first = home.RunPromptCheck(true, {});
    Run(20);
    Engine::Task<void> second = home.RunPromptCheck(true, {});
    Run(20);
    ASSERT_NE(OpenReview(), nullptr);
    // GetAll counts every dialog on the sublayer, where GetFirst would hide a second one.
    EXPECT_EQ(op->Layer()->GetAll<ReviewDialog>(LayerType::Front, SubLayerType::ReviewDialog).size(), 1u);
    ReviewDialog* dialog = OpenReview();
    Click(dialog->reviewButton.Get());
    // No frames run between the clicks, so the second one arrives before the dialog can leave the
    // layer. The pointer is kept for the same reason: both clicks must reach the same button.
    Click(dialog->reviewButton.Get());
    Run(30);
    EXPECT_TRUE(first.IsCompleted());
    // One answer ends both checks; neither is left waiting for a prompt of its own.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(Engine::Platform::InAppReview::Instance().Journal(),
              (std::vector<std::string>{"RequestReviewFlow", "LaunchReviewFlow"}));
}

TEST_F(HomeScenePromptsTest, ALoadThatEndsTheSceneClosesTheOpenPromptAndEndsItsCheck) {
    SignIn();
    HomeScene& home = LoadHome();
    *Linkage() = PromptLinkageData{DaysAgo(9), false, true};
    Temporary().Add(TemporaryKey::TitleToHome, true);
    Engine::Task<void> check = home.RunPromptCheck(false, {});
    Run(30);
    ASSERT_NE(OpenLinkage(), nullptr);
    // Without the key no linkage prompt is due, so a dialog found open after the reload could only
    // be the old one.
    Temporary().Remove(TemporaryKey::TitleToHome);
    LoadHome();
    Run(30);
    EXPECT_TRUE(check.IsCompleted());
    // Either outcome is accepted: the dialog may be gone from the layer already or still be there
    // as closed.
    EXPECT_TRUE(OpenLinkage() == nullptr || OpenLinkage()->Closed());
    // Nothing was pressed: the wait stands.
    EXPECT_LT(Stored().LinkageData.BaseTimeStampMillis, Now() - 9 * DayMillis);
}

// The feed of a new account lists posts whose pictures wear and place items.
class HomeScenePreloadTest : public HomeScenePromptsTest {
protected:
    // Subscribes after the base has set up the operator and before any load, so the list sent
    // during a load is not missed. Each home scene that loads gets its own subscription; other
    // scenes fail the cast and are skipped.
    void SetUp() override {
        HomeScenePromptsTest::SetUp();
        preloadSubscription =
            op->SceneEntity().OnLoadScene().Subscribe([this](Tamsine::SceneHandler::FrameworkScene* scene) {
                if (auto* home = dynamic_cast<HomeScene*>(scene))
                    sceneSubscriptions.Add(home->PreloadObservable().Subscribe(
                        [this](const std::vector<std::string>& names) { preloads.push_back(names); }));
            });
    }
    // The callback holds this, so it is cut off before the base takes its objects down.
    void TearDown() override {
        preloadSubscription.Dispose();
        HomeScenePromptsTest::TearDown();
    }

    // Ids go in exactly as given, letter case included, which the tests use to mix spellings of
    // one item.
    static void Wear(pb::PostAvatarInfo* avatar, const std::vector<std::string>& ids) {
        for (const std::string& id : ids) avatar->add_fashion_list()->set_id(id);
    }
    // Replaces the three posts of the feed.
    void Feed(const std::vector<pb::PostInfo>& posts) {
        // Each post must be known to the post and social parts of the server as well as listed in
        // the feed. The ids keep the order of the argument, and the order of the preload follows
        // from it.
        std::vector<std::string> ids;
        for (const pb::PostInfo& post : posts) {
            server->posts().AddPost(post);
            server->social().AddPost(post.post_id());
            ids.push_back(post.post_id());
        }
        server->feeds().SetMeetUp(ids);
    }

    // One entry for each list sent, so a preload of nothing (one empty list) differs from no
    // preload at all (no entry).
    std::vector<std::vector<std::string>> preloads;
    Engine::Disposable preloadSubscription;
};

// The packages come out in lower case, in order of first appearance, with the part before the
// first dash as their folder: "T01-A-001-Shirt" becomes avatar/items/t01/t01-a-001-shirt.
TEST_F(HomeScenePreloadTest, ANewAccountFetchesThePackagesOfTheFeedsFirstPageOnceEachInOrder) {
    pb::PostInfo first = FeedPost("q1", "first");
    auto* solo = first.mutable_image_list(0)->mutable_solo_v2();
    // The "skinc" id yields no package, while the shirt and the pants around it do.
    Wear(solo->add_avatar_list(), {"T01-A-001-Shirt", "t01-A-001-skinc", "t01-A-002-pants"});
    auto* origin = solo->add_avatar_list();
    // An avatar of this type counts too. Its hat is listed ahead of the sofa, and its shirt is the
    // first avatar's in another spelling, so it is not listed again.
    origin->set_post_avatar_type(pb::PostAvatarInfo::PostAvatarType::ORIGINAL_POST_AVATAR);
    Wear(origin, {"t02-A-001-hat", "t01-A-001-shirt"});
    solo->add_room_list()->set_id("t03-S-001-sofa");
    // Neither this id nor the one after it gives a package; ids that do not fit are passed over
    // and do not stop the rest.
    solo->add_room_list()->set_id("t03-X-001-unknown");
    solo->add_room_list()->set_id("not-an-item");
    // Items from the decoration list are left out of the expected packages.
    solo->add_deco_list()->set_id("t04-S-001-sticker");
    pb::PostInfo second = FeedPost("q2", "second");
    // A further picture of the same post, added behind the one from FeedPost. Its shoes are
    // expected, so the preload looks beyond the first picture; its hat is a repeat.
    auto* picture = second.add_image_list();
    picture->set_image_id("q2-1");
    Wear(picture->mutable_solo_v2()->add_avatar_list(), {"t02-A-001-hat", "t05-A-001-shoes"});
    second.set_post_image_count(2);
    Feed({first, second});

    SignIn();
    // Set before the load, as this key is what makes the load send a preload; the last test of
    // this fixture leaves it out and gets none.
    Temporary().Add(TemporaryKey::FromCreateAccount, true);
    LoadHome();
    ASSERT_EQ(LastEnd(), LoadEnd::Feed);
    // Must hold before the entry is read by index.
    ASSERT_EQ(preloads.size(), 1u);
    EXPECT_EQ(preloads[0], (std::vector<std::string>{"avatar/items/t01/t01-a-001-shirt", "avatar/items/t01/t01-a-002-pants",
                                                     "avatar/items/t02/t02-a-001-hat", "room/items/t03/t03-s-001-sofa",
                                                     "avatar/items/t05/t05-a-001-shoes"}));
}

TEST_F(HomeScenePreloadTest, AnEmptyFeedPreloadsNothingAndTheLoadGoesOn) {
    server->feeds().SetMeetUp({});
    SignIn();
    Temporary().Add(TemporaryKey::FromCreateAccount, true);
    LoadHome();
    EXPECT_EQ(LastEnd(), LoadEnd::Feed);
    // The list is still sent once, only empty, and no download screen is put up for it.
    ASSERT_EQ(preloads.size(), 1u);
    EXPECT_TRUE(preloads[0].empty());
    EXPECT_FALSE(op->Layer()->Exists(LayerType::System, SubLayerType::AssetDownload));
}

TEST_F(HomeScenePreloadTest, AnAccountMadeBeforePreloadsNothing) {
    SignIn();
    LoadHome();
    EXPECT_EQ(LastEnd(), LoadEnd::Feed);
    EXPECT_TRUE(preloads.empty());
}

// Both prompts as a user sees them.
using HomeScenePromptsPictureTest = OperatorTests::SceneScreens<HomeScenePromptsTest>;

TEST_F(HomeScenePromptsPictureTest, TheLinkagePromptShowsItsMessageAndButtons) {
    SignIn();
    HomeScene& home = LoadHome();
    // Opened directly and not through the check, so neither the wait nor the way into the scene
    // matters here.
    Engine::Task<void> prompt = home.OpenLinkageDialog(Linkage());
    EXPECT_TRUE(ScreenText::Shows(Shot("home_linkage_prompt"),
                                  {LinkageDialog::TitleText, "機種変更", LinkageDialog::SettingButtonText,
                                   LinkageDialog::LaterButtonText}));
    ASSERT_NE(OpenLinkage(), nullptr);
    // Closing lets the waiting task finish inside the test, before the scene is taken down.
    OpenLinkage()->Close(false);
    Run(30);
    EXPECT_TRUE(prompt.IsCompleted());
}

TEST_F(HomeScenePromptsPictureTest, TheReviewPromptShowsItsThreeButtonsAfterTheFirstTime) {
    SignIn();
    HomeScene& home = LoadHome();
    // Set before opening, since the mark decides whether the dialog offers its third button.
    Review()->AlreadyFirstShow = true;
    Engine::Task<void> prompt = home.OpenPromptReviewDialog(Review());
    EXPECT_TRUE(ScreenText::Shows(Shot("home_review_prompt"),
                                  {ReviewDialog::TitleText, "レビュー", ReviewDialog::ReviewButtonText,
                                   ReviewDialog::LaterButtonText, ReviewDialog::NoShowButtonText}));
    ASSERT_NE(OpenReview(), nullptr);
    OpenReview()->Close(false);
    Run(30);
    EXPECT_TRUE(prompt.IsCompleted());
}

}  // namespace HomeSceneTests
