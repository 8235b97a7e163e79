/*
 * Keeps a set of strings as one document per value, with uniqueness enforced here by looking a
 * value up before inserting it. Save, Update and Remove each work inside one transaction, which
 * takes effect only at Commit. The collection is fetched anew from the provider by each operation.
 */
#include "app/savedata/db/SimpleStringAccessor.h"

namespace Tamsine::SaveData {

namespace {

using Brivel::DocDb::Op;
using StringEntry = SimpleStringAccessor::Data;

bool HoldsStringValue(const TypedCollection<StringEntry>& collection, std::string_view value) {
    return collection.Query().Where(&StringEntry::Value, Op::Equal, value).Any();
}

void InsertStringValue(TypedCollection<StringEntry>& collection, std::string_view value) {
    StringEntry entry;
    entry.Value = std::string(value);
    collection.Insert(entry);
}

}  // namespace

void SimpleStringAccessor::Save(std::string_view value) {
    auto collection = getCollection();
    auto transaction = collection.BeginTransaction();
    // The lookup below filters on Value, and the index spares it a scan of the whole set.
    collection.EnsureIndex(&StringEntry::Value);
    if (!HoldsStringValue(collection, value)) InsertStringValue(collection, value);
    transaction.Commit();
}

void SimpleStringAccessor::Update(std::span<const std::string> values) {
    auto collection = getCollection();
    // The old set stays whole unless the new one is written whole.
    auto transaction = collection.BeginTransaction();
    collection.EnsureIndex(&StringEntry::Value);
    collection.DeleteAll();
    // Each lookup also sees the values inserted earlier in this loop, so "a", "b", "a" stores "a"
    // and "b".
    for (const auto& value : values)
        if (!HoldsStringValue(collection, value)) InsertStringValue(collection, value);
    transaction.Commit();
}

std::vector<std::string> SimpleStringAccessor::GetAll() {
    std::vector<std::string> values;
    for (auto& entry : getCollection().FindAll()) values.push_back(std::move(entry.Value));
    return values;
}

void SimpleStringAccessor::Remove(std::span<const std::string> values) {
    // Nothing to delete, so no transaction is opened.
    if (values.empty()) return;
    auto collection = getCollection();
    auto transaction = collection.BeginTransaction();
    // The query is never run here; DeleteMany takes only its conditions. A value that is not
    // stored matches nothing and is passed over.
    for (const auto& value : values) collection.DeleteMany(collection.Query().Where(&StringEntry::Value, Op::Equal, value));
    transaction.Commit();
}

void SimpleStringAccessor::ClearAll() { getCollection().DeleteAll(); }

}  // namespace Tamsine::SaveData
