#pragma once

#include "localserver/ServiceContext.h"
#include "proto/useritem.grpc.pb.h"

namespace LocalServer {

// pb.UserItemService. OwnedItems answers SUCCESS with the caller's owned items. Needs a valid
// access token. The other RPCs answer UNIMPLEMENTED.
class UserItemServiceHandler final : public pb::UserItemService::Service {
public:
    explicit UserItemServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status OwnedItems(grpc::ServerContext* context, const google::protobuf::Empty* request,
                            pb::OwnedItemResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
