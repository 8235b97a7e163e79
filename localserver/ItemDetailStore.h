#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "proto/useritem.pb.h"

namespace LocalServer {

// What UserItemService knows of each item beyond the accounts: the detail GetItemDetail answers
// (a shop record, an extra record or no record; ids never put are unknown), and the items whose
// next Wish or Unwish is refused. Tests and tools fill it. Thread-safe.
class ItemDetailStore {
public:
    // Replaces what the id had; the detail's own item_id is set to `itemId`.
    void Put(const std::string& itemId, pb::ItemDetail detail);
    void PutShop(const std::string& itemId, pb::ItemShopInfo shop);
    void PutExtra(const std::string& itemId, const std::string& desc);
    // Known, without shop or extra record.
    void PutEmpty(const std::string& itemId);
    void Remove(const std::string& itemId);
    void Clear();

    std::optional<pb::ItemDetail> Find(const std::string& itemId) const;

    // The next Wish or Unwish of the id answers FAILED and changes nothing.
    void RefuseNextWishChange(const std::string& itemId);
    // True once for each refusal asked for, which it uses up.
    bool TakeWishRefusal(const std::string& itemId);

private:
    mutable std::mutex mutex_;
    std::map<std::string, pb::ItemDetail> details_;
    std::map<std::string, int> wishRefusals_;
};

}  // namespace LocalServer
