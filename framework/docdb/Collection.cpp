/*
 * Stores JSON documents by key in the collection's SQLite table. The document overloads turn their
 * JSON into compact text and hand over to the text methods, which check the key, look up the table
 * in the connection's catalog and run the statement. Inserts make sure of the catalog entry first;
 * reads, updates and deletes on a collection without one find nothing. Deletes that could remove
 * the largest integer key record the last key beforehand, and new keys are taken above both that
 * record and the stored rows.
 */
#include "framework/docdb/Collection.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

#include "engine/core/Exceptions.h"
#include "framework/docdb/Connection.h"
#include "framework/docdb/DocDbException.h"
#include "framework/docdb/FieldPath.h"
#include "framework/docdb/Transaction.h"

namespace Brivel::DocDb {

namespace {

std::string TableSql(const std::string& table) { return "\"" + table + "\""; }

std::string CompactText(const nlohmann::ordered_json& document) {
    if (!document.is_object()) throw Engine::ArgumentException("A document is a JSON object.", "document");
    try {
        return document.dump();
    } catch (const nlohmann::json::type_error&) {
        throw Engine::ArgumentException("A document's texts are UTF-8.", "document");
    }
}

}  // namespace

Collection::Collection(std::shared_ptr<Detail::Connection> connection, std::string name, KeyType keyType)
    : connection_(std::move(connection)), name_(std::move(name)), keyType_(keyType) {}

// A type already in the catalog wins over the one given to the constructor, which counts only
// until the collection exists.
KeyType Collection::GetKeyType() const {
    const auto* entry = connection_->Find(name_);
    return entry ? entry->keyType : keyType_;
}

bool Collection::Exists() const { return connection_->Find(name_) != nullptr; }

// An integer key of 0 passes, since it asks for a new key; an empty string key has no such meaning
// and throws.
void Collection::CheckKey(const Key& key) const {
    const KeyType type = GetKeyType();
    if (KeyTypeOf(key) != type)
        throw Engine::InvalidOperationException("The collection \"" + name_ + "\" has " +
                                                (type == KeyType::Int ? "integer" : "string") + " keys.");
    if (type == KeyType::String && std::get<std::string>(key).empty())
        throw Engine::ArgumentException("A string key is not empty.", "key");
}

const Detail::CatalogEntry& Collection::WritableEntry() { return connection_->Ensure(name_, keyType_); }

std::optional<std::string> Collection::Table() const {
    const auto* entry = connection_->Find(name_);
    if (!entry) return std::nullopt;
    return entry->table;
}

// Returns the key as stored: 0 asks for the next number, and another key is used as given. Callers
// check the key first. Both statements are kept as text and built again only when the table name
// changes.
Key Collection::InsertInto(const Detail::CatalogEntry& entry, std::string_view document, Key key) {
    const std::string& table = entry.table;
    if (table != insertTable_ || insertNewKeySql_.empty()) {
        // One more than the larger of the largest stored key and the recorded last key.
        insertNewKeySql_ = "INSERT INTO " + TableSql(table) + "(id, doc) VALUES (max(ifnull((SELECT max(id) FROM " +
                           TableSql(table) + "), 0), ?2) + 1, ?1)";
        insertWithKeySql_ = "INSERT INTO " + TableSql(table) + "(id, doc) VALUES (?1, ?2)";
        insertTable_ = table;
    }
    entry.newerKeys = true;
    if (const auto* number = std::get_if<std::int64_t>(&key); number && *number == 0) {
        auto statement = connection_->Prepare(insertNewKeySql_);
        statement.BindTextInPlace(1, document);
        // With stored keys 3 and 7 and a recorded last key of 9, the new key is 10; with 12 stored
        // it is 13. A negative record counts as 0, so new keys start at 1.
        statement.Bind(2, std::max<std::int64_t>(entry.lastKey, 0));
        try {
            statement.Run();
        } catch (const DatabaseException& e) {
            // The largest key was the largest number: its successor is no integer.
            if ((e.ResultCode() & 0xFF) == SQLITE_MISMATCH)
                throw Engine::InvalidOperationException("The collection \"" + name_ + "\" has no new key left.");
            throw;
        }
        return connection_->LastInsertRowId();
    }
    auto statement = connection_->Prepare(insertWithKeySql_);
    statement.Bind(1, key);
    statement.BindTextInPlace(2, document);
    statement.Run();
    return key;
}

Key Collection::Insert(const nlohmann::ordered_json& document, Key key) {
    return InsertText(CompactText(document), std::move(key));
}

Key Collection::InsertText(std::string_view document, Key key) {
    // Checked first, so that a wrong key throws before Ensure is called.
    CheckKey(key);
    return InsertInto(WritableEntry(), document, std::move(key));
}

// Each batch has its own transaction: 5 documents in batches of 2 commit as 2, 2 and 1, and a
// failure in the last leaves the first four stored. The keys are all checked before the first
// batch, so a wrong one stops everything. New numbers are written back into keys.
void Collection::InsertManyText(std::span<const std::string> documents, std::span<Key> keys, std::size_t batchSize) {
    if (documents.size() != keys.size())
        throw Engine::ArgumentException("Every document has its key.", "keys");
    if (batchSize == 0) throw Engine::ArgumentOutOfRangeException("batchSize", "A batch holds at least one document.");
    for (const auto& key : keys) CheckKey(key);
    if (documents.empty()) return;
    for (std::size_t start = 0; start < documents.size(); start += batchSize) {
        const std::size_t end = std::min(documents.size(), start + batchSize);
        Transaction transaction(connection_);
        const auto& entry = WritableEntry();
        for (std::size_t i = start; i < end; ++i) keys[i] = InsertInto(entry, documents[i], std::move(keys[i]));
        transaction.Commit();
    }
}

std::vector<Key> Collection::InsertMany(const std::vector<nlohmann::ordered_json>& documents, std::size_t batchSize) {
    std::vector<std::string> texts;
    texts.reserve(documents.size());
    for (const auto& document : documents) texts.push_back(CompactText(document));
    // 0 asks for a new number per document. No string keys are made up here, so a string
    // collection gets CheckKey's exception unless the list is empty.
    std::vector<Key> keys(documents.size(),
                          GetKeyType() == KeyType::Int ? Key{std::int64_t{0}} : Key{std::string()});
    InsertManyText(texts, keys, batchSize);
    return keys;
}

bool Collection::Update(const Key& key, const nlohmann::ordered_json& document) {
    return UpdateText(key, CompactText(document));
}

bool Collection::UpdateText(const Key& key, std::string_view document) {
    CheckKey(key);
    const auto table = Table();
    if (!table) return false;
    auto statement = connection_->Prepare("UPDATE " + TableSql(*table) + " SET doc = ?2 WHERE id = ?1");
    statement.Bind(1, key);
    statement.BindTextInPlace(2, document);
    // SQLite counts the rows matched, so writing the same document again is true as well.
    return statement.Run() > 0;
}

bool Collection::Upsert(Key& key, const nlohmann::ordered_json& document) {
    return UpsertText(key, CompactText(document));
}

// True when a document was added, false when one was replaced. A key of 0 goes straight to the
// insert; a nonzero number not yet stored is inserted under that number.
bool Collection::UpsertText(Key& key, std::string_view document) {
    CheckKey(key);
    const bool newKey = key.index() == 0 && std::get<std::int64_t>(key) == 0;
    if (!newKey && UpdateText(key, document)) return false;
    key = InsertInto(WritableEntry(), document, key);
    return true;
}

// With keys up to 5 and 3 recorded, deleting 5 records the last key first, so the next new key is
// 6 and not 5 again; deleting 2 skips that step.
bool Collection::Delete(const Key& key) {
    CheckKey(key);
    const auto* entry = connection_->Find(name_);
    if (!entry) return false;
    // Only a key above the recorded one can be the largest the collection has held.
    if (const auto* number = std::get_if<std::int64_t>(&key); number && *number > entry->lastKey)
        connection_->RecordLastKey(name_);
    auto statement = connection_->Prepare("DELETE FROM " + TableSql(entry->table) + " WHERE id = ?1");
    statement.Bind(1, key);
    return statement.Run() > 0;
}

std::int64_t Collection::DeleteAll() { return DeleteWhere({}); }

std::int64_t Collection::DeleteWhere(const std::vector<Condition>& conditions) {
    for (const auto& condition : conditions) Detail::CheckCondition(condition);
    const auto table = Table();
    if (!table) return 0;
    // Must come before the delete: afterwards the largest key may be gone. Which rows will match
    // is not known yet, so the key is recorded whatever the conditions are.
    connection_->RecordLastKey(name_);
    auto statement = connection_->Prepare("DELETE FROM " + TableSql(*table) + Detail::ConditionSql(conditions));
    Detail::BindConditions(*connection_, statement, conditions);
    return statement.Run();
}

std::optional<std::string> Collection::GetText(const Key& key) const {
    CheckKey(key);
    const auto table = Table();
    if (!table) return std::nullopt;
    auto statement = connection_->Prepare("SELECT doc FROM " + TableSql(*table) + " WHERE id = ?1");
    statement.Bind(1, key);
    if (!statement.Step()) return std::nullopt;
    // SQLite's column text goes with the statement, hence the copy.
    return std::string(statement.Text(0));
}

std::optional<nlohmann::ordered_json> Collection::Get(const Key& key) const {
    auto text = GetText(key);
    if (!text) return std::nullopt;
    return nlohmann::ordered_json::parse(*text);
}

Query Collection::Find() const { return Query(connection_, name_); }

std::int64_t Collection::Count() const { return Find().Count(); }

bool Collection::Any() const { return Find().Any(); }

// Picks the document by the field's comparison key; equal keys go to the lowest id, and documents
// whose key is NULL are passed over. The path is pasted into the SQL text, so CheckFieldPath has
// to come first.
std::optional<nlohmann::ordered_json> Collection::Extreme(std::string_view field, bool largest) const {
    CheckFieldPath(field);
    const auto table = Table();
    if (!table) return std::nullopt;
    // Must stay the same expression as in CreateIndex: SQLite uses an index on an expression only
    // where the query repeats that expression.
    const std::string key = "docdb_key(doc, '" + std::string(field) + "')";
    auto statement = connection_->Prepare("SELECT doc FROM " + TableSql(*table) + " WHERE " + key + " IS NOT NULL ORDER BY " + key +
                                          (largest ? " DESC" : " ASC") + ", id ASC LIMIT 1");
    if (!statement.Step()) return std::nullopt;
    // The value as the document holds it (a text, or a number of its own kind).
    const auto document = nlohmann::ordered_json::parse(statement.Text(0));
    const nlohmann::ordered_json* value = &document;
    std::string_view path = field;
    while (true) {
        const auto dot = path.find('.');
        // For "user.name" the first round finds "user" and leaves "name"; the second has no dot,
        // so substr takes the rest and the loop ends. On a value that is no object, find gives
        // end().
        const auto found = value->find(std::string(path.substr(0, dot)));
        if (found == value->end()) return std::nullopt;
        value = &*found;
        if (dot == std::string_view::npos) break;
        path.remove_prefix(dot + 1);
    }
    return *value;
}

std::optional<nlohmann::ordered_json> Collection::Min(std::string_view field) const { return Extreme(field, false); }

std::optional<nlohmann::ordered_json> Collection::Max(std::string_view field) const { return Extreme(field, true); }

// The field "user.name" on a table t gives the index "t:user.name". Running this again for the
// same field leaves the index as it is. The entry comes from Ensure, so the collection needs no
// documents yet.
void Collection::CreateIndex(std::string_view field) {
    CheckFieldPath(field);
    const auto& entry = WritableEntry();
    const std::string& table = entry.table;
    // Index names are the table's and the checked path's, never the collection's own name.
    connection_->Execute("CREATE INDEX IF NOT EXISTS \"" + table + ":" + std::string(field) + "\" ON " +
                         TableSql(table) + "(docdb_key(doc, '" + std::string(field) + "'))");
    connection_->NoteIndex(entry, field);
}

}  // namespace Brivel::DocDb
