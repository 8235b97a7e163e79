#pragma once

#include <cstdint>

#include "app/savedata/CollectionProvider.h"

namespace Tamsine::SaveData {

// The recent search words of one search history collection, at most maxHistoryCount.
class StampSearchHistoryAccessor {
public:
    struct HistoryData;

    StampSearchHistoryAccessor(CollectionProvider<HistoryData> getCollection, std::int32_t maxHistoryCount)
        : getCollection(std::move(getCollection)), maxHistoryCount(maxHistoryCount) {}

    const CollectionProvider<HistoryData> getCollection;
    const std::int32_t maxHistoryCount;
};

}  // namespace Tamsine::SaveData
