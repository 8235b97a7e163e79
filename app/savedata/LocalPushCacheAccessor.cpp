#include "app/savedata/LocalPushCacheAccessor.h"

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
    return collection.FindAll();
}

void LocalPushCacheAccessor::DeleteByType(LocalPushType type) {
    auto collection = getCollection();
    collection.DeleteMany(collection.Query().Where(&PushEntry::Type, Op::Equal, type));
}

}  // namespace Tamsine::SaveData
