#pragma once

#include "localserver/ServiceContext.h"
#include "proto/meetup.grpc.pb.h"

namespace LocalServer {

// pb.MeetUpService over the feed and post stores: MeetUp (pages of `limits.meetup_page` of the
// recommended posts the caller has not reported as watched, its own first on request) and
// GetTimeline (pages of `limits.feed_page` after `offset_id`). Needs a valid access token.
class MeetUpServiceHandler final : public pb::MeetUpService::Service {
public:
    explicit MeetUpServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status MeetUp(grpc::ServerContext* context, const pb::MeetUpRequest* request,
                        pb::MeetUpResponse* response) override;
    grpc::Status GetTimeline(grpc::ServerContext* context, const pb::GetTimelineRequest* request,
                             pb::GetTimelineResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
