#pragma once

#include <cstdint>

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The recently used stickers or GIFs of one history collection, at most maxHistoryCount.
class StampHistoryAccessor {
public:
    struct StickerHistory;

    StampHistoryAccessor(CollectionProvider<StickerHistory> getCollection, std::int32_t maxHistoryCount)
        : getCollection(std::move(getCollection)), maxHistoryCount(maxHistoryCount) {}

    const CollectionProvider<StickerHistory> getCollection;
    const std::int32_t maxHistoryCount;
};

}  // namespace Tamsine::SaveData
