#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The item list sort order the user chose to keep.
class ItemSortAccessor {
public:
    struct Data;

    explicit ItemSortAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
