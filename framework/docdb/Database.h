#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/docdb/Collection.h"
#include "framework/docdb/Key.h"
#include "framework/docdb/Transaction.h"

namespace Brivel::DocDb {

namespace Detail {
class Connection;
}

// A document database in one SQLCipher file, opened with a raw 256-bit key and SQLCipher's other
// defaults except the page size, in write-ahead-log mode with synchronous=NORMAL: what a commit has
// written survives the process being killed. New files have pages of PageSize bytes (outside tools
// set PRAGMA cipher_page_size to match); a file made with SQLCipher's default of 1 KiB keeps it
// and opens as before. Its own tables:
//
//   docdb_meta(key TEXT PRIMARY KEY, value TEXT)         format "1", culture, collator (version)
//   docdb_collections(name TEXT PRIMARY KEY, tbl TEXT NOT NULL UNIQUE, keytype TEXT NOT NULL,
//                     lastkey INTEGER NOT NULL DEFAULT 0)
//   c<N>(id INTEGER PRIMARY KEY, doc TEXT NOT NULL)      one per collection (id TEXT for string keys)
//
// New integer keys go above both the largest stored key and lastkey, which records the largest
// key before documents are removed (as SQLite's AUTOINCREMENT does), so a deleted key is never
// handed out again. A file from before lastkey gets the column when opened.
//
// Collection names are data (bound parameters), never SQL text. Texts compare by the collation of
// the culture the file was created with (Collator); when ICU's collator version differs from the
// recorded one, opening rebuilds every index.
//
// One thread at a time. Handles (collections, queries, transactions) keep the connection object
// alive; once the database is closed they throw Engine::ObjectDisposedException.
class Database {
public:
    // The page size of new files: SQLCipher encrypts, authenticates and writes each page on its
    // own, and at 1 KiB that per-page work outweighs the bytes.
    static constexpr int PageSize = 4096;

    struct Options {
        // The culture whose text order a new file records; an existing file keeps its own.
        std::string culture;
    };

    // Opens the file, creating it when missing. DatabaseUnreadableException when the file is
    // damaged, no database, of another key or of an unknown format; DatabaseException for other
    // failures (no access, full disk, ...).
    Database(const std::filesystem::path& path, std::span<const std::uint8_t, 32> key, const Options& options = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Close();
    bool IsOpen() const;
    const std::filesystem::path& Path() const;
    const std::string& Culture() const;
    std::string CollatorVersion() const;

    // Every collection's name, in byte order.
    std::vector<std::string> GetCollectionNames();
    bool CollectionExists(std::string_view name);
    // The collection's key type, nothing when it does not exist.
    std::optional<KeyType> GetKeyType(std::string_view name);
    // False when there was none. A collection made again under the name starts its keys afresh.
    bool DropCollection(std::string_view name);
    // A handle on the collection; it is created, with keyType, by its first write.
    Collection GetCollection(std::string name, KeyType keyType = KeyType::Int);
    Transaction BeginTransaction();

    // SQLite's integrity check, run with the field functions the indexes are built on (which
    // outside tools lack): {"ok"} when the file is sound, else one line per problem, a page that
    // cannot be read included.
    std::vector<std::string> CheckIntegrity();

    // A database file together with its "-wal" and "-shm" files; the log goes first, so that it is
    // never left behind for a new file of the same name. Missing files are fine; IOException when
    // one stays.
    static void DeleteFiles(const std::filesystem::path& path);
    static void MoveFiles(const std::filesystem::path& from, const std::filesystem::path& to);

private:
    std::shared_ptr<Detail::Connection> connection_;
};

}  // namespace Brivel::DocDb
