// The document database against plain SQLite tables, on 10,000 chat messages indexed on the sender
// and the time:
//   BM_MessagePage     one page of a conversation (the partner's messages, newest first, skip 40,
//                      limit 20) read as records: through the typed collection of the encrypted
//                      database, and from typed columns of an unencrypted table
//   BM_InsertMessages  1,000 messages inserted in one transaction, the same two ways
// Each iteration runs both ways, so both see the same machine; the counters give each one's
// milliseconds and the ratio of the database's to the table's. After the run the two ratios are
// printed as "docdb page ratio=R" and "docdb insert ratio=R" (the goal is 1.2 or less).
//
// The table lives in SQLCipher's library as well, since two SQLite libraries cannot share a process,
// and has the database file's layout: encrypted with the same raw key and cipher, the same page
// size, a write-ahead log, synchronous=NORMAL and the same page cache. Its sender index ignores
// letter case as the database's does, and its page walks the time index as the database's does
// (left to itself SQLite takes the sender index and sorts all the partner's messages, some 30 times
// slower). So the ratios weigh documents against typed columns, not one file's encryption, page
// size or plan against another's.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/db/TypedCollection.h"
#include "engine/core/DateTime.h"
#include "framework/docdb/Database.h"
#include "proto/chat.pb.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Brivel::DocDb::Op;
using Brivel::DocDb::Order;
using Tamsine::SaveData::Field;

// The load gets table ids 1 to 10,000, so this count doubles as the highest id to keep when
// BM_InsertMessages takes its batch back.
constexpr int MessageCount = 10'000;
constexpr int InsertCount = 1'000;
constexpr std::int64_t FirstTimeMs = 1'767'225'600'000;  // 2026-01-01T00:00:00Z

// One record type serves both stores, so they are given equal data and return equal records. Id
// stays 0 until a store assigns it on insert.
struct BenchMessage {
    std::int32_t Id = 0;
    std::string MessageId;
    std::string FromMid;
    Engine::DateTime Time = Engine::DateTime::MinValue;
    bool IsRead = false;
    pb::ChatMessageType_Enum MessageType = pb::ChatMessageType_Enum_MSG_TEXT;
    std::string MessageContent;

    // Pairs each document field name with its member. The queries and indexes below name a field
    // by its member pointer, so a member used there has to be listed here.
    static constexpr auto Fields() {
        return std::make_tuple(Field("Id", &BenchMessage::Id), Field("MessageId", &BenchMessage::MessageId),
                               Field("FromMid", &BenchMessage::FromMid), Field("Time", &BenchMessage::Time),
                               Field("IsRead", &BenchMessage::IsRead), Field("MessageType", &BenchMessage::MessageType),
                               Field("MessageContent", &BenchMessage::MessageContent));
    }
};

const std::string SelfMid = "u_5f3a9c2e81d04b7a";
const std::string PartnerMid = "u_c81e728d9d4c2f63";

// A tick is 100 ns, hence 10,000 per millisecond: 1,500 ms after the epoch is 15,000,000 ticks.
// The sum is built as UTC and then turned into local time, the form in which the records hold it.
Engine::DateTime TimeOf(std::int64_t ms) {
    return Engine::DateTime(Engine::DateTime::UnixEpoch.Ticks() + ms * 10'000, Engine::DateTimeKind::Utc)
        .ToLocalTime();
}

// Uses the document mapper's own conversion, so the table's time column holds the same integer the
// mapper would give for that time.
std::int64_t MillisecondsOf(Engine::DateTime time) {
    return Tamsine::SaveData::DocumentMapper::DateTimeToMilliseconds(time);
}

// A conversation: senders alternate unevenly, times grow by a few seconds, texts of 10-80 chars.
std::vector<BenchMessage> MakeMessages(int count, int first, std::uint32_t seed) {
    // The generator is seeded by the caller, so a run can be repeated with the same messages: seed
    // 7 makes the load, 11 and up the insert batches.
    std::mt19937 random(seed);
    std::vector<BenchMessage> messages;
    messages.reserve(count);
    // The steps below average about 4 seconds, so a batch with first = 10,000 starts roughly where
    // the load's times end, and its rows go in near the newest end of the time index.
    std::int64_t time = FirstTimeMs + static_cast<std::int64_t>(first) * 4'000;
    for (int i = 0; i < count; ++i) {
        BenchMessage message;
        message.MessageId = "msg_" + std::to_string(first + i) + "_" + std::to_string(random() % 100000);
        // About three messages in five are the partner's, some 6,000 of the load, which leaves far
        // more than the 60 that the page query has to pass.
        message.FromMid = random() % 5 < 3 ? PartnerMid : SelfMid;
        // Each step is 1,000 to 6,999 ms and never zero, so no two messages of a batch share a
        // time. The newest-first order therefore has one answer, and the two stores' pages can be
        // compared.
        time += 1'000 + random() % 6'000;
        message.Time = TimeOf(time);
        message.IsRead = random() % 4 != 0;
        message.MessageType = random() % 10 == 0 ? pb::ChatMessageType_Enum_MSG_GIPHY : pb::ChatMessageType_Enum_MSG_TEXT;
        // A single letter repeated 10 to 79 times.
        message.MessageContent = std::string(10 + random() % 70, static_cast<char>('a' + random() % 26));
        messages.push_back(std::move(message));
    }
    return messages;
}

std::array<std::uint8_t, 32> BenchKey() {
    std::array<std::uint8_t, 32> key{};
    // The cast keeps the low eight bits: i = 7 gives 270, stored as 14. Both stores take their key
    // from here.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return key;
}

void Check(int rc, sqlite3* db, const char* what) {
    // Exec and prepare report success as SQLITE_OK, while a step reports SQLITE_DONE or
    // SQLITE_ROW, so all three pass. Anything else ends the process, and no ratio is printed from
    // a half-built store.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::abort();
    }
}

// The same messages in typed columns of a plain table.
class MessageTable {
public:
    explicit MessageTable(const fs::path& path) {
        Check(sqlite3_open(path.c_str(), &db_), db_, "open");
        // The key has to be set before the first statement that touches the file. Switching the
        // journal mode is already such a statement.
        KeyLikeTheDatabase();
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        // A negative cache size is counted in KiB, so this is 8 MiB whatever the page size.
        Exec("PRAGMA cache_size=-8192");
        // An INTEGER PRIMARY KEY is the rowid itself, which is why Insert can read the new id from
        // sqlite3_last_insert_rowid.
        Exec("CREATE TABLE messages(id INTEGER PRIMARY KEY, message_id TEXT, from_mid TEXT, time INTEGER, "
             "is_read INTEGER, message_type INTEGER, message_content TEXT)");
        Exec("CREATE INDEX messages_from ON messages(from_mid COLLATE NOCASE)");
        Exec("CREATE INDEX messages_time ON messages(time)");
        // The next id is the highest plus one, and 1 in an empty table. After DeleteAbove(10,000)
        // the next batch therefore starts at 10,001 again.
        Prepare(insert_, "INSERT INTO messages(id, message_id, from_mid, time, is_read, message_type, message_content) "
                         "VALUES ((SELECT ifnull(max(id), 0) + 1 FROM messages), ?1, ?2, ?3, ?4, ?5, ?6)");
        // The unary plus makes from_mid an expression, which bars the planner from the sender
        // index. Walking the time index from its newest end, the query can stop after 40 skipped
        // and 20 returned matches, at three in five about 100 rows in.
        Prepare(page_, "SELECT id, message_id, from_mid, time, is_read, message_type, message_content FROM messages "
                       "WHERE +from_mid = ?1 COLLATE NOCASE ORDER BY time DESC, id ASC LIMIT ?2 OFFSET ?3");
        Prepare(deleteFrom_, "DELETE FROM messages WHERE id > ?1");
        sqlite3_stmt* pageSize = nullptr;
        Prepare(pageSize, "PRAGMA page_size");
        // Reads back the page size in force. With a different one the ratios would also weigh page
        // sizes, so the run stops here.
        const bool kept = sqlite3_step(pageSize) == SQLITE_ROW &&
                          sqlite3_column_int(pageSize, 0) == Brivel::DocDb::Database::PageSize;
        sqlite3_finalize(pageSize);
        if (!kept) {
            std::fprintf(stderr, "the table did not keep the database's page size\n");
            std::abort();
        }
    }
    ~MessageTable() {
        // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while one is
        // still open.
        sqlite3_finalize(insert_);
        sqlite3_finalize(page_);
        sqlite3_finalize(deleteFrom_);
        sqlite3_close(db_);
    }

    void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), db_, sql); }

    // SQLITE_STATIC makes SQLite keep the pointers without copying, so the strings must outlive
    // the step; the caller's message does. Each call binds all six parameters anew, so no pointer
    // from an earlier message is read.
    void Insert(BenchMessage& message) {
        sqlite3_bind_text(insert_, 1, message.MessageId.data(), static_cast<int>(message.MessageId.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 2, message.FromMid.data(), static_cast<int>(message.FromMid.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert_, 3, MillisecondsOf(message.Time));
        sqlite3_bind_int(insert_, 4, message.IsRead ? 1 : 0);
        sqlite3_bind_int(insert_, 5, static_cast<int>(message.MessageType));
        sqlite3_bind_text(insert_, 6, message.MessageContent.data(), static_cast<int>(message.MessageContent.size()),
                          SQLITE_STATIC);
        Check(sqlite3_step(insert_), db_, "insert");
        // A statement that has been stepped must be reset before it accepts new bindings.
        sqlite3_reset(insert_);
        // Writes the id back into the record, which is why the message is not const.
        message.Id = static_cast<std::int32_t>(sqlite3_last_insert_rowid(db_));
    }

    std::vector<BenchMessage> Page(const std::string& from, int skip, int limit) {
        std::vector<BenchMessage> page;
        sqlite3_bind_text(page_, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
        sqlite3_bind_int(page_, 2, limit);
        sqlite3_bind_int(page_, 3, skip);
        // An error ends this loop just as the last row does. BM_MessagePage notices a short page
        // by its count of 20.
        while (sqlite3_step(page_) == SQLITE_ROW) {
            BenchMessage message;
            message.Id = sqlite3_column_int(page_, 0);
            // The text pointer is valid until the next step, so it is copied into the record here.
            // Insert binds a text to each of the three text columns, so none of them holds NULL.
            message.MessageId = reinterpret_cast<const char*>(sqlite3_column_text(page_, 1));
            message.FromMid = reinterpret_cast<const char*>(sqlite3_column_text(page_, 2));
            message.Time = TimeOf(sqlite3_column_int64(page_, 3));
            message.IsRead = sqlite3_column_int(page_, 4) != 0;
            message.MessageType = static_cast<pb::ChatMessageType_Enum>(sqlite3_column_int(page_, 5));
            message.MessageContent = reinterpret_cast<const char*>(sqlite3_column_text(page_, 6));
            page.push_back(std::move(message));
        }
        sqlite3_reset(page_);
        return page;
    }

    // The bound is exclusive: DeleteAbove(10,000) keeps row 10,000 and removes 10,001 onwards.
    void DeleteAbove(std::int64_t id) {
        sqlite3_bind_int64(deleteFrom_, 1, id);
        Check(sqlite3_step(deleteFrom_), db_, "delete");
        sqlite3_reset(deleteFrom_);
    }

private:
    void KeyLikeTheDatabase() {
        // SQLCipher takes a blob literal of 64 hex digits as the key itself and skips deriving one
        // from a passphrase. The 32 bytes become 67 characters with the x and the quotes; a byte
        // of 11 is written 0b.
        std::string raw = "x'";
        for (std::uint8_t b : BenchKey()) {
            raw += "0123456789abcdef"[b >> 4];
            raw += "0123456789abcdef"[b & 0x0F];
        }
        raw += "'";
        Check(sqlite3_key(db_, raw.data(), static_cast<int>(raw.size())), db_, "key");
        // Takes effect only between setting the key and the first access to the file.
        Exec(("PRAGMA cipher_page_size=" + std::to_string(Brivel::DocDb::Database::PageSize)).c_str());
    }
    void Prepare(sqlite3_stmt*& statement, const char* sql) {
        Check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), db_, sql);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* page_ = nullptr;
    sqlite3_stmt* deleteFrom_ = nullptr;
};

// Both stores with the same 10,000 messages, in a folder removed at exit.
struct Stores {
    Stores() {
        std::string pattern = (fs::temp_directory_path() / "plumetta-bench-docdb-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's writable
        // buffer, and the folder's name is read from it afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        database = std::make_unique<Brivel::DocDb::Database>(folder / "docdb", BenchKey(), Brivel::DocDb::Database::Options{"ja"});
        table = std::make_unique<MessageTable>(folder / "table");

        auto messages = MakeMessages(MessageCount, 0, 7);
        auto collection = Messages();
        // The indexes exist before the load, as the table's do, so both stores maintain them
        // during the inserts.
        collection.EnsureIndex(&BenchMessage::FromMid);
        collection.EnsureIndex(&BenchMessage::Time);
        collection.InsertBulk(messages);
        // One transaction around the load; without it each insert would commit on its own.
        table->Exec("BEGIN");
        for (auto& message : messages) table->Insert(message);
        table->Exec("COMMIT");
    }
    ~Stores() {
        // Both stores close their files before the folder is deleted. The error_code overload
        // reports a failed removal without throwing, which a destructor must not do.
        database.reset();
        table.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The collection's name stands in this one place, so the load and both benchmarks reach the
    // same documents.
    Tamsine::SaveData::TypedCollection<BenchMessage> Messages() {
        return Tamsine::SaveData::TypedCollection<BenchMessage>(database->GetCollection("ChatMessage_partner"),
                                                                Tamsine::SaveData::LocalDbAccessor::Mapper());
    }

    fs::path folder;
    std::unique_ptr<Brivel::DocDb::Database> database;
    std::unique_ptr<MessageTable> table;
};

Stores& SharedStores() {
    // Built on the first call, which each benchmark makes before its timed loop. The library may
    // call a benchmark function several times to settle the iteration count, and the load is still
    // made once.
    static Stores stores;
    return stores;
}

// Each run overwrites its ratio, so the last one is printed. Zero means no ratio was measured, and
// main leaves that line out.
double pageRatio = 0;
double insertRatio = 0;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void ReportPair(benchmark::State& state, Clock::duration ours, Clock::duration theirs, double& ratio) {
    // The floor of 1 avoids dividing by zero when no iteration ran. With 12 ms against 10 ms over
    // 10 iterations the counters read 1.2 and 1.0, and the ratio is 1.2.
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double oursMs = Milliseconds(ours) / runs;
    const double theirsMs = Milliseconds(theirs) / runs;
    state.counters["docdb_ms"] = oursMs;
    state.counters["table_ms"] = theirsMs;
    ratio = theirsMs > 0 ? oursMs / theirsMs : 0;
    state.counters["ratio"] = ratio;
}

void BM_MessagePage(benchmark::State& state) {
    auto& stores = SharedStores();
    auto collection = stores.Messages();
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        // The two ways are timed with separate clock readings, because the library's own figure
        // covers both together and the comparison below as well.
        auto start = Clock::now();
        auto page = collection.Query()
                        .Where(&BenchMessage::FromMid, Op::Equal, PartnerMid)
                        .OrderBy(&BenchMessage::Time, Order::Descending)
                        .Skip(40)
                        .Limit(20)
                        .ToList();
        auto middle = Clock::now();
        auto reference = stores.table->Page(PartnerMid, 40, 20);
        auto end = Clock::now();
        ours += middle - start;
        theirs += end - middle;
        // Runs after the last clock reading, so it costs neither side. Both stores hold the same
        // messages, so a different count or first message means the two queries did not do the
        // same work.
        if (page.size() != 20 || reference.size() != 20 || page.front().MessageId != reference.front().MessageId) {
            state.SkipWithError("the two pages differ");
            break;
        }
        benchmark::DoNotOptimize(page.data());
    }
    ReportPair(state, ours, theirs, pageRatio);
}
BENCHMARK(BM_MessagePage)->Unit(benchmark::kMillisecond);

void BM_InsertMessages(benchmark::State& state) {
    auto& stores = SharedStores();
    auto collection = stores.Messages();
    Clock::duration ours{}, theirs{};
    std::uint32_t seed = 11;
    for (auto _ : state) {
        state.PauseTiming();
        auto forDatabase = MakeMessages(InsertCount, MessageCount, seed++);
        // Each store gets its own copy, since inserting writes ids into the records and the
        // database's ids are needed for the deletes below.
        auto forTable = forDatabase;
        state.ResumeTiming();

        auto start = Clock::now();
        {
            // The commit falls inside the measured span, as the table's COMMIT does, and the block
            // ends the transaction object before the middle reading is taken.
            auto transaction = stores.database->BeginTransaction();
            for (auto& message : forDatabase) collection.Insert(message);
            transaction.Commit();
        }
        auto middle = Clock::now();
        stores.table->Exec("BEGIN");
        for (auto& message : forTable) stores.table->Insert(message);
        stores.table->Exec("COMMIT");
        auto end = Clock::now();
        ours += middle - start;
        theirs += end - middle;

        // Takes the batch out of both stores, so that every iteration inserts into 10,000 messages
        // and not into a growing store. Pausing affects the library's figure; the ratio rests on
        // the clock readings above.
        state.PauseTiming();
        {
            auto transaction = stores.database->BeginTransaction();
            for (const auto& message : forDatabase) collection.Delete(message.Id);
            transaction.Commit();
        }
        stores.table->DeleteAbove(MessageCount);
        // Messages left behind would make later inserts work on a larger collection, so the run is
        // marked as failed.
        if (collection.Count() != MessageCount) state.SkipWithError("the inserts were not taken back");
        state.ResumeTiming();
    }
    ReportPair(state, ours, theirs, insertRatio);
}
BENCHMARK(BM_InsertMessages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a command-line filter keeps its ratio at 0 and prints nothing.
    if (pageRatio > 0) std::printf("docdb page ratio=%.2f\n", pageRatio);
    if (insertRatio > 0) std::printf("docdb insert ratio=%.2f\n", insertRatio);
    return 0;
}
