#pragma once

#include "localserver/ServiceContext.h"
#include "proto/challenge.grpc.pb.h"

namespace LocalServer {

// pb.ChallengeService, for a caller with a valid access token, over the caller's seeded
// challenges (ChallengeStore). A reward is received only from a step in Reward (FAILED otherwise
// and for an unknown id); a coin goes to the free balance, a ticket to the ticket book (one entry
// per unit of its rarity, valid for TicketLifetimeDays) and any other item to the owned items.
class ChallengeServiceHandler final : public pb::ChallengeService::Service {
public:
    static constexpr int TicketLifetimeDays = 30;

    explicit ChallengeServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetChallengeData(grpc::ServerContext* context, const pb::GetChallengeDataRequest* request,
                                  pb::GetChallengeDataResponse* response) override;
    grpc::Status ReceiveChallengeReward(grpc::ServerContext* context, const pb::ReceiveChallengeRewardRequest* request,
                                        pb::ReceiveChallengeRewardResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
