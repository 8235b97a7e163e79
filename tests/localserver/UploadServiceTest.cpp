#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/Server.h"
#include "localserver/UploadServiceHandler.h"
#include "proto/upload.grpc.pb.h"

namespace UploadServiceTesting {

using namespace LocalServer;
using namespace std::chrono_literals;

class UploadServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.clock = std::make_shared<ManualServerClock>();
        server = std::make_unique<Server>(options);
        server->Start();
        stub = pb::UploadService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        token = server->tokens().IssueToken("upload-test").token;
    }
    void TearDown() override { server->Shutdown(); }

    void Prepare(grpc::ClientContext& context, bool authorized = true) const {
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        if (authorized) context.AddMetadata("authorization", "Bearer " + token);
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::UploadService::Stub> stub;
    std::string token;
};

TEST_F(UploadServiceTest, SlotsAreHandedOutInRequestOrderAcrossTheThreeCalls) {
    const auto base = server->httpBaseUrl();
    grpc::ClientContext single;
    Prepare(single);
    pb::GetPresignedURLRequest singleRequest;
    singleRequest.set_upload_type(pb::USER_THUMB);
    pb::GetPresignedURLResponse singleResponse;
    ASSERT_TRUE(stub->GetPresignedURL(&single, singleRequest, &singleResponse).ok());
    EXPECT_EQ(singleResponse.presigned_url(), base + "/put/0");
    EXPECT_EQ(singleResponse.display_url(), base + "/file/0");

    grpc::ClientContext list;
    Prepare(list);
    pb::GetPresignedURLListRequest listRequest;
    listRequest.set_upload_type(pb::VOICE_CHAT);
    listRequest.set_count(2);
    pb::GetPresignedURLListResponse listResponse;
    ASSERT_TRUE(stub->GetPresignedURLList(&list, listRequest, &listResponse).ok());
    ASSERT_EQ(listResponse.presigned_url_list_size(), 2);
    EXPECT_EQ(listResponse.presigned_url_list(1).presigned_url(), base + "/put/2");
    EXPECT_EQ(listResponse.presigned_url_list(1).upload_type(), pb::VOICE_CHAT);

    grpc::ClientContext multiple;
    Prepare(multiple);
    pb::GetMultipleUploadTypePresignedURLListRequest multipleRequest;
    auto* posts = multipleRequest.add_presigned_url_request_list();
    posts->set_upload_type(pb::POST_THUMB);
    posts->set_count(1);
    auto* avatars = multipleRequest.add_presigned_url_request_list();
    avatars->set_upload_type(pb::AVATAR_THUMB);
    avatars->set_count(2);
    pb::GetMultipleUploadTypePresignedURLListResponse multipleResponse;
    ASSERT_TRUE(stub->GetMultipleUploadTypePresignedURLList(&multiple, multipleRequest, &multipleResponse).ok());
    std::vector<std::string> seen;
    for (const auto& slot : multipleResponse.presigned_url_list())
        seen.push_back(std::to_string(slot.upload_type()) + " " + slot.presigned_url() + " " + slot.display_url());
    EXPECT_EQ(seen, (std::vector<std::string>{"1 " + base + "/put/3 " + base + "/file/3",
                                              "3 " + base + "/put/4 " + base + "/file/4",
                                              "3 " + base + "/put/5 " + base + "/file/5"}));
}

TEST_F(UploadServiceTest, ABodyPutToASlotIsServedBackAtItsDisplayAddressOnly) {
    httplib::Client http("127.0.0.1", server->httpPort());
    EXPECT_EQ(http.Get("/file/0")->status, 404) << "nothing stored yet";
    ASSERT_EQ(http.Put("/put/0", std::string("\x89PNG\0", 5), "image/png")->status, 200);
    const auto back = http.Get("/file/0");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);
    EXPECT_EQ(back->body, std::string("\x89PNG\0", 5));
    EXPECT_EQ(back->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(http.Put("/file/0", "overwrite", "text/plain")->status, 404) << "display addresses take no bodies";
    EXPECT_EQ(http.Get("/file/0")->body, std::string("\x89PNG\0", 5));
    ASSERT_EQ(http.Post("/put/1", "posted", "text/plain")->status, 200);
    EXPECT_EQ(http.Get("/file/1")->status, 404) << "only a PUT stores a file";
}

TEST_F(UploadServiceTest, EveryCallNeedsAValidTokenAndSaneCounts) {
    grpc::ClientContext anonymous;
    Prepare(anonymous, false);
    pb::GetPresignedURLResponse ignored;
    EXPECT_EQ(stub->GetPresignedURL(&anonymous, {}, &ignored).error_code(), grpc::StatusCode::UNAUTHENTICATED);

    grpc::ClientContext forged;
    forged.set_deadline(std::chrono::system_clock::now() + 10s);
    forged.AddMetadata("authorization", "Bearer not-issued");
    pb::GetPresignedURLListResponse list;
    EXPECT_EQ(stub->GetPresignedURLList(&forged, {}, &list).error_code(), grpc::StatusCode::UNAUTHENTICATED);

    for (int count : {-1, UploadServiceHandler::MaxSlotsPerCall + 1}) {
        grpc::ClientContext context;
        Prepare(context);
        pb::GetMultipleUploadTypePresignedURLListRequest request;
        request.add_presigned_url_request_list()->set_count(count);
        pb::GetMultipleUploadTypePresignedURLListResponse response;
        EXPECT_EQ(stub->GetMultipleUploadTypePresignedURLList(&context, request, &response).error_code(),
                  grpc::StatusCode::INVALID_ARGUMENT)
            << count;
    }
}

TEST(UploadServiceBaseTest, AGivenBaseIsWhereSlotsPoint) {
    ServerOptions options;
    options.clock = std::make_shared<ManualServerClock>();
    options.presignBase = "https://objects.example.test";
    Server server(options);
    server.Start();
    auto stub = pb::UploadService::NewStub(LocalServerTesting::LoopbackChannel(server.grpcTarget()));
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + 10s);
    context.AddMetadata("authorization", "Bearer " + server.tokens().IssueToken("base-test").token);
    pb::GetPresignedURLResponse response;
    ASSERT_TRUE(stub->GetPresignedURL(&context, {}, &response).ok());
    EXPECT_EQ(response.presigned_url(), "https://objects.example.test/put/0");
    EXPECT_EQ(response.display_url(), "https://objects.example.test/file/0");
    server.Shutdown();
}

}  // namespace UploadServiceTesting
