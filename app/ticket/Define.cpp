/*
 * Holds the fixed tables that lead from a ticket type or a monthly ticket's name to an icon's item
 * id, and from a tab to its label, with one lookup that tolerates unknown types.
 */
#include "app/ticket/Define.h"

namespace Tamsine::Ticket {

const std::map<pb::ShopTicketType::Enum, std::string> Define::DefaultTicketId = {
    {pb::ShopTicketType::N, "S00002-T-001-ticket_n"},
    {pb::ShopTicketType::R, "S00003-T-001-ticket_r"},
    {pb::ShopTicketType::SR, "S00004-T-001-ticket_sr"},
    {pb::ShopTicketType::SSR, "S00005-T-001-ticket_ssr"},
    {pb::ShopTicketType::MS_10, "S01001-T-001-ticket_10"},
    {pb::ShopTicketType::CHOICE_N, "S02001-T-001-chc_ticket_n"},
    {pb::ShopTicketType::CHOICE_R, "S02002-T-001-chc_ticket_r"},
    {pb::ShopTicketType::CHOICE_SR, "S02003-T-001-chc_ticket_sr"},
};

// Repeats ids from the table above: "ticket_n_m" leads to the same id as type N. An id that
// changes has to change in both.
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

const std::map<Define::TabType, std::string> Define::TabLabelDict = {
    {TabType::Gacha, "ガチャ"},
    {TabType::Choice, "チョイス"},
};

const std::string& Define::DefaultTicketIdOrEmpty(pb::ShopTicketType::Enum ticketType) {
    // Static, so the returned reference stays valid after the call, just as one into the table
    // does.
    static const std::string empty;
    const auto found = DefaultTicketId.find(ticketType);
    return found == DefaultTicketId.end() ? empty : found->second;
}

}  // namespace Tamsine::Ticket
