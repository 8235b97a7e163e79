#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <fstream>

#include "LocalServerFixture.h"
#include "engine/platform/token/IdentityToken.h"
#include "proto/activity_notify.grpc.pb.h"
#include "proto/auth.grpc.pb.h"
#include "proto/news.grpc.pb.h"
#include "proto/sandbox.grpc.pb.h"
#include "proto/shop.grpc.pb.h"
#include "proto/user.grpc.pb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program is built next to this test binary.
fs::path ProgramPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "localserver"; }

// Runs the program with its stdout on a pipe.
class Program {
public:
    explicit Program(std::vector<std::string> arguments) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        auto path = ProgramPath().string();
        std::vector<char*> argv{path.data()};
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Program() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    bool started() const { return pid_ > 0; }

    // The first line of output, or "" when none comes within the time.
    std::string ReadLine(std::chrono::milliseconds within) {
        std::string line;
        auto giveUp = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < giveUp) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return "";
    }

    // The exit status after the signal, or -1.
    int StopWith(int signal) {
        kill(pid_, signal);
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int Wait() {
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool waited_ = false;
};

// The auth service of a started program, at the gRPC address its first line names; none when
// the line names none.
std::unique_ptr<pb::AuthService::Stub> AuthServiceOf(Program& program) {
    const auto line = program.ReadLine(30s);
    int grpcPort = 0;
    if (std::sscanf(line.c_str(), "grpc=127.0.0.1:%d", &grpcPort) != 1) {
        ADD_FAILURE() << "no gRPC address in: " << line;
        return nullptr;
    }
    return pb::AuthService::NewStub(LocalServerTesting::LoopbackChannel("127.0.0.1:" + std::to_string(grpcPort)));
}

// The channel to a started program's gRPC address and the access token of a guest signed in there
// as uid; no token when either fails.
std::pair<std::shared_ptr<grpc::Channel>, std::string> SignedInGuestOf(Program& program, const std::string& uid) {
    const auto line = program.ReadLine(30s);
    int grpcPort = 0;
    if (std::sscanf(line.c_str(), "grpc=127.0.0.1:%d", &grpcPort) != 1) {
        ADD_FAILURE() << "no gRPC address in: " << line;
        return {};
    }
    auto channel = LocalServerTesting::LoopbackChannel("127.0.0.1:" + std::to_string(grpcPort));
    grpc::ClientContext signInContext;
    signInContext.set_deadline(std::chrono::system_clock::now() + 10s);
    pb::SignInRequest request;
    request.set_uid(uid);
    request.set_device_id("device");
    request.set_sign_in_type(pb::SignInType::GUEST);
    pb::SignInResponse signIn;
    if (const grpc::Status status = pb::AuthService::NewStub(channel)->SignIn(&signInContext, request, &signIn);
        !status.ok()) {
        ADD_FAILURE() << "sign-in as " << uid << ": " << status.error_message();
        return {channel, ""};
    }
    return {channel, signIn.access_token().token()};
}

TEST(LocalServerProgramTest, PrintsItsAddressesThenAnswersEchoUntilSignalled) {
    ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Program program({"--port", "0"});
        ASSERT_TRUE(program.started());
        auto line = program.ReadLine(30s);
        int grpcPort = 0, httpPort = 0, consumed = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "grpc=127.0.0.1:%d http=127.0.0.1:%d%n", &grpcPort, &httpPort, &consumed), 2)
            << line;
        EXPECT_EQ(static_cast<std::size_t>(consumed), line.size()) << line;
        EXPECT_EQ(line, "grpc=127.0.0.1:" + std::to_string(grpcPort) + " http=127.0.0.1:" + std::to_string(httpPort));
        EXPECT_GT(grpcPort, 0);
        EXPECT_GT(httpPort, 0);

        auto stub = pb::SandboxService::NewStub(LocalServerTesting::LoopbackChannel("127.0.0.1:" + std::to_string(grpcPort)));
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        pb::EchoRequest request;
        request.set_msg("ping");
        pb::EchoResponse reply;
        auto status = stub->Echo(&context, request, &reply);
        ASSERT_TRUE(status.ok()) << status.error_message();
        EXPECT_EQ(reply.msg(), "ping");

        EXPECT_EQ(program.StopWith(signal), 0);
    }
}

TEST(LocalServerProgramTest, SeedsGuestsAndChecksProviderTokensWithTheKeyFile) {
    const fs::path keyFile = fs::temp_directory_path() / ("localserver-idp-" + std::to_string(getpid()));
    std::ofstream(keyFile) << "program-test-secret\n";
    Program program({"--seed-guest", "seed-1", "--idp-secret-file", keyFile.string()});
    ASSERT_TRUE(program.started());
    auto auth = AuthServiceOf(program);
    ASSERT_NE(auth, nullptr);
    auto signIn = [&](pb::SignInType::Enum type, const std::string& uid, const std::string& token) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        pb::SignInRequest request;
        request.set_uid(uid);
        request.set_idaas_token(token);
        request.set_device_id("device");
        request.set_sign_in_type(type);
        pb::SignInResponse reply;
        const auto status = auth->SignIn(&context, request, &reply);
        return std::make_pair(status.error_code(), reply);
    };

    const auto [guestStatus, guest] = signIn(pb::SignInType::GUEST, "seed-1", "");
    ASSERT_EQ(guestStatus, grpc::StatusCode::OK);
    EXPECT_EQ(guest.result(), pb::SignInResponse::SUCCESS);
    EXPECT_EQ(guest.profile().avatars_size(), 3);

    const auto expiry = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count() + 3600;
    using Engine::Platform::IdentityToken;
    const auto withKey = IdentityToken::Sign({"google", "nobody", expiry, ""}, "program-test-secret");
    const auto withOther = IdentityToken::Sign({"google", "nobody", expiry, ""}, "another-secret");
    // A token under the file's key verifies (its user has no account); another key's does not.
    EXPECT_EQ(signIn(pb::SignInType::SOCIAL, "", withKey).second.result(), pb::SignInResponse::NOT_FOUND);
    EXPECT_EQ(signIn(pb::SignInType::SOCIAL, "", withOther).first, grpc::StatusCode::INVALID_ARGUMENT);
    EXPECT_EQ(program.StopWith(SIGTERM), 0);

    fs::remove(keyFile);
    Program missingKey({"--idp-secret-file", keyFile.string()});
    ASSERT_TRUE(missingKey.started());
    EXPECT_EQ(missingKey.Wait(), 1);
}

TEST(LocalServerProgramTest, SeedsAccountsFromTheSeedFileAndRefusesABadOne) {
    const fs::path seedFile = fs::temp_directory_path() / ("localserver-seed-" + std::to_string(getpid()) + ".json");
    std::ofstream(seedFile) << R"({"accounts": [{"uid": "seeded-1", "signin": {"wallet": {"primary_paid_coin": "4"}}}]})";
    {
        Program program({"--seed", seedFile.string()});
        ASSERT_TRUE(program.started());
        auto auth = AuthServiceOf(program);
        ASSERT_NE(auth, nullptr);
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        pb::SignInRequest request;
        request.set_uid("seeded-1");
        request.set_device_id("device");
        request.set_sign_in_type(pb::SignInType::GUEST);
        pb::SignInResponse reply;
        ASSERT_TRUE(auth->SignIn(&context, request, &reply).ok());
        EXPECT_EQ(reply.result(), pb::SignInResponse::SUCCESS);
        EXPECT_EQ(reply.wallet().primary_paid_coin(), "4");
        EXPECT_EQ(program.StopWith(SIGTERM), 0);
    }
    std::ofstream(seedFile) << R"({"accounts": [{"uid": 5}]})";
    Program badSeed({"--seed", seedFile.string()});
    ASSERT_TRUE(badSeed.started());
    EXPECT_EQ(badSeed.Wait(), 1);
    fs::remove(seedFile);
    Program missingSeed({"--seed", seedFile.string()});
    ASSERT_TRUE(missingSeed.started());
    EXPECT_EQ(missingSeed.Wait(), 1);
}

TEST(LocalServerProgramTest, ServesTheShopsOfTheShopsFileAndRefusesABadOne) {
    const auto stem = fs::temp_directory_path() / ("localserver-shops-" + std::to_string(getpid()));
    const fs::path seedFile = stem.string() + "-seed.json", shopsFile = stem.string() + ".json";
    std::ofstream(seedFile) << R"({"accounts": [{"uid": "buyer"}]})";
    std::ofstream(shopsFile) << R"({"shops": [{"detail": {"shopId": "gacha", "shopName": "Gacha"}}]})";
    {
        Program program({"--seed", seedFile.string(), "--shops", shopsFile.string()});
        ASSERT_TRUE(program.started());
        const auto [channel, token] = SignedInGuestOf(program, "buyer");
        ASSERT_FALSE(token.empty());
        auto context = LocalServerTesting::CallContext(token);
        pb::GetShopListResponse list;
        ASSERT_TRUE(pb::ShopService::NewStub(channel)->GetShopList(context.get(), {}, &list).ok());
        ASSERT_EQ(list.shop_list_size(), 1);
        EXPECT_EQ(list.shop_list(0).shop_name(), "Gacha");
        EXPECT_EQ(program.StopWith(SIGTERM), 0);
    }
    std::ofstream(shopsFile) << R"({"shops": [{"detail": {"shopId": "gacha"}, "colour": "red"}]})";
    Program badShops({"--shops", shopsFile.string()});
    ASSERT_TRUE(badShops.started());
    EXPECT_EQ(badShops.Wait(), 1);
    fs::remove(shopsFile);
    fs::remove(seedFile);
    Program missingShops({"--shops", shopsFile.string()});
    ASSERT_TRUE(missingShops.started());
    EXPECT_EQ(missingShops.Wait(), 1);
}

TEST(LocalServerProgramTest, TheAuthenticationFlagsSetTheServersPolicy) {
    Program program({"--service-closed", "--signup-limit", "5", "--min-client-version", "2.1", "--seed-guest", "seed-2",
                     "--token-lifetime", "60"});
    ASSERT_TRUE(program.started());
    auto auth = AuthServiceOf(program);
    ASSERT_NE(auth, nullptr);
    {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        pb::SignUpRequest request;
        request.set_device_id("device");
        request.set_client_version("3.0");
        pb::SignUpResponse reply;
        ASSERT_TRUE(auth->SignUp(&context, request, &reply).ok());
        EXPECT_EQ(reply.result(), pb::SignUpResponse::SERVICE_CLOSED);
        EXPECT_EQ(reply.limit_create_count(), 5);
    }
    for (const std::string& version : std::vector<std::string>{"2.0.9", "2.1"}) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        pb::SignInRequest request;
        request.set_uid("seed-2");
        request.set_device_id("device");
        request.set_client_version(version);
        request.set_sign_in_type(pb::SignInType::GUEST);
        pb::SignInResponse reply;
        ASSERT_TRUE(auth->SignIn(&context, request, &reply).ok());
        if (version == "2.0.9") {
            EXPECT_EQ(reply.result(), pb::SignInResponse::CLIENT_UPDATE_REQUIRED);
        } else {
            EXPECT_EQ(reply.result(), pb::SignInResponse::SUCCESS);
            // The machine's clock moves between the two readings.
            EXPECT_NEAR(reply.access_token().expire_at() - reply.server_time(), 60'000, 1000);
        }
    }
    EXPECT_EQ(program.StopWith(SIGTERM), 0);
}

TEST(LocalServerProgramTest, PagesTheSeededActivityListByTheActivityPageSize) {
    const fs::path seedFile = fs::temp_directory_path() / ("localserver-activity-" + std::to_string(getpid()) + ".json");
    std::ofstream(seedFile) << R"({"accounts": [{"uid": "reader"}], "activity": {"reader": {"activity_list": [
        {"id": "a1", "mix": {}}, {"id": "a2", "mix": {}}, {"id": "a3", "follow": {}}]}}})";
    Program program({"--seed", seedFile.string(), "--activity-page", "2"});
    ASSERT_TRUE(program.started());
    const auto [channel, token] = SignedInGuestOf(program, "reader");
    ASSERT_FALSE(token.empty());
    auto stub = pb::ActivityNotifyService::NewStub(channel);
    pb::GetNotifyListResponse first, second;
    ASSERT_TRUE(stub->GetNotifyList(LocalServerTesting::CallContext(token).get(), {}, &first).ok());
    ASSERT_EQ(first.activity_list_size(), 2);
    EXPECT_TRUE(first.has_next());
    pb::GetNotifyListRequest next;
    next.set_offset_id("a2");
    ASSERT_TRUE(
        stub->GetNotifyList(LocalServerTesting::CallContext(token).get(), next, &second).ok());
    ASSERT_EQ(second.activity_list_size(), 1);
    EXPECT_EQ(second.activity_list(0).id(), "a3");
    EXPECT_FALSE(second.has_next());
    EXPECT_EQ(program.StopWith(SIGTERM), 0);
    fs::remove(seedFile);
}

TEST(LocalServerProgramTest, PagesTheSeededNewsByTheNewsPageSize) {
    const fs::path seedFile = fs::temp_directory_path() / ("localserver-news-" + std::to_string(getpid()) + ".json");
    std::ofstream(seedFile) << R"({"news": [{"id": "n1"}, {"id": "n2"}, {"id": "n3"}],
        "accounts": [{"uid": "reader", "news_read": ["n3"]}]})";
    Program program({"--seed", seedFile.string(), "--news-page", "2"});
    ASSERT_TRUE(program.started());
    const auto [channel, token] = SignedInGuestOf(program, "reader");
    ASSERT_FALSE(token.empty());
    auto stub = pb::NewsService::NewStub(channel);
    pb::GetNewsListResponse first, second;
    ASSERT_TRUE(stub->GetNewsList(LocalServerTesting::CallContext(token).get(), {}, &first).ok());
    ASSERT_EQ(first.news_list_size(), 2);
    EXPECT_TRUE(first.has_next());
    EXPECT_EQ(first.unread_count(), 2);
    pb::GetNewsListRequest next;
    next.set_offset_id("n2");
    ASSERT_TRUE(stub->GetNewsList(LocalServerTesting::CallContext(token).get(), next, &second).ok());
    ASSERT_EQ(second.news_list_size(), 1);
    EXPECT_EQ(second.news_list(0).id(), "n3");
    EXPECT_TRUE(second.news_list(0).is_read());
    EXPECT_FALSE(second.has_next());
    EXPECT_EQ(program.StopWith(SIGTERM), 0);
    fs::remove(seedFile);
}

TEST(LocalServerProgramTest, TheLogTellsTheDeletedAccountAndItsReasonCodeButNotItsText) {
    Program program({"--seed-guest", "leaving", "--log"});
    ASSERT_TRUE(program.started());
    const auto [channel, token] = SignedInGuestOf(program, "leaving");
    ASSERT_FALSE(token.empty());
    pb::DeleteUserRequest request;
    request.set_reason_cd(pb::DeleteUserReasonCode::TOO_MANY_NOTIFICATIONS);
    request.set_reason("my secret reason");
    pb::DeleteUserResponse reply;
    ASSERT_TRUE(pb::UserService::NewStub(channel)->DeleteUser(LocalServerTesting::CallContext(token).get(), request, &reply).ok());
    EXPECT_EQ(reply.result(), pb::DeleteUserResponse::SUCCESS);
    std::vector<std::string> lines;
    for (auto line = program.ReadLine(10s); !line.empty(); line = program.ReadLine(10s)) {
        lines.push_back(line);
        if (line == "rpc /pb.UserService/DeleteUser OK") break;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "delete leaving 2"), lines.end());
    for (const auto& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    EXPECT_EQ(program.StopWith(SIGTERM), 0);
}

TEST(LocalServerProgramTest, BadArgumentsExitWithUsage) {
    for (std::vector<std::string> arguments : std::vector<std::vector<std::string>>{
             {"--port"}, {"--port", "x"}, {"--port", "70000"}, {"--unknown", "1"}, {"--seed-guest"},
             {"--seed-guest", "has space"}, {"--seed"}, {"--signup-limit", "-1"}, {"--token-lifetime", "0"},
             {"--refresh-lifetime", "1.5"}, {"--min-client-version", "1..2"}, {"--min-client-version", "v1"},
             {"--service-closed", "--bogus"}, {"--activity-page", "0"}, {"--activity-page", "x"},
             {"--news-page", "0"}, {"--news-page", "x"}}) {
        Program program(arguments);
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.Wait(), 2);
    }
    Program missingRoot({"--static", "/nonexistent/folder/for/localserver"});
    ASSERT_TRUE(missingRoot.started());
    EXPECT_EQ(missingRoot.Wait(), 1);
}

}  // namespace
