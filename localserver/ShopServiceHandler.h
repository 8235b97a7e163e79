#pragma once

#include "localserver/ServiceContext.h"
#include "proto/shop.grpc.pb.h"

namespace LocalServer {

// pb.ShopService over the shop store: GetShopDetail answers SUCCESS with the shop's detail as
// stored, CLOSED without detail for a withdrawn shop and NOT_FOUND for an id the store lacks.
// Needs a valid access token. The other calls answer UNIMPLEMENTED.
class ShopServiceHandler final : public pb::ShopService::Service {
public:
    explicit ShopServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetShopDetail(grpc::ServerContext* context, const pb::GetShopDetailRequest* request,
                               pb::GetShopDetailResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
