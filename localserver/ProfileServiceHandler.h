#pragma once

#include "localserver/ServiceContext.h"
#include "proto/profile.grpc.pb.h"

namespace LocalServer {

// pb.ProfileService: GetLoginStatus, for a caller with a valid access token, answers the last-login
// bucket of the mid's account or seeded person (OTHER for a mid neither has). The other methods
// answer UNIMPLEMENTED.
class ProfileServiceHandler final : public pb::ProfileService::Service {
public:
    explicit ProfileServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetLoginStatus(grpc::ServerContext* context, const pb::GetLoginStatusRequest* request,
                                pb::GetLoginStatusResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
