#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// When the user last looked at each kind of activity badge.
class ActivityTimestampAccessor {
public:
    struct Data;

    explicit ActivityTimestampAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
