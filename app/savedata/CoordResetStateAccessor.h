#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData::Coord {

// The kind of item reset the user used last.
class CoordResetStateAccessor {
public:
    struct ResetState;

    explicit CoordResetStateAccessor(CollectionProvider<ResetState> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<ResetState> getCollection;
};

}  // namespace Tamsine::SaveData::Coord
