#pragma once

#include <cstddef>

#include "localserver/ServiceContext.h"
#include "proto/user.grpc.pb.h"

namespace LocalServer {

// pb.UserService's blocks over the social store. BlockUser: NOT_FOUND_USER for the caller's own
// mid or one no account, person or seed user has, ALREADY_BLOCKED, LIMIT_EXCEEDED at
// `limits.block` (default 100); a block ends the follows both ways and the fan-club memberships
// and requests between the two, and from then on the blocked user's chat messages, message
// requests and follow-list entries are withheld from the blocker and follows or join requests
// between the two answer NOT_FOUND. UnblockUser: NOT_FOUND_USER, NOT_BLOCKED. GetBlockedUserList:
// newest block first, `limits.block_page` (default 10) a page after the record `offset_id` names
// (a name the list lacks gives an empty last page), each entry's `id` its record's. A mid or
// cursor over MaxIdBytes is RESOURCE_EXHAUSTED.
// SearchUser: the accounts and seeded people whose name or player code holds the keyword, letter
// case ignored (Unicode case folding); never the caller nor a user blocked either way; ordered by
// name (UTF-8 bytes), then mid; at most MaxSearchUsers; an empty keyword finds no one and one over
// MaxKeywordBytes is RESOURCE_EXHAUSTED. GetRecommendUserList: the caller's seeded `recommend`
// lists in seed order, leaving out mids no user has, the caller, users blocked either way and a
// mid named again in the same list.
// Entries are the users as the caller sees them (CardAsSeenBy).
// DeleteUser: removes the caller's account (AccountStore::DeleteAccount) and ends the access token
// it came with; a reason over MaxDeleteReasonLength UTF-16 units is FAILED and deletes nothing. The
// reason code goes to the store's log, the text nowhere. A result forced under DeleteUserMethod
// answers instead and deletes nothing.
// Needs a valid access token; the other RPCs answer UNIMPLEMENTED.
class UserServiceHandler final : public pb::UserService::Service {
public:
    explicit UserServiceHandler(ServiceContext& context) : context_(context) {}

    static constexpr std::size_t MaxIdBytes = 256;
    static constexpr std::size_t MaxKeywordBytes = 1024;
    static constexpr int MaxSearchUsers = 100;
    static constexpr int MaxDeleteReasonLength = 100;
    static constexpr const char* DeleteUserMethod = "/pb.UserService/DeleteUser";

    grpc::Status SearchUser(grpc::ServerContext* context, const pb::UserSearchRequest* request,
                            pb::UserSearchResponse* response) override;
    grpc::Status GetRecommendUserList(grpc::ServerContext* context, const pb::GetRecommendUserListRequest* request,
                                      pb::GetRecommendUserListResponse* response) override;

    grpc::Status DeleteUser(grpc::ServerContext* context, const pb::DeleteUserRequest* request,
                            pb::DeleteUserResponse* response) override;

    grpc::Status BlockUser(grpc::ServerContext* context, const pb::BlockUserRequest* request,
                           pb::BlockUserResponse* response) override;
    grpc::Status UnblockUser(grpc::ServerContext* context, const pb::UnblockUserRequest* request,
                             pb::UnblockUserResponse* response) override;
    grpc::Status GetBlockedUserList(grpc::ServerContext* context, const pb::GetBlockedUserListRequest* request,
                                    pb::GetBlockedUserListResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
