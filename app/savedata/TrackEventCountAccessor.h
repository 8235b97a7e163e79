#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// How often each tracked user event was counted, keyed by the event's name.
class TrackEventCountAccessor {
public:
    struct Data;

    explicit TrackEventCountAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
