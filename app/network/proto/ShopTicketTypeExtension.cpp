/*
 * Derives an item rarity and a sale type from a shop ticket type, each by its own switch;
 * CHOICE_SR, for example, gives SR and CHOICE_TICKET.
 */
#include "app/network/proto/ShopTicketTypeExtension.h"

namespace Tamsine {

pb::ItemRarity::Enum ShopTicketTypeExtension::ToItemRarity(pb::ShopTicketType::Enum ticketType) {
    switch (ticketType) {
    case pb::ShopTicketType::N:
    case pb::ShopTicketType::CHOICE_N:
        return pb::ItemRarity::N;
    case pb::ShopTicketType::R:
    case pb::ShopTicketType::CHOICE_R:
        return pb::ItemRarity::R;
    case pb::ShopTicketType::SR:
    case pb::ShopTicketType::CHOICE_SR:
        return pb::ItemRarity::SR;
    case pb::ShopTicketType::SSR:
    case pb::ShopTicketType::CHOICE_SSR:
        return pb::ItemRarity::SSR;
    // MS_10 has no case above, so it lands here with any number not listed.
    default:
        return pb::ItemRarity::NONE;
    }
}

pb::ShopSaleType::Enum ShopTicketTypeExtension::ToShopSaleType(pb::ShopTicketType::Enum ticketType) {
    switch (ticketType) {
    case pb::ShopTicketType::MS_10:
        return pb::ShopSaleType::TICKET_MS;
    case pb::ShopTicketType::CHOICE_N:
    case pb::ShopTicketType::CHOICE_R:
    case pb::ShopTicketType::CHOICE_SR:
    case pb::ShopTicketType::CHOICE_SSR:
        return pb::ShopSaleType::CHOICE_TICKET;
    // N, R, SR and SSR end here, and so does any unlisted number, so an unknown ticket counts as
    // an ordinary one.
    default:
        return pb::ShopSaleType::TICKET;
    }
}

}  // namespace Tamsine
