#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/define/UserEvent.h"
#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// How often each tracked user event was counted, keyed by the event's member name.
class TrackEventCountAccessor {
public:
    struct Data {
        // The UserEvent member's name.
        std::string Id;
        std::int32_t Count = 0;

        static constexpr auto Fields() { return std::make_tuple(Field("Id", &Data::Id), Field("Count", &Data::Count)); }
    };

    explicit TrackEventCountAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    // 0 for an event never counted.
    std::int32_t GetCount(UserEvent eventType);
    // The new count.
    std::int32_t IncrementCount(UserEvent eventType);

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
