/*
 * Checks a file cache on disk by acting through its public calls and then looking at the real
 * files beneath a scoped temporary folder. FileOf() works out where a name should be stored, so a
 * test can inspect, remove or plant a file without asking a cache instance. Time comes from a test
 * clock that the tests move with Later(), because eviction depends on the order of access times.
 * Files that a cache should find at construction must be written before the cache object is made.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/asset/cache/TemporaryFileCache.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/storage/FileTimes.h"

namespace Tamsine {
namespace TemporaryFileCacheTests {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using FileType = TemporaryFileCache::FileType;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A file that cannot be opened gives an empty vector, since the stream iterator is at its end at
// once. Comparing the result with non-empty bytes therefore also proves that the file exists.
Bytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary destroyed at the end of this statement, so the file is flushed and
    // closed before a caller sets its access time or builds a cache over it.
    std::ofstream(file, std::ios::binary) << text;
}

// The layout is type folder, first digit of the hash, full hash: "abc" hashes to "A9993E...", so
// its file is "A/A9993E..." inside the ChatVoice folder.
fs::path FileOf(const std::string& name) {
    const std::string hashed = TemporaryFileCache::CreateHashString(name);
    return TemporaryFileCache::CachePathOf(FileType::ChatVoice) / hashed.substr(0, 1) / hashed;
}

std::string Name(int i) { return "https://voice.example/" + std::to_string(i); }

class TemporaryFileCacheTest : public ::testing::Test {
protected:
    // Moves on one second, so that the next access is strictly newer than the last. Without it,
    // neighbouring accesses share a time and the order of adding decides.
    void Later() { clock.SetWallTicks(clock.WallTicks() + Engine::Clocks::TicksPerSecond); }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
};

TEST_F(TemporaryFileCacheTest, NamesAndFoldersAreUpperCaseSha1Digests) {
    EXPECT_EQ(TemporaryFileCache::CreateHashString("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(TemporaryFileCache::CreateHashString(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(TemporaryFileCache::CreateDividedPath("A9993E"), "A");
    EXPECT_EQ(TemporaryFileCache::CreateDividedPath(""), "0");
    TemporaryFileCache cache(FileType::ChatVoice, 30);
    EXPECT_EQ(cache.cachePath(), paths.temporaryCachePath() / "4530E13A49B55688E01298EA30094C08D6800B7E" /
                                     "0E18D8FE5969C5E51D5D1CDBEEF51DC9D52DCBA2");
    EXPECT_TRUE(fs::is_directory(cache.cachePath()));

    // Zero bytes at both ends and 0xFF show that the content is kept as raw bytes and not cut at a
    // terminator.
    const Bytes stored = {0, 1, 2, 0xFF, 0};
    cache.AddBytesCache(stored, "https://voice.example/a?x=1");
    EXPECT_EQ(ReadFile(FileOf("https://voice.example/a?x=1")), stored);  // as handed in
    EXPECT_TRUE(cache.ExistsCache("https://voice.example/a?x=1"));
    EXPECT_EQ(cache.LoadBytes("https://voice.example/a?x=1"), stored);
}

TEST_F(TemporaryFileCacheTest, PastTheLimitTheFileAccessedLongestAgoGoesAndALoadMakesOneNewest) {
    TemporaryFileCache cache(FileType::ChatVoice, 30);
    for (int i = 0; i < 30; ++i) {
        cache.AddBytesCache(BytesOf("voice " + std::to_string(i)), Name(i));
        Later();
    }
    // Accesses so far ran from 0 to 29, one second apart. This load makes 0 the newest, which
    // leaves 1 as the oldest when the 31st file goes over the limit.
    EXPECT_EQ(cache.LoadBytes(Name(0)), BytesOf("voice 0"));
    Later();
    cache.AddBytesCache(BytesOf("voice 30"), Name(30));

    EXPECT_EQ(cache.Entries().size(), 30u);
    EXPECT_TRUE(cache.ExistsCache(Name(0)));
    EXPECT_FALSE(cache.ExistsCache(Name(1)));
    // The evicted entry must take its file with it, so the disk is checked as well as the cache's
    // own answer.
    EXPECT_FALSE(fs::exists(FileOf(Name(1))));
    EXPECT_TRUE(cache.ExistsCache(Name(30)));

    // Adding a cached name again replaces its file and makes it the newest.
    cache.AddBytesCache(BytesOf("voice 2 again"), Name(2));
    Later();
    // With 1 gone and 2 just written again, 3 is now the oldest and makes room for 31.
    cache.AddBytesCache(BytesOf("voice 31"), Name(31));
    EXPECT_EQ(cache.LoadBytes(Name(2)), BytesOf("voice 2 again"));
    EXPECT_FALSE(cache.ExistsCache(Name(3)));
}

// The clock stands still between the three adds. Adding "b" before "a" tells the order of adding
// apart from the order of names, which would have evicted "a".
TEST_F(TemporaryFileCacheTest, EqualAccessTimesTrimInTheOrderOfAdding) {
    TemporaryFileCache cache(FileType::ChatVoice, 2);
    cache.AddBytesCache(BytesOf("b"), "b");
    cache.AddBytesCache(BytesOf("a"), "a");
    cache.AddBytesCache(BytesOf("c"), "c");
    EXPECT_FALSE(cache.ExistsCache("b"));
    EXPECT_TRUE(cache.ExistsCache("a"));
    EXPECT_TRUE(cache.ExistsCache("c"));
}

TEST_F(TemporaryFileCacheTest, ConstructionScansEverySubFolderAndTrimsByLastAccessTime) {
    const fs::path folder = TemporaryFileCache::CachePathOf(FileType::ChatVoice);
    const Engine::DateTime base(2025, 6, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
    // Listed out of time order, so neither the order of writing nor of scanning can pass for age.
    // With the stray file at day 3 there are five files for a limit of three, and days 0 and 1
    // must go.
    const std::vector<std::pair<std::string, int>> files = {{"new", 4}, {"oldest", 0}, {"middle", 2}, {"old", 1}};
    for (const auto& [name, day] : files) {
        WriteFile(FileOf(name), name);
        ASSERT_TRUE(Engine::FileTimes::SetLastAccessTimeUtc(FileOf(name), base.AddDays(day)));
    }
    // Any name at any depth is a file of the cache.
    WriteFile(folder / "deep" / "er" / "stray", "stray");
    ASSERT_TRUE(Engine::FileTimes::SetLastAccessTimeUtc(folder / "deep" / "er" / "stray", base.AddDays(3)));

    TemporaryFileCache cache(FileType::ChatVoice, 3);
    EXPECT_FALSE(fs::exists(FileOf("oldest")));
    EXPECT_FALSE(fs::exists(FileOf("old")));
    EXPECT_TRUE(cache.ExistsCache("middle"));
    EXPECT_TRUE(cache.ExistsCache("new"));
    // The stray file's name is no hash of a key, so it is looked for on disk and in the entry
    // count instead of through ExistsCache().
    EXPECT_TRUE(fs::exists(folder / "deep" / "er" / "stray"));
    EXPECT_EQ(cache.Entries().size(), 3u);
}

TEST_F(TemporaryFileCacheTest, AbsentAndVanishedFilesReadAsNothing) {
    TemporaryFileCache cache(FileType::ChatVoice, 30);
    EXPECT_FALSE(cache.ExistsCache("never added"));
    EXPECT_TRUE(cache.LoadBytes("never added").empty());

    cache.AddBytesCache(BytesOf("x"), "removed");
    cache.AddBytesCache(BytesOf("y"), "loaded");
    fs::remove(FileOf("removed"));
    fs::remove(FileOf("loaded"));
    // The files were deleted behind the cache's back. One name is probed with ExistsCache() and
    // the other with LoadBytes(), and after that neither may still be listed.
    EXPECT_FALSE(cache.ExistsCache("removed"));
    EXPECT_TRUE(cache.LoadBytes("loaded").empty());
    EXPECT_TRUE(cache.Entries().empty());
}

TEST_F(TemporaryFileCacheTest, AFileDirectlyInTheTypeFolderMovesToItsSubFolderOnFirstLoad) {
    const fs::path folder = TemporaryFileCache::CachePathOf(FileType::ChatVoice);
    const std::string hashed = TemporaryFileCache::CreateHashString("loose");
    WriteFile(folder / hashed, "loose bytes");

    TemporaryFileCache cache(FileType::ChatVoice, 30);
    ASSERT_EQ(cache.Entries().size(), 1u);
    EXPECT_EQ(cache.Entries()[0].second.path, folder / hashed);
    EXPECT_EQ(cache.LoadBytes("loose"), BytesOf("loose bytes"));
    EXPECT_FALSE(fs::exists(folder / hashed));
    EXPECT_EQ(ReadFile(FileOf("loose")), BytesOf("loose bytes"));
    EXPECT_EQ(cache.Entries()[0].second.path, FileOf("loose"));
    // The second load works from the moved file, so the entry must have taken over the new path
    // along with the move.
    EXPECT_EQ(cache.LoadBytes("loose"), BytesOf("loose bytes"));
}

TEST_F(TemporaryFileCacheTest, DeleteAllCacheRemovesTheFolderAndTheNextAddMakesItAgain) {
    TemporaryFileCache cache(FileType::ChatVoice, 30);
    cache.AddBytesCache(BytesOf("a"), "a");
    cache.AddBytesCache(BytesOf("b"), "b");
    cache.DeleteAllCache();
    EXPECT_FALSE(fs::exists(cache.cachePath()));
    EXPECT_FALSE(cache.ExistsCache("a"));
    EXPECT_TRUE(cache.LoadBytes("b").empty());
    // The folder is already gone here, and deleting again must be harmless.
    EXPECT_NO_THROW(cache.DeleteAllCache());

    cache.AddBytesCache(BytesOf("c"), "c");
    EXPECT_EQ(cache.LoadBytes("c"), BytesOf("c"));
}

TEST_F(TemporaryFileCacheTest, FileSystemFailuresReachTheCallerAsIOException) {
    TemporaryFileCache cache(FileType::ChatVoice, 30);
    // A folder where the file should go cannot be written over.
    fs::create_directories(FileOf("blocked") / "inside");
    EXPECT_THROW(cache.AddBytesCache(BytesOf("x"), "blocked"), Engine::IOException);
    // A failed add must not leave an entry behind for a file that was not written.
    EXPECT_FALSE(cache.ExistsCache("blocked"));
    EXPECT_TRUE(fs::is_directory(FileOf("blocked") / "inside"));
}

}  // namespace TemporaryFileCacheTests
}  // namespace Tamsine
