/*
 * Keeps the open listings and per-user trade history in one book, guarded by the store's mutex.
 * Set builds a whole book from a file and swaps it in, while Snapshot turns the current book back
 * into a file. Expire moves ended listings from the open list into history, carrying their held
 * fees along. The TradeBook methods take no lock themselves, so callers reach them through
 * TradeStore::Change.
 */
#include "localserver/TradeStore.h"

#include <algorithm>
#include <utility>

namespace LocalServer {

// Compacts the vector in place, with `open` as the next slot to keep. With expiries 5, 20, 9, 30
// and nowMs 10, the entries for 5 and 9 go to history, 20 and 30 move to slots 0 and 1, and the
// last two slots are erased.
void TradeBook::Expire(std::int64_t nowMs) {
    auto open = listings.begin();
    for (auto& listing : listings) {
        if (listing.info.expire_time() > nowMs) {
            if (&*open != &listing) *open = std::move(listing);
            ++open;
            continue;
        }
        Entry entry;
        auto& info = entry.info;
        info.set_trade_id(listing.info.trade_id());
        info.set_list_item_id(listing.info.list_item_id());
        *info.mutable_trade_item_id_list() = listing.info.trade_item_id_list();
        info.set_open_type(listing.info.open_type());
        info.mutable_listing_user()->set_mid(listing.info.listing_user().mid());
        if (listing.info.has_target_user()) info.mutable_target_user()->set_mid(listing.info.target_user().mid());
        info.set_status(pb::TradeHistoryStatus::EXPIRED);
        info.set_can_receive(true);
        // The end is the expiry, not nowMs, so it does not depend on how late this runs.
        info.set_trade_end_time(listing.info.expire_time());
        entry.heldFee = listing.heldFee;
        history[listing.info.listing_user().mid()].push_back(std::move(entry));
    }
    listings.erase(open, listings.end());
}

int TradeBook::OpenListingCount(const std::string& mid) const {
    return static_cast<int>(std::count_if(listings.begin(), listings.end(),
                                          [&](const Listing& listing) { return listing.info.listing_user().mid() == mid; }));
}

int TradeBook::NotReceivedCount(const std::string& mid) const {
    const auto found = history.find(mid);
    if (found == history.end()) return 0;
    return static_cast<int>(
        std::count_if(found->second.begin(), found->second.end(), [](const Entry& entry) { return entry.info.can_receive(); }));
}

// The pointer goes into the vector, so adding or erasing listings, Expire included, can invalidate
// it.
TradeBook::Listing* TradeBook::FindListing(std::int64_t tradeId) {
    const auto found = std::find_if(listings.begin(), listings.end(),
                                    [&](const Listing& listing) { return listing.info.trade_id() == tradeId; });
    return found == listings.end() ? nullptr : &*found;
}

// Looks up with find, so asking about an unknown mid adds no empty history.
TradeBook::Entry* TradeBook::FindEntry(const std::string& mid, std::int64_t tradeId) {
    const auto list = history.find(mid);
    if (list == history.end()) return nullptr;
    const auto found = std::find_if(list->second.begin(), list->second.end(),
                                    [&](const Entry& entry) { return entry.info.trade_id() == tradeId; });
    return found == list->second.end() ? nullptr : &*found;
}

void TradeStore::Set(TradeFile file) {
    TradeBook book;
    pb::Wallet seededFee;
    seededFee.set_primary_free_coin(std::to_string(std::max(file.info.listing_fee(), 0)));
    seededFee.set_primary_paid_coin("0");
    for (auto& info : file.listings) {
        // The id is read before the next line moves the info away.
        book.lastTradeId = std::max(book.lastTradeId, info.trade_id());
        book.listings.push_back({std::move(info), seededFee});
    }
    for (auto& [mid, entries] : file.history) {
        auto& list = book.history[mid];
        for (auto& info : entries) {
            book.lastTradeId = std::max(book.lastTradeId, info.trade_id());
            TradeBook::Entry entry{std::move(info), {}};
            // A COMPLETED entry gives only an item, so no fee is held for it.
            const bool returned = entry.info.status() != pb::TradeHistoryStatus::COMPLETED;
            if (returned && entry.info.can_receive()) entry.heldFee = seededFee;
            list.push_back(std::move(entry));
        }
    }
    // Snapshot appends to a copy of the rules, so anything left here would come out twice.
    file.listings.clear();
    file.history.clear();
    book.rules = std::move(file);
    // Only the swap needs the lock, as the new book is still local until then.
    std::lock_guard lock(mutex_);
    book_ = std::move(book);
}

TradeFile TradeStore::Snapshot() const {
    std::lock_guard lock(mutex_);
    TradeFile file = book_.rules;
    for (const auto& listing : book_.listings) file.listings.push_back(listing.info);
    for (const auto& [mid, entries] : book_.history) {
        auto& list = file.history[mid];
        for (const auto& entry : entries) list.push_back(entry.info);
    }
    return file;
}

// The file is read before Set runs, so a bad one throws and leaves the current book in place.
void TradeStore::InstallFile(TradeStore& trades, const std::filesystem::path& file) { trades.Set(ReadTradeFile(file)); }

}  // namespace LocalServer
