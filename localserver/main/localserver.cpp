// localserver: the loopback game, content and object-store servers for development and tests.
//   localserver [--port P] [--http-port Q] [--static DIR] [--fail PATH=STATUS[xN]]...
//               [--delay PATH=SECONDS]... [--presign-base URL] [--test-token T] [--master DIR]
//               [--seed-guest UID]... [--seed FILE] [--activity-page N] [--news-page N] [--shops FILE] [--trades FILE] [--idp-secret-file FILE] [--signup-limit N]
//               [--refresh-lifetime S] [--token-lifetime S] [--service-closed]
//               [--min-client-version V] [--demo-posts] [--log]
// Prints "grpc=127.0.0.1:P http=127.0.0.1:Q" once both sides listen, then serves until SIGINT or
// SIGTERM. Port 0 (the default) lets the system choose. --fail answers requests for PATH with
// STATUS (the first N of them, else all); --delay holds every answer for PATH back;
// --presign-base makes upload slots point at URL instead of the HTTP side; --test-token makes T a
// valid access token of a test user; --log prints "rpc PATH STATUS" for each call answered (STATUS
// the gRPC code's name) and "http METHOD PATH STATUS" for each HTTP request answered, each line
// flushed as it is written. --master serves the master tables of DIR's *.json files (one
// pb.MasterData each, in protobuf's JSON form); with --log each GetMaster adds "master get
// language=CODE checksums=NAME:CHECKSUM,..." and "master sent NAME,...|- hash=HASH", and each
// account deleted "delete UID CODE" (its reason code; the reason text is never printed).
// --seed-guest makes a guest account with that uid and three avatars (the first with a thumbnail
// address, the other two without one). --seed FILE seeds accounts with their sign-in answers,
// items, follows, fan clubs and favourites, the users and posts that exist, the feeds and the
// limits from a JSON file (see SeedFile.h); --activity-page N is the number of activities of a
// GetNotifyList page (from 1, default 20); --news-page N the number of notices of a GetNewsList
// page (from 1, default 10); --shops FILE adds the shops of a shops file (see
// ShopFile.h) after the seed's, with the page size of the closed-shop list; --trades FILE sets the trade rules,
// fees, listings and histories TradeService works on (see TradeFile.h). Provider ID tokens are checked with the identity
// stand-ins' key: the first line of --idp-secret-file, else the environment's PLUMETTA_IDPSECRET
// (the app's IdpSecret setting); without either every provider token is refused. The key is
// never taken on the command line, where other users could read it. --signup-limit is the
// number of accounts a device may make a server day (default 3); refresh and access tokens last
// --refresh-lifetime (default 30 days) and --token-lifetime (default 3600) seconds;
// --service-closed refuses every sign-up SERVICE_CLOSED; clients below --min-client-version
// (dotted numbers) are answered CLIENT_UPDATE_REQUIRED. --demo-posts adds a few posts of made-up
// users in the placeholder catalogue's items to the recommendation and timeline feeds, after what
// the seed lists.
#include <google/protobuf/stubs/common.h>
#include <grpcpp/support/status_code_enum.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localserver/ActivityStore.h"
#include "localserver/DemoPosts.h"
#include "localserver/NewsStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ShopStore.h"
#include "localserver/TradeStore.h"

namespace {

constexpr const char* usage =
    "usage: localserver [--port P] [--http-port Q] [--static DIR] [--fail PATH=STATUS[xN]]... "
    "[--delay PATH=SECONDS]... [--presign-base URL] [--test-token T] [--master DIR] [--seed-guest UID]... [--seed FILE] "
    "[--activity-page N] [--news-page N] [--shops FILE] [--trades FILE] [--idp-secret-file FILE] [--signup-limit N] [--refresh-lifetime S] [--token-lifetime S] [--service-closed] "
    "[--min-client-version V] [--demo-posts] [--log]";

std::optional<int> ParseWholeNumber(std::string_view text, int most) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > most) return std::nullopt;
    return value;
}

std::optional<int> ParsePort(std::string_view text) { return ParseWholeNumber(text, 65535); }

// "PATH=VALUE" with PATH starting with "/"; the value is after the last "=".
std::optional<std::pair<std::string, std::string_view>> SplitScript(std::string_view text) {
    const auto equals = text.rfind('=');
    if (equals == std::string_view::npos || equals == 0 || text.front() != '/') return std::nullopt;
    return std::make_pair(std::string(text.substr(0, equals)), text.substr(equals + 1));
}

struct Arguments {
    LocalServer::ServerOptions options;
    std::vector<std::pair<std::string, LocalServer::FailureScript>> failures;
    std::vector<std::pair<std::string, double>> delays;
    std::string masterFolder;
    std::vector<std::string> seedGuests;
    std::string seedFile;
    std::string shopsFile;
    std::string tradesFile;
    int activityPage = 0;  // 0: the store's default
    int newsPage = 0;      // 0: the store's default
    std::string idpSecretFile;
    bool log = false;
    bool demoPosts = false;
    bool help = false;
};

bool ParseFailure(std::string_view value, Arguments& parsed) {
    auto script = SplitScript(value);
    if (!script) return false;
    auto [path, answer] = *script;
    LocalServer::FailureScript failure;
    const auto times = answer.find('x');
    auto status = ParseWholeNumber(answer.substr(0, times), 599);
    if (!status || *status < 100) return false;
    failure.status = *status;
    if (times != std::string_view::npos) {
        auto count = ParseWholeNumber(answer.substr(times + 1), 1000000000);
        if (!count || *count < 1) return false;
        failure.times = *count;
    }
    parsed.failures.emplace_back(std::move(path), failure);
    return true;
}

bool ParseDelay(std::string_view value, Arguments& parsed) {
    auto script = SplitScript(value);
    if (!script) return false;
    const std::string seconds(script->second);
    if (seconds.empty() || seconds.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double parsedSeconds = std::strtod(seconds.c_str(), &end);
    if (end != seconds.c_str() + seconds.size() || !std::isfinite(parsedSeconds) || parsedSeconds > 86400) return false;
    parsed.delays.emplace_back(std::move(script->first), parsedSeconds);
    return true;
}

// "http://" or "https://" with a host, and nothing that could break a header or a log line; a
// trailing "/" is dropped so that slot addresses read BASE/put/k.
bool ParsePresignBase(std::string_view value, Arguments& parsed) {
    const bool http = value.starts_with("http://"), https = value.starts_with("https://");
    if (!http && !https) return false;
    if (value.size() == (https ? 8u : 7u) || value.size() > 2048) return false;
    for (unsigned char c : value)
        if (c <= 0x20 || c >= 0x7f) return false;
    while (value.ends_with('/')) value.remove_suffix(1);
    parsed.options.presignBase = std::string(value);
    return true;
}

// A bearer token goes in a header: visible ASCII only.
bool IsTokenText(std::string_view value) {
    if (value.empty() || value.size() > 4096) return false;
    for (unsigned char c : value)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

const char* StatusName(grpc::StatusCode code) {
    switch (code) {
        case grpc::StatusCode::OK: return "OK";
        case grpc::StatusCode::CANCELLED: return "CANCELLED";
        case grpc::StatusCode::UNKNOWN: return "UNKNOWN";
        case grpc::StatusCode::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case grpc::StatusCode::DEADLINE_EXCEEDED: return "DEADLINE_EXCEEDED";
        case grpc::StatusCode::NOT_FOUND: return "NOT_FOUND";
        case grpc::StatusCode::ALREADY_EXISTS: return "ALREADY_EXISTS";
        case grpc::StatusCode::PERMISSION_DENIED: return "PERMISSION_DENIED";
        case grpc::StatusCode::RESOURCE_EXHAUSTED: return "RESOURCE_EXHAUSTED";
        case grpc::StatusCode::FAILED_PRECONDITION: return "FAILED_PRECONDITION";
        case grpc::StatusCode::ABORTED: return "ABORTED";
        case grpc::StatusCode::OUT_OF_RANGE: return "OUT_OF_RANGE";
        case grpc::StatusCode::UNIMPLEMENTED: return "UNIMPLEMENTED";
        case grpc::StatusCode::INTERNAL: return "INTERNAL";
        case grpc::StatusCode::UNAVAILABLE: return "UNAVAILABLE";
        case grpc::StatusCode::DATA_LOSS: return "DATA_LOSS";
        case grpc::StatusCode::UNAUTHENTICATED: return "UNAUTHENTICATED";
        default: return "UNKNOWN";
    }
}

// A request's method or decoded path on one log line: control bytes, spaces and "%" as %XX, so a
// path can neither break the line nor pass for another field.
std::string LogSafe(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string safe;
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f || c == '%') {
            safe += '%';
            safe += digits[c >> 4];
            safe += digits[c & 0x0f];
        } else {
            safe += static_cast<char>(c);
        }
    }
    return safe;
}

// Dotted whole numbers: "1", "2.10.3".
bool IsVersionText(std::string_view text) {
    if (text.empty() || text.size() > 64 || text.front() == '.' || text.back() == '.') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' ? text[i - 1] == '.' : (c < '0' || c > '9')) return false;
    }
    return true;
}

// The first line of the file, without its line end; nothing when it cannot be read or is empty.
std::optional<std::string> ReadSecretFile(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) return std::nullopt;
    return line;
}

// Nothing, with the reason, for arguments that are not understood.
std::optional<Arguments> ParseArguments(int argc, char** argv, std::string& problem) {
    Arguments parsed;
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            parsed.help = true;
            return parsed;
        }
        if (name == "--log") {
            parsed.log = true;
            continue;
        }
        if (name == "--demo-posts") {
            parsed.demoPosts = true;
            continue;
        }
        if (name == "--service-closed") {
            parsed.options.auth.serviceClosed = true;
            continue;
        }
        if (name != "--port" && name != "--http-port" && name != "--static" && name != "--fail" && name != "--delay" &&
            name != "--presign-base" && name != "--test-token" && name != "--master" && name != "--seed-guest" && name != "--seed" && name != "--shops" && name != "--trades" && name != "--activity-page" && name != "--news-page" &&
            name != "--idp-secret-file" && name != "--signup-limit" && name != "--refresh-lifetime" &&
            name != "--token-lifetime" && name != "--min-client-version") {
            problem = "unknown option " + std::string(name);
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            problem = std::string(name) + " needs a value";
            return std::nullopt;
        }
        std::string_view value = argv[++i];
        bool understood = true;
        if (name == "--port" || name == "--http-port") {
            auto port = ParsePort(value);
            understood = port.has_value();
            if (port) (name == "--port" ? parsed.options.grpcPort : parsed.options.httpPort) = *port;
        } else if (name == "--static") {
            parsed.options.staticRoot = std::string(value);
        } else if (name == "--master") {
            understood = !value.empty();
            parsed.masterFolder = std::string(value);
        } else if (name == "--seed-guest") {
            // The uid is the guest's credential and goes into requests: visible ASCII only.
            understood = IsTokenText(value) && value.size() <= 256;
            if (understood) parsed.seedGuests.emplace_back(value);
        } else if (name == "--seed") {
            understood = !value.empty();
            parsed.seedFile = std::string(value);
        } else if (name == "--shops") {
            understood = !value.empty();
            parsed.shopsFile = std::string(value);
        } else if (name == "--activity-page") {
            auto size = ParseWholeNumber(value, 1000000);
            understood = size.has_value() && *size > 0;
            if (understood) parsed.activityPage = *size;
        } else if (name == "--news-page") {
            auto size = ParseWholeNumber(value, 1000000);
            understood = size.has_value() && *size > 0;
            if (understood) parsed.newsPage = *size;
        } else if (name == "--trades") {
            understood = !value.empty();
            parsed.tradesFile = std::string(value);
        } else if (name == "--idp-secret-file") {
            understood = !value.empty();
            parsed.idpSecretFile = std::string(value);
        } else if (name == "--signup-limit") {
            auto limit = ParseWholeNumber(value, 1000000);
            understood = limit.has_value();
            if (limit) parsed.options.auth.signUpLimit = *limit;
        } else if (name == "--refresh-lifetime" || name == "--token-lifetime") {
            // Whole seconds from 1 to ten years.
            auto seconds = ParseWholeNumber(value, 10 * 366 * 24 * 3600);
            understood = seconds.has_value() && *seconds > 0;
            if (understood)
                (name == "--token-lifetime" ? parsed.options.auth.tokenLifetime : parsed.options.auth.refreshLifetime) =
                    std::chrono::seconds(*seconds);
        } else if (name == "--min-client-version") {
            understood = IsVersionText(value);
            if (understood) parsed.options.auth.minClientVersion = std::string(value);
        } else if (name == "--presign-base") {
            understood = ParsePresignBase(value, parsed);
        } else if (name == "--test-token") {
            understood = IsTokenText(value);
            if (understood) parsed.options.testToken = std::string(value);
        } else if (name == "--fail") {
            understood = ParseFailure(value, parsed);
        } else {
            understood = ParseDelay(value, parsed);
        }
        if (!understood) {
            problem = "bad value for " + std::string(name) + ": " + std::string(value);
            return std::nullopt;
        }
    }
    return parsed;
}

}  // namespace

int main(int argc, char** argv) {
    std::string problem;
    auto arguments = ParseArguments(argc, argv, problem);
    if (!arguments) {
        std::cerr << "localserver: " << problem << " (" << usage << ")\n";
        return 2;
    }
    if (arguments->help) {
        std::cout << usage << "\n";
        return 0;
    }

    if (!arguments->idpSecretFile.empty()) {
        auto secret = ReadSecretFile(arguments->idpSecretFile);
        if (!secret) {
            std::cerr << "localserver: cannot read the identity key from " << arguments->idpSecretFile << "\n";
            return 1;
        }
        arguments->options.idpSecret = std::move(*secret);
    } else if (const char* fromEnvironment = std::getenv("PLUMETTA_IDPSECRET")) {
        arguments->options.idpSecret = fromEnvironment;
    }

    // Blocked before any thread starts, so every thread inherits the mask and sigwait gets them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    int code = 0;
    // Outlives the server: its serving threads write through it until they are gone.
    std::mutex logLines;
    {
        LocalServer::Server server(arguments->options);
        for (auto& [path, failure] : arguments->failures) server.http().ScriptFailure(path, failure);
        for (auto& [path, seconds] : arguments->delays) server.http().ScriptDelay(path, seconds);
        if (arguments->log) {
            server.http().SetRequestLog([&logLines](const std::string& method, const std::string& path, int status) {
                const std::string line = "http " + LogSafe(method) + ' ' + LogSafe(path) + ' ' + std::to_string(status);
                std::lock_guard lock(logLines);
                std::cout << line << std::endl;
            });
            server.master().SetLog([&logLines](const std::string& line) {
                std::lock_guard lock(logLines);
                std::cout << line << std::endl;
            });
            server.accounts().SetLog([&logLines](const std::string& line) {
                std::lock_guard lock(logLines);
                std::cout << line << std::endl;
            });
            server.rpcScript().SetCallLog([&logLines](const std::string& method, grpc::StatusCode status) {
                const std::string line = "rpc " + LogSafe(method) + ' ' + StatusName(status);
                std::lock_guard lock(logLines);
                std::cout << line << std::endl;
            });
        }
        try {
            if (!arguments->masterFolder.empty()) server.master().LoadFolder(arguments->masterFolder);
            server.Start();
            for (const auto& uid : arguments->seedGuests)
                if (!server.SeedGuest(uid)) throw std::runtime_error("the guest uid " + uid + " is taken");
            if (!arguments->seedFile.empty()) LocalServer::ApplySeedFile(server, arguments->seedFile);
            if (arguments->activityPage > 0) server.activities().SetPageSize(arguments->activityPage);
            if (arguments->newsPage > 0) server.news().SetPageSize(arguments->newsPage);
            if (!arguments->shopsFile.empty())
                LocalServer::ShopStore::InstallFile(server.shops(), server.posts(), arguments->shopsFile);
            if (!arguments->tradesFile.empty()) LocalServer::TradeStore::InstallFile(server.trades(), arguments->tradesFile);
            if (arguments->demoPosts) LocalServer::DemoPosts::AddTo(server);
        } catch (const std::exception& e) {
            std::cerr << "localserver: " << e.what() << "\n";
            code = 1;
        }
        if (code == 0) {
            {
                std::lock_guard lock(logLines);
                std::cout << server.ReadyLine() << std::endl;
            }
            int received = 0;
            sigwait(&stopSignals, &received);
            server.Shutdown();
        }
    }
    google::protobuf::ShutdownProtobufLibrary();
    return code;
}
