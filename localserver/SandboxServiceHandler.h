#pragma once

#include "localserver/ServiceContext.h"
#include "proto/sandbox.grpc.pb.h"

namespace LocalServer {

// pb.SandboxService: Echo answers the text, EchoStream answers it a few times, EchoAuth answers
// only a caller with a valid access token.
class SandboxServiceHandler final : public pb::SandboxService::Service {
public:
    static constexpr int StreamReplies = 3;

    explicit SandboxServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status Echo(grpc::ServerContext* context, const pb::EchoRequest* request,
                      pb::EchoResponse* response) override;
    grpc::Status EchoStream(grpc::ServerContext* context, const pb::EchoRequest* request,
                            grpc::ServerWriter<pb::EchoResponse>* writer) override;
    grpc::Status EchoAuth(grpc::ServerContext* context, const pb::EchoRequest* request,
                          pb::EchoResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
