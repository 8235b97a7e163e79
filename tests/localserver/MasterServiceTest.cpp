/*
 * Checks the master data service of the local server from two sides: over a loopback gRPC channel,
 * and directly on the store that loads tables from a folder of JSON files. The gRPC tests set the
 * store up through the running server's accessors, then compare the hash, the tables and the
 * trailing metadata a client gets back. The expected hashes are worked out here with SHA-256
 * rather than taken from the store, so a change in the hashed text or its order fails the tests.
 * The folder tests use a temporary root and no server.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <openssl/sha.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>
#include <memory>
#include <string>

#include "LocalServerFixture.h"
#include "localserver/Server.h"
#include "engine/core/Paths.h"
#include "proto/master.grpc.pb.h"
#include "proto/sandbox.grpc.pb.h"

namespace MasterServiceTests {
namespace {

using namespace LocalServer;

// The checksum list stays empty, which tells the server that the caller holds no tables; tests add
// entries to the returned request when they need some.
pb::GetMasterRequest Japanese() {
    pb::GetMasterRequest request;
    request.set_language_code("ja");
    return request;
}

// Fills the theme member whatever the table is called, so even "ItemMaster" carries a theme row.
// The row id is derived from the name ("ItemMaster-row"), which lets a test see that the right
// content travelled along with the name.
pb::MasterData Table(const std::string& name, const std::string& checksum) {
    pb::MasterData table;
    table.set_name(name);
    table.set_checksum(checksum);
    table.mutable_theme()->add_data_list()->set_theme_id(name + "-row");
    return table;
}

std::vector<std::string> Names(const pb::GetMasterResponse& response) {
    std::vector<std::string> names;
    for (const auto& table : response.modified_list()) names.push_back(table.name());
    return names;
}

std::string HexSha256(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string hex;
    // The high half of the byte goes first: 0xaf gives "a" then "f". Each byte yields two
    // lower-case digits, so the result has 64 characters and can be compared with the store's hash
    // as plain text.
    for (unsigned char byte : digest) {
        static constexpr char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0f];
    }
    return hex;
}

// Truncating lets a test reuse one file name for several contents. The stream closes when the
// function returns, so the text is on disk before the folder is loaded.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

class MasterServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<Server>();
        server->Start();
        // The channel is built from the target of the server that was just started; a test that
        // runs a second server has to replace the stub, because GetMaster calls through this
        // member.
        stub = pb::MasterService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        bearer = "Bearer " + server->tokens().IssueToken("user-1").token;
    }
    void TearDown() override { server->Shutdown(); }

    struct Answer {
        grpc::Status status;
        pb::GetMasterResponse response;
        // Copied: the context owns the trailer's bytes.
        std::multimap<std::string, std::string> trailer;
        // Needed beside ChecksumTrailer, which gives an empty string both for a missing trailer
        // and for one sent with an empty value.
        bool HasChecksumTrailer() const { return trailer.count("master-checksum") > 0; }
        std::string ChecksumTrailer() const {
            auto it = trailer.find("master-checksum");
            return it == trailer.end() ? "" : it->second;
        }
    };

    // An empty authorization sends no header at all, rather than a header with an empty value. The
    // deadline turns a server that does not answer into a failed status after ten seconds instead
    // of a hanging test.
    Answer GetMaster(const std::string& authorization, pb::GetMasterRequest request = Japanese()) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
        if (!authorization.empty()) context.AddMetadata("authorization", authorization);
        Answer answer;
        answer.status = stub->GetMaster(&context, request, &answer.response);
        // Trailing metadata can be read only once the call has finished, so this has to follow the
        // stub call.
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

    // The hash is changed on the running server, and the next answer must already show it.
    server->master().SetHash("master-2");
    EXPECT_EQ(GetMaster(bearer).response.hash(), "master-2");
}

TEST_F(MasterServiceTest, SendsTheChecksumTrailerOnlyWhenScripted) {
    // The scripted trailer is meant for one answer: the first call below uses it up and the second
    // must come back without it.
    server->rpcScript().AddToNextAnswer("/pb.MasterService/GetMaster", {}, {{"master-checksum", "master-9"}});
    Answer scripted = GetMaster(bearer);
    ASSERT_TRUE(scripted.status.ok());
    EXPECT_EQ(scripted.ChecksumTrailer(), "master-9");
    EXPECT_FALSE(GetMaster(bearer).HasChecksumTrailer());
}

TEST_F(MasterServiceTest, AnswersWithoutAnAccessToken) {
    Answer answer = GetMaster("");
    ASSERT_TRUE(answer.status.ok()) << answer.status.error_message();
    EXPECT_EQ(answer.response.hash(), MasterStore::InitialHash);
}

TEST_F(MasterServiceTest, SendsTheTablesTheCallerDoesNotHoldByNameWithTheHashOfTheSet) {
    // Given out of name order on purpose, since both the answer and the hashed text must come out
    // sorted by name.
    server->master().SetTables({Table("ThemeMaster", "t1"), Table("ItemMaster_2", "i2"), Table("ItemMaster", "i1")});
    // The hashed text is one "name checksum" line per table, each ended by a newline, the last one
    // too.
    const std::string hash = HexSha256("ItemMaster i1\nItemMaster_2 i2\nThemeMaster t1\n");

    Answer all = GetMaster("");
    ASSERT_TRUE(all.status.ok());
    EXPECT_EQ(all.response.hash(), hash);
    EXPECT_EQ(Names(all.response), (std::vector<std::string>{"ItemMaster", "ItemMaster_2", "ThemeMaster"}));
    EXPECT_EQ(all.ChecksumTrailer(), hash);

    // Covers the ways a caller's list can differ: ThemeMaster matches and is left out, ItemMaster
    // has an old checksum and is sent, ItemMaster_2 is not listed and is sent, and Gone is unknown
    // to the server and has no effect.
    pb::GetMasterRequest request = Japanese();
    for (const auto& [name, checksum] : {std::pair{"ThemeMaster", "t1"}, std::pair{"ItemMaster", "old"},
                                         std::pair{"Gone", "g"}}) {
        auto* entry = request.add_checksum_list();
        entry->set_name(name);
        entry->set_checksum(checksum);
    }
    Answer some = GetMaster("", request);
    EXPECT_EQ(Names(some.response), (std::vector<std::string>{"ItemMaster", "ItemMaster_2"}));
    EXPECT_EQ(some.response.modified_list(0).theme().data_list(0).theme_id(), "ItemMaster-row");

    // A table with a name already held replaces the old one, so the hashed text still has three
    // lines and only t1 becomes t2.
    server->master().PutTable(Table("ThemeMaster", "t2"));
    EXPECT_EQ(server->master().Hash(), HexSha256("ItemMaster i1\nItemMaster_2 i2\nThemeMaster t2\n"));
}

TEST_F(MasterServiceTest, WithTablesEveryUnaryAnswerCarriesTheHashTrailer) {
    server->master().SetTables({Table("ThemeMaster", "t1")});
    // Echo belongs to another service, which shows that the trailer is not tied to GetMaster. The
    // trailer string starts empty, so an answer without the trailer fails the comparison with the
    // hash.
    auto sandbox = pb::SandboxService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
    pb::EchoRequest request;
    pb::EchoResponse response;
    sandbox->Echo(&context, request, &response);
    std::string trailer;
    for (const auto& [key, value] : context.GetServerTrailingMetadata())
        if (std::string(key.data(), key.size()) == "master-checksum") trailer = std::string(value.data(), value.size());
    EXPECT_EQ(trailer, server->master().Hash());
}

TEST_F(MasterServiceTest, LogsWhatWasAskedAndWhatWasSent) {
    // The mutex and the lines are declared before the server, so they outlive it; the log callback
    // holds references to both and runs on the server's threads.
    std::mutex guard;
    std::vector<std::string> lines;
    Server logged;
    logged.master().SetLog([&](const std::string& line) {
        std::lock_guard lock(guard);
        lines.push_back(line);
    });
    logged.master().SetTables({Table("ItemMaster", "i1"), Table("ThemeMaster", "t1")});
    logged.Start();
    // Points the fixture's GetMaster at this second server; the one from SetUp keeps running until
    // TearDown.
    stub = pb::MasterService::NewStub(LocalServerTesting::LoopbackChannel(logged.grpcTarget()));
    ASSERT_TRUE(GetMaster("").status.ok());
    pb::GetMasterRequest request = Japanese();
    for (const auto& [name, checksum] : {std::pair{"ThemeMaster", "t1"}, std::pair{"Item Master", "a,b"}}) {
        auto* entry = request.add_checksum_list();
        entry->set_name(name);
        entry->set_checksum(checksum);
    }
    ASSERT_TRUE(GetMaster("", request).status.ok());
    // Shutting down first means no handler is still logging, so the lines can be read below
    // without the lock. The store still gives its hash afterwards.
    logged.Shutdown();
    const std::string hash = logged.master().Hash();
    // An empty checksum list is logged as "-". Spaces, colons and commas separate the parts of a
    // line, so the space and the comma inside values appear as %20 and %2C.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "master get language=ja checksums=-",
                         "master sent ItemMaster,ThemeMaster hash=" + hash,
                         "master get language=ja checksums=ThemeMaster:t1,Item%20Master:a%2Cb",
                         "master sent ItemMaster hash=" + hash,
                     }));
}

// Works on the store alone, in a folder under a temporary root that belongs to the fixture object.
class MasterFolder : public ::testing::Test {
protected:
    std::filesystem::path Folder() { return paths.root() / "master"; }
    void SetUp() override { std::filesystem::create_directories(Folder()); }

    Engine::ScopedPaths paths;
    MasterStore store;
};

TEST_F(MasterFolder, LoadsEveryJsonFileByTheNameInside) {
    // The file is called a.json, yet the table must be known as ItemMaster, the name in its JSON.
    // The two times are written once as a string and once as a number, and both must be read;
    // 4070908800000 also needs more than 32 bits.
    WriteText(Folder() / "a.json", R"({"name": "ItemMaster", "checksum": "i1", "item": {"data_list": [
        {"item_id": "x", "started_time": "4070908800000", "created_time": 12, "type": "FACE"}]}})");
    WriteText(Folder() / "b.json", R"({"name": "SettingMaster", "checksum": "s1", "setting": {"max_post_pin_count": 2}})");
    WriteText(Folder() / "notes.txt", "not a table");
    store.LoadFolder(Folder());
    EXPECT_EQ(store.TableNames(), (std::vector<std::string>{"ItemMaster", "SettingMaster"}));
    // An empty request holds no tables, so the answer has both of them, in name order.
    auto answer = store.Answer({});
    ASSERT_EQ(answer.modified_list_size(), 2);
    EXPECT_EQ(answer.modified_list(0).item().data_list(0).started_time(), 4070908800000);
    EXPECT_EQ(answer.modified_list(0).item().data_list(0).created_time(), 12);
    EXPECT_EQ(answer.modified_list(0).item().data_list(0).type(), pb::FACE);
    EXPECT_EQ(store.Trailer(), HexSha256("ItemMaster i1\nSettingMaster s1\n"));
}

// In each case a.json is good and only b.json is bad, so an empty store afterwards proves that
// loading is all or nothing and does not keep the tables read before the error.
TEST_F(MasterFolder, ABadFileIsNamedAndChangesNothing) {
    struct Case {
        const char* what;
        const char* second;
    };
    const Case cases[] = {
        {"not JSON", "{"},
        {"an unknown field", R"({"name": "ThemeMaster", "colour": 1})"},
        {"a name twice", R"({"name": "ItemMaster", "checksum": "again"})"},
    };
    for (const Case& c : cases) {
        // A new store per case, so that nothing from an earlier case can hide or cause a failure.
        MasterStore fresh;
        WriteText(Folder() / "a.json", R"({"name": "ItemMaster", "checksum": "i1"})");
        WriteText(Folder() / "b.json", c.second);
        try {
            fresh.LoadFolder(Folder());
            ADD_FAILURE() << c.what << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("b.json"), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_FALSE(fresh.HasTables()) << c.what;
        // Without tables there is no trailer value at all, which is different from an empty one.
        EXPECT_EQ(fresh.Trailer(), std::nullopt) << c.what;
    }
    EXPECT_THROW(store.LoadFolder(Folder() / "missing"), std::runtime_error);
}

}  // namespace
}  // namespace MasterServiceTests
