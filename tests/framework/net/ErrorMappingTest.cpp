/*
 * Pins how a thrown error becomes a SendFailure: a client exception with status, code and message,
 * a retryable mark, and the route the failure takes. Failed builds the error of a failed gRPC call
 * and Classify passes any error to CatchException with one fixed id and rpc name, so the tests can
 * tell a record made for this call from one that came with the error. The remaining tests cover
 * the parts this rests on: the factories for client-side errors, the text form, IsUnavailable and
 * the reader of the server's JSON detail.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "NetTestSupport.h"
#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/RpcException.h"
#include "framework/net/SendFailure.h"

namespace {

using namespace Brivel::Net;
using NetTesting::RequestOf;

// Not zero, so it can be told from the 0 carried by errors that were not made for a particular
// request.
constexpr std::uint64_t sendId = 41;
const std::string newPostRpc = "PostServiceRpcClient.NewPost";

// Takes the status as a number so that tables and loops can use the gRPC wire values directly,
// such as 14 for Unavailable or 16 for Unauthenticated.
std::exception_ptr Failed(int status, std::string detail) {
    return std::make_exception_ptr(RpcException(static_cast<StatusCode>(status), std::move(detail)));
}

// The flags are the one part of the request that varies; they decide whether the failure may be
// retried and, for an unparsed detail, its route.
SendFailure Classify(const std::exception_ptr& e, RequestFlag flags) {
    return CatchException(e, sendId, RequestOf(flags, newPostRpc));
}

// The rows follow one order of cases. Status 2, 4 or 14 without a readable JSON detail is a failed
// connection and goes to System. Status 16 with a detail is TokenExpiry, even when the detail was
// parsed. Otherwise a parsed detail makes the failure Controllable, and an unparsed one goes to
// System if the call has the Retryable flag and is Controllable if not: 13 with plain text is
// System under Retryable but Controllable under Loading.
TEST(ErrorMappingTest, EveryFailedGrpcCallTakesItsRoute) {
    struct Case {
        int status;
        std::string detail;
        RequestFlag flags;
        // Can differ from the status the call failed with: 14 with "connection refused" becomes
        // Unknown, and 16 with no detail becomes Unavailable, which also keeps it off the token
        // route.
        StatusCode wantStatus;
        std::string wantCode;
        std::string wantMessage;
        // True once the detail was read as a JSON object, even one without a usable id or message.
        // An array or a bare JSON string does not count.
        bool parsed;
        // Follows the call's Retryable flag, which Default and All include and None and Loading
        // lack. A failed connection is the exception: it reads false even under All.
        bool retryable;
        FailureRoute route;
    };
    using enum FailureRoute;
    const std::string suspended = R"({"id":"AccountSuspended","message":"停止中です"})";
    const std::string refresh = R"({"id":"RequireRefreshAccessToken","message":"expired"})";
    const Case cases[] = {
        // The server's own error ids are controllable under any flags.
        {7, suspended, RequestFlag::Default, StatusCode::PermissionDenied, "AccountSuspended", "停止中です", true, true, Controllable},
        {7, suspended, RequestFlag::None, StatusCode::PermissionDenied, "AccountSuspended", "停止中です", true, false, Controllable},
        {14, R"({"id":"FullMaintenance","message":"m"})", RequestFlag::All, StatusCode::Unavailable, "FullMaintenance", "m", true, true, Controllable},
        // A detail that is not JSON: the call's status, "system_err" and the text.
        {13, "upstream broke", RequestFlag::Retryable, StatusCode::Internal, "system_err", "upstream broke", false, true, System},
        {13, "upstream broke", RequestFlag::Loading, StatusCode::Internal, "system_err", "upstream broke", false, false, Controllable},
        {5, "[1,2]", RequestFlag::Default, StatusCode::NotFound, "system_err", "[1,2]", false, true, System},
        {5, "\"a string\"", RequestFlag::None, StatusCode::NotFound, "system_err", "\"a string\"", false, false, Controllable},
        // A server CANCELLED stays a failure of the call.
        {1, "stopped", RequestFlag::Default, StatusCode::Cancelled, "system_err", "stopped", false, true, System},
        // JSON objects: missing or non-text members read as empty; other members are ignored.
        {9, "{}", RequestFlag::Default, StatusCode::FailedPrecondition, "", "", true, true, Controllable},
        {9, R"({"id":5,"message":["x"],"extra":true})", RequestFlag::Default, StatusCode::FailedPrecondition, "", "", true, true, Controllable},
        {9, R"({"message":"only text","id":"CommonError","more":{"id":"x"}})", RequestFlag::None, StatusCode::FailedPrecondition, "CommonError", "only text", true, false, Controllable},
        // An empty detail loses the status: it reads as unavailable.
        {16, "", RequestFlag::Default, StatusCode::Unavailable, "system_err", "", false, true, System},
        {16, "", RequestFlag::None, StatusCode::Unavailable, "system_err", "", false, false, Controllable},
        {3, "", RequestFlag::Retryable, StatusCode::Unavailable, "system_err", "", false, true, System},
        // 16 with any detail is a token expiry.
        {16, refresh, RequestFlag::Default, StatusCode::Unauthenticated, "RequireRefreshAccessToken", "expired", true, true, TokenExpiry},
        {16, "no token", RequestFlag::None, StatusCode::Unauthenticated, "system_err", "no token", false, false, TokenExpiry},
        // Unknown, DeadlineExceeded and Unavailable without a JSON detail: the connection failed.
        {14, "", RequestFlag::Default, StatusCode::Unknown, "grpc_unknown_err", "", false, false, System},
        {14, "connection refused", RequestFlag::None, StatusCode::Unknown, "grpc_unknown_err", "connection refused", false, false, System},
        {4, "Deadline Exceeded", RequestFlag::Default, StatusCode::Unknown, "grpc_unknown_err", "Deadline Exceeded", false, false, System},
        {2, "{broken", RequestFlag::All, StatusCode::Unknown, "grpc_unknown_err", "{broken", false, false, System},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + " detail " + c.detail + " flags " +
                     std::to_string(static_cast<int>(c.flags)));
        const auto failure = Classify(Failed(c.status, c.detail), c.flags);
        // Asserted because the next line dereferences it; the other checks only record a failure
        // and go on.
        ASSERT_NE(failure.Exception, nullptr);
        const auto& e = *failure.Exception;
        EXPECT_EQ(e.StatusCode(), c.wantStatus);
        EXPECT_EQ(e.MessageCode(), c.wantCode);
        EXPECT_EQ(e.Message(), c.wantMessage);
        EXPECT_EQ(e.Parsed, c.parsed);
        EXPECT_EQ(e.Retryable, c.retryable);
        EXPECT_EQ(failure.Route(), c.route);
        EXPECT_EQ(e.RequestId(), sendId);
        EXPECT_EQ(e.param->rpcName, newPostRpc);
        EXPECT_FALSE(failure.Successful);
        // The flag and Route() are two views of one decision and must agree in each row.
        EXPECT_EQ(failure.ControllableError, c.route == Controllable);
        // Built from the expected values, not from e, so a wrong field cannot hide by being wrong
        // in the text as well.
        EXPECT_EQ(e.ToString(), "NetworkError: " + newPostRpc + "\nStatusCode: " + Engine::Enums::ToString(c.wantStatus) +
                                    ", MessageCode: " + c.wantCode + ", Message: " + c.wantMessage);
    }
}

// Errors that did not come from a gRPC call fall into three groups. Cancellations get a fresh
// record with id 0 and the name of the current call. Errors the client made itself keep the record
// they already have. Everything else is wrapped under the code "e" with this call's id and
// Retryable flag.
TEST(ErrorMappingTest, CancellationsOtherErrorsAndOurOwnErrorsTakeTheirRoutes) {
    const auto unauthenticated = GrpcClientException::CreateUnauthenticated();
    // The factory marks this error retryable, yet its row below expects false: classifying it
    // keeps the record but drops the flag.
    const auto notReachable = GrpcClientException::CreateNotReachable();
    struct Case {
        const char* name;
        std::exception_ptr e;
        RequestFlag flags;
        FailureRoute route;
        StatusCode status;
        std::string code;
        std::string message;
        // sendId where a record was made for this call, which is the "e" group. Cancellations and
        // the client's own errors in this table carry 0.
        std::uint64_t requestId;
        bool retryable;
    };
    const Case cases[] = {
        {"cancellation", std::make_exception_ptr(Engine::OperationCanceledException()), RequestFlag::Default,
         FailureRoute::Cancellation, StatusCode::Cancelled, "request_cancelled", "request_cancelled", 0, false},
        {"task cancellation", std::make_exception_ptr(Engine::TaskCanceledException()), RequestFlag::None,
         FailureRoute::Cancellation, StatusCode::Cancelled, "request_cancelled", "request_cancelled", 0, false},
        {"our cancellation error", std::make_exception_ptr(*GrpcClientException::CreateCancel("clear")),
         RequestFlag::Default, FailureRoute::Cancellation, StatusCode::Cancelled, "request_cancelled",
         "request_cancelled", 0, false},
        // Another error of ours keeps its record, never retryable.
        {"our token error", std::make_exception_ptr(*unauthenticated), RequestFlag::Default, FailureRoute::TokenExpiry,
         StatusCode::Unauthenticated, "unauthenticated", "unauthenticated", 0, false},
        {"our retryable error", std::make_exception_ptr(*notReachable), RequestFlag::Default, FailureRoute::System,
         StatusCode::Unknown, "network_not_reachable", "network_not_reachable", 0, false},
        // Anything else is "e" with the call's Retryable flag.
        {"engine error", std::make_exception_ptr(Engine::InvalidOperationException("broken")), RequestFlag::Default,
         FailureRoute::Controllable, StatusCode::Unknown, "e", "broken", sendId, true},
        {"standard error", std::make_exception_ptr(std::runtime_error("plain")), RequestFlag::Loading,
         FailureRoute::Controllable, StatusCode::Unknown, "e", "plain", sendId, false},
        {"not an exception", std::make_exception_ptr(42), RequestFlag::None, FailureRoute::Controllable,
         StatusCode::Unknown, "e", "An exception of an unknown kind was thrown.", sendId, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = Classify(c.e, c.flags);
        EXPECT_EQ(failure.Route(), c.route);
        // A cancellation counts as Successful although Exception is set, so code that sees true
        // must not take it to mean that a response exists.
        EXPECT_EQ(failure.Successful, c.route == FailureRoute::Cancellation);
        EXPECT_EQ(failure.Exception->StatusCode(), c.status);
        EXPECT_EQ(failure.Exception->MessageCode(), c.code);
        EXPECT_EQ(failure.Exception->Message(), c.message);
        EXPECT_EQ(failure.Exception->RequestId(), c.requestId);
        EXPECT_EQ(failure.Exception->Retryable, c.retryable);
        EXPECT_FALSE(failure.Exception->Parsed);
        if (c.route == FailureRoute::Cancellation) {
            // Also holds for the row built with CreateCancel("clear"): its name is replaced by
            // that of the call being classified.
            EXPECT_EQ(failure.Exception->param->rpcName, newPostRpc);
        }
    }
    // The two errors share one record.
    EXPECT_EQ(Classify(std::make_exception_ptr(*unauthenticated), RequestFlag::Default).Exception->param,
              unauthenticated->param);
}

TEST(ErrorMappingTest, TheFactoriesBuildTheClientCodes) {
    // CreateUnknown and CreateRetry take their message from this error's detail, "socket closed".
    // Its status 14 is not carried over: both results read Unknown.
    const auto cause = Failed(14, "socket closed");
    struct Case {
        std::shared_ptr<const GrpcClientException> e;
        StatusCode status;
        std::string code;
        std::string message;
        std::uint64_t requestId;
        std::string rpcName;
        // What the factory sets before any classification; not being reachable is the one case
        // here that is born retryable.
        bool retryable;
    };
    const Case cases[] = {
        {GrpcClientException::CreateCancel(newPostRpc), StatusCode::Cancelled, "request_cancelled", "request_cancelled", 0, newPostRpc, false},
        {GrpcClientException::CreateNotReachable(), StatusCode::Unknown, "network_not_reachable", "network_not_reachable", 0, "", true},
        {GrpcClientException::CreateUnknown(7, cause, newPostRpc), StatusCode::Unknown, "grpc_unknown_err", "socket closed", 7, newPostRpc, false},
        {GrpcClientException::CreateRetry(8, cause, newPostRpc), StatusCode::Unknown, "grpc_retry_err", "socket closed", 8, newPostRpc, false},
        {GrpcClientException::CreateDuplicateRequest("Tamsine.Proto.NewPostRequest", newPostRpc), StatusCode::Unknown,
         "grpc_request_duplicate_err", "Tamsine.Proto.NewPostRequest", 0, newPostRpc, false},
        {GrpcClientException::CreateOpenChannel(), StatusCode::Unknown, "grpc_channel_err", "Channel has reached Shutdown state.", 0, "", false},
        {GrpcClientException::CreateUpdateTokenFail(), StatusCode::Unknown, "update_token_fail", "update_token_fail", 0, "", false},
        {GrpcClientException::CreateUnauthenticated(), StatusCode::Unauthenticated, "unauthenticated", "unauthenticated", 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.e->StatusCode(), c.status);
        EXPECT_EQ(c.e->MessageCode(), c.code);
        EXPECT_EQ(c.e->Message(), c.message);
        EXPECT_EQ(c.e->RequestId(), c.requestId);
        // Empty for the errors that concern the client as a whole and not one call, such as a
        // missing channel or a failed token update.
        EXPECT_EQ(c.e->param->rpcName, c.rpcName);
        EXPECT_EQ(c.e->Retryable, c.retryable);
        EXPECT_FALSE(c.e->Parsed);
    }
}

TEST(ErrorMappingTest, TheTextFormHasTwoLinesAndNamesEveryStatus) {
    EXPECT_EQ(GrpcClientException::CreateCancel(newPostRpc)->ToString(),
              "NetworkError: PostServiceRpcClient.NewPost\nStatusCode: Cancelled, MessageCode: request_cancelled, "
              "Message: request_cancelled");
    // A missing part is written as nothing.
    EXPECT_EQ(GrpcClientException::CreateNotReachable()->ToString(),
              "NetworkError: \nStatusCode: Unknown, MessageCode: network_not_reachable, Message: network_not_reachable");
    EXPECT_EQ(GrpcClientException::Param(0, "", StatusCode::OK, "", "").ToString(),
              "NetworkError: \nStatusCode: OK, MessageCode: , Message: ");

    // The index is the numeric gRPC status, so the order must follow the enum: names[14] is
    // "Unavailable".
    const char* names[] = {"OK", "Cancelled", "Unknown", "InvalidArgument", "DeadlineExceeded", "NotFound",
                           "AlreadyExists", "PermissionDenied", "ResourceExhausted", "FailedPrecondition", "Aborted",
                           "OutOfRange", "Unimplemented", "Internal", "Unavailable", "DataLoss", "Unauthenticated"};
    // Goes one step past either end of the known range: -1 and 17 have no name and must be written
    // as their numbers.
    for (int status = -1; status <= 17; ++status) {
        const auto text = GrpcClientException::Param(1, "r", static_cast<StatusCode>(status), "c", "m").ToString();
        const std::string name = status >= 0 && status <= 16 ? names[status] : std::to_string(status);
        EXPECT_EQ(text, "NetworkError: r\nStatusCode: " + name + ", MessageCode: c, Message: m") << status;
    }
}

// The same three statuses that the routing table treats as a failed connection. The function asks
// for a failed gRPC call, not for a meaning: the client's own not-reachable error and a standard
// error whose text is "Unavailable" both read false.
TEST(ErrorMappingTest, UnavailableMeansAFailedCallWithStatusTwoFourOrFourteen) {
    for (int status = 0; status <= 16; ++status) {
        const bool want = status == 2 || status == 4 || status == 14;
        EXPECT_EQ(IsUnavailable(Failed(status, "x")), want) << status;
    }
    // A null pointer is a permitted argument and means that there was no failure.
    EXPECT_FALSE(IsUnavailable(nullptr));
    EXPECT_FALSE(IsUnavailable(std::make_exception_ptr(*GrpcClientException::CreateNotReachable())));
    EXPECT_FALSE(IsUnavailable(std::make_exception_ptr(std::runtime_error("Unavailable"))));
}

TEST(ErrorMappingTest, ReadingTheServerDetailNeverFailsOutward) {
    // Hostile details: deep nesting, a huge text, bad bytes.
    const std::string deep(100000, '[');
    // Well-formed JSON, unlike the text above, so its depth is the one reason for refusing it.
    const std::string deepObject = R"({"id":"x","message":)" + std::string(50000, '[') + std::string(50000, ']') + "}";
    // The outer object is level 1 and the 15 arrays add 15 more, which makes 16, the deepest
    // detail still read. The next one has 16 arrays and so 17 levels, and is refused whole
    // although its id could be read.
    const std::string nested16 = R"({"id":"x","message":)" + std::string(15, '[') + std::string(15, ']') + "}";
    const std::string nested17 = R"({"id":"x","message":)" + std::string(16, '[') + std::string(16, ']') + "}";
    // A message of 1048576 characters: length alone is no reason to refuse a detail, and the text
    // must come back uncut.
    const std::string huge = R"({"id":"Big","message":")" + std::string(1 << 20, 'a') + "\"}";
    // The bytes 0xff and 0xfe never occur in UTF-8, so the text is not valid JSON even though its
    // structure is.
    const std::string badBytes = "{\"id\":\"\xff\xfe\",\"message\":\"m\"}";
    EXPECT_FALSE(GrpcClientException::ServerErrorDetail::Read(deep));
    // A detail nests far less than the tree of a deep text would cost: past 16 it is not read.
    EXPECT_FALSE(GrpcClientException::ServerErrorDetail::Read(deepObject));
    EXPECT_FALSE(GrpcClientException::ServerErrorDetail::Read(nested17));
    auto nested = GrpcClientException::ServerErrorDetail::Read(nested16);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->id, "x");
    // The message is an array, not text, so it reads as empty while the id beside it is kept.
    EXPECT_EQ(nested->message, "");
    auto big = GrpcClientException::ServerErrorDetail::Read(huge);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->message.size(), 1u << 20);
    EXPECT_FALSE(GrpcClientException::ServerErrorDetail::Read(badBytes));
    EXPECT_FALSE(GrpcClientException::ServerErrorDetail::Read(""));
    // Valid JSON, but not an object, so there is nothing to read members from.
    EXPECT_FALSE(GrpcClientException::ServerErrorDetail::Read("null"));

    // An unreadable detail is not lost: the failure falls back to "system_err" and carries the raw
    // bytes unchanged as its message.
    const auto failure = Classify(Failed(13, badBytes), RequestFlag::None);
    EXPECT_EQ(failure.Exception->MessageCode(), "system_err");
    EXPECT_EQ(failure.Exception->Message(), badBytes);
}

}  // namespace
