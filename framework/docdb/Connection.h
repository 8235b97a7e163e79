#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/docdb/Collator.h"
#include "framework/docdb/Key.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Brivel::DocDb::Detail {

struct FunctionContext;
class Connection;

// One use of a prepared statement: bind, step, read columns. Resets the statement when it goes
// out of scope, so the next use starts afresh.
class Statement {
public:
    Statement(Connection& connection, sqlite3_stmt* statement, bool* inUse);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    void Bind(int index, std::int64_t value);
    void Bind(int index, double value);
    void BindText(int index, std::string_view value);
    // Binds the caller's text without a copy: it must stay alive and unchanged until the
    // statement is reset or goes out of scope.
    void BindTextInPlace(int index, std::string_view value);
    void BindBlob(int index, std::string_view value);
    void BindNull(int index);
    void Bind(int index, const Key& key);

    // True while there is a row; throws DatabaseException on failure.
    bool Step();
    // Runs to the end; the number of rows changed.
    std::int64_t Run();
    // Ready for the next row of bindings.
    void Reset();

    bool IsNull(int column) const;
    // SQLite's fundamental type of the column's value (SQLITE_INTEGER, ...).
    int Type(int column) const;
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string_view Text(int column) const;
    std::string_view Blob(int column) const;
    Key KeyAt(int column, KeyType type) const;

private:
    Connection* connection_;
    sqlite3_stmt* statement_;
    // The cache's flag while the statement is lent out; null for one made for this use alone.
    bool* inUse_;
};

// What the catalog records of a collection.
struct CatalogEntry {
    std::string table;
    KeyType keyType = KeyType::Int;
    // The largest key the file records the collection as having held (integer keys): new keys go
    // above it and above every stored key, so none is ever handed out twice.
    std::int64_t lastKey = 0;
    // Whether a key above lastKey may have been stored since the file recorded it; inserts set it.
    mutable bool newerKeys = true;
    // The fields with an index, once read from the schema.
    mutable std::optional<std::set<std::string, std::less<>>> indexedFields;
};

// The open file behind a Database and every handle on it. Handles keep it alive; after Close
// every use throws ObjectDisposedException. One thread at a time.
class Connection {
public:
    Connection(const std::filesystem::path& path, std::span<const std::uint8_t, 32> key, std::string culture);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    void ThrowIfClosed() const;
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Culture() const { return culture_; }
    std::string CollatorVersion() const;
    Collator& TextCollator() { return *collator_; }

    Statement Prepare(std::string_view sql);
    std::int64_t LastInsertRowId() const;
    void Execute(std::string_view sql);
    [[noreturn]] void Fail(int resultCode, std::string_view what) const;

    // The catalog of collections, by exact name; null when there is none. The entry stays valid
    // until the catalog changes (a creation, a drop, a rollback).
    const CatalogEntry* Find(std::string_view name);
    // The entry, creating the collection with that key type when it does not exist yet.
    const CatalogEntry& Ensure(std::string_view name, KeyType keyType);
    bool Drop(std::string_view name);
    std::vector<std::string> Names();
    // Before documents of an integer-keyed collection go: the file records its largest stored key
    // as the last key, unless it has already (one lookup while no insert came since).
    void RecordLastKey(std::string_view name);
    bool IsIndexed(const CatalogEntry& entry, std::string_view field);
    // After CREATE INDEX on the field.
    void NoteIndex(const CatalogEntry& entry, std::string_view field);

    // PRAGMA integrity_check's lines; a failure that stops the check is a line of its own.
    std::vector<std::string> CheckIntegrity();

    // Nested transactions, as savepoints; the outermost one is the file's transaction.
    int BeginSavepoint();
    void ReleaseSavepoint(int level);
    void RollbackSavepoint(int level);
    int SavepointDepth() const { return depth_; }

private:
    friend class Statement;
    struct CachedStatement {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    // The file with the page size new files get, or else with the former default.
    void OpenReadable(std::span<const std::uint8_t, 32> key);
    void OpenFile(std::span<const std::uint8_t, 32> key, int pageSize);
    void CheckReadable();
    void ApplySettings();
    // Creates the meta tables in a new file or reads them; returns the recorded collator version.
    std::string PrepareMeta(std::string culture);
    // Files made before the catalog recorded last keys get the column; their collections go on
    // from their largest stored key.
    void AddLastKeyColumn();
    void RebuildIndexes(const std::string& version);
    void LoadCatalog();
    void ForgetCatalog();
    void FinalizeStatements();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::string culture_;
    std::unique_ptr<Collator> collator_;
    std::unique_ptr<FunctionContext> functions_;
    // Looked up by the caller's text without copying it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, CachedStatement, TextHash, std::equal_to<>> statements_;
    bool catalogLoaded_ = false;
    std::map<std::string, CatalogEntry, std::less<>> catalog_;
    int depth_ = 0;
    bool opening_ = true;
};

}  // namespace Brivel::DocDb::Detail
