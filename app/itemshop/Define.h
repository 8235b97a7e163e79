#pragma once

#include <map>
#include <optional>
#include <string>

#include "proto/shop.pb.h"

namespace Tamsine::ItemShop {

// Texts of the item shop shared by its screens.
class Define {
public:
    using PurchaseResult = pb::ShopPurchaseResponse::ResultType;

    // The text shown when a draw is refused, by the server's answer. A success and a ticket of the
    // wrong kind have no row.
    static const std::map<PurchaseResult, std::string>& GachaPurchaseFailedMessages();
    // The row of `result`; nothing for a code without one.
    static std::optional<std::string> GachaPurchaseFailedMessage(PurchaseResult result);
};

}  // namespace Tamsine::ItemShop
