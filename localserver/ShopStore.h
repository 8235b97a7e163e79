#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "localserver/ShopFile.h"

namespace LocalServer {

class AccountStore;
class PostStore;
struct RentalShop;

// The shops ShopService answers, in the order they were added, with each account's spin gauge
// and place in the draws of each shop. Thread-safe; a purchase holds this store's lock while it
// edits the account's purse (never the other way round).
class ShopStore {
public:
    // False when a shop of that id is there already.
    bool Add(ShopEntry shop);
    std::optional<ShopEntry> ShopOf(const std::string& shopId) const;
    bool Has(const std::string& shopId) const;
    void SetClosedPageSize(int size);

    // The shops of the mode (trial shops for INITIAL_TRIAL, the others for NORMAL) whose end has
    // not passed at `nowMs` (an end of 0 is none; shops yet to start included), in order, and
    // whether ended ones of the normal list exist. Withdrawn shops are in no list.
    pb::GetShopListResponse ShopList(std::int64_t nowMs, pb::ShopMode mode) const;
    // One page of the ended shops (never those without an end) by end time, ties by shop id,
    // ascending for ASC and descending otherwise, after the shop `offset_id` names (an id not in
    // the list gives an empty page).
    pb::GetClosedShopListResponse ClosedShops(const pb::GetClosedShopListRequest& request, std::int64_t nowMs) const;
    // The detail as `uid` sees it: its gauge filled as that account filled it. Ended shops
    // answer too, an ended trial shop with CLOSED; a withdrawn one CLOSED without detail, an
    // unknown one NOT_FOUND.
    pb::GetShopDetailResponse DetailFor(const std::string& uid, const std::string& shopId,
                                        std::int64_t nowMs) const;
    // A draw of `uid`, spending from and adding to its purse in `accounts`.
    pb::ShopPurchaseResponse Purchase(const std::string& uid, const pb::ShopPurchaseRequest& request, std::int64_t nowMs,
                                      AccountStore& accounts);
    // Takes the reward of a full gauge: empties the gauge and gives the item.
    pb::ReceiveShopSpinGaugeRewardResponse ReceiveReward(const std::string& uid,
                                                         const pb::ReceiveShopSpinGaugeRewardRequest& request,
                                                         std::int64_t nowMs, AccountStore& accounts);

    // Adds the shops and makes each one's rental items wearable in posts within its term (a
    // rental shop of `posts`). Throws std::runtime_error naming the entry ("WHERE[i]") when its
    // id is a shop's or a rental shop's already; then none of them is added.
    static void Install(ShopStore& shops, PostStore& posts, std::vector<ShopEntry> entries, const std::string& where);
    // A shops file (ShopFile.h): its shops installed as above and its closed-list page size.
    // Throws std::runtime_error starting with the file's path; then no shop is added.
    static void InstallFile(ShopStore& shops, PostStore& posts, const std::filesystem::path& file);
    // The term a shop's rental items are worn in: until its `rental_end_time`. A shop without one,
    // or withdrawn, has no term left, as the app counts it.
    static RentalShop RentalTermOf(const ShopEntry& shop);

private:
    // An account's own state in one shop.
    struct Visit {
        pb::ShopSpinGauge gauge;
        std::size_t nextDraw = 0;
    };
    // Call with the lock held.
    Visit& VisitOf(const std::string& uid, const ShopEntry& shop);
    const Visit* FindVisit(const std::string& uid, const std::string& shopId) const;

    mutable std::mutex mutex_;
    std::map<std::string, ShopEntry> shops_;
    std::vector<std::string> order_;
    int closedPageSize_ = ShopFile::DefaultClosedPageSize;
    // (uid, shop id) -> the account's state there
    std::map<std::pair<std::string, std::string>, Visit> visits_;
};

}  // namespace LocalServer
