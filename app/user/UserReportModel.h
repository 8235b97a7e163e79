#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/user/IClearable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/report.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine::User {

// Abuse reports through ReportService.report. Each answers the server's result, or NONE when the
// call failed, was cancelled or there is no client (then nothing is sent). Failures also reach the
// application's error processing. Keeps no state.
class UserReportModel final : public IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using Result = pb::ReportResponse::ResultType;

    explicit UserReportModel(ClientGetter getClient) : getClient_(std::move(getClient)) {}

    Engine::Task<Result> ReportComment(const std::string& commentId, const std::string& targetMid,
                                       pb::ReportReason reasonType, Engine::CancellationToken ct);
    // With the loading indicator.
    Engine::Task<Result> ReportUser(const std::string& userMid, pb::ReportReason reasonType,
                                    Engine::CancellationToken ct);
    Engine::Task<Result> ReportPost(const std::string& postId, const std::string& targetUserMid,
                                    pb::ReportReason reasonType, Engine::CancellationToken ct);
    Engine::Task<Result> ReportMessage(const std::string& messageId, const std::string& targetUserMid,
                                       pb::ReportReason reasonType, Engine::CancellationToken ct);
    void Clear() override {}

private:
    Engine::Task<Result> SendAsync(pb::ReportRequest request, bool withLoading, Engine::CancellationToken ct);

    ClientGetter getClient_;
};

}  // namespace Tamsine::User
