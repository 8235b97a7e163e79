#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// A set of texts kept in insertion order, one collection per set (viewed posts, new items, closed campaigns).
class SimpleStringAccessor {
public:
    struct Data;

    explicit SimpleStringAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
