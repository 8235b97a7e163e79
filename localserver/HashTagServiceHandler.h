#pragma once

#include <string>

#include "localserver/ServiceContext.h"
#include "proto/hash_tag.grpc.pb.h"

namespace LocalServer {

// pb.HashTagService over the feed store's hashtags and the hashtag store: SearchHashTag (the tags
// starting with the keyword, most posts first; INVALID_CHAR, INVALID_LENGTH or NG_WORD for a
// refused keyword, see HashTagStore::Check), GetHashTagInfo (the caller's history, recommended
// tags and campaign tag) and DeleteHashTagHistory (FAILED when the id is not in the history).
// Needs a valid access token. A keyword with a delay (HashTagStore::SetDelays; "" for
// GetHashTagInfo) is answered once the server clock has moved that far: CANCELLED when the caller
// gives up first, UNAVAILABLE when the server stops meanwhile.
class HashTagServiceHandler final : public pb::HashTagService::Service {
public:
    explicit HashTagServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status SearchHashTag(grpc::ServerContext* context, const pb::SearchHashTagRequest* request,
                               pb::SearchHashTagResponse* response) override;
    grpc::Status GetHashTagInfo(grpc::ServerContext* context, const google::protobuf::Empty* request,
                                pb::GetHashTagInfoResponse* response) override;
    grpc::Status DeleteHashTagHistory(grpc::ServerContext* context, const pb::DeleteHashTagHistoryRequest* request,
                                      pb::DeleteHashTagHistoryResponse* response) override;

private:
    // Waits out the keyword's delay; not OK when the call is to end without an answer.
    grpc::Status HoldBack(grpc::ServerContext& context, const std::string& keyword);

    ServiceContext& context_;
};

}  // namespace LocalServer
