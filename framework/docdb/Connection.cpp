/*
 * Opens an encrypted SQLite file and lends its other code prepared statements, a catalog of the
 * collections' tables and nested savepoints. The constructor finds a page size that reads, applies
 * the settings, reads or creates the file's own tables, registers the field functions and rebuilds
 * the indexes if the collator's version changed. Most SQL goes through Prepare, whose Statement
 * gives its handle back on destruction, and failed SQLite calls mostly end in Fail, which throws.
 * The catalog is read once and kept until a rollback or Close forgets it. Writes that belong
 * together run between BeginSavepoint and ReleaseSavepoint, with RollbackSavepoint on the way out
 * of an exception.
 */
#include "framework/docdb/Connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "framework/docdb/Database.h"
#include "framework/docdb/DocDbException.h"
#include "framework/docdb/SqlFunctions.h"

namespace fs = std::filesystem;

namespace Brivel::DocDb::Detail {

namespace {

// Written into a new file's docdb_meta and compared on each later open; a file with another value,
// or none, is refused.
constexpr std::string_view FileFormat = "1";
// SQLCipher's default, which files made before Database::PageSize have.
constexpr int FormerPageSize = 1024;
// Reaching this count makes Prepare drop the idle statements. Those lent out stay, so the cache
// can grow past it while many are in use.
constexpr std::size_t MaxCachedStatements = 128;
constexpr int BusyTimeoutMs = 5000;
// Pages of the file kept in memory (KiB): decrypting a page again costs more than holding it.
constexpr std::string_view CacheSizeKiB = "-8192";

// The file's own tables. The collections' tables are c1, c2, ...
constexpr std::string_view CreateMetaSql =
    "CREATE TABLE docdb_meta(key TEXT PRIMARY KEY, value TEXT);"
    "CREATE TABLE docdb_collections(name TEXT PRIMARY KEY, tbl TEXT NOT NULL UNIQUE, keytype TEXT NOT NULL, "
    "lastkey INTEGER NOT NULL DEFAULT 0);";

// Doubles each quote inside the name, so a"b becomes "a""b" and stays one identifier.
std::string QuotedIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The writes go through a volatile pointer because the compiler could otherwise drop stores to a
// buffer that is cleared right after.
void WipeText(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

}  // namespace

// ---- Statement

Statement::Statement(Connection& connection, sqlite3_stmt* statement, bool* inUse)
    : connection_(&connection), statement_(statement), inUse_(inUse) {}

// The source is left without a statement, so its destructor returns at once and the handle is
// given back or finalized only once.
Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), statement_(other.statement_), inUse_(other.inUse_) {
    other.statement_ = nullptr;
    other.inUse_ = nullptr;
}

// A set inUse_ means the handle belongs to the connection's cache: it is reset and marked free for
// the next Prepare. A null one means this object owns the handle and finalizes it. The flag lives
// in the cache entry, so that entry must outlast the Statement.
Statement::~Statement() {
    if (!statement_) return;
    if (inUse_) {
        // Ends a query left half-read, which would otherwise keep its read open. The result is
        // ignored because reset only repeats an error that Step has already thrown.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        *inUse_ = false;
    } else {
        sqlite3_finalize(statement_);
    }
}

// Parameter indexes start at 1, while the column indexes of the readers below start at 0.
void Statement::Bind(int index, std::int64_t value) {
    if (int rc = sqlite3_bind_int64(statement_, index, value); rc != SQLITE_OK) connection_->Fail(rc, "bind");
}

void Statement::Bind(int index, double value) {
    if (int rc = sqlite3_bind_double(statement_, index, value); rc != SQLITE_OK) connection_->Fail(rc, "bind");
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the value may be a temporary that is gone
// before Step.
void Statement::BindText(int index, std::string_view value) {
    if (int rc = sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        rc != SQLITE_OK)
        connection_->Fail(rc, "bind");
}

// Spares the copy that BindText makes: the caller's bytes must stay alive and unchanged until the
// statement is reset, bound anew or destroyed.
void Statement::BindTextInPlace(int index, std::string_view value) {
    if (int rc = sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        rc != SQLITE_OK)
        connection_->Fail(rc, "bind");
}

// A blob is compared byte by byte and is never equal to a text value of the same bytes, so a value
// stored as one kind must be looked up as that kind.
void Statement::BindBlob(int index, std::string_view value) {
    if (int rc = sqlite3_bind_blob64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        connection_->Fail(rc, "bind");
}

void Statement::BindNull(int index) {
    if (int rc = sqlite3_bind_null(statement_, index); rc != SQLITE_OK) connection_->Fail(rc, "bind");
}

void Statement::Bind(int index, const Key& key) {
    if (const auto* number = std::get_if<std::int64_t>(&key)) Bind(index, *number);
    else BindText(index, std::get<std::string>(key));
}

// True while there is a row to read, false at the end. Any other result throws, including a lock
// still held after the busy timeout.
bool Statement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_->Fail(rc, "query");
}

// Steps to the end, discarding rows. The count is that of the connection's latest INSERT, UPDATE
// or DELETE, so after another kind of statement, such as a SAVEPOINT, it says nothing about that
// statement.
std::int64_t Statement::Run() {
    while (Step()) {
    }
    return sqlite3_changes(sqlite3_db_handle(statement_));
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

int Statement::Type(int column) const { return sqlite3_column_type(statement_, column); }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

double Statement::Real(int column) const { return sqlite3_column_double(statement_, column); }

// The view points into SQLite's memory and ends with the next Step, a Reset or the Statement
// itself; copy what must live longer. NULL and a zero-length blob both come back as an empty view.
std::string_view Statement::Blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    if (!bytes) return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

// The text is fetched before its length because the fetch may convert the value, and the byte
// count must be that of the converted text. The view lives as briefly as Blob's.
std::string_view Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

// A string key is copied out of the row, so it stays valid after the next Step.
Key Statement::KeyAt(int column, KeyType type) const {
    if (type == KeyType::Int) return Int(column);
    return std::string(Text(column));
}

// ---- Connection

Connection::Connection(const fs::path& path, std::span<const std::uint8_t, 32> key, std::string culture)
    : path_(path) {
    // The order matters: PrepareMeta sets culture_, which the collator needs; the functions hold a
    // plain pointer to the collator; and the indexes can be rebuilt only once the functions they
    // may call are registered. The destructor does not run for a constructor that throws, hence
    // the Close in the handler.
    try {
        OpenReadable(key);
        ApplySettings();
        const std::string recordedVersion = PrepareMeta(std::move(culture));
        collator_ = std::make_unique<Collator>(culture_);
        functions_ = std::make_unique<FunctionContext>();
        functions_->collator = collator_.get();
        if (int rc = RegisterFunctions(db_, *functions_); rc != SQLITE_OK) Fail(rc, "register the field functions");
        if (recordedVersion != collator_->Version()) RebuildIndexes(recordedVersion);
    } catch (...) {
        Close();
        throw;
    }
    opening_ = false;
}

Connection::~Connection() { Close(); }

// Tries the current page size, then the former one, but only for a file that already had content.
// With a wrong key both attempts fail and the second exception reaches the caller. Other errors,
// such as a locked file, are not retried.
void Connection::OpenReadable(std::span<const std::uint8_t, 32> key) {
    std::error_code error;
    const auto size = fs::file_size(path_, error);
    const bool existing = !error && size > 0;
    OpenFile(key, Database::PageSize);
    try {
        CheckReadable();
    } catch (const DatabaseUnreadableException&) {
        if (!existing) throw;
        // A file from before the larger pages: its own page size is not known until a page decrypts.
        Close();
        OpenFile(key, FormerPageSize);
        CheckReadable();
    }
}

void Connection::OpenFile(std::span<const std::uint8_t, 32> key, int pageSize) {
    std::error_code error;
    if (!fs::exists(path_, error)) {
        // A log left by a file deleted half-way must not be played into a new file.
        fs::remove(fs::path(path_.string() + "-wal"), error);
        fs::remove(fs::path(path_.string() + "-shm"), error);
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. The message is read from it
        // first, then the handle is closed.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DatabaseException("Cannot open " + path_.string() + ": " + message, rc);
    }
    sqlite3_extended_result_codes(db_, 1);

    static constexpr char digits[] = "0123456789abcdef";
    // The x'...' form hands SQLCipher the key's bytes themselves instead of a passphrase to derive
    // a key from. Each byte gives two digits, 0x3C becoming "3c", so 32 bytes make 64 digits.
    std::string rawKey = "x'";
    for (std::uint8_t b : key) {
        rawKey += digits[b >> 4];
        rawKey += digits[b & 0x0F];
    }
    rawKey += "'";
    rc = sqlite3_key(db_, rawKey.data(), static_cast<int>(rawKey.size()));
    // Done before rc is looked at, since Fail throws and would skip it. A wrong key does not show
    // here: sqlite3_key does not read the file, so CheckReadable is the first to notice.
    WipeText(rawKey);
    if (rc != SQLITE_OK) Fail(rc, "set the key");
    // Before the first read: a new file is made with this size, an existing one reads only with its own.
    Execute("PRAGMA cipher_page_size=" + std::to_string(pageSize));
}

void Connection::CheckReadable() {
    // The first read of page 1: another key, a damaged header or no database at all fail here.
    Statement probe = Prepare("SELECT count(*) FROM sqlite_master");
    // The count itself is not used. Step throws DatabaseUnreadableException through Fail when the
    // page cannot be read as a database.
    probe.Step();
}

void Connection::ApplySettings() {
    {
        Statement mode = Prepare("PRAGMA journal_mode=WAL");
        if (!mode.Step() || mode.Text(0) != "wal")
            throw DatabaseException("The database file " + path_.string() + " cannot use a write-ahead log.",
                                    SQLITE_ERROR);
    }
    // With the log, NORMAL loses nothing committed when the process dies, only on power loss.
    Execute("PRAGMA synchronous=NORMAL");
    // A negative cache_size counts KiB instead of pages, so this is 8 MiB with either page size.
    Execute("PRAGMA cache_size=" + std::string(CacheSizeKiB));
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
}

// Returns the collator version the file's indexes were made with and sets culture_. A file without
// tables is set up with the given culture; in an existing one the recorded culture wins and the
// argument is ignored.
std::string Connection::PrepareMeta(std::string culture) {
    std::vector<std::string> tables;
    {
        Statement list = Prepare("SELECT name FROM sqlite_master WHERE type='table'");
        while (list.Step()) tables.emplace_back(list.Text(0));
    }
    const auto has = [&](std::string_view name) { return std::find(tables.begin(), tables.end(), name) != tables.end(); };

    if (tables.empty()) {
        // Made before the savepoint, so a culture the collator rejects with an exception leaves no
        // tables behind. The constructor replaces this collator with its own.
        collator_ = std::make_unique<Collator>(culture);
        const std::string version = collator_->Version();
        // Tables and rows appear together or not at all. A file left with the tables but no format
        // row would be refused at the next open.
        const int level = BeginSavepoint();
        try {
            Execute(CreateMetaSql);
            Statement insert = Prepare("INSERT INTO docdb_meta(key, value) VALUES (?1, ?2)");
            const std::pair<std::string_view, std::string_view> rows[] = {
                {"format", FileFormat}, {"culture", culture}, {"collator", version}};
            for (const auto& [name, value] : rows) {
                insert.BindText(1, name);
                insert.BindText(2, value);
                insert.Run();
                // SQLite refuses new bindings on a statement that has been stepped and not reset,
                // so the next row's BindText would fail without this.
                insert.Reset();
            }
            ReleaseSavepoint(level);
        } catch (...) {
            RollbackSavepoint(level);
            throw;
        }
        // Moved only now, because the rows above hold views into the string.
        culture_ = std::move(culture);
        return version;
    }

    // A readable database with other tables is refused here, before anything is written into it.
    if (!has("docdb_meta") || !has("docdb_collections"))
        throw DatabaseUnreadableException(path_.string() + " is not a document database.", SQLITE_NOTADB);
    std::map<std::string, std::string, std::less<>> meta;
    {
        Statement read = Prepare("SELECT key, value FROM docdb_meta");
        while (read.Step()) meta.emplace(std::string(read.Text(0)), std::string(read.Text(1)));
    }
    const auto format = meta.find("format");
    if (format == meta.end() || format->second != FileFormat)
        throw DatabaseUnreadableException(path_.string() + " has a document database format this version does not read.",
                                          SQLITE_NOTADB);
    const auto recordedCulture = meta.find("culture");
    culture_ = recordedCulture == meta.end() ? std::string() : recordedCulture->second;
    const auto collator = meta.find("collator");
    // After the format check, so a file of another format is not altered, and before LoadCatalog,
    // whose query names the column.
    AddLastKeyColumn();
    return collator == meta.end() ? std::string() : collator->second;
}

// Does nothing when the column exists. In a file without it, the existing rows read 0 until
// RecordLastKey raises them.
void Connection::AddLastKeyColumn() {
    {
        Statement columns = Prepare("PRAGMA table_info(docdb_collections)");
        while (columns.Step())
            if (columns.Text(1) == "lastkey") return;
    }
    Execute("ALTER TABLE docdb_collections ADD COLUMN lastkey INTEGER NOT NULL DEFAULT 0");
}

void Connection::RebuildIndexes(const std::string& recordedVersion) {
    // Keys made by another collator version may order differently: make every index again.
    const int level = BeginSavepoint();
    // The new version is recorded in the same savepoint as the rebuilt indexes: if one of them
    // fails, the old version stays and the next open rebuilds again.
    try {
        for (const auto& name : Names()) {
            if (const auto* entry = Find(name)) Execute("REINDEX " + QuotedIdentifier(entry->table));
        }
        Statement update = Prepare("INSERT OR REPLACE INTO docdb_meta(key, value) VALUES ('collator', ?1)");
        update.BindText(1, collator_->Version());
        update.Run();
        ReleaseSavepoint(level);
    } catch (...) {
        RollbackSavepoint(level);
        throw;
    }
    Engine::Debug::Log("The text order of " + path_.filename().string() + " changed (collator " + recordedVersion +
                       " -> " + collator_->Version() + "); its indexes were rebuilt.");
}

// May be called repeatedly; OpenReadable also uses it between its two attempts. The statements go
// first, since sqlite3_close_v2 keeps the connection alive while any is not finalized. A null db_
// marks the database as closed.
void Connection::Close() {
    if (!db_) return;
    FinalizeStatements();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
    ForgetCatalog();
}

void Connection::ThrowIfClosed() const {
    if (!db_) throw Engine::ObjectDisposedException("Brivel::DocDb::Database", "The database is closed.");
}

// The row id of the connection's latest insert into any table, so it must be read right after the
// insert it is meant for.
std::int64_t Connection::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

std::string Connection::CollatorVersion() const { return collator_ ? collator_->Version() : std::string(); }

void Connection::FinalizeStatements() {
    for (auto& [sql, cached] : statements_) sqlite3_finalize(cached.statement);
    statements_.clear();
}

// Lends the cached statement for this text if it is free. If it is busy, as when a query runs
// inside a loop over the same query, the caller gets a separate one that is finalized after use.
// Only the first statement in the text is compiled; several at once go through Execute.
Statement Connection::Prepare(std::string_view sql) {
    ThrowIfClosed();
    const auto found = statements_.find(sql);
    if (found != statements_.end() && !found->second.inUse) {
        found->second.inUse = true;
        return Statement(*this, found->second.statement, &found->second.inUse);
    }
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) Fail(rc, "prepare a statement");
    if (found != statements_.end()) return Statement(*this, statement, nullptr);  // the cached one is busy
    if (statements_.size() >= MaxCachedStatements) {
        // Keep the ones lent out; the others are made again when needed.
        for (auto it = statements_.begin(); it != statements_.end();) {
            if (it->second.inUse) {
                ++it;
            } else {
                sqlite3_finalize(it->second.statement);
                it = statements_.erase(it);
            }
        }
    }
    // The key is a copy of the text, as callers such as BeginSavepoint pass a temporary string.
    auto& cached = statements_[std::string(sql)];
    cached.statement = statement;
    cached.inUse = true;
    return Statement(*this, statement, &cached.inUse);
}

// For SQL run once or made of several statements, such as CreateMetaSql; nothing is cached and
// rows are dropped. The copy supplies the terminating zero that sqlite3_exec needs.
void Connection::Execute(std::string_view sql) {
    ThrowIfClosed();
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) Fail(rc, "run a statement");
}

// Always throws. SQLite's message describes the connection's latest call, so this must come before
// any other call on it.
void Connection::Fail(int resultCode, std::string_view what) const {
    const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(resultCode);
    std::string message = "Database " + path_.filename().string() + ": cannot " + std::string(what) + ": " + detail;
    // Extended codes keep the primary one in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xFF is 11, SQLITE_CORRUPT. The exception still carries the full code.
    const int primary = resultCode & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw DatabaseUnreadableException(std::move(message), resultCode);
    throw DatabaseException(std::move(message), resultCode);
}

// ---- catalog

void Connection::LoadCatalog() {
    if (catalogLoaded_) return;
    // Removes entries left by an earlier load that threw half-way.
    catalog_.clear();
    Statement read = Prepare("SELECT name, tbl, keytype, lastkey FROM docdb_collections");
    while (read.Step()) {
        CatalogEntry entry;
        entry.table = std::string(read.Text(1));
        entry.keyType = read.Text(2) == "string" ? KeyType::String : KeyType::Int;
        entry.lastKey = read.Int(3);
        catalog_.emplace(std::string(read.Text(0)), std::move(entry));
    }
    catalogLoaded_ = true;
}

// Ends every pointer and reference that Find and Ensure have returned.
void Connection::ForgetCatalog() {
    catalogLoaded_ = false;
    catalog_.clear();
}

const CatalogEntry* Connection::Find(std::string_view name) {
    ThrowIfClosed();
    LoadCatalog();
    if (auto found = catalog_.find(name); found != catalog_.end()) return &found->second;
    return nullptr;
}

// An existing collection is returned with its own key type, even if keyType differs; comparing the
// two is left to the caller.
const CatalogEntry& Connection::Ensure(std::string_view name, KeyType keyType) {
    if (const auto* entry = Find(name)) return *entry;

    // One more than the largest number in use, so gaps are not filled: with c1 and c3 the new
    // table is c4.
    std::int64_t next = 1;
    {
        Statement numbers = Prepare("SELECT tbl FROM docdb_collections");
        while (numbers.Step()) {
            const std::string_view table = numbers.Text(0);
            std::int64_t number = 0;
            if (table.size() > 1 &&
                std::from_chars(table.data() + 1, table.data() + table.size(), number).ec == std::errc())
                next = std::max(next, number + 1);
        }
    }
    CatalogEntry entry;
    entry.table = "c";
    entry.table += std::to_string(next);
    entry.keyType = keyType;
    const int level = BeginSavepoint();
    try {
        // INTEGER PRIMARY KEY makes id the row id itself, so LastInsertRowId gives an integer
        // collection's new key.
        Execute("CREATE TABLE " + QuotedIdentifier(entry.table) + "(id " +
                (keyType == KeyType::Int ? "INTEGER" : "TEXT") + " PRIMARY KEY, doc TEXT NOT NULL)");
        Statement insert = Prepare("INSERT INTO docdb_collections(name, tbl, keytype) VALUES (?1, ?2, ?3)");
        insert.BindText(1, name);
        insert.BindText(2, entry.table);
        insert.BindText(3, KeyTypeName(keyType));
        insert.Run();
        ReleaseSavepoint(level);
    } catch (...) {
        RollbackSavepoint(level);
        throw;
    }
    // Entered only after the savepoint is released, so a failed creation leaves no entry behind.
    return catalog_.emplace(std::string(name), std::move(entry)).first->second;
}

bool Connection::Drop(std::string_view name) {
    const auto* found = Find(name);
    if (!found) return false;
    // A copy, because the entry found may go away with the catalog while the name of its table is
    // still needed.
    const CatalogEntry entry = *found;
    const int level = BeginSavepoint();
    try {
        Execute("DROP TABLE " + QuotedIdentifier(entry.table));
        Statement remove = Prepare("DELETE FROM docdb_collections WHERE name = ?1");
        remove.BindText(1, name);
        remove.Run();
        ReleaseSavepoint(level);
    } catch (...) {
        RollbackSavepoint(level);
        throw;
    }
    if (auto stale = catalog_.find(name); stale != catalog_.end()) catalog_.erase(stale);
    return true;
}

// Must run before documents are removed, while the largest key is still in the table. With keys 1
// to 5 stored and 0 recorded, it records 5, so after 5 is deleted the next new key can still be 6.
// String keys, and collections not marked as having newer keys, are skipped.
void Connection::RecordLastKey(std::string_view name) {
    ThrowIfClosed();
    LoadCatalog();
    const auto found = catalog_.find(name);
    if (found == catalog_.end() || found->second.keyType != KeyType::Int || !found->second.newerKeys) return;
    CatalogEntry& entry = found->second;
    std::int64_t largest = 0;
    {
        // In an empty table max(id) is NULL; largest then stays 0 and nothing is recorded.
        Statement read = Prepare("SELECT max(id) FROM " + QuotedIdentifier(entry.table));
        if (read.Step() && !read.IsNull(0)) largest = read.Int(0);
    }
    if (largest > entry.lastKey) {
        // Recorded before the removal: should that fail, a last key above the stored ones does no harm.
        Statement update = Prepare("UPDATE docdb_collections SET lastkey = ?2 WHERE name = ?1 AND lastkey < ?2");
        update.BindText(1, name);
        update.Bind(2, largest);
        update.Run();
        entry.lastKey = largest;
    }
    // Cleared even when nothing larger was found, which spares later calls the query until the
    // mark is set again.
    entry.newerKeys = false;
}

// The field names are read once per catalog entry and then answered from memory.
bool Connection::IsIndexed(const CatalogEntry& entry, std::string_view field) {
    if (!entry.indexedFields) {
        // Index names are the table's, a colon and the field.
        std::set<std::string, std::less<>> fields;
        Statement read = Prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1");
        read.BindText(1, entry.table);
        while (read.Step()) {
            const std::string_view name = read.Text(0);
            // For table c1, "c1:age" gives the field age. The index SQLite makes itself for a TEXT
            // primary key has a name starting with sqlite_autoindex and is passed over.
            if (name.size() > entry.table.size() + 1 && name.starts_with(entry.table) && name[entry.table.size()] == ':')
                fields.emplace(name.substr(entry.table.size() + 1));
        }
        entry.indexedFields = std::move(fields);
    }
    return entry.indexedFields->contains(field);
}

// When the set has not been read yet there is nothing to add: IsIndexed will find the new index in
// sqlite_master.
void Connection::NoteIndex(const CatalogEntry& entry, std::string_view field) {
    if (entry.indexedFields) entry.indexedFields->emplace(field);
}

// Returns copies, so a caller may change or forget the catalog while going through them.
std::vector<std::string> Connection::Names() {
    ThrowIfClosed();
    LoadCatalog();
    std::vector<std::string> names;
    names.reserve(catalog_.size());
    // The map orders by bytes, as the names' column does.
    for (const auto& [name, entry] : catalog_) names.push_back(name);
    return names;
}

// Returns SQLite's rows as they come: an intact file gives the single row "ok", not an empty list.
// A failure to prepare the check is still thrown.
std::vector<std::string> Connection::CheckIntegrity() {
    std::vector<std::string> problems;
    Statement check = Prepare("PRAGMA integrity_check");
    try {
        while (check.Step()) problems.emplace_back(check.Text(0));
    } catch (const DatabaseException& e) {
        // A page that does not decrypt stops the check (SQLCipher reports it as a plain error).
        problems.emplace_back(e.Message());
    }
    return problems;
}

// ---- savepoints

int Connection::BeginSavepoint() {
    ThrowIfClosed();
    // Prepared once: every read of a page and every write batch begins and ends one.
    Prepare("SAVEPOINT docdb_" + std::to_string(depth_)).Run();
    // Levels count from 0, so the outermost savepoint is docdb_0 and one inside it docdb_1. The
    // depth grows only after the SAVEPOINT has succeeded.
    return depth_++;
}

// Only the innermost level may be released: at depth 2 that is level 1. Releasing level 0 commits,
// unless a transaction was already open around it.
void Connection::ReleaseSavepoint(int level) {
    ThrowIfClosed();
    if (level != depth_ - 1)
        throw Engine::InvalidOperationException("Transactions end in the reverse order of their beginning.");
    if (sqlite3_get_autocommit(db_)) {
        // SQLite rolled the transaction back itself after a failure inside it.
        depth_ = 0;
        ForgetCatalog();
        throw DatabaseException("Database " + path_.filename().string() + ": the transaction was rolled back.",
                                SQLITE_ABORT);
    }
    Prepare("RELEASE docdb_" + std::to_string(level)).Run();
    // Lowered only after RELEASE succeeded; if the commit fails, the level still counts and
    // RollbackSavepoint can undo it.
    depth_ = level;
}

// Made for exception handlers: a closed database, or a level that is already gone, is ignored, and
// SQLite's errors are not reported, so the original exception goes on. An outer level may be
// given; the levels inside it are undone too.
void Connection::RollbackSavepoint(int level) {
    if (!db_ || level >= depth_) return;
    // SQLite may have rolled the whole transaction back already (a full disk, for one).
    if (!sqlite3_get_autocommit(db_)) {
        // ROLLBACK TO undoes the changes but keeps the savepoint open, so the RELEASE has to
        // follow to remove it.
        const std::string name = "docdb_" + std::to_string(level);
        sqlite3_exec(db_, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
    }
    // With autocommit back on, no transaction is left and every level has ended, not only this
    // one.
    depth_ = sqlite3_get_autocommit(db_) ? 0 : level;
    // A rolled-back collection creation or drop leaves the catalog as it was.
    ForgetCatalog();
}

}  // namespace Brivel::DocDb::Detail
