/*
 * Checks a typed preference store that lies over PlayerPrefs and keeps its records per user,
 * optionally enciphered and with an expiry. A value is serialized, enciphered if there is a
 * password, and saved under the user key, the enum member and an optional sub key. Expiry stamps
 * sit in one table shared by all users, which several stores may change, so many tests compare
 * that stored table with what a store reports. Failed reads and flushes are logged and give the
 * default, while bad arguments throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/DataSerializer.h"
#include "framework/core/Encryptor.h"
#include "framework/core/UserPrefs.h"
#include "tests/support/LogCapture.h"

namespace Brivel {
namespace {

using Engine::PlayerPrefs;
using Engine::Testing::LogCapture;

// Member names become part of the stored keys, and the enum's own name is the salt for a password.
// Renaming either would cut the store off from existing records. "PrefsKey" has exactly the 8
// bytes a salt needs.
enum class PrefsKey : std::int32_t { None = 0, Name = 1, Count = 2, Flag = 3 };
ENGINE_ENUM(PrefsKey, None, Name, Count, Flag)

enum class Key : std::int32_t { A = 1 };  // a simple name of 3 bytes: too short for a salt
ENGINE_ENUM(Key, A)

using Prefs = UserPrefs<PrefsKey>;

class UserPrefsTest : public testing::Test {
protected:
    // PlayerPrefs is global, so values held in memory from an earlier test are dropped first.
    void SetUp() override { PlayerPrefs::Reload(); }
    void TearDown() override {
        // Undoes the path and size limit that some tests set. This comes before the reload, so
        // that the reload already works with the defaults.
        PlayerPrefs::SetFilePath({});
        PlayerPrefs::SetFileSizeLimit(0);
        PlayerPrefs::Reload();
    }

    // The expiry table as stored by a store without password.
    static StringMap StoredTable() {
        const std::string text = PlayerPrefs::GetString("__ExpiredKey__");
        // A missing table reads as empty text, which is no serialized map and must not reach the
        // serializer.
        return text.empty() ? StringMap{} : DataSerializer().DeserializeForString<StringMap>(text);
    }
    // Writes the table past the store, to plant stamps it would not produce itself.
    static void StoreTable(const StringMap& table) {
        PlayerPrefs::SetString("__ExpiredKey__", DataSerializer().SerializeToString(table));
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
};

TEST_F(UserPrefsTest, ValuesAreStoredAsBase64OfTheirBytesOrEnciphered) {
    DataSerializer serializer;
    Prefs plain("u1", "");
    plain.SetInt(PrefsKey::Count, 42);
    EXPECT_EQ(PlayerPrefs::GetString("u1:Count"), serializer.SerializeToString(std::int32_t{42}));

    Prefs secret("u1", "the password");
    secret.SetString(PrefsKey::Name, "nick", "x");
    // The salt is the simple name of the key enum.
    const Encryptor encryptor("the password", "PrefsKey");
    // What gets enciphered is the Base64 text, not the raw bytes. The comparison relies on Encrypt
    // giving the same result for the same password, salt and text.
    EXPECT_EQ(PlayerPrefs::GetString("u1:Name_nick"), encryptor.Encrypt(std::string_view(serializer.SerializeToString(std::string("x")))));
    EXPECT_EQ(secret.GetString(PrefsKey::Name, "nick", "none"), "x");

    // A store cannot read what the other wrote: logged, and the default comes back.
    LogCapture log;
    EXPECT_EQ(secret.GetInt(PrefsKey::Count, -1), -1);
    EXPECT_EQ(plain.GetString(PrefsKey::Name, "nick", "none"), "none");
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
}

TEST_F(UserPrefsTest, AValueWithoutAMemberIsStoredUnderItsNumber) {
    Prefs prefs("srv_1", "");
    // 99 has no member name, so the number takes its place in the key. The underscore in the user
    // key is kept as it is.
    prefs.SetLong(static_cast<PrefsKey>(99), -5);
    EXPECT_TRUE(PlayerPrefs::HasKey("srv_1:99"));
    EXPECT_EQ(prefs.GetLong(static_cast<PrefsKey>(99)), -5);
}

TEST_F(UserPrefsTest, EveryValueTypeReadsBackAndAnotherTypeGivesTheDefault) {
    Prefs prefs("u", "pw");
    prefs.SetBool(PrefsKey::Flag, true);
    // The largest value would not survive a detour through a signed or floating type.
    prefs.SetUlong(PrefsKey::Count, std::numeric_limits<std::uint64_t>::max());
    prefs.SetFloat(PrefsKey::Name, 0.25f);
    EXPECT_TRUE(prefs.GetBool(PrefsKey::Flag));
    EXPECT_EQ(prefs.GetUlong(PrefsKey::Count), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(prefs.GetFloat(PrefsKey::Name), 0.25f);
    // The sub key makes this a record of its own, Name_sub, beside the float stored under Name.
    prefs.SetValue(PrefsKey::Name, "sub", Engine::DateTime(2026, 5, 1, 0, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_EQ(prefs.GetValue(PrefsKey::Name, "sub", Engine::DateTime()), Engine::DateTime(2026, 5, 1, 0, 0, 0));

    LogCapture log;
    // The record holds a uint64. It is not narrowed to int: the cast error is logged and the
    // default returned.
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count, 3), 3);
    EXPECT_EQ(prefs.GetString(PrefsKey::Flag, "d"), "d");
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "InvalidCastException"));
}

TEST_F(UserPrefsTest, ADamagedRecordIsLoggedAsTheSerializersErrorAndReadsAsNothing) {
    Prefs prefs("u", "");
    PlayerPrefs::SetString("u:Count", "AAEC");  // Base64 of three bytes: no record stream
    LogCapture log;
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count, 3), 3);
    EXPECT_EQ(prefs.TryGetValue<std::int32_t>(PrefsKey::Count), std::nullopt);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "SerializationException: Failed to deserialize. Reason: "));
    // In libstdc++, throw_with_nested wraps an exception in a type of this name. The log has to
    // show the serializer's own exception type instead.
    EXPECT_FALSE(log.Contains("_Nested_exception"));

    prefs.SetInt(PrefsKey::Count, 0);
    // A stored 0 is a value and differs from nullopt. The write has also replaced the damaged
    // record.
    EXPECT_EQ(prefs.TryGetValue<std::int32_t>(PrefsKey::Count), 0);
    EXPECT_EQ(prefs.TryGetValue<std::string>(PrefsKey::Name, "sub"), std::nullopt);
}

TEST_F(UserPrefsTest, ASaltShorterThanEightBytesRefusesAPassword) {
    // The constructor already refuses, before any value could be written. Without a password no
    // salt is needed, so the same enum works below.
    EXPECT_THROW(UserPrefs<Key>("u", "pw"), Engine::ArgumentException);
    UserPrefs<Key> unprotected("u", "");
    unprotected.SetInt(Key::A, 1);
    EXPECT_EQ(unprotected.GetInt(Key::A), 1);
}

TEST_F(UserPrefsTest, AValuePastItsExpiryReadsAsAbsentUntilWrittenAgain) {
    Prefs prefs("u", "pw");
    prefs.SetInt(PrefsKey::Count, 5, 60);
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count, -1), 5);
    clock.AdvanceRealTime(59);
    EXPECT_TRUE(prefs.HasKey(PrefsKey::Count));
    // Now 61 s have passed since the write, one more than its expiry of 60.
    clock.AdvanceRealTime(2);
    EXPECT_FALSE(prefs.HasKey(PrefsKey::Count));
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count, -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("u:Count"));  // only hidden

    // An expiry of 0 means none, so the value shows again although its former stamp has passed.
    prefs.SetInt(PrefsKey::Count, 6, 0);
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count, -1), 6);
}

TEST_F(UserPrefsTest, TheStampIsUtcToTheSecond) {
    clock.SetWallTicks(Engine::DateTime(2026, 3, 4, 5, 6, 7, 890, Engine::DateTimeKind::Utc).Ticks());
    Prefs prefs("u", "");
    // 05:06:07.890 plus 3600.5 s is 06:06:08.390, and the fraction is cut off in the stamp.
    prefs.SetInt(PrefsKey::Count, 1, 3600.5);
    EXPECT_EQ(StoredTable(), (StringMap{{"u:Count", "2026-03-04 06:06:08"}}));
    // A negative expiry is not taken as none: it gives a stamp one second back, so the value is
    // hidden at once.
    prefs.SetInt(PrefsKey::Flag, 1, -1);  // already past
    EXPECT_FALSE(prefs.HasKey(PrefsKey::Flag));
    EXPECT_EQ(StoredTable().at("u:Flag"), "2026-03-04 05:06:06");
}

TEST_F(UserPrefsTest, AnExpiryOutsideTheCalendarIsRefusedBeforeAnythingIsStored) {
    Prefs prefs("u", "");
    // 1e12 seconds are over 31,000 years, past the last year a DateTime can hold. NaN and the
    // infinities give no date at all.
    for (double seconds : {std::nan(""), double(INFINITY), -double(INFINITY), 1e12, -1e12}) {
        SCOPED_TRACE(seconds);
        EXPECT_THROW(prefs.SetInt(PrefsKey::Count, 1, seconds), Engine::ArgumentOutOfRangeException);
        EXPECT_FALSE(PlayerPrefs::HasKey("u:Count"));
    }
}

TEST_F(UserPrefsTest, AStampThatCannotBeReadMakesTheValueAbsentWithoutThrowing) {
    Prefs prefs("u", "");
    prefs.SetInt(PrefsKey::Count, 7);
    StoreTable({{"u:Count", "someday"}});
    LogCapture log;
    // A stamp that cannot be parsed hides the value, just as an expired one does, rather than
    // leaving it without expiry.
    EXPECT_FALSE(prefs.HasKey(PrefsKey::Count));
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count, -1), -1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "u:Count"));
    // Writing the key again without expiry drops the bad stamp.
    prefs.SetInt(PrefsKey::Count, 8);
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count, -1), 8);
    EXPECT_TRUE(StoredTable().empty());
}

TEST_F(UserPrefsTest, AWriteWithExpiryKeepsEntriesItNeverLoaded) {
    Prefs first("u", "");
    Prefs second("u", "");
    second.GetInt(PrefsKey::Name);  // loads the table while it is still empty
    first.SetInt(PrefsKey::Count, 1, 60);
    // The second store still remembers an empty table. It has to take in the stored one before
    // writing, or the first store's stamp would be lost.
    second.SetInt(PrefsKey::Flag, 1, 120);
    EXPECT_EQ(StoredTable().size(), 2u);

    // After 90 s the stamp of 60 has passed and the one of 120 has not. The second store honours
    // both, though it wrote just one.
    clock.AdvanceRealTime(90);
    EXPECT_FALSE(second.HasKey(PrefsKey::Count));
    EXPECT_TRUE(second.HasKey(PrefsKey::Flag));
    // A delete of another key does not bring stale entries back either.
    first.DeleteKey(PrefsKey::Name);
    EXPECT_EQ(StoredTable().size(), 2u);
}

TEST_F(UserPrefsTest, DeletingTheTableForgetsItInMemoryToo) {
    Prefs prefs("u", "");
    prefs.SetInt(PrefsKey::Count, 1, 60);
    prefs.DeleteExpired();
    EXPECT_FALSE(PlayerPrefs::HasKey("__ExpiredKey__"));
    prefs.SetInt(PrefsKey::Flag, 1, 600);  // a write before any read: must not store the old entry again
    // The expected stamp is taken from the table itself, so this checks that u:Flag is the sole
    // entry and not what its time is.
    EXPECT_EQ(StoredTable(), (StringMap{{"u:Flag", StoredTable().at("u:Flag")}}));
    clock.AdvanceRealTime(120);
    // Past its 60 s the value is still readable, because its stamp went with the table.
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count, -1), 1);
}

TEST_F(UserPrefsTest, DeleteUserRemovesPlainAndSubKeyedValuesAndTheirStamps) {
    Prefs prefs("u", "");
    prefs.SetString(PrefsKey::Name, "n");
    prefs.SetString(PrefsKey::Name, "a", "sub");
    prefs.SetInt(PrefsKey::Count, 1, 60);
    prefs.SetInt(static_cast<PrefsKey>(99), 9);  // no member: not one of the store's keys
    prefs.ChangeUser("u2");
    prefs.SetString(PrefsKey::Name, "other user");
    prefs.SetInt(PrefsKey::Count, 2, 60);
    // Matching on the prefix "u" alone would remove this user's records too.
    prefs.ChangeUser("u_x");  // a user whose key starts like u's
    prefs.SetString(PrefsKey::Name, "lookalike");

    // The user deleted need not be the current one, which is u_x by now.
    prefs.DeleteUser("u");
    for (const char* gone : {"u:Name", "u:Name_a", "u:Count"}) EXPECT_FALSE(PlayerPrefs::HasKey(gone)) << gone;
    // u:99 stays because deletion goes by the enum's members, and the entry that remembers the
    // last user is not tied to a member.
    for (const char* kept : {"u:99", "u2:Name", "u2:Count", "u_x:Name", "LastTimeUserKey"})
        EXPECT_TRUE(PlayerPrefs::HasKey(kept)) << kept;
    EXPECT_EQ(StoredTable().size(), 1u);
    EXPECT_TRUE(StoredTable().contains("u2:Count"));
}

TEST_F(UserPrefsTest, DeleteKeysOfTheCurrentUser) {
    Prefs prefs("u", "");
    // A number in third place is the expiry. With two strings, as further down, the first is the
    // sub key and the second the value.
    prefs.SetString(PrefsKey::Name, "n", 60);
    prefs.SetInt(PrefsKey::Count, 1);
    prefs.SetString(PrefsKey::Name, "s", "sub");
    // Removing a sub-keyed record leaves the one stored under the member itself.
    prefs.DeleteKey(PrefsKey::Name, "s");
    EXPECT_FALSE(prefs.HasKey(PrefsKey::Name, "s"));
    EXPECT_TRUE(prefs.HasKey(PrefsKey::Name));

    const std::vector<PrefsKey> keys{PrefsKey::Name, PrefsKey::Count};
    prefs.DeleteKey(keys);
    EXPECT_FALSE(prefs.HasKey(PrefsKey::Name));
    EXPECT_FALSE(prefs.HasKey(PrefsKey::Count));
    EXPECT_TRUE(StoredTable().empty());

    PlayerPrefs::DeleteKey("__ExpiredKey__");
    prefs.DeleteKey(std::span<const PrefsKey>());  // still writes the (empty) table
    EXPECT_TRUE(PlayerPrefs::HasKey("__ExpiredKey__"));
}

TEST_F(UserPrefsTest, AnUnreadableTableCountsAsEmpty) {
    PlayerPrefs::SetString("__ExpiredKey__", "not a table");
    LogCapture log;
    Prefs prefs("u", "");
    prefs.SetInt(PrefsKey::Count, 1, 60);
    // At least one, since the unreadable table may be loaded more than once.
    EXPECT_GE(log.Count(Engine::LogType::Exception), 1u);
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count), 1);
    // The next write with an expiry stores a readable table again.
    EXPECT_EQ(StoredTable().size(), 1u);
}

TEST_F(UserPrefsTest, AFailedFlushIsLoggedButAnExplicitSaveThrows) {
    // A regular file stands where a folder is needed, so writing below it fails whatever the
    // permissions.
    const auto blocker = paths.root() / "blocker";
    std::ofstream(blocker) << "a file, not a folder";
    PlayerPrefs::SetFilePath(blocker / "prefs.json");
    LogCapture log;
    Prefs prefs("u", "");
    prefs.SetInt(PrefsKey::Count, 3);
    // Opening the store records the user key, and that flush fails as well as the one for the
    // value.
    EXPECT_GE(log.Count(Engine::LogType::Exception), 2u);
    EXPECT_EQ(prefs.GetInt(PrefsKey::Count), 3);  // held in memory, pending
    EXPECT_THROW(prefs.Save(), Engine::IOException);
}

TEST_F(UserPrefsTest, AFullStoreIsLoggedAndTheStoreStillOpensAndSwitchesUser) {
    // The filler takes up most of the 256 bytes, so neither the long user key nor the
    // 100-character value fits.
    PlayerPrefs::SetFileSizeLimit(256);
    PlayerPrefs::SetString("filler", std::string(200, 'x'));
    LogCapture log;
    Prefs prefs("a rather long user key that no longer fits", "");
    EXPECT_EQ(prefs.UserKey(), "a rather long user key that no longer fits");
    prefs.SetString(PrefsKey::Name, std::string(100, 'y'));
    // Unlike a failed flush, a write refused for size leaves nothing in memory.
    EXPECT_FALSE(prefs.HasKey(PrefsKey::Name));
    // One entry for recording the user key and one for the value.
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "IOException"));
}

TEST_F(UserPrefsTest, JsonValuesRoundTripAndAbsentOnesAreDefault) {
    Prefs prefs("u", "pw");
    EXPECT_TRUE(prefs.GetFromJson<std::vector<int>>(PrefsKey::Name).empty());
    prefs.SetToJson(PrefsKey::Name, std::map<std::string, int>{{"a", 1}, {"b", 2}});
    EXPECT_EQ((prefs.GetFromJson<std::map<std::string, int>>(PrefsKey::Name)), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // The record itself is sound and just its text is broken, so the JSON parser fails here and
    // not the serializer. The result is again a default-constructed value.
    prefs.SetString(PrefsKey::Name, "{broken");
    LogCapture log;
    EXPECT_TRUE((prefs.GetFromJson<std::map<std::string, int>>(PrefsKey::Name)).empty());
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
}

}  // namespace
}  // namespace Brivel
