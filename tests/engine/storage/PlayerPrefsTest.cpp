/*
 * Drives the static PlayerPrefs store against real files in a scoped data folder. Values live in
 * memory until Save writes them as one JSON file; Reload drops the memory, and the next access
 * reads the file again. Tests use Reload to stand for a new run of the program. Many of them place
 * a damaged, oversized or blocked file first and check that it is kept aside or left alone, that
 * errors are logged, and that pending values survive a failed save.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

using Testing::LogCapture;

class PlayerPrefsTest : public testing::Test {
protected:
    // The store is static and keeps its values between tests, so each test starts by dropping
    // them.
    void SetUp() override { PlayerPrefs::Reload(); }
    void TearDown() override {
        // The file path and size limit are static settings too and would leak into the next test.
        // An empty path selects the default file again, and zero removes the limit a test has set.
        PlayerPrefs::SetFilePath({});
        PlayerPrefs::SetFileSizeLimit(0);
        PlayerPrefs::Reload();
    }

    // Repeats the default location independently of filePath(), so tests can inspect the file
    // behind the store's back.
    fs::path StoreFile() const { return paths.persistentDataPath() / std::string(PlayerPrefs::FileName); }

    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const fs::path& file, const std::string& contents) {
        // The data folder may not exist yet, since a test can plant a file before the first save.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }

    ScopedPaths paths;
    TestClock clock;
};

TEST_F(PlayerPrefsTest, TypedValuesReadBackAndOtherTypesGiveTheDefault) {
    PlayerPrefs::SetInt("count", -7);
    PlayerPrefs::SetFloat("ratio", 0.1f);
    PlayerPrefs::SetString("name", "さくら");

    EXPECT_EQ(PlayerPrefs::GetInt("count"), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("ratio"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "さくら");

    EXPECT_EQ(PlayerPrefs::GetInt("missing", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    // Unity-style typing: a value is read only as the type it was stored with.
    EXPECT_EQ(PlayerPrefs::GetInt("name", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("count", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("count", 2.5f), 2.5f);

    // A key holds one value of one type: storing text replaces the integer, and GetInt falls back
    // to its default afterwards.
    PlayerPrefs::SetString("count", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("count", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("count"), "now text");
}

TEST_F(PlayerPrefsTest, HasDeleteAndDeleteAll) {
    PlayerPrefs::SetString("a", "1");
    PlayerPrefs::SetInt("b", 2);
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that doesn't exist is allowed and does nothing.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::GetEntries().empty());
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveANewRunAndUnsavedOnesDoNot) {
    PlayerPrefs::SetInt("kept", 1);
    // JSON has no number for NaN or infinity, so these need a text form, such as the {"float":
    // "1.5"} entry read further down.
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetFloat("inf", -INFINITY);
    // This rounds to the smallest positive float. It comes back equal only if neither the writing
    // nor the parsing flushes it to zero.
    PlayerPrefs::SetFloat("tiny", 1.0e-45f);
    PlayerPrefs::SetString("text", "line\nbreak \"quoted\" \t tab");
    PlayerPrefs::Save();
    // Set after Save, so it exists only in memory and the Reload below drops it.
    PlayerPrefs::SetInt("unsaved", 2);

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    // NaN is unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -INFINITY);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.0e-45f);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "line\nbreak \"quoted\" \t tab");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, SaveReplacesTheFileWholeAndOwnerOnly) {
    PlayerPrefs::SetString("first", "1");
    PlayerPrefs::Save();
    // The second save has to replace an existing file, which the first one did not.
    PlayerPrefs::SetString("second", "2");
    PlayerPrefs::Save();

    struct stat info {};
    ASSERT_EQ(::stat(StoreFile().c_str(), &info), 0);
    // The mask removes the file type bits, leaving only the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Only the store itself is left in the folder: no temporary file stays behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(paths.persistentDataPath()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"PlayerPrefs.json"});
    const std::string contents = ReadFile(StoreFile());
    EXPECT_NE(contents.find("second"), std::string::npos);
}

TEST_F(PlayerPrefsTest, SaveWithoutChangesDoesNotWrite) {
    PlayerPrefs::SetString("a", "1");
    PlayerPrefs::Save();
    // With the file gone, any write by the next Save would show by bringing it back.
    fs::remove(StoreFile());
    PlayerPrefs::SetString("a", "1");  // the same value is no change
    PlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(StoreFile()));
}

TEST_F(PlayerPrefsTest, AnUnreadableFileIsMovedAsideOwnerOnlyAndNeverSavedOver) {
    // The file set aside carries the wall time in its name. A fixed clock makes that name
    // predictable.
    clock.SetWallTicks(DateTime(2026, 5, 1, 12, 30, 5, DateTimeKind::Utc).Ticks());
    const struct {
        const char* name;
        std::string contents;
        std::uintmax_t size;  // when larger than the contents: extended with zero bytes
    } cases[] = {
        {"not JSON", "{ this is not json", 0},
        {"not an object", "[1, 2, 3]", 0},
        {"empty", "", 0},
        {"larger than the reader takes", "{}", PlayerPrefs::MaxFileBytes + 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        WriteFile(StoreFile(), c.contents);
        // Extending the file makes it one byte larger than the reader takes without building such
        // a string in memory.
        if (c.size > c.contents.size()) fs::resize_file(StoreFile(), c.size);
        ::chmod(StoreFile().c_str(), 0644);
        // Reload only forgets; the file is read at the HasKey below. That is why a log capture
        // created after this line still sees the error.
        PlayerPrefs::Reload();
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));

        // Within one second the names are numbered.
        fs::path aside = StoreFile();
        // The clock stands still, so every case gets the same timestamp. The first name has no
        // number, the second ends in -2 and the fourth in -4, and no earlier copy is overwritten.
        aside += ".unreadable-20260501-123005" + (i > 0 ? "-" + std::to_string(i + 1) : std::string());
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, StoreFile().string()));
        EXPECT_TRUE(log.Contains(LogType::Error, aside.string()));
        EXPECT_FALSE(fs::exists(StoreFile()));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(fs::file_size(aside), std::max<std::uintmax_t>(c.size, c.contents.size()));
        // The file was made readable for everyone before the load, so setting it aside must also
        // tighten its permissions.
        EXPECT_EQ(fs::status(aside).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

        PlayerPrefs::SetString("a", "new");
        // Saving works again after the move, because the store's own path is free. It also gives
        // the next case an existing file to overwrite.
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::GetString("a"), "new");
        // Compares contents only where the file was not extended; the padded one is checked by its
        // size above.
        if (c.size == 0) {
            EXPECT_EQ(ReadFile(aside), c.contents);
        }
    }
}

TEST_F(PlayerPrefsTest, WhatCannotBeMovedAsideIsNeverSavedOver) {
    // A folder that isn't empty stands where the file should be, so the store can neither read it
    // nor replace it.
    fs::create_directories(StoreFile() / "inside");
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(log.Contains(LogType::Error, "not saved over"));

    PlayerPrefs::SetString("a", "pending");
    // Save throws instead of dropping the data silently, and the value stays readable in memory.
    EXPECT_THROW(PlayerPrefs::Save(), IOException);
    EXPECT_TRUE(fs::is_directory(StoreFile() / "inside"));
    EXPECT_EQ(PlayerPrefs::GetString("a"), "pending");
}

// A file exactly at the limit is written and read back; a value that would pass it is refused and
// changes nothing, so the store never writes what it could not read again.
TEST_F(PlayerPrefsTest, TheStoreNeverGrowsPastWhatItReadsBack) {
    // A small limit lets the test fill the file to the last byte.
    constexpr std::uintmax_t limit = 4096;
    PlayerPrefs::SetFileSizeLimit(limit);
    PlayerPrefs::SetString("small", "kept");
    PlayerPrefs::Save();
    const std::uintmax_t base = fs::file_size(StoreFile());
    // The bytes a second entry adds besides its text: 20, including the comma. Each x takes one
    // byte, so base + 20 + fits is exactly 4096.
    const std::size_t entry = std::string(R"(,"big":{"string":""})").size();
    const std::size_t fits = limit - base - entry;

    // One character more would make 4097 bytes. The check happens at the set call, long before
    // Save.
    EXPECT_THROW(PlayerPrefs::SetString("big", std::string(fits + 1, 'x')), IOException);
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    PlayerPrefs::Save();
    EXPECT_EQ(fs::file_size(StoreFile()), base);

    PlayerPrefs::SetString("big", std::string(fits, 'x'));
    // Replacing four characters by six would need 4098 bytes. The refusal must also leave the old
    // value in place.
    EXPECT_THROW(PlayerPrefs::SetString("small", "longer"), IOException);
    EXPECT_EQ(PlayerPrefs::GetString("small"), "kept");
    PlayerPrefs::Save();
    EXPECT_EQ(fs::file_size(StoreFile()), limit);

    // Reading back a file of exactly the limit shows that reader and writer agree on the boundary.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("big").size(), fits);
    EXPECT_EQ(PlayerPrefs::GetString("small"), "kept");
    // Room made by a deletion can be used again.
    PlayerPrefs::DeleteKey("big");
    PlayerPrefs::SetString("small", "longer");
    EXPECT_EQ(PlayerPrefs::GetString("small"), "longer");
}

// A save killed half way leaves its temporary file; the next run removes it, but not the file of a
// save still under way (it holds a lock) nor anything else.
TEST_F(PlayerPrefsTest, TemporaryFilesOfInterruptedSavesAreRemovedOnOpen) {
    const fs::path folder = paths.persistentDataPath();
    // A leftover is recognised by a leading dot, the store's file name and exactly six letters or
    // digits. These names miss by one detail each: five characters, seven, another store's name,
    // no dot, a dash. The last one fits the pattern and is spared only because it is locked.
    const std::vector<std::string> kept = {".PlayerPrefs.json.Ab3dE", ".PlayerPrefs.json.Ab3dE9x", ".other.json.Ab3dE9",
                                           "PlayerPrefs.json.Ab3dE9", ".PlayerPrefs.json.Ab-dE9", ".PlayerPrefs.json.saving"};
    for (const auto& name : kept) WriteFile(folder / name, "{}");
    WriteFile(folder / ".PlayerPrefs.json.Xy12Z0", R"({"old": {"string": "copy"}})");
    WriteFile(folder / ".PlayerPrefs.json.q9W8e7", "{}");
    // Fits the pattern as well, but a folder is not a temporary file and must stay.
    fs::create_directories(folder / ".PlayerPrefs.json.Dir123");
    const int saving = ::open((folder / ".PlayerPrefs.json.saving").c_str(), O_RDONLY);
    ASSERT_GE(saving, 0);
    // flock belongs to the open file description, so this lock also blocks a second open of the
    // file within the same process.
    ASSERT_EQ(::flock(saving, LOCK_EX), 0);

    LogCapture log;
    // The first access opens the store and clears the leftovers. The key inside one of them must
    // not be taken over as a value.
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    ::close(saving);
    EXPECT_FALSE(fs::exists(folder / ".PlayerPrefs.json.Xy12Z0"));
    EXPECT_FALSE(fs::exists(folder / ".PlayerPrefs.json.q9W8e7"));
    EXPECT_TRUE(fs::is_directory(folder / ".PlayerPrefs.json.Dir123"));
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(log.Contains(LogType::Warning, "removed 2 temporary file(s)"));
}

TEST_F(PlayerPrefsTest, UnreadableEntriesAreDroppedAndTheRestKept) {
    // Three entries are dropped: bad has text where an integer belongs, huge is beyond the 32-bit
    // maximum of 2147483647, and shape is not an object. The float given as text is valid.
    WriteFile(StoreFile(), R"({"good": {"string": "yes"}, "num": {"int": 5}, "bad": {"int": "five"},
                              "huge": {"int": 99999999999}, "shape": 3, "f": {"float": "1.5"}})");
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetString("good"), "yes");
    EXPECT_EQ(PlayerPrefs::GetInt("num"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
    EXPECT_FALSE(PlayerPrefs::HasKey("shape"));
    EXPECT_TRUE(log.Contains(LogType::Error, "3 unreadable entries"));
}

TEST_F(PlayerPrefsTest, EachDataFolderHasItsOwnStore) {
    PlayerPrefs::SetString("where", "outer");
    PlayerPrefs::Save();
    {
        // While this object lives, the data folder is another one, and the store follows it
        // without a Reload. At the end of the block the outer folder applies again.
        ScopedPaths inner;
        EXPECT_FALSE(PlayerPrefs::HasKey("where"));
        PlayerPrefs::SetString("where", "inner");
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::filePath(), inner.persistentDataPath() / "PlayerPrefs.json");
    }
    EXPECT_EQ(PlayerPrefs::GetString("where"), "outer");
}

TEST_F(PlayerPrefsTest, AnExplicitFileIsUsedAndItsFolderMadeOnSave) {
    // Two folder levels are missing, so Save has to create the whole chain.
    const fs::path file = paths.root() / "elsewhere" / "deeper" / "prefs.json";
    PlayerPrefs::SetFilePath(file);
    EXPECT_EQ(PlayerPrefs::filePath(), file);
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Save();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(StoreFile()));

    PlayerPrefs::SetFilePath({});
    // The default store never received x, so going back to it must not carry the value over.
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
}

TEST_F(PlayerPrefsTest, SaveIntoAnUnwritablePlaceThrowsAndKeepsTheChanges) {
    // A regular file sits where a folder is needed, so the folder can't be created and the save
    // fails.
    const fs::path blocker = paths.root() / "blocker";
    WriteFile(blocker, "a file, not a folder");
    PlayerPrefs::SetFilePath(blocker / "prefs.json");
    PlayerPrefs::SetString("pending", "yes");
    EXPECT_THROW(PlayerPrefs::Save(), IOException);
    EXPECT_EQ(PlayerPrefs::GetString("pending"), "yes");

    fs::remove(blocker);
    // A failed save must leave the changes marked as unsaved. Otherwise this call would find
    // nothing to write, and the Reload below would lose the value.
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("pending"), "yes");
}

TEST_F(PlayerPrefsTest, EntriesComeInOrdinalOrderWithTheirText) {
    PlayerPrefs::SetString("b", "text");
    PlayerPrefs::SetInt("a", -3);
    PlayerPrefs::SetFloat("B", 0.1f);
    PlayerPrefs::SetString("\xEF\xBD\x81", "fullwidth a");  // U+FF41
    PlayerPrefs::SetString("\xF0\x9F\x98\x80", "emoji");    // U+1F600: a surrogate pair sorts below U+FF41
    const auto entries = PlayerPrefs::GetEntries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].key, "B");
    // The text is the short form that reads back to the same float, not the expanded 0.100000001.
    EXPECT_EQ(entries[0].text, "0.1");
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].text, "-3");
    EXPECT_EQ(entries[2].key, "b");
    // The order follows UTF-16 units: the emoji starts with D83D, which is below FF41. Comparing
    // the UTF-8 bytes would reverse the two, since EF is below F0.
    EXPECT_EQ(entries[3].key, "\xF0\x9F\x98\x80");
    EXPECT_EQ(entries[4].key, "\xEF\xBD\x81");
}

TEST_F(PlayerPrefsTest, InvalidUtf8IsRefused) {
    // FF cannot occur in UTF-8, and the C3 in the next line lacks its second byte. Keys and values
    // are both checked.
    EXPECT_THROW(PlayerPrefs::SetString("bad\xFF", "v"), ArgumentException);
    EXPECT_THROW(PlayerPrefs::SetString("k", "bad\xC3"), ArgumentException);
    EXPECT_THROW(PlayerPrefs::SetInt("\xED\xA0\x80", 1), ArgumentException);  // an encoded surrogate
    // The refused calls must not leave a partial entry behind.
    EXPECT_TRUE(PlayerPrefs::GetEntries().empty());
}

}  // namespace
}  // namespace Engine
