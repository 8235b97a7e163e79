#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The working drafts of posts made from a rental shop's items, one per shop.
class RentalPostTempDraftAccessor {
public:
    struct RentalPostTempDraftData;

    explicit RentalPostTempDraftAccessor(CollectionProvider<RentalPostTempDraftData> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<RentalPostTempDraftData> getCollection;
};

}  // namespace Tamsine::SaveData
