#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The working drafts of the post being edited, one per picture.
class PostTempDraftAccessor {
public:
    struct PostTempDraftData;

    explicit PostTempDraftAccessor(CollectionProvider<PostTempDraftData> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<PostTempDraftData> getCollection;
};

}  // namespace Tamsine::SaveData
