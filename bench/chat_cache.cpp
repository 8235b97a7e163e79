// The chat message cache against SQL on typed columns, in the same process and on the same disk:
//
//   chat save  SaveMessageBulk of a page of 5,000 messages (half of them replacing stored ones)
//              into a conversation of 10,000, against the same deletes by message id and a batch
//              insert of typed rows in one transaction of a SQLCipher table with indexes on message
//              id (letter case ignored) and time; goal ratio <= 1.5.
//   chat page  GetMessage at offset 100 of the 10,000 against the same query (time, newest first,
//              ties by key, skip 100, take 20, reversed) on the typed columns; goal ratio <= 1.2.
//
// The typed table has the database file's layout (encrypted with a raw key by the same cipher, the
// same page size, a write-ahead log, synchronous=NORMAL, the same page cache, new keys one above the
// largest: the database's own rule also goes above its recorded last key, a bound value), so the
// ratios weigh documents against typed columns. Each iteration runs both, one after the other; ratio is
// ours over the typed table's time. The save runs 15 times: each file's log is checkpointed every
// few saves, and fewer runs weigh those checkpoints by chance.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::SaveData::ChatMessageAccessor;
using Tamsine::SaveData::LocalDbAccessor;

constexpr int ConversationSize = 10000;
constexpr int PageSize = 5000;
constexpr std::int64_t BaseMs = 1'767'225'600'000;
const std::string PartnerMid = "partner-0001";
const std::string OwnMid = "self-0001";

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

pb::MessageInfo BenchMessage(const std::string& id, int i) {
    pb::MessageInfo info;
    info.set_message_id(id);
    info.set_from_mid(i % 3 == 0 ? OwnMid : PartnerMid);
    info.set_time(BaseMs + static_cast<std::int64_t>(i) * 1000);
    info.set_read(false);
    info.mutable_content()->set_type(pb::ChatMessageType_Enum_MSG_TEXT);
    info.mutable_content()->set_content("message text number " + std::to_string(i) + " with a few words");
    return info;
}

std::vector<pb::MessageInfo> Conversation() {
    std::vector<pb::MessageInfo> messages;
    for (int i = 0; i < ConversationSize; ++i) messages.push_back(BenchMessage("c" + std::to_string(i), i));
    return messages;
}

// Half replacements of the newest stored messages, half new ones after them.
std::vector<pb::MessageInfo> SavedPage() {
    std::vector<pb::MessageInfo> messages;
    for (int i = ConversationSize - PageSize / 2; i < ConversationSize; ++i)
        messages.push_back(BenchMessage("c" + std::to_string(i), i));
    for (int i = 0; i < PageSize / 2; ++i) messages.push_back(BenchMessage("n" + std::to_string(i), ConversationSize + i));
    return messages;
}

// ---- the typed table

class TypedChatTable {
public:
    explicit TypedChatTable(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
        const std::string key = "x'000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f'";
        if (sqlite3_key(db_, key.data(), static_cast<int>(key.size())) != SQLITE_OK) throw std::runtime_error("cannot key " + path);
        Exec(("PRAGMA cipher_page_size=" + std::to_string(Brivel::DocDb::Database::PageSize)).c_str());
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA cache_size=-8192");
        Exec("CREATE TABLE msg(id INTEGER PRIMARY KEY, message_id TEXT, from_mid TEXT, time INTEGER, "
             "is_read INTEGER, type INTEGER, content TEXT)");
        Exec("CREATE INDEX msg_message_id ON msg(message_id COLLATE NOCASE)");
        Exec("CREATE INDEX msg_time ON msg(time)");
        remove_ = Prepare("DELETE FROM msg WHERE message_id = ?1 COLLATE NOCASE");
        insert_ = Prepare("INSERT INTO msg(id, message_id, from_mid, time, is_read, type, content) "
                          "VALUES ((SELECT ifnull(max(id), 0) + 1 FROM msg), ?1, ?2, ?3, ?4, ?5, ?6)");
        page_ = Prepare("SELECT id, message_id, from_mid, time, is_read, type, content FROM msg "
                        "ORDER BY time DESC, id ASC LIMIT ?1 OFFSET ?2");
    }
    ~TypedChatTable() {
        for (auto* statement : {remove_, insert_, page_}) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    void Save(const std::vector<pb::MessageInfo>& messages) {
        Exec("BEGIN");
        for (const auto& message : messages) {
            sqlite3_bind_text(remove_, 1, message.message_id().data(), static_cast<int>(message.message_id().size()),
                              SQLITE_STATIC);
            Step(remove_);
        }
        for (const auto& message : messages) {
            sqlite3_bind_text(insert_, 1, message.message_id().data(), static_cast<int>(message.message_id().size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(insert_, 2, message.from_mid().data(), static_cast<int>(message.from_mid().size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(insert_, 3, message.time());
            sqlite3_bind_int(insert_, 4, message.read() ? 1 : 0);
            sqlite3_bind_int(insert_, 5, message.content().type());
            sqlite3_bind_text(insert_, 6, message.content().content().data(),
                              static_cast<int>(message.content().content().size()), SQLITE_STATIC);
            Step(insert_);
        }
        Exec("COMMIT");
    }

    std::vector<ChatMessageAccessor::Message> Page(int offset) {
        std::vector<ChatMessageAccessor::Message> page;
        sqlite3_bind_int(page_, 1, 20);
        sqlite3_bind_int(page_, 2, offset);
        while (sqlite3_step(page_) == SQLITE_ROW) {
            ChatMessageAccessor::Message message;
            message.Id = sqlite3_column_int(page_, 0);
            message.MessageId = Text(page_, 1);
            message.FromMid = Text(page_, 2);
            message.Time = Engine::DateTime(Engine::DateTime::UnixEpoch.Ticks() + sqlite3_column_int64(page_, 3) * 10000,
                                            Engine::DateTimeKind::Utc)
                               .ToLocalTime();
            message.IsRead = sqlite3_column_int(page_, 4) != 0;
            message.MessageType = static_cast<pb::ChatMessageType_Enum>(sqlite3_column_int(page_, 5));
            message.MessageContent = Text(page_, 6);
            page.push_back(std::move(message));
        }
        sqlite3_reset(page_);
        std::reverse(page.begin(), page.end());
        return page;
    }

    void DeleteNew() { Exec("DELETE FROM msg WHERE message_id LIKE 'n%'"); }

private:
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(text);
        }
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return statement;
    }
    void Step(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(statement);
    }
    static std::string Text(sqlite3_stmt* statement, int column) {
        const auto* text = sqlite3_column_text(statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column)) : "";
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* page_ = nullptr;
};

// ---- both stores filled alike

struct ChatBenchStores {
    ChatBenchStores() {
        Engine::SystemInfo::SetAppVersion("bench");
        accessor = std::make_unique<LocalDbAccessor>("bench");
        const auto conversation = Conversation();
        accessor->ChatMessageAccessor().SaveMessageBulk(conversation, PartnerMid);
        typed = std::make_unique<TypedChatTable>((paths.root() / "typed.db").string());
        typed->Save(conversation);
    }
    // Back to the 10,000 of the conversation.
    void DropNewMessages() {
        auto collection = accessor->ChatMessageAccessor().getCollection(PartnerMid);
        auto transaction = collection.BeginTransaction();
        for (int i = 0; i < PageSize / 2; ++i)
            collection.DeleteMany(collection.Query().Where(&ChatMessageAccessor::Message::MessageId,
                                                           Brivel::DocDb::Op::Equal, "n" + std::to_string(i)));
        transaction.Commit();
        typed->DeleteNew();
    }

    Engine::ScopedPaths paths;
    std::unique_ptr<LocalDbAccessor> accessor;
    std::unique_ptr<TypedChatTable> typed;
};

double saveRatio = 0, pageRatio = 0;

void ReportAgainstTyped(benchmark::State& state, Clock::duration ours, Clock::duration typed, double& ratio) {
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double oursMs = Milliseconds(ours) / runs, typedMs = Milliseconds(typed) / runs;
    state.counters["ours_ms"] = oursMs;
    state.counters["typed_ms"] = typedMs;
    ratio = typedMs > 0 ? oursMs / typedMs : 0;
    state.counters["ratio"] = ratio;
}

void ChatSave(benchmark::State& state) {
    ChatBenchStores stores;
    const auto page = SavedPage();
    auto& chat = stores.accessor->ChatMessageAccessor();
    Clock::duration ours{}, typed{};
    for (auto _ : state) {
        const auto start = Clock::now();
        chat.SaveMessageBulk(page, PartnerMid);
        const auto middle = Clock::now();
        state.PauseTiming();
        stores.typed->Save(page);
        typed += Clock::now() - middle;
        ours += middle - start;
        stores.DropNewMessages();
        state.ResumeTiming();
    }
    if (chat.getCollection(PartnerMid).Count() != ConversationSize) state.SkipWithError("the conversation drifted");
    ReportAgainstTyped(state, ours, typed, saveRatio);
}

void ChatPage(benchmark::State& state) {
    ChatBenchStores stores;
    auto& chat = stores.accessor->ChatMessageAccessor();
    Clock::duration ours{}, typed{};
    std::size_t pageSize = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto page = chat.GetMessage(PartnerMid, 100);
        const auto middle = Clock::now();
        state.PauseTiming();
        auto typedPage = stores.typed->Page(100);
        typed += Clock::now() - middle;
        ours += middle - start;
        if (page.size() != 20 || typedPage.size() != 20 || page.front().MessageId != typedPage.front().MessageId)
            state.SkipWithError("the two pages differ");
        pageSize = page.size();
        benchmark::DoNotOptimize(typedPage);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(pageSize);
    ReportAgainstTyped(state, ours, typed, pageRatio);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("chat save", ChatSave)->Unit(benchmark::kMillisecond)->Iterations(15);
    benchmark::RegisterBenchmark("chat page", ChatPage)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("chat save ratio=%.2f (goal <= 1.5)\nchat page ratio=%.2f (goal <= 1.2)\n", saveRatio, pageRatio);
    return 0;
}
