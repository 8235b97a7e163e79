// localdb: reads and writes a user's local database file in the app's data folder.
//
//   localdb [--user KEY] [--now-ms MS] [--app-version V] COMMAND ...
//   localdb [--user KEY] [--now-ms MS] [--app-version V] STORE OPERATION [ARG...]
//
// See UsageText for the commands. The data folder is PLUMETTA_DATA's (else the app's), the password
// the setting LocalDbPassword (PLUMETTA_LOCALDBPASSWORD, else the install's own). Log lines go to
// stderr. Exit codes: 0 done, 1 a database failure, 2 bad arguments.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/db/LocalDbFile.h"
#include "app/savedata/db/TypedCollection.h"
#include "app/savedata/record/VersionData.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SystemInfo.h"
#include "framework/core/UserPrefs.h"
#include "framework/docdb/Database.h"
#include "framework/docdb/DocDbException.h"
#include "framework/docdb/FieldPath.h"
#include "tools/LocalDbStoreCommands.h"
#include "tools/ToolTime.h"

namespace {

using Brivel::DocDb::Database;
using Brivel::DocDb::Key;
using Brivel::DocDb::KeyType;
using Tamsine::SaveData::LocalDbFile;

constexpr std::string_view UsageText =
    "usage: localdb [--user KEY] [--now-ms MS] [--app-version V] COMMAND ...\n"
    "       localdb [--user KEY] [--now-ms MS] [--app-version V] STORE OPERATION [ARG...]\n"
    "\n"
    "Reads and writes the local database file of user KEY (default: the preference store's user) in\n"
    "the data folder (PLUMETTA_DATA), with the password setting (PLUMETTA_LOCALDBPASSWORD). V is the\n"
    "app version the database accessor records (default: the app's). With --now-ms the device clock\n"
    "and the app's clock read MS (milliseconds since 1970 UTC) and stand still. Commands:\n"
    "  path                         the file name\n"
    "  collections                  one collection name a line, in byte order\n"
    "  open                         opens the file as the app does: 'dropped NAME' for each collection\n"
    "                               dropped, then 'version ID CLIENT ENGINE' for each version entry\n"
    "  put COLL [--id N | --sid KEY] JSON\n"
    "                               stores the JSON object (with a key: replaces or inserts under it;\n"
    "                               a new collection keeps the first put's key type); prints 'id KEY'\n"
    "  get COLL ID                  the stored document, or 'none'\n"
    "  find COLL [where FIELD OP VALUE]... [order FIELD asc|desc] [skip N] [limit N]\n"
    "                               'ID DOC' for each document found; OP is = < <= > >= contains,\n"
    "                               VALUE a JSON value ('\"cat\"', 5)\n"
    "  count COLL [where FIELD OP VALUE]...\n"
    "                               the number of documents found\n"
    "  delete COLL ID               deletes the document\n"
    "  drop COLL                    drops the collection\n"
    "  index COLL FIELD             creates an index on the field\n"
    "  delete-db                    deletes the file, as the app does for a deleted user\n"
    "  delete-chat-cache            drops every cached conversation\n"
    "  fill COLL N                  inserts {\"Seq\":k} for k = 1..N, one transaction each, printing\n"
    "                               'committed K ID' after each commit\n"
    "  check                        SQLite's integrity check of the file, with the functions its\n"
    "                               indexes are built on: 'ok', or one problem a line (exit 1)\n"
    "Exit codes: 0 done, 1 a database failure, 2 bad arguments.\n"
    "\n";

struct UsageError {
    std::string message;
};

[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

// Reads the user key the preference store last recorded.
struct LastUserKeyReader : Brivel::Detail::UserPrefsCore {
    using UserPrefsCore::ReadLastUserKey;
};

std::int64_t ParseCount(std::string_view text, const char* what) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        Usage(std::string(what) + " is not a count: '" + std::string(text) + "'");
    return value;
}

std::int64_t ParseIntKey(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        Usage("'" + std::string(text) + "' is not an integer key");
    return value;
}

nlohmann::ordered_json ParseJson(std::string_view text) {
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error&) {
        Usage("not JSON: " + std::string(text));
    }
}

class Arguments {
public:
    Arguments(int argc, char** argv, int start) {
        for (int i = start; i < argc; ++i) items_.emplace_back(argv[i]);
    }
    bool Empty() const { return next_ >= items_.size(); }
    std::string Take(const char* what) {
        if (Empty()) Usage(std::string("missing ") + what);
        return items_[next_++];
    }
    const std::string& Peek() const { return items_[next_]; }
    void End() {
        if (!Empty()) Usage("unexpected argument: " + items_[next_]);
    }

private:
    std::vector<std::string> items_;
    std::size_t next_ = 0;
};

struct Context {
    std::string userKey;

    std::unique_ptr<Database> OpenDatabase() const {
        return std::make_unique<Database>(LocalDbFile::FilePath(userKey), LocalDbFile::Key(LocalDbFile::Password()),
                                          LocalDbFile::Options());
    }
};

// A key of the collection's type (a missing collection: an integer unless given as a string).
Key ParseKeyFor(Database& db, const std::string& collection, const std::string& text) {
    if (db.GetKeyType(collection) == KeyType::String) return text;
    return ParseIntKey(text);
}

Brivel::DocDb::Op ParseOp(const std::string& text) {
    using Brivel::DocDb::Op;
    if (text == "=") return Op::Equal;
    if (text == "<") return Op::Less;
    if (text == "<=") return Op::LessOrEqual;
    if (text == ">") return Op::Greater;
    if (text == ">=") return Op::GreaterOrEqual;
    if (text == "contains") return Op::Contains;
    Usage("unknown comparison '" + text + "' (= < <= > >= contains)");
}

// The clauses of find and count; checked before the file is touched.
Brivel::DocDb::Query ParseQuery(Arguments& args, Brivel::DocDb::Query query, bool paged) {
    bool ordered = false, skipped = false, limited = false;
    while (!args.Empty()) {
        const std::string clause = args.Take("clause");
        try {
            if (clause == "where") {
                std::string field = args.Take("where FIELD");
                const auto op = ParseOp(args.Take("where OP"));
                query.Where(std::move(field), op, ParseJson(args.Take("where VALUE")));
            } else if (paged && clause == "order" && !ordered) {
                std::string field = args.Take("order FIELD");
                const std::string direction = args.Take("order asc|desc");
                if (direction != "asc" && direction != "desc") Usage("order takes asc or desc, not '" + direction + "'");
                query.OrderBy(std::move(field), direction == "asc" ? Brivel::DocDb::Order::Ascending
                                                                   : Brivel::DocDb::Order::Descending);
                ordered = true;
            } else if (paged && clause == "skip" && !skipped) {
                query.Skip(ParseCount(args.Take("skip N"), "skip"));
                skipped = true;
            } else if (paged && clause == "limit" && !limited) {
                query.Limit(ParseCount(args.Take("limit N"), "limit"));
                limited = true;
            } else {
                Usage("unexpected clause: " + clause);
            }
        } catch (const Engine::ArgumentException& e) {
            Usage(e.Message());
        }
    }
    return query;
}

void PrintDocuments(const std::vector<Brivel::DocDb::RawDocument>& documents) {
    for (const auto& document : documents) std::cout << Brivel::DocDb::KeyText(document.key) << ' ' << document.text << '\n';
}

int Open(const Context& context) {
    std::vector<std::string> dropped;
    {
        Tamsine::SaveData::LocalDbAccessor accessor(context.userKey);
        dropped = accessor.DroppedCollections();
    }
    for (const auto& name : dropped) std::cout << "dropped " << name << '\n';
    auto db = context.OpenDatabase();
    Tamsine::SaveData::TypedCollection<Tamsine::SaveData::VersionData> versions(
        db->GetCollection("Version"), Tamsine::SaveData::LocalDbAccessor::Mapper());
    for (const auto& entry : versions.FindAll())
        std::cout << "version " << entry.Id << ' ' << entry.ClientVersion << ' ' << entry.EngineVersion << '\n';
    return 0;
}

int Put(const Context& context, Arguments& args) {
    const std::string collection = args.Take("COLL");
    std::optional<Key> key;
    if (!args.Empty() && args.Peek() == "--id") {
        args.Take("--id");
        key = ParseIntKey(args.Take("--id N"));
    } else if (!args.Empty() && args.Peek() == "--sid") {
        args.Take("--sid");
        key = args.Take("--sid KEY");
        if (std::get<std::string>(*key).empty()) Usage("--sid takes a key that is not empty");
    }
    const auto document = ParseJson(args.Take("JSON"));
    args.End();
    if (!document.is_object()) Usage("a document is a JSON object");

    auto db = context.OpenDatabase();
    const KeyType wanted = key ? Brivel::DocDb::KeyTypeOf(*key) : KeyType::Int;
    const auto existing = db->GetKeyType(collection);
    if (existing && *existing != wanted)
        Usage(collection + " has " + (*existing == KeyType::Int ? "integer keys: use --id or no key" : "string keys: use --sid"));
    auto handle = db->GetCollection(collection, wanted);
    Key stored = key ? *key : Key{std::int64_t{0}};
    if (key) handle.Upsert(stored, document);
    else stored = handle.Insert(document);
    std::cout << "id " << Brivel::DocDb::KeyText(stored) << '\n';
    return 0;
}

int Fill(const Context& context, Arguments& args) {
    const std::string collection = args.Take("COLL");
    const std::int64_t count = ParseCount(args.Take("N"), "N");
    args.End();
    auto db = context.OpenDatabase();
    if (db->GetKeyType(collection) == KeyType::String) Usage(collection + " has string keys");
    auto handle = db->GetCollection(collection);
    for (std::int64_t k = 1; k <= count; ++k) {
        auto transaction = db->BeginTransaction();
        const Key key = handle.Insert({{"Seq", k}});
        transaction.Commit();
        std::printf("committed %lld %s\n", static_cast<long long>(k), Brivel::DocDb::KeyText(key).c_str());
        std::fflush(stdout);
    }
    return 0;
}

int Check(const Context& context, Arguments& args) {
    args.End();
    const auto path = LocalDbFile::FilePath(context.userKey);
    std::error_code error;
    // Checking makes no file where there is none.
    if (!std::filesystem::is_regular_file(path, error)) {
        std::cerr << "localdb: there is no database file " << path.string() << '\n';
        return 1;
    }
    const auto problems = context.OpenDatabase()->CheckIntegrity();
    for (const auto& line : problems) std::cout << line << '\n';
    return problems.size() == 1 && problems.front() == "ok" ? 0 : 1;
}

int Run(const Context& context, const std::string& command, Arguments& args) {
    if (command == "path") {
        args.End();
        std::cout << LocalDbFile::FileName(context.userKey) << '\n';
        return 0;
    }
    if (command == "collections") {
        args.End();
        for (const auto& name : context.OpenDatabase()->GetCollectionNames()) std::cout << name << '\n';
        return 0;
    }
    if (command == "open") {
        args.End();
        return Open(context);
    }
    if (command == "delete-db" || command == "delete-chat-cache") {
        args.End();
        Tamsine::SaveData::LocalDbAccessor accessor(context.userKey);
        if (command == "delete-db") accessor.DeleteDB();
        else accessor.DeleteChatCache();
        return 0;
    }
    if (command == "put") return Put(context, args);
    if (command == "fill") return Fill(context, args);
    if (command == "check") return Check(context, args);
    if (command == "get" || command == "delete") {
        const std::string collection = args.Take("COLL");
        const std::string id = args.Take("ID");
        args.End();
        auto db = context.OpenDatabase();
        if (!db->CollectionExists(collection)) {
            if (command == "get") std::cout << "none\n";
            return 0;
        }
        const Key key = ParseKeyFor(*db, collection, id);
        auto handle = db->GetCollection(collection);
        if (command == "delete") {
            handle.Delete(key);
        } else {
            const auto text = handle.GetText(key);
            std::cout << (text ? *text : std::string("none")) << '\n';
        }
        return 0;
    }
    if (command == "find" || command == "count") {
        const std::string collection = args.Take("COLL");
        auto db = context.OpenDatabase();
        auto handle = db->GetCollection(collection);
        const auto query = ParseQuery(args, handle.Find(), command == "find");
        if (command == "count") std::cout << query.Count() << '\n';
        else PrintDocuments(query.ToRawList());
        return 0;
    }
    if (command == "drop") {
        const std::string collection = args.Take("COLL");
        args.End();
        context.OpenDatabase()->DropCollection(collection);
        return 0;
    }
    if (command == "index") {
        const std::string collection = args.Take("COLL");
        const std::string field = args.Take("FIELD");
        args.End();
        if (!Brivel::DocDb::IsValidFieldPath(field)) Usage("not a field: " + field);
        auto db = context.OpenDatabase();
        db->GetCollection(collection, db->GetKeyType(collection).value_or(KeyType::Int)).CreateIndex(field);
        return 0;
    }
    Usage("unknown command: " + command);
}

}  // namespace

int main(int argc, char** argv) {
    // Outlives every reader of the clock made during the run.
    static std::optional<Tools::FrozenClock> frozenClock;
    try {
        Context context;
        std::optional<std::string> userKey;
        int i = 1;
        for (; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                std::cout << UsageText << Tools::LocalDbStores::UsageText;
                return 0;
            }
            if (arg == "--user") {
                if (++i >= argc) Usage("--user needs a key");
                userKey = argv[i];
            } else if (arg == "--now-ms") {
                if (++i >= argc) Usage("--now-ms needs milliseconds");
                const std::string_view text = argv[i];
                std::int64_t millis = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), millis);
                if (text.empty() || error != std::errc() || end != text.data() + text.size())
                    Usage("--now-ms takes whole milliseconds, not '" + std::string(text) + "'");
                constexpr std::int64_t epochMs = Engine::Clocks::UnixEpochTicks / 10'000;
                if (millis < -epochMs || millis > Engine::Clocks::MaxWallTicks / 10'000 - epochMs)
                    Usage("--now-ms is outside the calendar: " + std::string(argv[i]));
                frozenClock.emplace(Engine::Clocks::UnixEpochTicks + millis * 10'000);
                Engine::Clocks::SetSource(&*frozenClock);
            } else if (arg == "--app-version") {
                if (++i >= argc) Usage("--app-version needs a version");
                Engine::SystemInfo::SetAppVersion(argv[i]);
            } else if (arg.starts_with("-")) {
                Usage("unknown option: " + std::string(arg));
            } else {
                break;
            }
        }
        if (i >= argc) Usage("missing COMMAND");
        const std::string command = argv[i];
        Arguments args(argc, argv, i + 1);
        context.userKey = userKey ? *userKey : LastUserKeyReader::ReadLastUserKey();
        const std::vector<std::string> rest(argv + i + 1, argv + argc);
        if (Tools::LocalDbStores::IsStore(command, rest)) return Tools::LocalDbStores::Run(context.userKey, command, rest);
        return Run(context, command, args);
    } catch (const UsageError& e) {
        std::cerr << "localdb: " << e.message << " (localdb --help shows the usage)\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "localdb: " << Engine::ExceptionMessage(e) << '\n';
        return 1;
    }
}
