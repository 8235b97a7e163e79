#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "localserver/TradeFile.h"
#include "proto/trade.pb.h"
#include "proto/wallet.pb.h"

namespace LocalServer {

// The trade state TradeService works on: the rules of a trades file, the open listings and each
// user's history, every held item and fee with the record that holds it.
struct TradeBook {
    struct Listing {
        pb::TradeInfo info;
        pb::Wallet heldFee;  // the free and paid diamonds the lister paid
    };
    struct Entry {
        pb::TradeHistoryInfo info;
        pb::Wallet heldFee;  // given back with the listed item on receipt of a returned listing
    };

    TradeFile rules;  // its listings and history stay empty; the book's own are below
    std::vector<Listing> listings;
    std::map<std::string, std::vector<Entry>> history;  // by mid, in the order added
    std::int64_t lastTradeId = 0;

    // Moves every listing whose expiry is at or before `nowMs` into its lister's history as an
    // EXPIRED entry that holds the item and the fee to receive, ended at the expiry.
    void Expire(std::int64_t nowMs);
    int OpenListingCount(const std::string& mid) const;
    int NotReceivedCount(const std::string& mid) const;
    Listing* FindListing(std::int64_t tradeId);
    Entry* FindEntry(const std::string& mid, std::int64_t tradeId);
};

// The trade book TradeService answers from; a file replaces all of it at once. Any thread.
class TradeStore {
public:
    // Seeded listings, and seeded entries with something to receive that were listings given
    // back, hold the info's listing fee as free diamonds. New trade ids count on from the highest
    // id of the file's listings and entries.
    void Set(TradeFile file);
    // The rules with the open listings (expired ones included until a call moves them) and the
    // history as they stand now.
    TradeFile Snapshot() const;
    // Runs `edit` on the book under the store's lock and answers what it answers.
    template <typename Edit>
    auto Change(Edit&& edit) {
        std::lock_guard lock(mutex_);
        return edit(book_);
    }

    // Reads a trades file (see TradeFile.h) into the store; throws std::runtime_error on a bad one.
    static void InstallFile(TradeStore& trades, const std::filesystem::path& file);

private:
    mutable std::mutex mutex_;
    TradeBook book_;
};

}  // namespace LocalServer
