/*
 * Keeps a capped list of search words ordered by last use. SaveHistory redates the word's entry or
 * inserts one, then trims the oldest within the same transaction, and GetHistory sorts by those
 * dates.
 */
#include "app/savedata/StampSearchHistoryAccessor.h"

#include "app/savedata/HistoryDate.h"

namespace Tamsine::SaveData {

namespace {

using Brivel::DocDb::Op;
using Brivel::DocDb::Order;
using SearchEntry = StampSearchHistoryAccessor::HistoryData;

}  // namespace

void StampSearchHistoryAccessor::SaveHistory(std::string_view word) {
    auto collection = getCollection();
    const auto now = NextHistoryDate(collection, &SearchEntry::Date);
    auto transaction = collection.BeginTransaction();
    collection.EnsureIndex(&SearchEntry::Word);
    if (auto found = collection.Query().Where(&SearchEntry::Word, Op::Equal, word).First()) {
        found->Date = now;
        collection.Update(*found);
    } else {
        SearchEntry entry;
        entry.Word = std::string(word);
        entry.Date = now;
        collection.Insert(entry);
    }
    // Trimming follows both branches, so repeating a known word also shrinks a history that is
    // over the cap: with a cap of 20 and 23 stored, the three oldest go.
    const std::int64_t excess = collection.Count() - maxHistoryCount;
    if (excess > 0)
        for (const auto& oldest : collection.Query().OrderBy(&SearchEntry::Date).Limit(excess).ToList())
            collection.Delete(oldest.Id);
    transaction.Commit();
}

std::vector<StampSearchHistoryAccessor::HistoryData> StampSearchHistoryAccessor::GetHistory() {
    return getCollection().Query().OrderBy(&SearchEntry::Date, Order::Descending).ToList();
}

void StampSearchHistoryAccessor::ClearHistory() { getCollection().DeleteAll(); }

}  // namespace Tamsine::SaveData
