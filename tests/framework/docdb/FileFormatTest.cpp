#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/docdb/Collator.h"
#include "framework/docdb/DocDbException.h"
#include "framework/docdb/SqlFunctions.h"
#include "tests/framework/docdb/DocDbTestSupport.h"

namespace Brivel::DocDb {
namespace {

namespace fs = std::filesystem;
using Testing::DocDbTest;
using Testing::TestKey;

using Rows = std::vector<std::vector<std::string>>;

// The file opened with SQLite's own API, as an outside tool would.
class RawFile {
public:
    explicit RawFile(const fs::path& path, std::optional<std::array<std::uint8_t, 32>> key = TestKey(),
                     int pageSize = Database::PageSize) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (key) {
            std::string text = "x'";
            static constexpr char digits[] = "0123456789abcdef";
            for (auto b : *key) text += {digits[b >> 4], digits[b & 15]};
            text += "'";
            sqlite3_key(db_, text.data(), static_cast<int>(text.size()));
            Execute("PRAGMA cipher_page_size=" + std::to_string(pageSize));
        }
    }
    ~RawFile() { sqlite3_close_v2(db_); }

    int Execute(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

    Rows Query(const std::string& sql) {
        Rows rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row.emplace_back(text ? text : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    sqlite3* Handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST_F(DocDbTest, TheFileHasTheDocumentedLayout) {
    {
        auto db = Open("db", "ja");
        db->GetCollection("Version").Insert({{"ClientVersion", "1.0"}, {"n", 0.5}});
        db->GetCollection("TrackEventCount", KeyType::String).Insert({{"Count", 2}}, std::string("ViewSwipe"));
        db->GetCollection("Version").CreateIndex("ClientVersion");
    }
    RawFile file(File());
    EXPECT_EQ(file.Query("PRAGMA journal_mode"), (Rows{{"wal"}}));
    EXPECT_EQ(file.Query("PRAGMA page_size"), (Rows{{"4096"}}));
    EXPECT_EQ(file.Query("SELECT key, value FROM docdb_meta ORDER BY key"),
              (Rows{{"collator", Collator("ja").Version()}, {"culture", "ja"}, {"format", "1"}}));
    EXPECT_EQ(file.Query("SELECT name, tbl, keytype, lastkey FROM docdb_collections ORDER BY name"),
              (Rows{{"TrackEventCount", "c2", "string", "0"}, {"Version", "c1", "int", "0"}}));
    EXPECT_EQ(file.Query("PRAGMA table_info(docdb_collections)"),
              (Rows{{"0", "name", "TEXT", "0", "NULL", "1"},
                    {"1", "tbl", "TEXT", "1", "NULL", "0"},
                    {"2", "keytype", "TEXT", "1", "NULL", "0"},
                    {"3", "lastkey", "INTEGER", "1", "0", "0"}}));
    // cid, name, type, notnull, default, pk
    EXPECT_EQ(file.Query("PRAGMA table_info(c1)"),
              (Rows{{"0", "id", "INTEGER", "0", "NULL", "1"}, {"1", "doc", "TEXT", "1", "NULL", "0"}}));
    EXPECT_EQ(file.Query("PRAGMA table_info(c2)"),
              (Rows{{"0", "id", "TEXT", "0", "NULL", "1"}, {"1", "doc", "TEXT", "1", "NULL", "0"}}));
    EXPECT_EQ(file.Query("SELECT id, doc FROM c1"), (Rows{{"1", R"({"ClientVersion":"1.0","n":0.5})"}}));
    EXPECT_EQ(file.Query("SELECT id, doc FROM c2"), (Rows{{"ViewSwipe", R"({"Count":2})"}}));
    EXPECT_EQ(file.Query("PRAGMA cipher_version"), (Rows{{"3.4.1"}}));
}

TEST_F(DocDbTest, WithoutTheKeyTheFileIsNoDatabase) {
    Open()->GetCollection("items").Insert({{"secret", "plain words"}});
    RawFile file(File(), std::nullopt);
    EXPECT_EQ(file.Execute("SELECT count(*) FROM sqlite_master"), SQLITE_NOTADB);

    std::ifstream in(File(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("plain words"), std::string::npos);
    EXPECT_EQ(bytes.find("SQLite format"), std::string::npos);
}

struct UnreadableCase {
    const char* name;
    void (*make)(const fs::path& file);
};

class UnreadableFileTest : public DocDbTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, OpeningFailsAsUnreadable) {
    GetParam().make(File());
    EXPECT_THROW(Open(), DatabaseUnreadableException) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    testing::Values(
        UnreadableCase{"another_key",
                       [](const fs::path& file) {
                           Database(file, TestKey(9)).GetCollection("a").Insert({{"n", 1}});
                       }},
        UnreadableCase{"another_key_former_pages",
                       [](const fs::path& file) {
                           RawFile raw(file, TestKey(9), 1024);
                           raw.Execute("CREATE TABLE t(a); INSERT INTO t VALUES (1)");
                       }},
        UnreadableCase{"garbage", [](const fs::path& file) { WriteBytes(file, std::string(5000, '\x5A')); }},
        UnreadableCase{"plain_sqlite",
                       [](const fs::path& file) {
                           RawFile raw(file, std::nullopt);
                           raw.Execute("CREATE TABLE t(a); INSERT INTO t VALUES (1)");
                       }},
        UnreadableCase{"foreign_tables",
                       [](const fs::path& file) {
                           RawFile raw(file);
                           raw.Execute("CREATE TABLE notes(a)");
                       }},
        UnreadableCase{"unknown_format",
                       [](const fs::path& file) {
                           Database(file, TestKey()).Close();
                           RawFile raw(file);
                           raw.Execute("UPDATE docdb_meta SET value = '2' WHERE key = 'format'");
                       }},
        UnreadableCase{"truncated", [](const fs::path& file) {
                           {
                               Database db(file, TestKey());
                               for (int i = 0; i < 200; ++i)
                                   db.GetCollection("a").Insert({{"n", std::string(100, 'x')}});
                           }
                           std::ifstream in(file, std::ios::binary);
                           std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                           in.close();
                           Database::DeleteFiles(file);
                           WriteBytes(file, bytes.substr(0, 600));
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocDbTest, OtherOpeningFailuresAreNotTakenForDamage) {
    fs::create_directories(File("folder"));
    try {
        Open("folder");
        FAIL() << "a folder opened as a database";
    } catch (const DatabaseUnreadableException&) {
        FAIL() << "a folder was taken for a damaged file";
    } catch (const DatabaseException&) {
    }
}

TEST_F(DocDbTest, AnotherCollatorVersionRebuildsTheIndexes) {
    {
        auto db = Open();
        auto names = db->GetCollection("names");
        names.CreateIndex("n");
        for (const char* n : {"apple", "Banana", "cherry"}) names.Insert({{"n", n}});
    }
    {
        // Keys of a collator that orders everything alike, recorded as an older version.
        RawFile raw(File());
        sqlite3_create_function_v2(
            raw.Handle(), "docdb_key", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            [](sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_blob(context, "k", 1, SQLITE_STATIC); },
            nullptr, nullptr, nullptr);
        ASSERT_EQ(raw.Execute("REINDEX c1"), SQLITE_OK);
        ASSERT_EQ(raw.Execute("UPDATE docdb_meta SET value = '0.1' WHERE key = 'collator'"), SQLITE_OK);
    }
    {
        // Read through that index with the real keys, the stale entries find nothing.
        RawFile raw(File());
        Collator collator("ja");
        Detail::FunctionContext functions;
        functions.collator = &collator;
        ASSERT_EQ(Detail::RegisterFunctions(raw.Handle(), functions), SQLITE_OK);
        EXPECT_TRUE(raw.Query("SELECT id FROM c1 INDEXED BY \"c1:n\" WHERE docdb_key(doc, 'n') = docdb_key('{\"n\":\"banana\"}', 'n')")
                        .empty());
    }
    auto db = Open();
    auto query = db->GetCollection("names").Find().Where("n", Op::Equal, "BANANA");
    ASSERT_FALSE(query.ExplainPlan().empty());
    EXPECT_NE(query.ExplainPlan()[0].find("USING INDEX"), std::string::npos);
    EXPECT_EQ(Keys(query.ToList()), IntKeys({2}));
    EXPECT_EQ(Keys(db->GetCollection("names").Find().OrderBy("n", Order::Descending).ToList()), IntKeys({3, 2, 1}));
    EXPECT_EQ(db->CollatorVersion(), Collator("ja").Version());
    db.reset();
    RawFile raw(File());
    EXPECT_EQ(raw.Query("SELECT value FROM docdb_meta WHERE key = 'collator'"), (Rows{{Collator("ja").Version()}}));
}

TEST_F(DocDbTest, AFileFromBeforeTheLastKeyKeepsItsKeysAndGoesOnFromTheLargest) {
    {
        auto db = Open();
        auto items = db->GetCollection("items");
        items.Insert({{"n", 1}});
        items.Insert({{"n", 2}});
        items.Insert({{"n", 5}}, std::int64_t{5});
    }
    {
        // The catalog as files had it before it recorded last keys.
        RawFile raw(File());
        ASSERT_EQ(raw.Execute("BEGIN;"
                              "CREATE TEMP TABLE copied AS SELECT name, tbl, keytype FROM docdb_collections;"
                              "DROP TABLE docdb_collections;"
                              "CREATE TABLE docdb_collections(name TEXT PRIMARY KEY, tbl TEXT NOT NULL UNIQUE, "
                              "keytype TEXT NOT NULL);"
                              "INSERT INTO docdb_collections SELECT * FROM copied;"
                              "COMMIT;"),
                  SQLITE_OK);
    }
    {
        auto db = Open();
        auto items = db->GetCollection("items");
        EXPECT_EQ(Keys(items.Find().ToList()), IntKeys({1, 2, 5}));
        EXPECT_EQ(items.Get(std::int64_t{5}), (nlohmann::ordered_json{{"n", 5}}));
        EXPECT_EQ(items.Insert({{"n", 6}}), Key{6});
        EXPECT_TRUE(items.Delete(std::int64_t{6}));
    }
    EXPECT_EQ(Open()->GetCollection("items").Insert({{"n", 7}}), Key{7});
    RawFile raw(File());
    EXPECT_EQ(raw.Query("SELECT name, lastkey FROM docdb_collections"), (Rows{{"items", "6"}}));
}

TEST_F(DocDbTest, TheIntegrityCheckRunsWithTheIndexFunctions) {
    {
        auto db = Open();
        auto names = db->GetCollection("names");
        names.CreateIndex("n");
        for (const char* n : {"apple", "Banana", "cherry"}) names.Insert({{"n", n}});
        EXPECT_EQ(db->CheckIntegrity(), (std::vector<std::string>{"ok"}));
    }
    {
        // Without the functions SQLite cannot check the index at all.
        RawFile raw(File());
        char* message = nullptr;
        EXPECT_NE(sqlite3_exec(raw.Handle(), "PRAGMA integrity_check", nullptr, nullptr, &message), SQLITE_OK);
        EXPECT_NE(std::string(message ? message : "").find("docdb_key"), std::string::npos);
        sqlite3_free(message);
        // Index entries made by other keys than the documents give.
        sqlite3_create_function_v2(
            raw.Handle(), "docdb_key", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            [](sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_blob(context, "k", 1, SQLITE_STATIC); },
            nullptr, nullptr, nullptr);
        ASSERT_EQ(raw.Execute("REINDEX c1"), SQLITE_OK);
    }
    const auto problems = Open()->CheckIntegrity();
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front(), "ok");
    EXPECT_NE(problems.front().find("c1:n"), std::string::npos) << problems.front();
}

// A file as the store wrote it with SQLCipher's 1 KiB pages, its last two commits still in its log:
// "items" (an index on name) held 1, 2, 3, then 5, which was deleted, then 6; "counts" has string keys.
TEST_F(DocDbTest, AFileWithTheFormerPageSizeOpensWithItsDataAndKeepsItsPages) {
    const fs::path fixture = PLUMETTA_DOCDB_FIXTURES;
    fs::create_directories(File().parent_path());
    fs::copy_file(fixture / "format1-1k.db", File());
    fs::copy_file(fixture / "format1-1k.db-wal", File().string() + "-wal");
    {
        auto db = Open();
        auto items = db->GetCollection("items");
        EXPECT_EQ(Keys(items.Find().ToList()), IntKeys({1, 2, 3, 6}));
        EXPECT_EQ(items.Get(std::int64_t{6}), (nlohmann::ordered_json{{"n", 4}, {"name", "delta"}}));
        // Through the index, letter case ignored.
        EXPECT_EQ(Keys(items.Find().Where("name", Op::Equal, "BETA").ToList()), IntKeys({2}));
        EXPECT_EQ(Keys(items.Find().OrderBy("name").Limit(3).ToList()), IntKeys({1, 2, 6}));
        EXPECT_EQ(items.Insert({{"n", 7}, {"name", "zeta"}}), Key{7});
        auto counts = db->GetCollection("counts", KeyType::String);
        EXPECT_EQ(counts.Get(std::string("ViewSwipe")), (nlohmann::ordered_json{{"Count", 2}}));
        EXPECT_EQ(counts.Get(std::string("Shop")), (nlohmann::ordered_json{{"Count", 7}}));
        EXPECT_EQ(db->CheckIntegrity(), (std::vector<std::string>{"ok"}));
    }
    auto db = Open();
    EXPECT_EQ(Keys(db->GetCollection("items").Find().Where("name", Op::GreaterOrEqual, "Delta").ToList()),
              IntKeys({3, 6, 7}));
    EXPECT_EQ(db->CheckIntegrity(), (std::vector<std::string>{"ok"}));
    db->Close();
    RawFile raw(File(), TestKey(), 1024);
    EXPECT_EQ(raw.Query("PRAGMA page_size"), (Rows{{"1024"}}));
    EXPECT_EQ(raw.Query("SELECT name, lastkey FROM docdb_collections ORDER BY name"),
              (Rows{{"counts", "0"}, {"items", "5"}}));
}

TEST_F(DocDbTest, AFileKeepsTheCultureItWasCreatedWith) {
    Open("db", "en")->GetCollection("a").Insert({{"n", 1}});
    auto db = Open("db", "ja");
    EXPECT_EQ(db->Culture(), "en");
}

TEST_F(DocDbTest, FilesAreDeletedAndMovedWithTheirLog) {
    auto db = Open();
    db->GetCollection("a").Insert({{"n", 1}});
    ASSERT_TRUE(fs::exists(File().string() + "-wal"));
    db->Close();
    WriteBytes(File().string() + "-shm", "shm");
    WriteBytes(File().string() + "-wal", "wal");

    Database::MoveFiles(File(), File("aside"));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(fs::exists(File().string() + suffix)) << suffix;
        EXPECT_TRUE(fs::exists(File("aside").string() + suffix)) << suffix;
    }
    Database::DeleteFiles(File("aside"));
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(File("aside").string() + suffix)) << suffix;
    // Nothing there: nothing to do.
    EXPECT_NO_THROW(Database::DeleteFiles(File("aside")));
    EXPECT_NO_THROW(Database::MoveFiles(File("nothing"), File("elsewhere")));
}

TEST_F(DocDbTest, ALogWithoutItsFileIsNotPlayedIntoANewOne) {
    {
        auto db = Open("old");
        for (int i = 0; i < 10; ++i) db->GetCollection("a").Insert({{"n", i}});
        // The log of "old" while it is open, as a crash half-way through a delete would leave it.
        fs::copy_file(File("old").string() + "-wal", File().string() + "-wal");
    }
    auto db = Open();
    EXPECT_TRUE(db->GetCollectionNames().empty());
}

}  // namespace
}  // namespace Brivel::DocDb
