#pragma once

#include <string>
#include <vector>

namespace google::protobuf {
class Descriptor;
}

namespace Brivel::Net {

// One unary RPC of the table.
struct UnaryRpcInfo {
    std::string getter;   // "ReportService": the core's getter, and the service's wire name after "pb."
    std::string rpcName;  // "ReportServiceRpcClient.report"
    std::string path;     // "/pb.ReportService/report"
    const google::protobuf::Descriptor* request;
    const google::protobuf::Descriptor* response;
};

// Every unary RPC, services in the order of the core's getters, RPCs in declaration order.
const std::vector<UnaryRpcInfo>& UnaryRpcCatalog();

}  // namespace Brivel::Net
