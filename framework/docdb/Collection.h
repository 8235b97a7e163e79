#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/docdb/Key.h"
#include "framework/docdb/Query.h"
#include "framework/docdb/Transaction.h"

namespace Brivel::DocDb {

namespace Detail {
class Connection;
struct CatalogEntry;
}  // namespace Detail

// A named collection of JSON object documents, each under a key. A handle: it holds no documents
// and may be kept; the collection itself is made by its first write, with the handle's key type.
// Writes with a key of the other type throw Engine::InvalidOperationException, a string key ""
// Engine::ArgumentException. Failures of the file throw DatabaseException. Reads of a collection
// that does not exist find nothing.
//
// The *Text forms take a document's compact JSON text as a writer made it and store it as given;
// the others take a parsed object.
class Collection {
public:
    static constexpr std::size_t DefaultBatchSize = 5000;

    Collection(std::shared_ptr<Detail::Connection> connection, std::string name, KeyType keyType);

    const std::string& Name() const { return name_; }
    // The catalog's key type once the collection exists, else the handle's.
    KeyType GetKeyType() const;
    // The key type a collection made through this handle gets.
    void SetKeyType(KeyType keyType) { keyType_ = keyType; }
    bool Exists() const;

    // An integer key of 0 asks for a new one: one more than the largest key the collection has
    // ever held, so a key once deleted is never handed out again (1 in a new collection). Returns
    // the key stored under. A key already stored fails.
    Key Insert(const nlohmann::ordered_json& document, Key key = std::int64_t{0});
    Key InsertText(std::string_view document, Key key = std::int64_t{0});
    // keys[i] is document i's key, 0 replaced by the new one; one transaction per batch.
    void InsertManyText(std::span<const std::string> documents, std::span<Key> keys,
                        std::size_t batchSize = DefaultBatchSize);
    std::vector<Key> InsertMany(const std::vector<nlohmann::ordered_json>& documents,
                                std::size_t batchSize = DefaultBatchSize);
    // Replaces the whole document; false when there is none under the key.
    bool Update(const Key& key, const nlohmann::ordered_json& document);
    bool UpdateText(const Key& key, std::string_view document);
    // Replaces the document under the key, or inserts it (under a new key for 0, written back).
    // True when it inserted.
    bool Upsert(Key& key, const nlohmann::ordered_json& document);
    bool UpsertText(Key& key, std::string_view document);
    bool Delete(const Key& key);
    std::int64_t DeleteAll();
    std::int64_t DeleteWhere(const std::vector<Condition>& conditions);

    std::optional<nlohmann::ordered_json> Get(const Key& key) const;
    std::optional<std::string> GetText(const Key& key) const;
    Query Find() const;
    std::int64_t Count() const;
    bool Any() const;
    // The field's value in the document with the smallest (largest) comparison key; nothing when
    // no document has the field.
    std::optional<nlohmann::ordered_json> Min(std::string_view field) const;
    std::optional<nlohmann::ordered_json> Max(std::string_view field) const;

    // An index on the field's comparison key, used by conditions and orderings on that field.
    // Creating it again does nothing.
    void CreateIndex(std::string_view field);

    // A transaction on the collection's database, for a series of writes that stand or fall together.
    Transaction BeginTransaction() const { return Transaction(connection_); }

private:
    void CheckKey(const Key& key) const;
    // The catalog's entry, creating the collection.
    const Detail::CatalogEntry& WritableEntry();
    std::optional<std::string> Table() const;
    Key InsertInto(const Detail::CatalogEntry& entry, std::string_view document, Key key);
    std::optional<nlohmann::ordered_json> Extreme(std::string_view field, bool largest) const;

    std::shared_ptr<Detail::Connection> connection_;
    std::string name_;
    KeyType keyType_;
    // The insert statements' texts, made again when the collection's table is another one.
    std::string insertTable_;
    std::string insertNewKeySql_;
    std::string insertWithKeySql_;
};

}  // namespace Brivel::DocDb
