// The settings model's record of the account link, over a real local database.
#include <gtest/gtest.h>

#include <memory>

#include "app/savedata/PromptDataAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/setting/SettingModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"

namespace SettingModelTesting {

// Keeps one model over one local database and can reopen both, so that a test compares what was
// saved and not what is still in memory.
class SettingModelTest : public testing::Test {
protected:
    // The app version and the time utility are process-wide, so they are set up here and put back
    // in TearDown to keep other tests unaffected.
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        Open();
    }
    void TearDown() override {
        // The model was built with accessors taken from the database, so it has to go first.
        model.reset();
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }
    // Also serves as a reopen: the old accessor is disposed before another one is made for the
    // same user. References taken from the old database or model are invalid afterwards.
    void Open() {
        model.reset();
        if (db) db->Dispose();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("setting-user");
        // The client factory yields null, so these tests work without a connection.
        model = std::make_unique<Tamsine::Setting::Model>([] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
                                                          db->NotificationDataAccessor(), db->PromptDataAccessor());
    }
    // Read back by a fresh database accessor.
    Tamsine::SaveData::PromptData::PromptLinkageData StoredLinkage() {
        Open();
        // Returned by value, so the result stays usable after the next reopen.
        return *db->PromptDataAccessor().GetLinkageData();
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::Setting::Model> model;
};

TEST_F(SettingModelTest, OnlyASuccessfulLinkCompletesTheLinkagePromptAndEachAnswerIsSaved) {
    // The clock of the prompt stays as it was.
    db->PromptDataAccessor().GetLinkageData()->BaseTimeStampMillis = 1234;
    db->PromptDataAccessor().Save();
    struct Case {
        pb::LinkResponse::ResultType result;
        bool complete;
    };
    // The expected flag flips with every row (true, false, true, false), so an answer that was not
    // saved would leave the previous value behind and fail.
    for (const Case c : {Case{pb::LinkResponse::SUCCESS, true}, Case{pb::LinkResponse::ALREADY_LINK, false},
                         Case{pb::LinkResponse::SUCCESS, true}, Case{pb::LinkResponse::FAILED, false}}) {
        SCOPED_TRACE(pb::LinkResponse::ResultType_Name(c.result));
        model->UpdateLinkComplete(c.result);
        EXPECT_EQ(db->PromptDataAccessor().GetLinkageData()->IsComplete, c.complete);
        const auto stored = StoredLinkage();
        EXPECT_EQ(stored.IsComplete, c.complete);
        EXPECT_EQ(stored.BaseTimeStampMillis, 1234);
    }
}

TEST_F(SettingModelTest, ANumberOutsideTheWiresAnswersIsNoSuccess) {
    model->UpdateLinkComplete(pb::LinkResponse::SUCCESS);
    // The success before it makes the check meaningful: the flag was already true, so the unknown
    // number has to overwrite it with false.
    model->UpdateLinkComplete(static_cast<pb::LinkResponse::ResultType>(-3));
    EXPECT_FALSE(StoredLinkage().IsComplete);
    model->Dispose();
    EXPECT_TRUE(model->IsDisposed());
}

}  // namespace SettingModelTesting
