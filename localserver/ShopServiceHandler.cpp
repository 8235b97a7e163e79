#include "localserver/ShopServiceHandler.h"

#include "localserver/RpcAuth.h"
#include "localserver/ShopStore.h"

namespace LocalServer {

grpc::Status ShopServiceHandler::GetShopDetail(grpc::ServerContext* context, const pb::GetShopDetailRequest* request,
                                               pb::GetShopDetailResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    const auto shop = context_.shops ? context_.shops->ShopOf(request->shop_id()) : std::nullopt;
    if (!shop) {
        response->set_result(pb::GetShopDetailResponse::NOT_FOUND);
    } else if (shop->withdrawn) {
        response->set_result(pb::GetShopDetailResponse::CLOSED);
    } else {
        response->set_result(pb::GetShopDetailResponse::SUCCESS);
        *response->mutable_shop() = shop->detail;
    }
    return grpc::Status::OK;
}

}  // namespace LocalServer
