#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The local notifications scheduled, kept so that they can be scheduled again.
class LocalPushCacheAccessor {
public:
    struct Data;

    explicit LocalPushCacheAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
