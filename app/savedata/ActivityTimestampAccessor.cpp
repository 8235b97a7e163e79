#include "app/savedata/ActivityTimestampAccessor.h"

namespace Tamsine::SaveData {

namespace {

using Brivel::DocDb::Op;
using ActivityEntry = ActivityTimestampAccessor::Data;

}  // namespace

void ActivityTimestampAccessor::Save(std::string_view activityType, std::int64_t timestamp) {
    auto collection = getCollection();
    auto transaction = collection.BeginTransaction();
    collection.EnsureIndex(&ActivityEntry::ActivityType);
    if (auto found = collection.Query().Where(&ActivityEntry::ActivityType, Op::Equal, activityType).First()) {
        found->Timestamp = timestamp;
        collection.Update(*found);
    } else {
        ActivityEntry entry;
        entry.ActivityType = std::string(activityType);
        entry.Timestamp = timestamp;
        collection.Insert(entry);
    }
    transaction.Commit();
}

bool ActivityTimestampAccessor::HasUpdate(std::string_view activityType, std::int64_t timestamp) {
    const auto found =
        getCollection().Query().Where(&ActivityEntry::ActivityType, Op::Equal, activityType).First();
    return !found || found->Timestamp < timestamp;
}

}  // namespace Tamsine::SaveData
