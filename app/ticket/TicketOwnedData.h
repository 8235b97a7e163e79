#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/network/proto/IItemMasterData.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::Ticket {

// One valid ticket as the owned tickets screen shows it.
struct TicketOwnedData {
    std::string ticketId;
    // As received; shown as plain text.
    std::string ticketName;
    // Null when the item master has no row for the ticket's item id.
    std::shared_ptr<const Proto::IItemMasterData> masterData;
    // Milliseconds since 1970-01-01 UTC.
    std::int64_t expireTime = 0;
    // The tile's stand-in icon when there is no master row.
    pb::ShopTicketType::Enum ticketType = pb::ShopTicketType::NONE;
};

}  // namespace Tamsine::Ticket
