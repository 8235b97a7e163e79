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

// The recent search words of one search history collection, at most maxHistoryCount.
class StampSearchHistoryAccessor {
public:
    struct HistoryData {
        std::int32_t Id = 0;
        // The word as first saved.
        std::string Word;
        // Last search with the word, UTC.
        Engine::DateTime Date = Engine::DateTime::MinValue;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &HistoryData::Id), Field("Word", &HistoryData::Word),
                                   Field("Date", &HistoryData::Date));
        }
    };

    StampSearchHistoryAccessor(CollectionProvider<HistoryData> getCollection, std::int32_t maxHistoryCount)
        : getCollection(std::move(getCollection)), maxHistoryCount(maxHistoryCount) {}

    // Records one search: the entry of the same word (letter case ignored) is moved to the top, or
    // a new one is added and the oldest ones beyond the cap go.
    void SaveHistory(std::string_view word);
    // The stored entries, most recent first.
    std::vector<HistoryData> GetHistory();
    void ClearHistory();

    const CollectionProvider<HistoryData> getCollection;
    const std::int32_t maxHistoryCount;
};

}  // namespace Tamsine::SaveData
