/*
 * Runs UserPrefs over the PlayerPrefs store beneath it, with scoped paths and a test clock. Values
 * are written for one user, then read after a user change, a reload or through a second instance.
 * Some tests look at the raw PlayerPrefs entries instead, which pins down the key layout and the
 * encoding. The store is reached through static calls and outlives a UserPrefs object, so the
 * fixture reloads it around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/define/LocalSaveKey.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/DataSerializer.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::PlayerPrefs;
using Engine::Testing::LogCapture;

class AppUserPrefsTest : public testing::Test {
protected:
    // SetUp runs after the members are built and TearDown before they are destroyed, so both
    // reloads happen while the scoped paths are in place.
    void SetUp() override { PlayerPrefs::Reload(); }
    void TearDown() override { PlayerPrefs::Reload(); }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
};

TEST_F(AppUserPrefsTest, AFreshInstallStartsAsTheDefaultUser) {
    UserPrefs prefs("secure key");
    EXPECT_EQ(prefs.UserKey(), "default");
    EXPECT_EQ(PlayerPrefs::GetString("LastTimeUserKey"), "default");
    EXPECT_TRUE(prefs.GetBool(LocalSaveKey::Vibration, true));
    EXPECT_FALSE(prefs.GetBool(LocalSaveKey::IsSignedUp));
}

TEST_F(AppUserPrefsTest, KeysArePerUserAndComeBackWithTheUser) {
    UserPrefs prefs("secure key");
    prefs.ChangeUser("srv_1");
    prefs.SetString(LocalSaveKey::Mid, "m");
    prefs.SetString(LocalSaveKey::Mid, "a", "sub");
    // A raw key is the user, a colon and the key name, plus an underscore and the sub key if one
    // is given: "srv_1", Mid and "a" make "srv_1:Mid_a".
    EXPECT_TRUE(PlayerPrefs::HasKey("srv_1:Mid"));
    EXPECT_TRUE(PlayerPrefs::HasKey("srv_1:Mid_a"));
    EXPECT_TRUE(prefs.HasKey(LocalSaveKey::Mid));
    EXPECT_TRUE(prefs.HasKey(LocalSaveKey::Mid, "a"));

    prefs.ChangeUser("srv_2");
    EXPECT_EQ(prefs.GetString(LocalSaveKey::Mid, "none"), "none");
    prefs.ChangeUser("srv_1");
    EXPECT_EQ(prefs.GetString(LocalSaveKey::Mid), "m");
    EXPECT_EQ(prefs.GetString(LocalSaveKey::Mid, "a", ""), "sub");
}

TEST_F(AppUserPrefsTest, TheNextRunContinuesWithThePreviousUser) {
    {
        UserPrefs prefs("secure key");
        prefs.ChangeUser("srv_3");
        prefs.SetLong(LocalSaveKey::ShowedAndroidNotificationRequest, 4);
        prefs.Dispose();
    }
    PlayerPrefs::Reload();
    UserPrefs next("secure key");
    EXPECT_EQ(next.UserKey(), "srv_3");
    EXPECT_EQ(next.GetLong(LocalSaveKey::ShowedAndroidNotificationRequest), 4);
}

TEST_F(AppUserPrefsTest, TheEmptyTextIsAValue) {
    UserPrefs prefs("secure key");
    prefs.SetString(LocalSaveKey::UserName, "");
    EXPECT_TRUE(prefs.HasKey(LocalSaveKey::UserName));
    EXPECT_EQ(prefs.GetString(LocalSaveKey::UserName, "anything"), "");
}

TEST_F(AppUserPrefsTest, AnIntReadAsBoolGivesTheDefaultAndLogs) {
    UserPrefs prefs("secure key");
    // The stored 0 would convert to false, so the true expected below can only be the default.
    prefs.SetInt(LocalSaveKey::Vibration, 0);
    LogCapture log;
    EXPECT_TRUE(prefs.GetBool(LocalSaveKey::Vibration, true));
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
}

TEST_F(AppUserPrefsTest, StoresWithAndWithoutPasswordCannotReadEachOther) {
    UserPrefs open("");
    open.SetString(LocalSaveKey::JwtToken, "token");
    EXPECT_EQ(PlayerPrefs::GetString("default:JwtToken"), Brivel::DataSerializer().SerializeToString(std::string("token")));

    UserPrefs locked("secure key");
    LogCapture log;
    // Both instances start as the default user and so share raw keys: the entry is found but
    // cannot be read, which gives the default and one logged exception. The reverse read below
    // adds the second.
    EXPECT_EQ(locked.GetString(LocalSaveKey::JwtToken, "d"), "d");
    locked.SetString(LocalSaveKey::Uid, "uid");
    EXPECT_EQ(open.GetString(LocalSaveKey::Uid, "d"), "d");
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
}

TEST_F(AppUserPrefsTest, DeletingAnAccountsUserTakesAllItsValues) {
    UserPrefs prefs("secure key");
    prefs.ChangeUser("u");
    prefs.SetString(LocalSaveKey::Mid, "m");
    prefs.SetString(LocalSaveKey::Mid, "a", "sub", 60);
    prefs.SetString(LocalSaveKey::FcmToken, "f", 60);
    prefs.DeleteUser("u");
    prefs.ChangeUser("u");
    EXPECT_FALSE(prefs.HasKey(LocalSaveKey::Mid));
    EXPECT_FALSE(prefs.HasKey(LocalSaveKey::Mid, "a"));
    EXPECT_FALSE(prefs.HasKey(LocalSaveKey::FcmToken));
    // The expiry entries went too: a value written again without expiry never expires.
    prefs.SetString(LocalSaveKey::Mid, "a", "again");
    // 3600 is far past the 60 of the first write, so a leftover expiry entry would have dropped
    // the new value.
    clock.AdvanceRealTime(3600);
    EXPECT_EQ(prefs.GetString(LocalSaveKey::Mid, "a", ""), "again");
    // Expiry times sit in one encrypted string map under a single raw key, so it is decrypted and
    // deserialized here to show that no entry stayed behind.
    EXPECT_TRUE(Brivel::DataSerializer()
                    .DeserializeForString<Brivel::StringMap>(
                        Brivel::Encryptor("secure key", "LocalSaveKey").Decrypt(std::string_view(PlayerPrefs::GetString("__ExpiredKey__"))))
                    .empty());
}

}  // namespace
}  // namespace Tamsine
