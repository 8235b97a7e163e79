// localserver: the loopback game, content and object-store servers for development and tests
// (usage below).
#include <google/protobuf/stubs/common.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "localserver/Server.h"

namespace {

constexpr const char* usage = "usage: localserver [--port P] [--http-port Q] [--static DIR]";
constexpr const char* help = R"(

The loopback game, content and object-store servers for development and tests. Prints
"grpc=127.0.0.1:P http=127.0.0.1:Q" once both sides listen, then serves until SIGINT or SIGTERM.
Port 0 (the default) lets the system choose; --static serves the files of DIR on the HTTP side.
)";

std::optional<int> ParsePort(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return std::nullopt;
    return value;
}

std::optional<LocalServer::ServerOptions> ParseArguments(int argc, char** argv) {
    LocalServer::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        std::string_view value = argv[++i];
        if (name == "--port" || name == "--http-port") {
            auto port = ParsePort(value);
            if (!port) return std::nullopt;
            (name == "--port" ? options.grpcPort : options.httpPort) = *port;
        } else if (name == "--static") {
            options.staticRoot = std::string(value);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::cout << usage << help;
            return 0;
        }
    }
    auto options = ParseArguments(argc, argv);
    if (!options) {
        std::cerr << usage << "\n";
        return 2;
    }

    // Blocked before any thread starts, so every thread inherits the mask and sigwait gets them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    int code = 0;
    {
        LocalServer::Server server(*options);
        try {
            server.Start();
        } catch (const std::exception& e) {
            std::cerr << "localserver: " << e.what() << "\n";
            code = 1;
        }
        if (code == 0) {
            std::cout << server.ReadyLine() << std::endl;
            int received = 0;
            sigwait(&stopSignals, &received);
            server.Shutdown();
        }
    }
    google::protobuf::ShutdownProtobufLibrary();
    return code;
}
