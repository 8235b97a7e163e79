#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class UserFanModel;
class UserInventoryModel;
class UserWishModel;
namespace Master {
class IItemMaster;
}
namespace User {
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::GiftBox {

// The gift box: the gifts waiting to be received and those received, each paged from the server.
// Main thread.
class Model {
public:
    using ClientFactory = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // Where the next page of a list starts, and whether there is one.
    struct Paging {
        std::string nextId;
        bool hasNext = true;
        friend bool operator==(const Paging&, const Paging&) = default;
    };

    // The pointers are borrowed and must outlive the model.
    Model(ClientFactory getClient, const Master::IItemMaster* itemMaster, UserInventoryModel* inventory,
          User::UserWalletModel* wallet, User::UserTicketModel* ticket, UserWishModel* wish, UserFanModel* fan);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Gift ids in list order.
    const std::vector<std::string>& ReceivableGiftIds() const { return receivableGiftIds; }
    const std::vector<std::string>& ReceivedGiftIds() const { return receivedGiftIds; }
    const Paging& ReceivablePaging() const { return receivablePaging; }
    const Paging& ReceivedPaging() const { return receivedPaging; }

    // Empties both lists and starts their paging from the first page.
    void Clear();
    void Dispose() { Clear(); }

private:
    ClientFactory getClient;
    const Master::IItemMaster* itemMaster;
    UserInventoryModel* inventory;
    User::UserWalletModel* wallet;
    User::UserTicketModel* ticket;
    UserWishModel* wish;
    UserFanModel* fan;
    std::vector<std::string> receivableGiftIds;
    std::vector<std::string> receivedGiftIds;
    Paging receivablePaging;
    Paging receivedPaging;
};

}  // namespace Tamsine::GiftBox
