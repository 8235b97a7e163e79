/*
 * Stores the borrowed services and empties the two gift lists; no request is sent from here.
 */
#include "app/giftbox/Model.h"

#include <utility>

namespace Tamsine::GiftBox {

Model::Model(ClientFactory getClient, const Master::IItemMaster* itemMaster, UserInventoryModel* inventory,
             User::UserWalletModel* wallet, User::UserTicketModel* ticket, UserWishModel* wish, UserFanModel* fan)
    : getClient(std::move(getClient)),
      itemMaster(itemMaster),
      inventory(inventory),
      wallet(wallet),
      ticket(ticket),
      wish(wish),
      fan(fan) {}

// Ids and paging go together, since a kept nextId would continue a list whose earlier rows are
// gone.
void Model::Clear() {
    receivableGiftIds.clear();
    receivedGiftIds.clear();
    receivablePaging = Paging{};
    receivedPaging = Paging{};
}

}  // namespace Tamsine::GiftBox
