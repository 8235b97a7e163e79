#include "app/savedata/LocalPushCacheAccessor.h"

#include <exception>
#include <limits>
#include <string>
#include <variant>

#include "engine/core/Exceptions.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::SaveData {

namespace {

using Brivel::DocDb::Op;
using PushEntry = LocalPushCacheAccessor::Data;

// A time of no kind counts as UTC, as the conversion to local time reads it.
Engine::DateTime PushTimeToLocal(Engine::DateTime time) {
    if (time.Kind() == Engine::DateTimeKind::Local) return time;
    return Engine::DateTime::SpecifyKind(time, Engine::DateTimeKind::Utc).ToLocalTime();
}

}  // namespace

void LocalPushCacheAccessor::Add(std::span<const Param> dataParams) {
    auto collection = getCollection();
    auto transaction = collection.BeginTransaction();
    for (const auto& [type, title, message, time] : dataParams) {
        PushEntry entry;
        entry.Type = type;
        entry.Title = title;
        entry.Message = message;
        entry.Time = PushTimeToLocal(time);
        collection.Insert(entry);
    }
    transaction.Commit();
}

std::vector<LocalPushCacheAccessor::Data> LocalPushCacheAccessor::GetActiveLocalPushes() {
    auto collection = getCollection();
    // Stored times are instants, so the condition compares instants.
    collection.DeleteMany(collection.Query().Where(&PushEntry::Time, Op::Less, Engine::DateTime::Now()));
    // A document that cannot be read (its time above all) would never fire nor age out: it goes.
    std::vector<Data> active;
    for (const auto& raw : collection.Untyped().Find().ToRawList()) {
        try {
            const std::int64_t key = std::get<std::int64_t>(raw.key);
            if (key < std::numeric_limits<std::int32_t>::min() || key > std::numeric_limits<std::int32_t>::max())
                throw Engine::OverflowException("The key " + std::to_string(key) + " does not fit the Id.");
            if (auto entry = collection.FindById(static_cast<std::int32_t>(key))) active.push_back(std::move(*entry));
        } catch (const std::exception& e) {
            Brivel::R7Debug::LogWarning(std::string("An unreadable local push is dropped: ") + e.what());
            collection.Untyped().Delete(raw.key);
        }
    }
    return active;
}

void LocalPushCacheAccessor::DeleteByType(LocalPushType type) {
    auto collection = getCollection();
    collection.DeleteMany(collection.Query().Where(&PushEntry::Type, Op::Equal, type));
}

}  // namespace Tamsine::SaveData
