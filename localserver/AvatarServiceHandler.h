#pragma once

#include "localserver/ServiceContext.h"
#include "proto/avatar.grpc.pb.h"

namespace LocalServer {

// pb.AvatarService. UpdateAvatarThumb sets the thumbnail address of one of the caller's avatars:
// NOT_FOUND unless the avatar is the caller's, INVALID_URL unless the address is a display
// address the server handed to the caller (an upload slot's). UpdateAvatarName renames one of the
// caller's avatars: NOT_FOUND unless it is the caller's, INVALID_LENGTH for an empty name or one
// over 30 UTF-16 units, NG_WORD for a name containing a banned word (AccountStore::SetNgWords).
// Both need a valid access token.
class AvatarServiceHandler final : public pb::AvatarService::Service {
public:
    explicit AvatarServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status UpdateAvatarName(grpc::ServerContext* context, const pb::UpdateAvatarNameRequest* request,
                                  pb::UpdateAvatarNameResponse* response) override;
    grpc::Status UpdateAvatarThumb(grpc::ServerContext* context, const pb::UpdateAvatarThumbRequest* request,
                                   pb::UpdateAvatarThumbResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
