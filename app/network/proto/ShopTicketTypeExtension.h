#pragma once

#include "proto/item_enum.pb.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine {

// What a shop ticket draws and how it pays.
class ShopTicketTypeExtension {
public:
    ShopTicketTypeExtension() = delete;

    // The rarity a ticket draws or lets the user choose; NONE for MS_10 and unnamed numbers.
    static pb::ItemRarity::Enum ToItemRarity(pb::ShopTicketType::Enum ticketType);
    // TICKET_MS for MS_10, CHOICE_TICKET for the choice tickets, TICKET for every other number.
    static pb::ShopSaleType::Enum ToShopSaleType(pb::ShopTicketType::Enum ticketType);
};

}  // namespace Tamsine
