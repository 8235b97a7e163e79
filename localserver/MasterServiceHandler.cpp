#include "localserver/MasterServiceHandler.h"

#include <string>
#include <string_view>

#include "localserver/MasterStore.h"
#include "localserver/RpcScript.h"

namespace LocalServer {
namespace {

// A value from the caller on one log line: control bytes, spaces and the separators as %XX.
std::string LogSafeMaster(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string safe;
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f || c == '%' || c == ',' || c == ':' || c == '|' || c == '=') {
            safe += '%';
            safe += digits[c >> 4];
            safe += digits[c & 0x0f];
        } else {
            safe += static_cast<char>(c);
        }
    }
    return safe;
}

}  // namespace

grpc::Status MasterServiceHandler::GetMaster(grpc::ServerContext* context, const pb::GetMasterRequest* request,
                                             pb::GetMasterResponse* response) {
    *response = context_.master.Answer(*request);
    const auto& log = context_.master.log();
    if (log && !context_.script.AnswersInstead(*context)) {
        std::string checksums;
        for (const auto& entry : request->checksum_list())
            checksums += (checksums.empty() ? "" : ",") + LogSafeMaster(entry.name()) + ':' + LogSafeMaster(entry.checksum());
        log("master get language=" + LogSafeMaster(request->language_code()) +
            " checksums=" + (checksums.empty() ? "-" : checksums));
        std::string sent;
        for (const auto& table : response->modified_list())
            sent += (sent.empty() ? "" : ",") + LogSafeMaster(table.name());
        log("master sent " + (sent.empty() ? "-" : sent) + " hash=" + LogSafeMaster(response->hash()));
    }
    return grpc::Status::OK;
}

}  // namespace LocalServer
