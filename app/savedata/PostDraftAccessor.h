#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The saved drafts of whole posts.
class PostDraftAccessor {
public:
    struct PostDraftData;

    explicit PostDraftAccessor(CollectionProvider<PostDraftData> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<PostDraftData> getCollection;
};

}  // namespace Tamsine::SaveData
