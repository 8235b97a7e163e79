#pragma once

#include <cstdint>

#include "localserver/ServiceContext.h"
#include "proto/profile.grpc.pb.h"

namespace LocalServer {

// pb.ProfileService for callers with a valid access token:
//  - GetProfile: the profile of an account's or seeded person's mid (NOT_FOUND for another),
//    with the follow relation, fan club status and `fan_of_self` as the caller sees them, the
//    follow and follower counts, the posts it owns and its links.
//  - UpdateName (1 to MaxNameLength UTF-16 units) and UpdateIntro (up to MaxIntroLength):
//    INVALID_FORMAT outside that or for bytes that are not UTF-8, then NG_WORD for a banned word.
//  - CheckPlayerCode and UpdatePlayerCode, checked in this order: INVALID_FORMAT unless
//    `^[a-z0-9._]{3,30}$`, NG_WORD, the caller's own code is no change, IN_INTERVAL within
//    PlayerCodeInterval of the last change (with `available_date`), DUPLICATE for a code another
//    account or person holds. A change answers the next date the code may change.
//  - UpdateLinks: the whole list, at most MaxLinks, each an http or https address with a host
//    (INVALID_FORMAT), no banned word in a title or address (NG_WORD).
//  - UpdateThumb: only an address the upload service handed to the caller, else INVALID_FORMAT.
//  - GetLoginStatus: the last-login bucket of the mid's account or seeded person (OTHER for a
//    mid neither has).
// An update from a caller without an account answers NOT_FOUND. Every method but GetLoginStatus
// answers a reply forced under its path ("/pb.ProfileService/UpdateThumb",
// RpcScript::ForceNextReply) as it stands, in place of its own and without its effects.
// CheckPlayerName answers UNIMPLEMENTED.
class ProfileServiceHandler final : public pb::ProfileService::Service {
public:
    static constexpr int MaxNameLength = 30;
    static constexpr int MaxIntroLength = 320;
    static constexpr int MaxLinks = 5;
    static constexpr std::int64_t PlayerCodeInterval = 60LL * 24 * 3600 * 1000;  // ms

    explicit ProfileServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetProfile(grpc::ServerContext* context, const pb::GetProfileRequest* request,
                            pb::GetProfileResponse* response) override;
    grpc::Status UpdateName(grpc::ServerContext* context, const pb::UpdateNameRequest* request,
                            pb::UpdateNameResponse* response) override;
    grpc::Status UpdateIntro(grpc::ServerContext* context, const pb::UpdateIntroRequest* request,
                             pb::UpdateIntroResponse* response) override;
    grpc::Status CheckPlayerCode(grpc::ServerContext* context, const pb::CheckPlayerCodeRequest* request,
                                 pb::CheckPlayerCodeResponse* response) override;
    grpc::Status UpdatePlayerCode(grpc::ServerContext* context, const pb::UpdatePlayerCodeRequest* request,
                                  pb::UpdatePlayerCodeResponse* response) override;
    grpc::Status UpdateLinks(grpc::ServerContext* context, const pb::UpdateLinksRequest* request,
                             pb::UpdateLinksResponse* response) override;
    grpc::Status UpdateThumb(grpc::ServerContext* context, const pb::UpdateThumbRequest* request,
                             pb::UpdateThumbResponse* response) override;
    grpc::Status GetLoginStatus(grpc::ServerContext* context, const pb::GetLoginStatusRequest* request,
                                pb::GetLoginStatusResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
