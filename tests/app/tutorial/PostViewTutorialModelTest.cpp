// The feed viewer's tutorial steps and the other tutorial step models over a real local
// database: what they read, what they write, and that it is there for a fresh reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/savedata/TutorialDataAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/AchievementTutorialModel.h"
#include "app/tutorial/ChallengeTutorialModel.h"
#include "app/tutorial/InventoryTutorialModel.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"

namespace PostViewTutorialModelTesting {

using Tamsine::Tutorial::PostViewTutorialModel;

// The fixture for tests that write through one accessor and read back through another. The scoped
// paths and the test clock are declared before db, so the database is released while both still
// stand.
class TutorialRecordTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("tutorial-user");
    }
    void TearDown() override {
        // The accessor goes first, while the app version and time state it was opened under are
        // still set; the process-wide resets follow so the next test starts without them.
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }
    // A fresh database accessor, which reads the record from the file.
    void Reopen() {
        // The old accessor is disposed by hand because the assignment below builds the new one
        // before it destroys the old, and both use the same user's file.
        db->Dispose();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("tutorial-user");
    }
    // The reference points into db, so Reopen ends its use. That is why a test that goes on to
    // reopen keeps its first model in a block of its own.
    Tamsine::SaveData::TutorialData::TutorialDataAccessor& Record() { return db->TutorialDataAccessor(); }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
};

TEST_F(TutorialRecordTest, TheFirstSwipeIsRememberedAcrossAFreshReader) {
    {
        PostViewTutorialModel model(Record());
        EXPECT_FALSE(model.IsSwipePostFirst());
        model.IncrementPostSwipeCount();
        EXPECT_TRUE(model.IsSwipePostFirst());
    }
    Reopen();
    const PostViewTutorialModel reread(Record());
    EXPECT_TRUE(reread.IsSwipePostFirst());
    // One increment on an empty record gives exactly 1, so the reread neither lost the swipe nor
    // counted it twice.
    EXPECT_EQ(Record().GetPostData()->PostSwipeCountUntilOpenSharingView, 1);
}

TEST_F(TutorialRecordTest, LikesAndSwipesStopAtTheirMaximumsAndAreStored) {
    {
        PostViewTutorialModel model(Record());
        // Three calls past the maximum: the last three must leave the count where it is instead of
        // failing or wrapping.
        for (int like = 0; like < PostViewTutorialModel::MaxLikeCount + 3; ++like) model.LikePost();
        EXPECT_EQ(model.GetLikeCount(), PostViewTutorialModel::MaxLikeCount);
        for (int swipe = 0; swipe < PostViewTutorialModel::MaxPostSwipeCount + 3; ++swipe) model.IncrementPostSwipeCount();
    }
    Reopen();
    const PostViewTutorialModel reread(Record());
    EXPECT_EQ(reread.GetLikeCount(), PostViewTutorialModel::MaxLikeCount);
    EXPECT_EQ(Record().GetPostData()->PostSwipeCountUntilOpenSharingView, PostViewTutorialModel::MaxPostSwipeCount);
}

TEST_F(TutorialRecordTest, CountersFromAnEditedFileAreBoundedBeforeTheyGrow) {
    // What is put in the record, and the like count expected after one LikePost. A stored -7
    // counts as zero and grows to 1, INT32_MAX stays put instead of overflowing, and one below the
    // maximum reaches it.
    struct Case {
        std::int32_t stored;
        std::int32_t afterOne;
    };
    for (const Case c : {Case{-7, 1}, Case{INT32_MAX, INT32_MAX}, Case{PostViewTutorialModel::MaxLikeCount - 1,
                                                                       PostViewTutorialModel::MaxLikeCount}}) {
        SCOPED_TRACE(c.stored);
        Record().GetPostData()->LikeCount = c.stored;
        Record().GetPostData()->PostSwipeCountUntilOpenSharingView = c.stored;
        Record().Save();
        PostViewTutorialModel model(Record());
        // A negative count reads as no swipe yet, so -7 gives false and the two large values give
        // true.
        EXPECT_EQ(model.IsSwipePostFirst(), c.stored > 0);
        model.LikePost();
        EXPECT_EQ(model.GetLikeCount(), c.afterOne);
        model.IncrementPostSwipeCount();
        // Only a lower bound is asked here: the stored values are chosen around the like maximum,
        // while swipes have a maximum of their own.
        EXPECT_GE(Record().GetPostData()->PostSwipeCountUntilOpenSharingView, 1);
    }
}

TEST_F(TutorialRecordTest, EachReadFollowsItsOwnFlag) {
    using Flag = bool Tamsine::SaveData::TutorialData::PostData::*;
    using Read = bool (PostViewTutorialModel::*)() const;
    struct Case {
        const char* name;
        Flag flag;
        Read read;
    };
    // Pairs a stored flag with the method that reads it. The names match except for the sharing
    // view, whose reader ends in Once.
    const std::vector<Case> cases = {
        {"IsRewardActivitySelected", &Tamsine::SaveData::TutorialData::PostData::IsRewardActivitySelected,
         &PostViewTutorialModel::IsRewardActivitySelected},
        {"IsOpenNoticeView", &Tamsine::SaveData::TutorialData::PostData::IsOpenNoticeView,
         &PostViewTutorialModel::IsOpenNoticeView},
        {"IsOpenProfileView", &Tamsine::SaveData::TutorialData::PostData::IsOpenProfileView,
         &PostViewTutorialModel::IsOpenProfileView},
        {"IsOpenSharingView", &Tamsine::SaveData::TutorialData::PostData::IsOpenSharingView,
         &PostViewTutorialModel::IsOpenSharingViewOnce},
        {"IsOpenSubMenu", &Tamsine::SaveData::TutorialData::PostData::IsOpenSubMenu,
         &PostViewTutorialModel::IsOpenSubMenu},
        {"IsClickShareButtonOnce", &Tamsine::SaveData::TutorialData::PostData::IsClickShareButtonOnce,
         &PostViewTutorialModel::IsClickShareButtonOnce},
    };
    // One model serves the whole loop while the record changes under it, so its reads must look at
    // the record at call time and not at values taken on construction.
    const PostViewTutorialModel model(Record());
    for (const auto& set : cases) {
        SCOPED_TRACE(set.name);
        *Record().GetPostData() = {};
        // The raw pointer is fetched because the smart pointer has no ->* operator for a member
        // chosen at run time.
        Record().GetPostData().get()->*set.flag = true;
        // Asks all six reads for each of the six flags. The addresses are equal only where both
        // loops stand on the same entry, so a read wired to a neighbour's flag fails.
        for (const auto& asked : cases) EXPECT_EQ((model.*asked.read)(), &asked == &set) << asked.name;
    }
}

TEST_F(TutorialRecordTest, TheSharingStepIsStoredWhenTheSharingViewOpens) {
    {
        PostViewTutorialModel model(Record());
        EXPECT_FALSE(model.IsOpenSharingViewOnce());
        // The test calls no Save, so the setter itself has to bring the step to the file before
        // Reopen.
        model.SetOpenSharingView();
    }
    Reopen();
    EXPECT_TRUE(PostViewTutorialModel(Record()).IsOpenSharingViewOnce());
}

TEST_F(TutorialRecordTest, TheBundleSharesOneRecordAndTheScreenModelsStoreTheirSteps) {
    Tamsine::Tutorial::Model bundle(Record());
    bundle.PostViewModel().LikePost();
    bundle.ShopModel().SetOpenShopConfirmView();
    bundle.PostCreateModel().SetOpenPostCreateMenuOnce();
    // These models stand outside the bundle but are given the same accessor, so their steps land
    // in the record the bundle writes.
    Tamsine::Tutorial::InventoryTutorialModel(Record()).SetOpenInventoryView();
    Tamsine::Tutorial::ChallengeTutorialModel(Record()).SetOpenChallengeView();
    bundle.Dispose();
    EXPECT_TRUE(bundle.IsDisposed());
    // The bundle's release keeps what its models wrote.
    bundle.ShopModel().SetOpenSpinBonusPop();

    Reopen();
    Tamsine::Tutorial::Model reread(Record());
    EXPECT_EQ(reread.PostViewModel().GetLikeCount(), 1);
    EXPECT_TRUE(reread.ShopModel().IsOpenShopConfirmViewFirst());
    EXPECT_TRUE(reread.ShopModel().IsOpenSpinBonusPopOnce());
    // This flag and the two other EXPECT_FALSE lines below were never set, which shows that a
    // write does not spill into its neighbours.
    EXPECT_FALSE(reread.ShopModel().HasOpenRentalPostCreateOnce());
    EXPECT_TRUE(reread.PostCreateModel().IsOpenPostCreateMenuOnce());
    EXPECT_FALSE(reread.PostCreateModel().IsClickCreateButtonPostOnce());
    EXPECT_TRUE(Tamsine::Tutorial::InventoryTutorialModel(Record()).IsOpenInventoryView());
    EXPECT_TRUE(Tamsine::Tutorial::ChallengeTutorialModel(Record()).IsOpenChallengeView());
    EXPECT_FALSE(Tamsine::Tutorial::AchievementTutorialModel(Record()).IsOpenAchievementView());
}

TEST_F(TutorialRecordTest, OpeningTheNewPostMenuTellsItsStreamEachTime) {
    Tamsine::Tutorial::PostCreateTutorialModel model(Record());
    int told = 0;
    auto subscription = model.OpenPostCreateMenuObservable().Subscribe([&](Engine::Rx::Unit) { ++told; });
    model.SetOpenPostCreateMenuOnce();
    // The flag is already set by now, yet the stream must speak again: it reports openings, not
    // the change from false to true.
    model.SetOpenPostCreateMenuOnce();
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(model.IsOpenPostCreateMenuOnce());
    // The callback holds a reference to the local counter, so the subscription is ended before the
    // counter goes out of scope.
    subscription.Dispose();
}

}  // namespace PostViewTutorialModelTesting
