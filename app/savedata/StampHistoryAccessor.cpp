/*
 * Keeps a capped, most recently used list of sticker addresses, matched by GIF id instead of by
 * whole address. SaveHistory derives the key and the new date, then either redates the matching
 * entry or inserts one and trims the oldest.
 */
#include "app/savedata/StampHistoryAccessor.h"

#include "app/savedata/HistoryDate.h"
#include "app/utility/GiphyUtility.h"
#include "engine/core/Guid.h"

namespace Tamsine::SaveData {

namespace {

using Brivel::DocDb::Op;
using Brivel::DocDb::Order;
using StampEntry = StampHistoryAccessor::StickerHistory;

// An address without a GIF id (or with an empty one, which every stored key would contain) is
// recorded under a key of its own.
std::string KeyOfStampUrl(std::string_view url) {
    auto id = GiphyUtility::GetGiphyId(url);
    if (id && !id->empty()) return std::move(*id);
    // A fresh GUID matches no stored key, so saving such an address twice adds two entries.
    return Engine::Guid::NewGuid().ToString();
}

}  // namespace

void StampHistoryAccessor::SaveHistory(std::string_view url) {
    const std::string key = KeyOfStampUrl(url);
    auto collection = getCollection();
    const auto now = NextHistoryDate(collection, &StampEntry::Date);
    if (auto found = collection.Query().Where(&StampEntry::Key, Op::Contains, key).First()) {
        found->Date = now;
        // Contains also finds longer keys: a stored "abc12" matched by "bc1" is rewritten to
        // "bc1", while Url stays as it was.
        found->Key = key;
        collection.Update(*found);
        return;
    }
    StampEntry entry;
    entry.Url = std::string(url);
    entry.Key = key;
    entry.Date = now;
    auto transaction = collection.BeginTransaction();
    collection.Insert(entry);
    // The count includes the entry just inserted: with a cap of 30 and 31 stored, one goes.
    const std::int64_t excess = collection.Count() - maxHistoryCount;
    if (excess > 0)
        for (const auto& oldest : collection.Query().OrderBy(&StampEntry::Date).Limit(excess).ToList())
            collection.Delete(oldest.Id);
    transaction.Commit();
}

std::vector<std::string> StampHistoryAccessor::GetHistory() {
    std::vector<std::string> urls;
    for (auto& entry : getCollection().Query().OrderBy(&StampEntry::Date, Order::Descending).ToList())
        urls.push_back(std::move(entry.Url));
    return urls;
}

void StampHistoryAccessor::ClearHistory() { getCollection().DeleteAll(); }

}  // namespace Tamsine::SaveData
