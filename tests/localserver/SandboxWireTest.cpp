#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/message_differencer.h>

#include <string>

#include "proto/sandbox.grpc.pb.h"
#include "proto/sandbox.pb.h"

namespace {

using google::protobuf::util::MessageDifferencer;

TEST(SandboxWireTest, EmptyTextEncodesToNothingAndBack) {
    pb::EchoRequest request;
    request.set_msg("");
    EXPECT_EQ(request.SerializeAsString(), "");
    EXPECT_EQ(request.ByteSizeLong(), 0u);

    pb::EchoRequest decoded;
    decoded.set_msg("stale");
    ASSERT_TRUE(decoded.ParseFromString(""));
    EXPECT_EQ(decoded.msg(), "");
}

TEST(SandboxWireTest, TextIsFieldOneLengthDelimited) {
    pb::EchoRequest request;
    request.set_msg("hi");
    EXPECT_EQ(request.SerializeAsString(), std::string("\x0a\x02hi", 4));

    // UTF-8 travels as its bytes, with the byte length.
    request.set_msg("\xe3\x81\x82");
    EXPECT_EQ(request.SerializeAsString(), std::string("\x0a\x03\xe3\x81\x82", 5));
}

TEST(SandboxWireTest, ResponseBytesReadAsRequestAndBackButTheTypesDiffer) {
    pb::EchoResponse response;
    response.set_msg("same text");
    const auto bytes = response.SerializeAsString();

    pb::EchoRequest asRequest;
    ASSERT_TRUE(asRequest.ParseFromString(bytes));
    EXPECT_EQ(asRequest.msg(), "same text");

    pb::EchoResponse back;
    ASSERT_TRUE(back.ParseFromString(asRequest.SerializeAsString()));
    EXPECT_EQ(back.msg(), "same text");
    EXPECT_TRUE(MessageDifferencer::Equals(back, response));

    EXPECT_NE(asRequest.GetDescriptor(), back.GetDescriptor());
    EXPECT_EQ(asRequest.GetDescriptor()->full_name(), "pb.EchoRequest");
    EXPECT_EQ(back.GetDescriptor()->full_name(), "pb.EchoResponse");
}

TEST(SandboxWireTest, ServiceHasThreeMethodsInSchemaOrder) {
    EXPECT_STREQ(pb::SandboxService::service_full_name(), "pb.SandboxService");
    const auto* service = google::protobuf::DescriptorPool::generated_pool()->FindServiceByName("pb.SandboxService");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->file()->name(), "sandbox.proto");
    EXPECT_EQ(service->file()->package(), "pb");
    ASSERT_EQ(service->method_count(), 3);

    struct Expected {
        const char* name;
        bool serverStreaming;
    };
    const Expected expected[] = {{"Echo", false}, {"EchoStream", true}, {"EchoAuth", false}};
    for (int i = 0; i < 3; ++i) {
        const auto* method = service->method(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(method->name(), expected[i].name);
        EXPECT_EQ(method->input_type()->full_name(), "pb.EchoRequest");
        EXPECT_EQ(method->output_type()->full_name(), "pb.EchoResponse");
        EXPECT_FALSE(method->client_streaming());
        EXPECT_EQ(method->server_streaming(), expected[i].serverStreaming);
    }
}

}  // namespace
