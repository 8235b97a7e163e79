#pragma once

#include "localserver/ServiceContext.h"
#include "proto/auth.grpc.pb.h"

namespace LocalServer {

// pb.AuthService. RefreshAccessToken answers SUCCESS with a new access token, valid for an hour on
// the server's clock, for a refresh token of a known account, and INVALID_REFRESH_TOKEN for any
// other; it asks for no access token. The other RPCs answer UNIMPLEMENTED.
class AuthServiceHandler final : public pb::AuthService::Service {
public:
    static constexpr std::chrono::seconds AccessTokenLifetime{3600};

    explicit AuthServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status RefreshAccessToken(grpc::ServerContext* context, const pb::RefreshAccessTokenRequest* request,
                                    pb::RefreshAccessTokenResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
