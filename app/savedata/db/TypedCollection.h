#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/savedata/db/DocumentMapper.h"
#include "app/savedata/record/RecordFields.h"
#include "engine/core/Exceptions.h"
#include "framework/docdb/Collection.h"
#include "framework/docdb/Query.h"

namespace Tamsine::SaveData {

namespace Detail {

template <class T>
Brivel::DocDb::KeyType KeyTypeOfRecord() {
    if constexpr (std::is_same_v<RecordIdType<T>, std::string>) return Brivel::DocDb::KeyType::String;
    else return Brivel::DocDb::KeyType::Int;
}

template <class T>
Brivel::DocDb::Key KeyOf(const T& record) {
    if constexpr (std::is_same_v<RecordIdType<T>, std::string>) return record.Id;
    else return static_cast<std::int64_t>(record.Id);
}

template <class T>
void SetId(T& record, const Brivel::DocDb::Key& key) {
    if constexpr (std::is_same_v<RecordIdType<T>, std::string>) {
        record.Id = std::get<std::string>(key);
    } else {
        const std::int64_t value = std::get<std::int64_t>(key);
        using Id = RecordIdType<T>;
        if (value < std::numeric_limits<Id>::min() || value > std::numeric_limits<Id>::max())
            throw Engine::OverflowException("The key " + std::to_string(value) + " does not fit the record's Id.");
        record.Id = static_cast<Id>(value);
    }
}

template <class T>
T ReadRecord(const DocumentMapper& mapper, const Brivel::DocDb::RawDocument& raw, const std::string& collection) {
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(raw.text);
    } catch (const nlohmann::json::parse_error&) {
        throw Engine::SerializationException("The document " + Brivel::DocDb::KeyText(raw.key) + " of \"" +
                                             collection + "\" is not valid JSON.");
    }
    T record{};
    mapper.FromDocument(document, record);
    SetId(record, raw.key);
    return record;
}

template <class T, class Member>
std::string FieldOf(Member T::*member) {
    const std::string_view name = FieldNameOf<T>(member);
    if (name.empty()) throw Engine::ArgumentException("The member is no stored field of the record.", "member");
    if (name == IdFieldName) throw Engine::ArgumentException("The Id is the key, not a document field.", "member");
    return std::string(name);
}

}  // namespace Detail

// A query of a typed collection: conditions and orderings name members of T; values are stored
// the way the mapper stores that member (a date-time as its milliseconds, an enumeration as its
// name or number), so they compare as the documents do.
template <class T>
class TypedQuery {
public:
    TypedQuery(Brivel::DocDb::Query query, const DocumentMapper& mapper, std::string collection)
        : query_(std::move(query)), mapper_(&mapper), collection_(std::move(collection)) {}

    template <class Member, class Value>
    TypedQuery& Where(Member T::*member, Brivel::DocDb::Op op, const Value& value) {
        nlohmann::ordered_json stored = mapper_->Serialize(static_cast<Member>(value));
        query_.Where(Detail::FieldOf(member), op, std::move(stored));
        return *this;
    }
    template <class Member>
    TypedQuery& OrderBy(Member T::*member, Brivel::DocDb::Order order = Brivel::DocDb::Order::Ascending) {
        query_.OrderBy(Detail::FieldOf(member), order);
        return *this;
    }
    TypedQuery& Skip(std::int64_t count) {
        query_.Skip(count);
        return *this;
    }
    TypedQuery& Limit(std::int64_t count) {
        query_.Limit(count);
        return *this;
    }

    std::vector<T> ToList() const {
        std::vector<T> records;
        for (const auto& raw : query_.ToRawList()) records.push_back(Detail::ReadRecord<T>(*mapper_, raw, collection_));
        return records;
    }
    std::optional<T> First() const {
        auto raw = query_.FirstRaw();
        if (!raw) return std::nullopt;
        return Detail::ReadRecord<T>(*mapper_, *raw, collection_);
    }
    std::int64_t Count() const { return query_.Count(); }
    bool Any() const { return query_.Any(); }

    const Brivel::DocDb::Query& Untyped() const { return query_; }

private:
    Brivel::DocDb::Query query_;
    const DocumentMapper* mapper_;
    std::string collection_;
};

// A collection of records of type T (see RecordFields.h), stored through a mapper. Inserting a
// record with Id 0 gives it a new key and writes the key back into the record. A handle: it holds
// no documents, and T may still be incomplete where a handle is only passed around.
template <class T>
class TypedCollection {
public:
    TypedCollection(Brivel::DocDb::Collection collection, const DocumentMapper& mapper)
        : collection_(std::move(collection)), mapper_(&mapper) {}

    const std::string& Name() const { return collection_.Name(); }

    void Insert(T& record) {
        const auto key = Writable().InsertText(mapper_->ToDocumentText(record), Detail::KeyOf(record));
        WriteBack(record, key);
    }

    // In batches of one transaction each; every record gets its key written back.
    void InsertBulk(std::vector<T>& records, std::size_t batchSize = Brivel::DocDb::Collection::DefaultBatchSize) {
        std::vector<std::string> documents;
        std::vector<Brivel::DocDb::Key> keys;
        documents.reserve(records.size());
        keys.reserve(records.size());
        for (const auto& record : records) {
            documents.push_back(mapper_->ToDocumentText(record));
            keys.push_back(Detail::KeyOf(record));
        }
        Writable().InsertManyText(documents, keys, batchSize);
        for (std::size_t i = 0; i < records.size(); ++i) WriteBack(records[i], keys[i]);
    }

    // Replaces the stored record of the same Id; false when there is none.
    bool Update(const T& record) {
        return Writable().UpdateText(Detail::KeyOf(record), mapper_->ToDocumentText(record));
    }

    // Update, or insert when there is no record of that Id (Id 0: a new key, written back).
    bool Upsert(T& record) {
        auto key = Detail::KeyOf(record);
        const bool inserted = Writable().UpsertText(key, mapper_->ToDocumentText(record));
        if (inserted) WriteBack(record, key);
        return inserted;
    }

    // The members naming T's Id type are templates so that a handle of an incomplete T can exist.
    template <class U = T>
    bool Delete(const RecordIdType<U>& id) {
        collection_.SetKeyType(Detail::KeyTypeOfRecord<U>());
        return collection_.Delete(KeyFromId<U>(id));
    }
    std::int64_t DeleteAll() { return collection_.DeleteAll(); }
    template <class U = T>
    std::int64_t DeleteMany(const TypedQuery<U>& query) {
        return collection_.DeleteWhere(query.Untyped().Conditions());
    }

    template <class U = T>
    std::optional<U> FindById(const RecordIdType<U>& id) const {
        const auto key = KeyFromId<U>(id);
        // Before the collection exists its handle must already know the record's key type.
        auto handle = collection_;
        handle.SetKeyType(Detail::KeyTypeOfRecord<U>());
        auto text = handle.GetText(key);
        if (!text) return std::nullopt;
        return Detail::ReadRecord<T>(*mapper_, Brivel::DocDb::RawDocument{key, std::move(*text)}, Name());
    }

    template <class U = T>
    TypedQuery<U> Query() const {
        return TypedQuery<U>(collection_.Find(), *mapper_, Name());
    }
    template <class U = T>
    std::vector<U> FindAll() const {
        return Query<U>().ToList();
    }
    std::int64_t Count() const { return collection_.Count(); }

    template <class Member>
    std::optional<Member> Min(Member T::*member) const {
        return Extreme<Member>(collection_.Min(Detail::FieldOf(member)));
    }
    template <class Member>
    std::optional<Member> Max(Member T::*member) const {
        return Extreme<Member>(collection_.Max(Detail::FieldOf(member)));
    }

    template <class Member>
    void EnsureIndex(Member T::*member) {
        Writable().CreateIndex(Detail::FieldOf(member));
    }

    // Writes that stand or fall together.
    Brivel::DocDb::Transaction BeginTransaction() const { return collection_.BeginTransaction(); }

    Brivel::DocDb::Collection& Untyped() { return collection_; }

private:
    // The handle, set to make the collection with the record's key type.
    Brivel::DocDb::Collection& Writable() {
        collection_.SetKeyType(Detail::KeyTypeOfRecord<T>());
        return collection_;
    }

    template <class U>
    static Brivel::DocDb::Key KeyFromId(const RecordIdType<U>& id) {
        if constexpr (std::is_same_v<RecordIdType<U>, std::string>) return id;
        else return static_cast<std::int64_t>(id);
    }

    void WriteBack(T& record, const Brivel::DocDb::Key& key) {
        try {
            Detail::SetId(record, key);
        } catch (const Engine::OverflowException&) {
            // The record cannot carry the key it was given: take the insert back.
            collection_.Delete(key);
            throw;
        }
    }

    template <class Member>
    std::optional<Member> Extreme(const std::optional<nlohmann::ordered_json>& value) const {
        if (!value) return std::nullopt;
        return mapper_->Deserialize<Member>(*value);
    }

    Brivel::DocDb::Collection collection_;
    const DocumentMapper* mapper_;
};

}  // namespace Tamsine::SaveData
