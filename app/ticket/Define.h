#pragma once

#include <functional>
#include <map>
#include <string>

namespace Tamsine::Ticket {

// Fixed definitions of the shop's tickets.
struct Define {
    // A monthly ticket's name part to the item id whose icon it shows.
    static const std::map<std::string, std::string, std::less<>> MonthlyTicketIdTable;
};

}  // namespace Tamsine::Ticket
