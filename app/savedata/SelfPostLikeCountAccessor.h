#pragma once

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The like count last seen of each of the user's own posts.
class SelfPostLikeCountAccessor {
public:
    struct Data;

    explicit SelfPostLikeCountAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
