/*
 * Answers echo calls with the request's own text, once or as a short stream, and keeps no state
 * between calls. The variant that needs a token checks it before it touches the response.
 */
#include "localserver/SandboxServiceHandler.h"

#include "localserver/RpcAuth.h"

namespace LocalServer {

grpc::Status SandboxServiceHandler::Echo(grpc::ServerContext*, const pb::EchoRequest* request,
                                         pb::EchoResponse* response) {
    response->set_msg(request->msg());
    return grpc::Status::OK;
}

grpc::Status SandboxServiceHandler::EchoStream(grpc::ServerContext* context, const pb::EchoRequest* request,
                                               grpc::ServerWriter<pb::EchoResponse>* writer) {
    pb::EchoResponse reply;
    reply.set_msg(request->msg());
    for (int i = 0; i < StreamReplies; ++i) {
        // Asked before each reply, so a cancelled call ends after at most one more write.
        if (context->IsCancelled()) return grpc::Status::CANCELLED;
        if (!writer->Write(reply)) break;  // the caller went away
    }
    return grpc::Status::OK;
}

grpc::Status SandboxServiceHandler::EchoAuth(grpc::ServerContext* context, const pb::EchoRequest* request,
                                             pb::EchoResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    // The refusal goes back as Authenticate made it, with the response still empty.
    if (!auth.ok()) return auth.status;
    response->set_msg(request->msg());
    return grpc::Status::OK;
}

}  // namespace LocalServer
