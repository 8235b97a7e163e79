#include "localserver/ShopStore.h"

#include <limits>
#include <set>
#include <stdexcept>

#include "localserver/PostStore.h"

namespace LocalServer {
namespace {

// Earlier than any clock reading: the rental check refuses from the first call on.
constexpr std::int64_t EndedTermOfShops = std::numeric_limits<std::int64_t>::min();

}  // namespace

bool ShopStore::Add(ShopEntry shop) {
    std::lock_guard lock(mutex_);
    auto id = shop.detail.shop_id();
    return shops_.emplace(std::move(id), std::move(shop)).second;
}

std::optional<ShopEntry> ShopStore::ShopOf(const std::string& shopId) const {
    std::lock_guard lock(mutex_);
    const auto found = shops_.find(shopId);
    if (found == shops_.end()) return std::nullopt;
    return found->second;
}

bool ShopStore::Has(const std::string& shopId) const {
    std::lock_guard lock(mutex_);
    return shops_.contains(shopId);
}

void ShopStore::Install(ShopStore& shops, PostStore& posts, std::vector<ShopEntry> entries, const std::string& where) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& id = entries[i].detail.shop_id();
        const auto at = where + "[" + std::to_string(i) + "]";
        if (shops.Has(id) || !seen.insert(id).second) throw std::runtime_error(at + ": the shop id " + id + " is taken by a shop");
        if (posts.RentalShopOf(id)) throw std::runtime_error(at + ": the shop id " + id + " is taken by a rental shop");
    }
    for (auto& entry : entries) {
        posts.SetRentalShop(RentalTermOf(entry));
        shops.Add(std::move(entry));
    }
}

RentalShop ShopStore::RentalTermOf(const ShopEntry& shop) {
    RentalShop term;
    term.id = shop.detail.shop_id();
    term.itemIds.assign(shop.detail.rental_item_id_list().begin(), shop.detail.rental_item_id_list().end());
    // The post store reads an end of 0 as none; here 0 means the shop gave no term.
    const bool ended = shop.withdrawn || shop.detail.rental_end_time() == 0;
    term.endTimeMs = ended ? EndedTermOfShops : shop.detail.rental_end_time();
    return term;
}

}  // namespace LocalServer
