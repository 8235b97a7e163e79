#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "localserver/ShopFile.h"

namespace LocalServer {

class PostStore;
struct RentalShop;

// The shops GetShopDetail answers, by shop id. Thread-safe.
class ShopStore {
public:
    // False when a shop of that id is there already.
    bool Add(ShopEntry shop);
    std::optional<ShopEntry> ShopOf(const std::string& shopId) const;
    bool Has(const std::string& shopId) const;

    // Adds the shops and makes each one's rental items wearable in posts within its term (a
    // rental shop of `posts`). Throws std::runtime_error naming the entry ("WHERE[i]") when its
    // id is a shop's or a rental shop's already; then none of them is added.
    static void Install(ShopStore& shops, PostStore& posts, std::vector<ShopEntry> entries, const std::string& where);
    // The term a shop's rental items are worn in: until its `rental_end_time`. A shop without one,
    // or withdrawn, has no term left, as the app counts it.
    static RentalShop RentalTermOf(const ShopEntry& shop);

private:
    mutable std::mutex mutex_;
    std::map<std::string, ShopEntry> shops_;
};

}  // namespace LocalServer
