#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"
#include "engine/core/DateTime.h"

namespace Tamsine::SaveData {

// The recently used stickers or GIFs of one history collection, at most maxHistoryCount.
// Addresses are kept as text only.
class StampHistoryAccessor {
public:
    struct StickerHistory {
        std::int32_t Id = 0;
        // The address as first recorded.
        std::string Url;
        // The GIF service's id taken from the address, or a generated GUID.
        std::string Key;
        // Last use, UTC.
        Engine::DateTime Date = Engine::DateTime::MinValue;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &StickerHistory::Id), Field("Url", &StickerHistory::Url),
                                   Field("Key", &StickerHistory::Key), Field("Date", &StickerHistory::Date));
        }
    };

    StampHistoryAccessor(CollectionProvider<StickerHistory> getCollection, std::int32_t maxHistoryCount)
        : getCollection(std::move(getCollection)), maxHistoryCount(maxHistoryCount) {}

    // Records one use: an entry whose key contains the address's key (letter case ignored) is
    // moved to the top; otherwise a new entry is added and the oldest ones beyond the cap go.
    void SaveHistory(std::string_view url);
    // The stored addresses, most recent first.
    std::vector<std::string> GetHistory();
    void ClearHistory();

    const CollectionProvider<StickerHistory> getCollection;
    const std::int32_t maxHistoryCount;
};

}  // namespace Tamsine::SaveData
