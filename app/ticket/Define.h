#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "proto/shop_enum.pb.h"

namespace Tamsine::Ticket {

// Fixed definitions of the shop's tickets.
struct Define {
    // The two tabs of the owned tickets screen.
    enum class TabType : std::int32_t { Gacha = 0, Choice = 1 };

    // A ticket type to the item id whose icon stands for it. NONE and CHOICE_SSR have no entry.
    static const std::map<pb::ShopTicketType::Enum, std::string> DefaultTicketId;
    // A monthly ticket's name part to the item id whose icon it shows.
    static const std::map<std::string, std::string, std::less<>> MonthlyTicketIdTable;
    // The tabs' labels, in tab order.
    static const std::map<TabType, std::string> TabLabelDict;

    // The type's icon item id; empty for a type without an entry.
    static const std::string& DefaultTicketIdOrEmpty(pb::ShopTicketType::Enum ticketType);
};

}  // namespace Tamsine::Ticket
