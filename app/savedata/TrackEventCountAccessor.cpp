#include "app/savedata/TrackEventCountAccessor.h"

#include <limits>

namespace Tamsine::SaveData {

std::int32_t TrackEventCountAccessor::GetCount(UserEvent eventType) {
    const auto found = getCollection().FindById(Engine::Enums::ToString(eventType));
    return found ? found->Count : 0;
}

std::int32_t TrackEventCountAccessor::IncrementCount(UserEvent eventType) {
    auto collection = getCollection();
    const std::string name = Engine::Enums::ToString(eventType);
    auto transaction = collection.BeginTransaction();
    auto counter = collection.FindById(name).value_or(Data{name, 0});
    // A counter at the end of its range stays there rather than turning negative.
    if (counter.Count < std::numeric_limits<std::int32_t>::max()) ++counter.Count;
    collection.Upsert(counter);
    transaction.Commit();
    return counter.Count;
}

}  // namespace Tamsine::SaveData
