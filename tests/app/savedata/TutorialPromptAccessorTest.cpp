/*
 * Checks how the tutorial and prompt accessors hold a document in memory while the database keeps
 * its own copy. A Get call loads or creates the document and hands out a shared part of it, and
 * changes to that part reach the database only through Save. Dispose and a switch of user drop the
 * held documents, so that the next Get goes to storage again. The tests tell the two copies apart
 * by asking the collection directly, or by forgetting the held document before they read.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/db/LocalDbFile.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"

namespace Tamsine::SaveData::TutorialPromptTesting {
namespace {

using TutorialData::TutorialDataAccessor;
using PromptData::PromptDataAccessor;

class TutorialPromptAccessorTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        accessor = std::make_unique<LocalDbAccessor>("u");
    }
    void TearDown() override {
        accessor.reset();
        Engine::SystemInfo::Reset();
    }
    TutorialDataAccessor& Tutorial() { return accessor->TutorialDataAccessor(); }
    PromptDataAccessor& Prompt() { return accessor->PromptDataAccessor(); }
    // The stored tutorial document, read past the held one.
    nlohmann::ordered_json StoredTutorial() {
        // The untyped collection gives the documents as raw JSON, so the checks see the stored
        // names and values and not what the typed mapping makes of them. The ordered JSON type
        // keeps member order, on which the comparisons of dumped text rely.
        const auto documents = Tutorial().getCollection().Untyped().Find().ToList();
        // A wrong count is recorded without stopping, since GoogleTest's fatal ASSERT forms need a
        // function that returns void. With no document at all the result is a null JSON value.
        EXPECT_EQ(documents.size(), 1u);
        return documents.empty() ? nlohmann::ordered_json() : documents[0].value;
    }

    // The paths and the clock are declared ahead of the accessor, so they are built before it and
    // destroyed after it.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalDbAccessor> accessor;
};

TEST_F(TutorialPromptAccessorTest, TheFirstPartReadCreatesTheDocumentOnce) {
    EXPECT_FALSE(Tutorial().IsHeld());
    // Nothing held: nothing to write.
    Tutorial().Save();
    EXPECT_EQ(Tutorial().getCollection().Count(), 0);

    const auto shop = Tutorial().GetShopData();
    EXPECT_EQ(Tutorial().getCollection().Count(), 1);
    EXPECT_FALSE(shop->IsOpenShopConfirmViewFirst);
    EXPECT_EQ(shop->SpinCount, 0);
    // Every part, empty, is stored with it.
    EXPECT_EQ(StoredTutorial().at("InventoryData").dump(), R"({"IsOpenInventoryView":false})");
    EXPECT_EQ(StoredTutorial().at("ShopData").dump(),
              R"({"IsOpenShopConfirmViewFirst":false,"IsOpenSpinBonusPopOnce":false,"SpinCount":0,)"
              R"("HasOpenRentalPostCreateOnce":false})");

    // Later reads are of the held document: a change behind its back is not seen.
    auto collection = Tutorial().getCollection();
    // This is a separate copy, so storage gets 9 while the held part still says 0.
    auto stored = collection.FindAll()[0];
    stored.ShopData.SpinCount = 9;
    collection.Update(stored);
    // The pointers are compared, not just the values: repeated Get calls share one part object, so
    // a write through an earlier pointer is a write to what Save will store.
    EXPECT_EQ(Tutorial().GetShopData().get(), shop.get());
    EXPECT_EQ(Tutorial().GetShopData()->SpinCount, 0);
    EXPECT_EQ(collection.Count(), 1);
}

TEST_F(TutorialPromptAccessorTest, ChangedPartsAreSavedWhole) {
    auto post = Tutorial().GetPostData();
    auto creation = Tutorial().GetPostCreationData();
    post->IsLikeOnce = true;
    post->LikeCount = 3;
    creation->HasShowedSelectAddAvatarOnce = true;
    Tutorial().Save();

    // With the held documents dropped, the reads below can get their values only from what Save
    // stored.
    accessor->Dispose();
    EXPECT_FALSE(Tutorial().IsHeld());
    EXPECT_TRUE(Tutorial().GetPostData()->IsLikeOnce);
    EXPECT_EQ(Tutorial().GetPostData()->LikeCount, 3);
    EXPECT_TRUE(Tutorial().GetPostCreationData()->HasShowedSelectAddAvatarOnce);
    EXPECT_FALSE(Tutorial().GetItemData()->IsWishOnce);
    // The part taken before the forget is still there to touch, but no longer saved.
    post->IsOpenSubMenu = true;
    Tutorial().Save();
    EXPECT_FALSE(StoredTutorial().at("PostData").at("IsOpenSubMenu").get<bool>());
}

TEST_F(TutorialPromptAccessorTest, APartHeldAcrossAFocusLossKeepsItsWrites) {
    auto shop = Tutorial().GetShopData();
    auto review = Prompt().GetReviewData();
    // Unlike Dispose, Disconnect leaves both documents held, so parts taken before it stay live
    // and a later Save still stores their changes.
    accessor->Disconnect();
    EXPECT_TRUE(Tutorial().IsHeld());
    EXPECT_TRUE(Prompt().IsHeld());

    shop->IsOpenSpinBonusPopOnce = true;
    Tutorial().Save();
    review->PostCount = 2;
    Prompt().Save();
    EXPECT_EQ(Tutorial().GetShopData().get(), shop.get());

    accessor->Dispose();
    EXPECT_TRUE(Tutorial().GetShopData()->IsOpenSpinBonusPopOnce);
    EXPECT_EQ(Prompt().GetReviewData()->PostCount, 2);
}

TEST_F(TutorialPromptAccessorTest, AUserSwitchForgetsTheHeldDocuments) {
    auto shop = Tutorial().GetShopData();
    shop->SpinCount = 4;
    Tutorial().Save();
    accessor->ChangeUserKey("v");
    EXPECT_FALSE(Tutorial().IsHeld());
    EXPECT_EQ(Tutorial().GetShopData()->SpinCount, 0);
    // The old user's part writes into nobody's document.
    shop->SpinCount = 5;
    Tutorial().Save();
    accessor->ChangeUserKey("u");
    // The 4 was saved under "u" before the switch. The 5 went into a detached part, and the Save
    // after it dealt with the document held for "v".
    EXPECT_EQ(Tutorial().GetShopData()->SpinCount, 4);
}

TEST_F(TutorialPromptAccessorTest, DeletingTheTutorialLeavesThePrompt) {
    Tutorial().GetChallengeData()->IsOpenChallengeView = true;
    Tutorial().Save();
    Prompt().GetLinkageData()->IsComplete = true;
    Prompt().GetLinkageData()->BaseTimeStampMillis = 1'767'225'600'000;
    Prompt().Save();

    accessor->DeleteTutorialData();
    EXPECT_FALSE(Tutorial().IsHeld());
    EXPECT_TRUE(Prompt().IsHeld());
    EXPECT_FALSE(Tutorial().GetChallengeData()->IsOpenChallengeView);
    // The prompt was still held until now, so it has to be forgotten for the next reads to show
    // that its stored record survived the deletion too.
    accessor->Dispose();
    EXPECT_TRUE(Prompt().GetLinkageData()->IsComplete);
    EXPECT_EQ(Prompt().GetLinkageData()->BaseTimeStampMillis, 1'767'225'600'000);

    // After the file is gone every record starts afresh.
    accessor->DeleteDB();
    EXPECT_FALSE(Prompt().GetLinkageData()->IsComplete);
    EXPECT_FALSE(Tutorial().GetChallengeData()->IsOpenChallengeView);
}

TEST_F(TutorialPromptAccessorTest, MissingFieldsAndPartsReadAsEmpty) {
    // Inserted before any Get, so the accessor finds an incomplete document instead of creating a
    // full one: one part with a single field, one part null and the others absent.
    Tutorial().getCollection().Untyped().Insert({{"PostData", {{"LikeCount", 3}}}, {"ShopData", nullptr}});
    Prompt().getCollection().Untyped().Insert({{"ReviewData", {{"NoShow", true}}}});

    const auto post = Tutorial().GetPostData();
    EXPECT_EQ(post->LikeCount, 3);
    EXPECT_FALSE(post->IsOpenSharingView);
    EXPECT_EQ(Tutorial().GetShopData()->SpinCount, 0);
    EXPECT_FALSE(Tutorial().GetAchievementData()->IsOpenAchievementView);
    EXPECT_TRUE(Prompt().GetReviewData()->NoShow);
    EXPECT_EQ(Prompt().GetReviewData()->BaseTimeStampMillis, 0);
    EXPECT_FALSE(Prompt().GetLinkageData()->AlreadyFirstPrompt);
    // Still one: the incomplete document was taken up as it stood, with no second one created
    // beside it.
    EXPECT_EQ(Tutorial().getCollection().Count(), 1);

    // Saving writes the whole document back, parts filled in.
    Tutorial().Save();
    // Looking up a member of a JSON null throws, so this line also shows that the null ShopData
    // has become an object.
    EXPECT_EQ(StoredTutorial().at("ShopData").at("SpinCount"), 0);
    EXPECT_EQ(StoredTutorial().at("PostData").at("LikeCount"), 3);
}

TEST_F(TutorialPromptAccessorTest, AStoredFieldOfTheWrongKindFailsTheRead) {
    Prompt().getCollection().Untyped().Insert({{"ReviewData", {{"PostCount", "many"}}}});
    EXPECT_THROW(Prompt().GetReviewData(), Engine::SerializationException);
    // A failed read must leave nothing held, or a later Save could write a half-read document over
    // the stored one.
    EXPECT_FALSE(Prompt().IsHeld());
}

}  // namespace
}  // namespace Tamsine::SaveData::TutorialPromptTesting
