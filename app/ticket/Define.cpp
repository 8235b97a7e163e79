#include "app/ticket/Define.h"

namespace Tamsine::Ticket {

const std::map<std::string, std::string, std::less<>> Define::MonthlyTicketIdTable = {
    {"ticket_n_m", "S00002-T-001-ticket_n"},
    {"ticket_r_m", "S00003-T-001-ticket_r"},
    {"ticket_sr_m", "S00004-T-001-ticket_sr"},
    {"ticket_ssr_m", "S00005-T-001-ticket_ssr"},
    {"ticket_10_m", "S01001-T-001-ticket_10"},
    {"chc_ticket_n_m", "S02001-T-001-chc_ticket_n"},
    {"chc_ticket_r_m", "S02002-T-001-chc_ticket_r"},
    {"chc_ticket_sr_m", "S02003-T-001-chc_ticket_sr"},
};

}  // namespace Tamsine::Ticket
