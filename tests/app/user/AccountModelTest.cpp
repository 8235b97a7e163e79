/*
 * Checks which account facts the model keeps in memory and which it reads from the stored
 * preferences. The constructor loads nothing, Clear() empties the held facts and loads the
 * language, and the update calls write to the store. The mid is answered from memory first and
 * from the store when memory is empty, while user id and name come from the store at every read.
 * The tests use one preference store both through the model and directly, so they can tell the two
 * sources apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/user/AccountModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/storage/PlayerPrefs.h"

namespace Tamsine::User {
namespace {

class AccountModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts each test from the preferences of its own scoped paths rather than from values an
        // earlier test left in memory.
        Engine::PlayerPrefs::Reload();
        prefs = std::make_unique<UserPrefs>("account model key");
        model = std::make_unique<AccountModel>(*prefs);
    }

    // A fresh store over the same saved preferences, as after a restart.
    std::unique_ptr<UserPrefs> Reopen() {
        // Saving has to come before the reload, or entries still held only in memory would be
        // missing from the new store.
        prefs->Save();
        Engine::PlayerPrefs::Reload();
        return std::make_unique<UserPrefs>("account model key");
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<UserPrefs> prefs;
    // Declared after the store it works on, so it is destroyed first.
    std::unique_ptr<AccountModel> model;
};

TEST_F(AccountModelTest, StartsEmptyAndClearLoadsOnlyTheStoredLanguage) {
    prefs->SetString(LocalSaveKey::Mid, "stored-mid");
    prefs->SetString(LocalSaveKey::Language, "en");
    // Built after both entries were stored, so the empty values show that construction does not
    // read them.
    const AccountModel fresh(*prefs);
    EXPECT_EQ(fresh.MidProperty().Value(), "");
    EXPECT_EQ(fresh.LangProperty().Value(), "");
    EXPECT_EQ(fresh.PostPinCountProperty().Value(), 0);
    EXPECT_FALSE(fresh.InitialTrialProperty().Value());

    model->Clear();
    EXPECT_EQ(model->LangProperty().Value(), "en");
    // The held mid stays empty; reading Mid falls back to the stored entry.
    EXPECT_EQ(model->MidProperty().Value(), "");
    EXPECT_EQ(model->Mid(), "stored-mid");
}

TEST_F(AccountModelTest, UpdateInfoStoresBothEntriesAndPublishesTheLanguage) {
    model->Clear();
    std::vector<std::string> languages;
    std::vector<std::string> mids;
    // Both subscriptions deliver the current empty value at once, hence the leading empty string
    // in each expected list.
    auto langSub = model->LangProperty().Subscribe([&](const std::string& code) { languages.push_back(code); });
    auto midSub = model->MidProperty().Subscribe([&](const std::string& mid) { mids.push_back(mid); });

    model->UpdateInfo("mid-1", "ja");
    EXPECT_EQ(languages, (std::vector<std::string>{"", "ja"}));
    EXPECT_EQ(mids, (std::vector<std::string>{"", "mid-1"}));
    EXPECT_EQ(model->Mid(), "mid-1");

    // The held mid answers before the stored one.
    prefs->SetString(LocalSaveKey::Mid, "other");
    EXPECT_EQ(model->Mid(), "mid-1");
    // Puts the entry back, so the reopened store can be checked for the value UpdateInfo() wrote.
    prefs->SetString(LocalSaveKey::Mid, "mid-1");

    const auto reopened = Reopen();
    EXPECT_EQ(reopened->GetString(LocalSaveKey::Mid), "mid-1");
    EXPECT_EQ(reopened->GetString(LocalSaveKey::Language), "ja");

    // A repeated language publishes nothing; a new one does, after it is stored.
    model->UpdateLanguage("ja");
    std::string storedWhenPublished;
    // This listener runs at once and records "ja". Only the next publication can turn that into
    // "zh-Hant", and only if the store was written before the property was set.
    auto orderSub = model->LangProperty().Subscribe(
        [&](const std::string&) { storedWhenPublished = prefs->GetString(LocalSaveKey::Language); });
    model->UpdateLanguage("zh-Hant");
    EXPECT_EQ(languages, (std::vector<std::string>{"", "ja", "zh-Hant"}));
    EXPECT_EQ(storedWhenPublished, "zh-Hant");
}

TEST_F(AccountModelTest, ClearResetsTheHeldFactsAndKeepsTheStoredOnes) {
    model->Clear();
    model->UpdateInfo("mid-2", "ko");
    model->UpdateUserId("player-7");
    model->UpdateUserName("Rin");
    model->UpdateInitialTrial(true);
    const IReadOnlyAccount& account = *model;
    // Even the read-only interface hands out a pin count that can be set, and the change shows
    // through the model itself.
    account.PostPinCountProperty().SetValue(3);
    ASSERT_EQ(model->PostPinCountProperty().Value(), 3) << "the pin count is one shared property";

    model->Clear();
    EXPECT_EQ(model->MidProperty().Value(), "");
    EXPECT_EQ(model->PostPinCountProperty().Value(), 0);
    EXPECT_FALSE(model->InitialTrialProperty().Value());
    EXPECT_EQ(model->LangProperty().Value(), "ko");
    // The held mid is empty now, so this answer comes from the stored entry.
    EXPECT_EQ(account.Mid(), "mid-2");
    EXPECT_EQ(account.UserId(), "player-7");
    EXPECT_EQ(account.UserName(), "Rin");
}

TEST_F(AccountModelTest, UserIdAndNameFollowTheStoreAtEveryRead) {
    EXPECT_EQ(model->UserId(), "");
    EXPECT_EQ(model->UserName(), "");
    model->UpdateUserId("first");
    model->UpdateUserName("Aoi");
    EXPECT_EQ(model->UserId(), "first");
    EXPECT_EQ(model->UserName(), "Aoi");

    // Written elsewhere (another screen, a deleted local user): the model answers what is stored now.
    prefs->SetString(LocalSaveKey::UserId, "second");
    prefs->DeleteKey(LocalSaveKey::UserName);
    // Clear() neither restores the deleted name nor brings back the earlier id.
    model->Clear();
    EXPECT_EQ(model->UserId(), "second");
    EXPECT_EQ(model->UserName(), "");

    const auto reopened = Reopen();
    EXPECT_EQ(reopened->GetString(LocalSaveKey::UserId), "second");
}

}  // namespace
}  // namespace Tamsine::User
