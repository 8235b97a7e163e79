#include <gtest/gtest.h>

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/HttpServer.h"
#include "proto/upload.grpc.pb.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The localserver program beside this test binary, its stdout on a pipe.
class ScriptedServerProgram {
public:
    explicit ScriptedServerProgram(std::vector<std::string> arguments) {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        auto path = (fs::read_symlink("/proc/self/exe").parent_path() / "localserver").string();
        std::vector<char*> argv{path.data()};
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~ScriptedServerProgram() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    // The next line of standard output, or "" when none comes in time.
    std::string ReadLine(std::chrono::milliseconds within = 30s) { return ReadLineOf(out_, within); }
    std::string ReadErrorLine() { return ReadLineOf(err_, 30s); }

    int Wait() {
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Stop() {
        kill(pid_, SIGTERM);
        return Wait();
    }

private:
    static std::string ReadLineOf(int fd, std::chrono::milliseconds within) {
        std::string line;
        const auto giveUp = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < giveUp) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return "";
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool ended_ = false;
};

int HttpPortOf(const std::string& ready) {
    const auto at = ready.find("http=127.0.0.1:");
    return at == std::string::npos ? 0 : std::stoi(ready.substr(at + 15));
}

TEST(LocalServerScriptTest, FailuresDelaysAndTheRequestLog) {
    const fs::path root = fs::temp_directory_path() / ("localserver-script-" + std::to_string(::getpid()));
    fs::create_directories(root);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) std::ofstream(root / name) << name;

    ScriptedServerProgram program({"--static", root.string(), "--fail", "/a.txt=503x2", "--fail", "/b.txt=404", "--delay",
                                   "/c.txt=0.5", "--log"});
    const std::string ready = program.ReadLine();
    const int port = HttpPortOf(ready);
    ASSERT_GT(port, 0) << ready;
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);

    // The first two requests fail, then the file is served; the other path fails every time.
    std::vector<int> statuses;
    for (const char* path : {"/a.txt", "/a.txt", "/a.txt", "/b.txt", "/b.txt"}) {
        auto res = client.Get(path);
        statuses.push_back(res ? res->status : -1);
    }
    EXPECT_EQ(statuses, (std::vector<int>{503, 503, 200, 404, 404}));

    const auto start = std::chrono::steady_clock::now();
    auto delayed = client.Get("/c.txt");
    ASSERT_TRUE(delayed);
    EXPECT_EQ(delayed->status, 200);
    EXPECT_EQ(delayed->body, "c.txt");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);

    // One line per request, each there as soon as its answer went.
    for (const char* expected : {"http GET /a.txt 503", "http GET /a.txt 503", "http GET /a.txt 200", "http GET /b.txt 404",
                                 "http GET /b.txt 404", "http GET /c.txt 200"})
        EXPECT_EQ(program.ReadLine(5s), expected);
    auto missing = client.Get("/none");
    EXPECT_EQ(program.ReadLine(5s), "http GET /none 404");
    // A decoded path with a line break or a space stays one line of three fields.
    auto forged = client.Get("/x%0Ahttp%20GET%20/a.txt%20200");
    EXPECT_EQ(program.ReadLine(5s), "http GET /x%0Ahttp%20GET%20/a.txt%20200 404");
    EXPECT_EQ(program.Stop(), 0);
    fs::remove_all(root);
}

std::string GrpcTargetOf(const std::string& ready) {
    const auto at = ready.find("grpc=");
    return at == std::string::npos ? "" : ready.substr(at + 5, ready.find(' ', at) - at - 5);
}

TEST(LocalServerScriptTest, APresignBaseATestTokenAndOneLogLinePerCall) {
    ScriptedServerProgram program({"--presign-base", "https://objects.example.test/", "--test-token", "tok-123", "--log"});
    const std::string ready = program.ReadLine();
    const auto target = GrpcTargetOf(ready);
    ASSERT_FALSE(target.empty()) << ready;
    auto stub = pb::UploadService::NewStub(LocalServerTesting::LoopbackChannel(target));
    for (const char* authorization : {"Bearer tok-123", "Bearer tok-124"}) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 20s);
        context.AddMetadata("authorization", authorization);
        pb::GetPresignedURLRequest request;
        pb::GetPresignedURLResponse response;
        const auto status = stub->GetPresignedURL(&context, request, &response);
        if (std::string(authorization).ends_with("123")) {
            ASSERT_TRUE(status.ok()) << status.error_message();
            EXPECT_EQ(response.presigned_url(), "https://objects.example.test/put/0");
            EXPECT_EQ(response.display_url(), "https://objects.example.test/file/0");
        } else {
            EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAUTHENTICATED);
        }
    }
    EXPECT_EQ(program.ReadLine(5s), "rpc /pb.UploadService/GetPresignedURL OK");
    EXPECT_EQ(program.ReadLine(5s), "rpc /pb.UploadService/GetPresignedURL UNAUTHENTICATED");
    httplib::Client client("127.0.0.1", HttpPortOf(ready));
    ASSERT_TRUE(client.Put("/put/0", "bytes", "image/jpeg"));
    EXPECT_EQ(program.ReadLine(5s), "http PUT /put/0 200");
    ASSERT_TRUE(client.Get("/file/0"));
    EXPECT_EQ(program.ReadLine(5s), "http GET /file/0 200");
    EXPECT_EQ(program.Stop(), 0);
}

TEST(LocalServerScriptTest, HelpAndBadScripts) {
    ScriptedServerProgram help({"--help"});
    EXPECT_TRUE(help.ReadLine().starts_with("usage: localserver"));
    EXPECT_EQ(help.Wait(), 0);
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--fail", "/a=99"}, {"--fail", "a=500"}, {"--fail", "/a=500x0"}, {"--fail", "/a"}, {"--delay", "/a=-1"},
             {"--delay", "/a=soon"}, {"--unknown"}, {"--fail"}, {"--presign-base", "ftp://x"},
             {"--presign-base", "https://"}, {"--presign-base", "http://a b"}, {"--test-token", ""},
             {"--test-token", "a\nb"}, {"--test-token"}}) {
        SCOPED_TRACE(bad.front() + " " + (bad.size() > 1 ? bad[1] : ""));
        ScriptedServerProgram program(bad);
        EXPECT_TRUE(program.ReadErrorLine().starts_with("localserver: "));
        EXPECT_EQ(program.Wait(), 2);
    }
}

TEST(HttpServerScriptTest, ADelayHoldsEveryAnswerAndTheLogSeesDroppedOnes) {
    LocalServer::HttpServer server;
    std::mutex lines;
    std::vector<std::string> log;
    server.SetRequestLog([&](const std::string& method, const std::string& path, int status) {
        std::lock_guard lock(lines);
        log.push_back(method + " " + path + " " + std::to_string(status));
    });
    server.ScriptFailure("/dropped", LocalServer::FailureScript{0, 0, true, 1});
    server.Start();
    EXPECT_THROW(server.SetRequestLog({}), std::runtime_error);
    server.ScriptDelay("/held", 0.2);
    httplib::Client client("127.0.0.1", server.port());
    for (int i = 0; i < 2; ++i) {
        const auto start = std::chrono::steady_clock::now();
        client.Get("/held");
        EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms) << "request " << i;
    }
    server.ScriptDelay("/held", 0);
    client.Get("/held");
    client.Get("/dropped");
    server.Stop();
    std::lock_guard lock(lines);
    EXPECT_EQ(log, (std::vector<std::string>{"GET /held 404", "GET /held 404", "GET /held 404", "GET /dropped 0"}));
}

}  // namespace
