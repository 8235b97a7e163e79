/*
 * Checks that the post-creation progress is capped and survives reopening the user's data. A model
 * changes the record through one accessor, that accessor is disposed, and a second model reads the
 * values through a new accessor opened under the same user name. The clock and the process-wide
 * version are set up afresh for the test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"

namespace PostCreateTutorialModelTesting {

class PostCreateTutorialModelTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("tutorial-user");
    }
    void TearDown() override {
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
};

TEST_F(PostCreateTutorialModelTest, TheCountStopsAtFiveAndBothFlagsAreStored) {
    Tamsine::Tutorial::PostCreateTutorialModel model(db->TutorialDataAccessor());
    for (int post = 0; post < 7; ++post) model.IncrementPostCreateCount();
    EXPECT_EQ(model.PostCreateCount(), 5);
    EXPECT_FALSE(model.HasCreatedMultiPostOnce());
    model.SetHasCreatedMultiPostOnce();

    // Read back from the file by a fresh accessor.
    db->Dispose();
    // The new accessor is constructed before the assignment destroys the old one, so it is the
    // Dispose above that ends the old one's use first.
    db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("tutorial-user");
    const Tamsine::Tutorial::PostCreateTutorialModel reread(db->TutorialDataAccessor());
    EXPECT_EQ(reread.PostCreateCount(), 5);
    EXPECT_TRUE(reread.HasCreatedMultiPostOnce());
}

}  // namespace PostCreateTutorialModelTesting
