/*
 * Checks the result object that a gRPC call hands back and the exception that carries its failure.
 * A result is built either from an error or from a response with its header and trailer, and the
 * tests read back which of these fields are filled. The exception keeps its data in a shared,
 * immutable record, and its accessors, its what() text and its ToString() form are compared with
 * the values put into that record. ErrorOf builds such an exception for both groups of tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/RpcResult.h"

namespace Brivel::Net {
namespace {

struct Reply {
    std::string text;
};

// The defaults matter to the tests that pass only a status: the request id 7 and the code
// system_err are read back further down.
std::shared_ptr<const GrpcClientException> ErrorOf(StatusCode status, std::string messageCode = "system_err",
                                                   std::uint64_t requestId = 7) {
    return std::make_shared<const GrpcClientException>(std::make_shared<const GrpcClientException::Param>(
        requestId, "PostServiceRpcClient.NewPost", status, std::move(messageCode), "投稿に失敗しました"));
}

TEST(RpcResultTest, AFailureCarriesOnlyItsError) {
    const auto error = ErrorOf(StatusCode::Unavailable, "network_not_reachable");
    const RpcResult<Reply> result(error);
    EXPECT_TRUE(result.HasError());
    EXPECT_FALSE(result.Cancelled());
    EXPECT_EQ(result.Error, error);
    EXPECT_EQ(result.Result, nullptr);
    EXPECT_FALSE(result.Header.has_value());
    EXPECT_FALSE(result.Trailer.has_value());
    // A null error is refused at construction, so a result built from an error has one to report.
    EXPECT_THROW(RpcResult<Reply>(nullptr), Engine::ArgumentNullException);
}

TEST(RpcResultTest, ASuccessKeepsItsResponseAndMetadataInOrder) {
    // Both header entries share one key and stand with b before a, so a container that merges or
    // sorts keys would fail the comparison below.
    const RpcResult<Reply> result(std::make_shared<Reply>(), {{"set-cookie", "b=2"}, {"set-cookie", "a=1"}},
                                  {{"master-checksum", "abc"}});
    // An empty response message is still a success.
    EXPECT_FALSE(result.HasError());
    EXPECT_FALSE(result.Cancelled());
    EXPECT_EQ(result.Error, nullptr);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(result.Result, nullptr);
    EXPECT_EQ(result.Result->text, "");
    EXPECT_EQ(*result.Header, (Metadata{{"set-cookie", "b=2"}, {"set-cookie", "a=1"}}));
    EXPECT_EQ(*result.Trailer, (Metadata{{"master-checksum", "abc"}}));
}

TEST(RpcResultTest, CancelledMeansStatusCancelledWhateverTheMessageCode) {
    struct Case {
        StatusCode status;
        const char* messageCode;
        bool cancelled;
    };
    // The rows vary status and message code independently: Cancelled with an empty code still
    // counts as cancelled, while OK with request_cancelled does not.
    const Case cases[] = {
        {StatusCode::Cancelled, "request_cancelled", true},
        {StatusCode::Cancelled, "system_err", true},
        {StatusCode::Cancelled, "", true},
        {StatusCode::OK, "request_cancelled", false},
        {StatusCode::Unknown, "request_cancelled", false},
        {StatusCode::DeadlineExceeded, "request_cancelled", false},
        {StatusCode::Unauthenticated, "unauthenticated", false},
    };
    for (const auto& c : cases) {
        const RpcResult<Reply> result(ErrorOf(c.status, c.messageCode));
        EXPECT_EQ(result.Cancelled(), c.cancelled) << Engine::Enums::ToString(c.status) << " " << c.messageCode;
        EXPECT_TRUE(result.HasError());
    }
}

TEST(GrpcClientExceptionTest, AnErrorReadsItsRecord) {
    // The record is kept in a local so that the error can be shown to hold this same pointer, not
    // an equal copy.
    auto param = std::make_shared<const GrpcClientException::Param>(0, "", StatusCode::Unknown, "grpc_unknown_err",
                                                                    "unknown");
    const GrpcClientException error(param);
    EXPECT_FALSE(error.Retryable);
    EXPECT_FALSE(error.Parsed);
    EXPECT_EQ(error.RequestId(), 0u);
    EXPECT_EQ(error.StatusCode(), StatusCode::Unknown);
    EXPECT_EQ(error.MessageCode(), "grpc_unknown_err");
    EXPECT_EQ(error.Message(), "unknown");
    EXPECT_STREQ(error.what(), "unknown");
    EXPECT_EQ(error.param, param);

    // Two errors may share one record.
    const GrpcClientException retryable(param, true);
    EXPECT_TRUE(retryable.Retryable);
    EXPECT_EQ(retryable.param, error.param);

    EXPECT_THROW(GrpcClientException(nullptr), Engine::ArgumentNullException);
}

TEST(GrpcClientExceptionTest, ThrownAndCaughtAsAnException) {
    try {
        // The new exception shares the record of the temporary one, which keeps the record alive
        // after the temporary is gone.
        throw GrpcClientException(ErrorOf(StatusCode::Internal)->param);
    } catch (const Engine::Exception& e) {
        EXPECT_EQ(e.Message(), "投稿に失敗しました");
        // The cast to a reference throws std::bad_cast if the caught object has lost its concrete
        // type, for example through slicing.
        EXPECT_EQ(dynamic_cast<const GrpcClientException&>(e).RequestId(), 7u);
    }
}

TEST(GrpcClientExceptionTest, TextFormNamesTheCallAndTheStatus) {
    EXPECT_EQ(ErrorOf(StatusCode::DeadlineExceeded)->ToString(),
              "NetworkError: PostServiceRpcClient.NewPost\nStatusCode: DeadlineExceeded, MessageCode: system_err, "
              "Message: 投稿に失敗しました");
    // No named status is expected for 42, so the text falls back to the number, and empty strings
    // leave their labels in place.
    const GrpcClientException::Param bare(0, "", static_cast<StatusCode>(42), "", "");
    EXPECT_EQ(bare.ToString(), "NetworkError: \nStatusCode: 42, MessageCode: , Message: ");
}

}  // namespace
}  // namespace Brivel::Net
