/*
 * Builds a report about a comment, a user, a post or a message and sends it through one shared
 * coroutine. Each public method sets the reason and its own target part, then hands the request to
 * SendAsync, which fetches the client, makes the call and folds each outcome into one result
 * value.
 */
#include "app/user/UserReportModel.h"

#include <utility>

#include "framework/net/GrpcClient.h"
#include "framework/net/ReportServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::User {

Engine::Task<UserReportModel::Result> UserReportModel::ReportComment(const std::string& commentId,
                                                                     const std::string& targetMid,
                                                                     pb::ReportReason reasonType,
                                                                     Engine::CancellationToken ct) {
    pb::ReportRequest request;
    request.set_reason(reasonType);
    request.mutable_comment()->set_commentid(commentId);
    request.mutable_comment()->set_userid(targetMid);
    // The request is moved into a by-value parameter, so it lives in the coroutine's frame and not
    // in this function, which returns before the call is over.
    return SendAsync(std::move(request), false, ct);
}

Engine::Task<UserReportModel::Result> UserReportModel::ReportUser(const std::string& userMid,
                                                                  pb::ReportReason reasonType,
                                                                  Engine::CancellationToken ct) {
    pb::ReportRequest request;
    request.set_reason(reasonType);
    request.mutable_user()->set_userid(userMid);
    return SendAsync(std::move(request), true, ct);
}

Engine::Task<UserReportModel::Result> UserReportModel::ReportPost(const std::string& postId,
                                                                  const std::string& targetUserMid,
                                                                  pb::ReportReason reasonType,
                                                                  Engine::CancellationToken ct) {
    pb::ReportRequest request;
    request.set_reason(reasonType);
    request.mutable_post()->set_postid(postId);
    request.mutable_post()->set_userid(targetUserMid);
    return SendAsync(std::move(request), false, ct);
}

Engine::Task<UserReportModel::Result> UserReportModel::ReportMessage(const std::string& messageId,
                                                                     const std::string& targetUserMid,
                                                                     pb::ReportReason reasonType,
                                                                     Engine::CancellationToken ct) {
    pb::ReportRequest request;
    request.set_reason(reasonType);
    request.mutable_dm()->set_messageid(messageId);
    request.mutable_dm()->set_userid(targetUserMid);
    return SendAsync(std::move(request), false, ct);
}

Engine::Task<UserReportModel::Result> UserReportModel::SendAsync(pb::ReportRequest request, bool withLoading,
                                                                 Engine::CancellationToken ct) {
    // The client is fetched anew for each report. An unset getter is treated like one that returns
    // null, since calling an empty std::function would throw.
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return pb::ReportResponse::NONE;
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(
        withLoading ? Brivel::Net::RequestFlag::Default : Brivel::Net::RequestFlag::None,
        Brivel::Net::ErrorNotifyRule::Open, ct);
    Engine::Task<Brivel::Net::RpcResult<pb::ReportResponse>> sending =
        core->ReportService().reportAsync(std::move(request), args);
    // core is a local of the coroutine, so the client stays alive until the answer is in. Nothing
    // after this point touches the model; only the token and the result are read.
    auto result = co_await sending;
    // The token is tested as well as the error, so an answer that arrives after cancellation is
    // dropped even if the call succeeded. The test of Result guards the dereference below. A
    // caller cannot tell these cases apart, as they all give NONE.
    if (ct.IsCancellationRequested() || result.HasError() || !result.Result) co_return pb::ReportResponse::NONE;
    co_return result.Result->result();
}

}  // namespace Tamsine::User
