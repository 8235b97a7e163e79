#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "LocalServerFixture.h"
#include "localserver/Server.h"
#include "proto/master.grpc.pb.h"

namespace MasterServiceTests {
namespace {

using namespace LocalServer;

class MasterServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<Server>();
        server->Start();
        stub = pb::MasterService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        bearer = "Bearer " + server->tokens().IssueToken("user-1").token;
    }
    void TearDown() override { server->Shutdown(); }

    struct Answer {
        grpc::Status status;
        pb::GetMasterResponse response;
        // Copied: the context owns the trailer's bytes.
        std::multimap<std::string, std::string> trailer;
        bool HasChecksumTrailer() const { return trailer.count("master-checksum") > 0; }
        std::string ChecksumTrailer() const {
            auto it = trailer.find("master-checksum");
            return it == trailer.end() ? "" : it->second;
        }
    };

    Answer GetMaster(const std::string& authorization) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
        if (!authorization.empty()) context.AddMetadata("authorization", authorization);
        pb::GetMasterRequest request;
        request.set_language_code("ja");
        Answer answer;
        answer.status = stub->GetMaster(&context, request, &answer.response);
        for (const auto& [key, value] : context.GetServerTrailingMetadata())
            answer.trailer.emplace(std::string(key.data(), key.size()), std::string(value.data(), value.size()));
        return answer;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::MasterService::Stub> stub;
    std::string bearer;
};

TEST_F(MasterServiceTest, AnswersTheCurrentHashWithoutTablesOrTrailer) {
    Answer first = GetMaster(bearer);
    ASSERT_TRUE(first.status.ok()) << first.status.error_message();
    EXPECT_EQ(first.response.hash(), MasterStore::InitialHash);
    EXPECT_EQ(first.response.modified_list_size(), 0);
    EXPECT_FALSE(first.HasChecksumTrailer());

    server->master().SetHash("master-2");
    EXPECT_EQ(GetMaster(bearer).response.hash(), "master-2");
}

TEST_F(MasterServiceTest, SendsTheChecksumTrailerOnlyWhenScripted) {
    server->rpcScript().AddToNextAnswer("/pb.MasterService/GetMaster", {}, {{"master-checksum", "master-9"}});
    Answer scripted = GetMaster(bearer);
    ASSERT_TRUE(scripted.status.ok());
    EXPECT_EQ(scripted.ChecksumTrailer(), "master-9");
    EXPECT_FALSE(GetMaster(bearer).HasChecksumTrailer());
}

TEST_F(MasterServiceTest, RefusesACallerWithoutAValidToken) {
    EXPECT_EQ(GetMaster("").status.error_code(), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(GetMaster("Bearer forged").status.error_code(), grpc::StatusCode::UNAUTHENTICATED);
}

}  // namespace
}  // namespace MasterServiceTests
