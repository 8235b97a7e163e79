#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData::Coord {

// The outfit editor's item reset switch of each item category.
class CoordResetItemAccessor {
public:
    struct ResetSetting;

    explicit CoordResetItemAccessor(CollectionProvider<ResetSetting> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<ResetSetting> getCollection;
};

}  // namespace Tamsine::SaveData::Coord
