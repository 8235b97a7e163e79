#pragma once

// What the engagement probe's command groups get from its harness: the running app and server,
// printing, and the frame loop.

#include <functional>
#include <string>
#include <vector>

namespace Tamsine {
class ApplicationOperator;
}
namespace LocalServer {
class Server;
}

namespace EngageProbe {

// A script line or argument the probe cannot run; the message says why (exit 2).
struct BadLine {
    std::string message;
};

struct ProbeContext {
    Tamsine::ApplicationOperator& app;
    LocalServer::Server& server;
    // Prints a line after the events that came before it.
    std::function<void(const std::string&)> print;
    // Frames until done() holds (no dialog may hold it).
    std::function<void(const std::function<bool()>&)> until;
};

using Words = std::vector<std::string>;

}  // namespace EngageProbe
