#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The post settings last chosen in the outfit editor.
class CoordPostSettingAccessor {
public:
    struct PostSettingData;

    explicit CoordPostSettingAccessor(CollectionProvider<PostSettingData> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<PostSettingData> getCollection;
};

}  // namespace Tamsine::SaveData
