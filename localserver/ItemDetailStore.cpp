#include "localserver/ItemDetailStore.h"

#include <utility>

namespace LocalServer {

void ItemDetailStore::Put(const std::string& itemId, pb::ItemDetail detail) {
    detail.set_item_id(itemId);
    std::lock_guard lock(mutex_);
    details_[itemId] = std::move(detail);
}

void ItemDetailStore::PutShop(const std::string& itemId, pb::ItemShopInfo shop) {
    pb::ItemDetail detail;
    *detail.mutable_shop() = std::move(shop);
    Put(itemId, std::move(detail));
}

void ItemDetailStore::PutExtra(const std::string& itemId, const std::string& desc) {
    pb::ItemDetail detail;
    detail.mutable_extra()->set_desc(desc);
    Put(itemId, std::move(detail));
}

void ItemDetailStore::PutEmpty(const std::string& itemId) { Put(itemId, pb::ItemDetail{}); }

void ItemDetailStore::Remove(const std::string& itemId) {
    std::lock_guard lock(mutex_);
    details_.erase(itemId);
}

void ItemDetailStore::Clear() {
    std::lock_guard lock(mutex_);
    details_.clear();
}

std::optional<pb::ItemDetail> ItemDetailStore::Find(const std::string& itemId) const {
    std::lock_guard lock(mutex_);
    auto found = details_.find(itemId);
    if (found == details_.end()) return std::nullopt;
    return found->second;
}

void ItemDetailStore::RefuseNextWishChange(const std::string& itemId) {
    std::lock_guard lock(mutex_);
    ++wishRefusals_[itemId];
}

bool ItemDetailStore::TakeWishRefusal(const std::string& itemId) {
    std::lock_guard lock(mutex_);
    auto found = wishRefusals_.find(itemId);
    if (found == wishRefusals_.end()) return false;
    if (--found->second == 0) wishRefusals_.erase(found);
    return true;
}

}  // namespace LocalServer
