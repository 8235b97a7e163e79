// rpcprobe [--session]: runs a script from stdin, one command per line, against an in-process local
// server and one client core under the test clock (with --session, the core of a network session
// made for the server, with a recording fade handler), and prints one line per event on stdout in the order the
// events happen. Blank lines and lines starting with # are skipped. Frames take no time: only
// `advance` moves the clocks (the core's and the server's together).
//
//   answer RPC CODE [DETAIL]   the next call of RPC (Echo, EchoAuth, RefreshAccessToken) answers
//                              with that status and the rest of the line as detail; 0 is the
//                              normal answer
//   hold RPC | release RPC     the next call of RPC is held at the server | the oldest held one
//                              (or the next hold queued) answers
//   token TOKEN MS             UpdateToken with TOKEN, expiring MS ms after now, and the refresh
//   call NAME [RPC] [flags=N] [rule=ignore|open|closed]
//                              an EchoRequest with text NAME through the sandbox client (Echo by
//                              default, flags 3, rule open), with a cancellation source of its own
//   cancel NAME | pause on|off | resume NAME|0 | clear | shutdown | offline | online
//   noauth open|close          opens a no-auth scope | closes the last one opened
//   header RPC KEY [VALUE] | trailer RPC KEY [VALUE]
//                              adds an entry (the rest of the line, empty when absent) to the
//                              response header | trailer of the next normal answer of RPC (the
//                              next call of RPC that no answer line fails)
//   advance MS                 one frame of MS milliseconds
//   wait                       until no call is on the wire (calls the server holds aside) and no
//                              posted work remains
//
// Events:
//   send LABEL auth=VALUE      a call starts on the channel (LABEL: the Echo text, or refresh;
//                              VALUE: its authorization entry, - when it has none); with
//                              --session followed by cookies=C1|C2|... (- without cookie entries)
//   result LABEL ok | result LABEL error STATUS MESSAGECODE RPCNAME REQUESTID
//   system MESSAGECODE STATUS REQUESTID | controllable MESSAGECODE STATUS REQUESTID
//   loading true|false         every value of the loading flag after its first
//   refresh start | refresh true | refresh false
//   checksum VALUE             (--session) each value of the header receiver's checksum stream
//   connecting open|close      (--session) each loading-indicator call the session makes
// With --session, pause, resume and clear go through the session.
// An empty field prints as -. Exit 0 at the end; a bad line: one line on stderr, exit 2; a wait
// that does not end within 30 s: exit 1.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/config/ServerConfiguration.h"
#include "app/network/NetworkHandler.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/net/AuthServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/SandboxServiceRpcClient.h"
#include "localserver/Server.h"
#include "tools/CallStartRecorder.h"
#include "tools/RecordingFadeHandler.h"
#include "tools/WallTime.h"

namespace {

using namespace Brivel::Net;

constexpr const char* Usage =
    "usage: rpcprobe [--session] < SCRIPT\n"
    "Runs a script against an in-process local server and one client core (--session: the core of a\n"
    "network session with a recording fade handler); one command per line:\n"
    "  answer RPC CODE [DETAIL]   hold RPC   release RPC      (RPC: Echo, EchoAuth, RefreshAccessToken)\n"
    "  token TOKEN MS             call NAME [Echo|EchoAuth] [flags=N] [rule=ignore|open|closed]\n"
    "  cancel NAME   pause on|off   resume NAME|0   clear   shutdown   offline   online\n"
    "  header RPC KEY [VALUE]   trailer RPC KEY [VALUE]   noauth open|close   advance MS   wait\n"
    "Prints one line per event: send, result, system, controllable, loading, refresh; with\n"
    "--session also checksum and connecting, and each send line ends in cookies=C1|C2|...\n";

constexpr double WaitTimeoutSeconds = 30;
constexpr std::chrono::milliseconds HeldSettleTime{30};
constexpr const char* ProbeDeviceId = "rpcprobe-device";

struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct WaitTimedOut : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A word of a line and where the rest of the line after it starts.
struct Word {
    std::string text;
    std::size_t end;
};

std::vector<Word> Words(const std::string& line) {
    std::vector<Word> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at >= line.size()) break;
        const auto start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        words.push_back({line.substr(start, at - start), at});
    }
    return words;
}

std::int64_t ParseNumber(std::string_view text, std::int64_t low, std::int64_t high, const char* what) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw Malformed(std::string(what) + " is not a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ": " + std::string(text));
    return value;
}

std::string MethodPath(const std::string& rpc) {
    if (rpc == "Echo" || rpc == "EchoAuth") return "/pb.SandboxService/" + rpc;
    if (rpc == "RefreshAccessToken") return "/pb.AuthService/RefreshAccessToken";
    throw Malformed("unknown RPC: " + rpc + " (Echo, EchoAuth or RefreshAccessToken)");
}

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

using Tools::WallUnixMillis;

class Probe {
public:
    explicit Probe(bool session) : session_(session) {
        LocalServer::ServerOptions options;
        serverClock_ = std::make_shared<LocalServer::ManualServerClock>(WallUnixMillis());
        options.clock = serverClock_;
        server_ = std::make_unique<LocalServer::Server>(options);
        server_->Start();
        server_->tokens().NameTokensInOrder();
        account_ = server_->CreateTestAccount();

        recorder_.SetHandler([this](const Tools::CallStartRecorder::Start& start) { OnSend(start); });
        if (session_) {
            OpenSession();
        } else {
            GrpcChannelOptions channelOptions;
            channelOptions.interceptors.push_back(recorder_.CreateFactory());
            core_ = std::make_shared<GrpcClient>("http://" + server_->grpcTarget(), std::move(channelOptions),
                                                 std::make_shared<Tools::WallTime>(), nullptr);
            subscriptions_.Add(core_->SystemErrorObservable().Subscribe(
                [this](const std::shared_ptr<const GrpcClientException>& e) { PrintError("system", *e); }));
            subscriptions_.Add(core_->ControllableErrorOnlyObservable().Subscribe(
                [this](const std::shared_ptr<const GrpcClientException>& e) { PrintError("controllable", *e); }));
        }
        subscriptions_.Add(core_->DisplayLoadingObservable().Subscribe([this, first = true](const bool& value) mutable {
            if (std::exchange(first, false)) return;
            Print(std::string("loading ") + (value ? "true" : "false"));
        }));
        sandbox_ = &core_->SandboxService();
        subscriptions_.Add(sandbox_->RegisterIdObservable().Subscribe([this](const std::uint64_t& id) { lastRegistered_ = id; }));
    }

    ~Probe() {
        // Nothing after the script is an event of it.
        printing_ = false;
        recorder_.SetHandler(nullptr);
        subscriptions_.Dispose();
        scopes_.clear();
        core_.reset();
        network_.reset();
        server_->Shutdown();
    }

    void Run(const std::string& line) {
        const auto words = Words(line);
        if (words.empty() || words[0].text.starts_with('#')) return;
        const auto& command = words[0].text;
        const auto count = words.size();
        const auto expect = [&](std::size_t n) {
            if (count != n) throw Malformed(command + " takes " + std::to_string(n - 1) + " argument(s)");
        };
        if (command == "answer") {
            if (count < 3) throw Malformed("answer takes RPC CODE [DETAIL]");
            LocalServer::RpcOutcome outcome;
            outcome.code = static_cast<grpc::StatusCode>(ParseNumber(words[2].text, 0, 16, "the code"));
            auto detailStart = line.find_first_not_of(" \t", words[2].end);
            if (detailStart != std::string::npos) outcome.detail = line.substr(detailStart);
            server_->rpcScript().Enqueue(MethodPath(words[1].text), outcome);
        } else if (command == "hold") {
            expect(2);
            LocalServer::RpcOutcome outcome;
            outcome.hold = true;
            server_->rpcScript().Enqueue(MethodPath(words[1].text), outcome);
        } else if (command == "release") {
            expect(2);
            server_->rpcScript().Release(MethodPath(words[1].text));
        } else if (command == "token") {
            expect(3);
            const auto ms = ParseNumber(words[2].text, -(std::int64_t(1) << 52), std::int64_t(1) << 52, "MS");
            core_->UpdateToken(words[1].text, WallUnixMillis() + ms, [this] { return RefreshToken(); });
        } else if (command == "call") {
            Call(words);
        } else if (command == "cancel") {
            expect(2);
            CallOf(words[1].text).source->Cancel();
        } else if (command == "pause") {
            expect(2);
            if (words[1].text != "on" && words[1].text != "off") throw Malformed("pause takes on or off");
            if (network_)
                network_->PauseRequest(words[1].text == "on");
            else
                core_->PauseRequest(words[1].text == "on");
        } else if (command == "resume") {
            expect(2);
            const auto id = words[1].text == "0" ? 0 : CallOf(words[1].text).requestId;
            if (network_)
                network_->ResumeError(id);
            else
                core_->ResumeError(id);
        } else if (command == "clear") {
            expect(1);
            if (network_)
                network_->ClearRequest();
            else
                core_->ClearRequest();
        } else if (command == "header" || command == "trailer") {
            AddEntry(command == "header", words, line);
        } else if (command == "shutdown") {
            expect(1);
            core_->ShutdownAsync().Forget();
        } else if (command == "offline" || command == "online") {
            expect(1);
            Engine::Platform::Reachability::Set(command == "offline"
                                                    ? Engine::Platform::NetworkReachability::NotReachable
                                                    : Engine::Platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        } else if (command == "noauth") {
            expect(2);
            if (words[1].text == "open") {
                scopes_.push_back(core_->NoAuthScope());
            } else if (words[1].text == "close") {
                if (scopes_.empty()) throw Malformed("noauth close without an open scope");
                scopes_.pop_back();
            } else {
                throw Malformed("noauth takes open or close");
            }
        } else if (command == "advance") {
            expect(2);
            const auto ms = ParseNumber(words[1].text, 0, std::int64_t(1) << 40, "MS");
            serverClock_->Advance(std::chrono::milliseconds(ms));
            clock_.Advance(static_cast<double>(ms) / 1000.0);
        } else if (command == "wait") {
            expect(1);
            Wait();
        } else {
            throw Malformed("unknown command: " + command);
        }
    }

private:
    // A network session for one record on the server; its core is the probe's.
    void OpenSession() {
        nlohmann::json record{{"name", "probe"}, {"api", "http://" + server_->grpcTarget()}, {"secure", false},
                              {"asset", server_->httpBaseUrl() + "/"}};
        nlohmann::json root{{"servers", nlohmann::json::array({record})}};
        auto configuration =
            std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump()));
        Tamsine::NetworkSessionSettings settings;
        settings.configureChannel = [this](GrpcChannelOptions& options) {
            options.interceptors.push_back(recorder_.CreateFactory());
        };
        fade_.onCall = [this](const std::string& call) {
            if (call == "open" || call == "close") Print("connecting " + call);
        };
        network_ = std::make_unique<Tamsine::NetworkHandler>(configuration, fade_, std::move(settings));
        subscriptions_.Add(network_->SystemErrorObservable().Subscribe(
            [this](const std::shared_ptr<const GrpcClientException>& e) { PrintError("system", *e); }));
        subscriptions_.Add(network_->ControllableErrorObservable().Subscribe(
            [this](const std::shared_ptr<const GrpcClientException>& e) { PrintError("controllable", *e); }));
        subscriptions_.Add(network_->HeaderReceiverEntity.UpdateMasterChecksumObservable().Subscribe(
            [this](const std::string& checksum) { Print("checksum " + checksum); }));
        network_->CreateSession(network_->Servers().front());
        core_ = network_->GetClientEntity();
    }

    // header|trailer RPC KEY [VALUE]: keys as gRPC takes them, values of printable ASCII.
    void AddEntry(bool header, const std::vector<Word>& words, const std::string& line) {
        if (words.size() < 3) throw Malformed(words[0].text + " takes RPC KEY [VALUE]");
        const auto& key = words[2].text;
        const bool keyValid = std::all_of(key.begin(), key.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        });
        if (!keyValid || key.starts_with("grpc-") || key.ends_with("-bin"))
            throw Malformed("not a key of a text entry: " + key);
        std::string value;
        const auto valueStart = line.find_first_not_of(" \t", words[2].end);
        if (valueStart != std::string::npos) value = line.substr(valueStart);
        if (!std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c <= 0x7e; }))
            throw Malformed("the value has characters other than printable ASCII");
        LocalServer::MetadataEntries entry{{key, value}};
        if (header)
            server_->rpcScript().AddToNextAnswer(MethodPath(words[1].text), entry, {});
        else
            server_->rpcScript().AddToNextAnswer(MethodPath(words[1].text), {}, entry);
    }

    struct ProbeCall {
        std::shared_ptr<Engine::CancellationTokenSource> source;
        std::uint64_t requestId = 0;
    };

    void Call(const std::vector<Word>& words) {
        if (words.size() < 2) throw Malformed("call takes NAME [RPC] [flags=N] [rule=...]");
        const auto& name = words[1].text;
        bool auth = false;
        auto flag = RequestFlag::Default;
        auto rule = ErrorNotifyRule::Open;
        for (std::size_t i = 2; i < words.size(); ++i) {
            const auto& word = words[i].text;
            if (i == 2 && (word == "Echo" || word == "EchoAuth")) {
                auth = word == "EchoAuth";
            } else if (word.starts_with("flags=")) {
                flag = static_cast<RequestFlag>(ParseNumber(std::string_view(word).substr(6), 0, 7, "flags"));
            } else if (word == "rule=ignore") {
                rule = ErrorNotifyRule::Ignore;
            } else if (word == "rule=open") {
                rule = ErrorNotifyRule::Open;
            } else if (word == "rule=closed") {
                rule = ErrorNotifyRule::Closed;
            } else {
                throw Malformed("unexpected in call: " + word);
            }
        }
        ProbeCall call{std::make_shared<Engine::CancellationTokenSource>(), 0};
        auto args = std::make_shared<const RequestArgs>(flag, rule, call.source->Token());
        lastRegistered_ = 0;
        RunCall(name, auth, std::move(args)).Forget();
        call.requestId = lastRegistered_;
        calls_[name] = std::move(call);
    }

    Engine::Task<void> RunCall(std::string name, bool auth, std::shared_ptr<const RequestArgs> args) {
        pb::EchoRequest request;
        request.set_msg(name);
        // Picked before the await: g++ 12 mishandles a conditional inside co_await.
        auto answer = auth ? sandbox_->EchoAuthAsync(request, args) : sandbox_->EchoAsync(request, args);
        auto result = co_await answer;
        PrintResult(name, result.Error);
    }

    Engine::Task<bool> RefreshToken() {
        Print("refresh start");
        bool refreshed = false;
        {
            auto scope = core_->NoAuthScope();
            pb::RefreshAccessTokenRequest request;
            request.set_refresh_token(account_.refreshToken);
            request.set_device_id(ProbeDeviceId);
            auto result = co_await core_->AuthService().RefreshAccessTokenAsync(request, refreshArgs_);
            PrintResult("refresh", result.Error);
            if (!result.HasError() && result.Result->result() == pb::RefreshAccessTokenResponse::SUCCESS) {
                core_->UpdateToken(result.Result->access_token().token(), result.Result->access_token().expire_at(),
                                   [this] { return RefreshToken(); });
                refreshed = true;
            }
        }
        Print(refreshed ? "refresh true" : "refresh false");
        co_return refreshed;
    }

    ProbeCall& CallOf(const std::string& name) {
        auto found = calls_.find(name);
        if (found == calls_.end()) throw Malformed("no call named " + name);
        return found->second;
    }

    void Wait() {
        auto& script = server_->rpcScript();
        const auto settled = [&] {
            return recorder_.LiveCalls() <= static_cast<int>(script.HeldCount()) &&
                   Engine::MainThread::PendingCount() == 0;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(WaitTimeoutSeconds);
        for (;;) {
            const auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0 || !clock_.PumpUntil(settled, left)) throw WaitTimedOut("calls still on the wire after 30 s");
            if (recorder_.LiveCalls() == 0) return;
            // Held calls: a hold whose caller has just gone still counts at the server until it
            // notices, so the state must last a moment to be taken as settled.
            const auto since = std::chrono::steady_clock::now();
            bool stable = true;
            while (std::chrono::steady_clock::now() - since < HeldSettleTime) {
                Engine::MainThread::WaitForWork(0.005);
                Engine::MainThread::Drain();
                if (!settled()) {
                    stable = false;
                    break;
                }
            }
            if (stable) return;
        }
    }

    void OnSend(const Tools::CallStartRecorder::Start& start) {
        std::string label = start.method;
        if (start.method == "/pb.AuthService/RefreshAccessToken") {
            label = "refresh";
        } else if (start.method.starts_with("/pb.SandboxService/")) {
            pb::EchoRequest request;
            if (request.ParseFromString(start.request)) label = request.msg();
        }
        auto authorization = start.metadata.find("authorization");
        std::string sent = "send " + label + " auth=" + (authorization == start.metadata.end() ? "-" : OrDash(authorization->second));
        if (session_) {
            std::string cookies;
            for (auto [it, end] = start.metadata.equal_range("cookie"); it != end; ++it)
                cookies += (cookies.empty() ? "" : "|") + it->second;
            sent += " cookies=" + (start.metadata.count("cookie") ? cookies : std::string("-"));
        }
        Print(sent);
    }

    void PrintResult(const std::string& label, const std::shared_ptr<const GrpcClientException>& error) {
        if (!error) {
            Print("result " + label + " ok");
            return;
        }
        Print("result " + label + " error " + std::to_string(static_cast<int>(error->StatusCode())) + " " +
              OrDash(error->MessageCode()) + " " + OrDash(error->param->rpcName) + " " +
              std::to_string(error->RequestId()));
    }

    void PrintError(const char* stream, const GrpcClientException& e) {
        Print(std::string(stream) + " " + OrDash(e.MessageCode()) + " " + std::to_string(static_cast<int>(e.StatusCode())) +
              " " + std::to_string(e.RequestId()));
    }

    void Print(const std::string& line) {
        if (printing_) std::cout << line << '\n' << std::flush;
    }

    Engine::TestClock clock_;
    std::shared_ptr<LocalServer::ManualServerClock> serverClock_;
    std::unique_ptr<LocalServer::Server> server_;
    LocalServer::TestAccount account_;
    Tools::CallStartRecorder recorder_;
    bool session_ = false;
    Tools::RecordingFadeHandler fade_;
    std::unique_ptr<Tamsine::NetworkHandler> network_;
    std::shared_ptr<GrpcClient> core_;
    SandboxServiceRpcClient* sandbox_ = nullptr;
    const std::shared_ptr<const RequestArgs> refreshArgs_ =
        std::make_shared<const RequestArgs>(RequestFlag::Retryable, ErrorNotifyRule::Open);
    std::map<std::string, ProbeCall> calls_;
    std::vector<Brivel::IndexCounter::Scope> scopes_;
    Engine::CompositeDisposable subscriptions_;
    std::uint64_t lastRegistered_ = 0;
    bool printing_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    bool session = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--session" && !session) {
            session = true;
            continue;
        }
        std::cerr << "rpcprobe: unknown argument: " << argv[i] << "\n";
        return 2;
    }
    int exitCode = 0;
    {
        Probe probe(session);
        std::string line;
        int number = 0;
        while (std::getline(std::cin, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            try {
                probe.Run(line);
            } catch (const Malformed& bad) {
                std::cerr << "rpcprobe: line " << number << ": " << bad.what() << "\n";
                exitCode = 2;
                break;
            } catch (const WaitTimedOut& stalled) {
                std::cerr << "rpcprobe: line " << number << ": " << stalled.what() << "\n";
                exitCode = 1;
                break;
            }
        }
    }
    return exitCode;
}
