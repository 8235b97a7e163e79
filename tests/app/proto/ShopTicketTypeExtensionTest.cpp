/*
 * Checks the two conversions from a shop ticket type, to an item rarity and to a sale type, with
 * one table that lists both answers per ticket. Numbers without a named ticket are included, so
 * the fallback of both conversions is pinned as well.
 */
#include <gtest/gtest.h>

#include "app/network/proto/ShopTicketTypeExtension.h"

namespace {

using Tamsine::ShopTicketTypeExtension;

TEST(ShopTicketTypeExtensionTest, RarityAndSaleTypeOfEveryTicket) {
    const struct {
        // An int, because 5 and 24 are not named tickets; both must fall back to rarity NONE and
        // sale type TICKET, the same answers as ticket NONE.
        int ticket;
        pb::ItemRarity::Enum rarity;
        pb::ShopSaleType::Enum sale;
    } cases[] = {
        {pb::ShopTicketType::NONE, pb::ItemRarity::NONE, pb::ShopSaleType::TICKET},
        {pb::ShopTicketType::N, pb::ItemRarity::N, pb::ShopSaleType::TICKET},
        {pb::ShopTicketType::R, pb::ItemRarity::R, pb::ShopSaleType::TICKET},
        {pb::ShopTicketType::SR, pb::ItemRarity::SR, pb::ShopSaleType::TICKET},
        {pb::ShopTicketType::SSR, pb::ItemRarity::SSR, pb::ShopSaleType::TICKET},
        {pb::ShopTicketType::MS_10, pb::ItemRarity::NONE, pb::ShopSaleType::TICKET_MS},
        {pb::ShopTicketType::CHOICE_N, pb::ItemRarity::N, pb::ShopSaleType::CHOICE_TICKET},
        {pb::ShopTicketType::CHOICE_R, pb::ItemRarity::R, pb::ShopSaleType::CHOICE_TICKET},
        {pb::ShopTicketType::CHOICE_SR, pb::ItemRarity::SR, pb::ShopSaleType::CHOICE_TICKET},
        {pb::ShopTicketType::CHOICE_SSR, pb::ItemRarity::SSR, pb::ShopSaleType::CHOICE_TICKET},
        {5, pb::ItemRarity::NONE, pb::ShopSaleType::TICKET},
        {24, pb::ItemRarity::NONE, pb::ShopSaleType::TICKET},
    };
    // The rarity alone does not identify a ticket: SR and CHOICE_SR share one and differ in sale
    // type, while MS_10 has rarity NONE but its own sale type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticket);
        const auto ticket = static_cast<pb::ShopTicketType::Enum>(c.ticket);
        EXPECT_EQ(ShopTicketTypeExtension::ToItemRarity(ticket), c.rarity);
        EXPECT_EQ(ShopTicketTypeExtension::ToShopSaleType(ticket), c.sale);
    }
}

}  // namespace
