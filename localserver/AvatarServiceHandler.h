#pragma once

#include "localserver/ServiceContext.h"
#include "proto/avatar.grpc.pb.h"

namespace LocalServer {

// pb.AvatarService. UpdateAvatarThumb sets the thumbnail address of one of the caller's avatars:
// NOT_FOUND unless the avatar is the caller's, INVALID_URL unless the address is a display
// address the server handed to the caller (an upload slot's). Needs a valid access token. The
// other RPCs answer UNIMPLEMENTED.
class AvatarServiceHandler final : public pb::AvatarService::Service {
public:
    explicit AvatarServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status UpdateAvatarThumb(grpc::ServerContext* context, const pb::UpdateAvatarThumbRequest* request,
                                   pb::UpdateAvatarThumbResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
