/*
 * Answers the health probe with OK straight away, reading neither the context nor the messages.
 */
#include "localserver/SystemServiceHandler.h"

namespace LocalServer {

grpc::Status SystemServiceHandler::HealthCheck(grpc::ServerContext*, const google::protobuf::Empty*,
                                               google::protobuf::Empty*) {
    return grpc::Status::OK;
}

}  // namespace LocalServer
