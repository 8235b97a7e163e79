#pragma once

#include "localserver/ServiceContext.h"
#include "proto/useritem.grpc.pb.h"

namespace LocalServer {

// pb.UserItemService. OwnedItems answers SUCCESS with the caller's owned items; Wish and Unwish
// change the caller's wish list in the social store (CAPACITY_FULL at the cap; FAILED, changing
// nothing, for a change the item table refuses once); GetItemDetail answers from the item table,
// NOT_FOUND for an id it does not hold; GetWishList answers the wish list of any user by mid
// (see there). Needs a valid access token. The other RPCs answer UNIMPLEMENTED.
class UserItemServiceHandler final : public pb::UserItemService::Service {
public:
    explicit UserItemServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status OwnedItems(grpc::ServerContext* context, const google::protobuf::Empty* request,
                            pb::OwnedItemResponse* response) override;
    grpc::Status Wish(grpc::ServerContext* context, const pb::WishRequest* request,
                      pb::WishResponse* response) override;
    grpc::Status Unwish(grpc::ServerContext* context, const pb::WishRequest* request,
                        pb::WishResponse* response) override;
    grpc::Status GetItemDetail(grpc::ServerContext* context, const pb::GetItemDetailRequest* request,
                               pb::GetItemDetailResponse* response) override;
    // The user's wished items in the order wished (`wish_item_list`), those of them the user owns
    // in `acquired_list` (and left out of `wish_item_list` when `exclude_acquired_list`), and the
    // cap `limits.wish` (0 without one). An unknown mid has an empty list.
    grpc::Status GetWishList(grpc::ServerContext* context, const pb::GetWishListRequest* request,
                             pb::GetWishListResponse* response) override;

private:
    // A refusal the item table holds for the id, used up.
    bool RefusedOnce(const std::string& itemId);

    ServiceContext& context_;
};

}  // namespace LocalServer
