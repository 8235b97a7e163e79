#pragma once

// The `push` and `local` commands: the operator's push service and its local notification
// service, with the notification centre, runtime permission and push client of the stand-ins
// printing what they are asked.

#include <functional>
#include <string>

#include "tools/engageprobe/ProbeContext.h"

namespace EngageProbe {

// The stand-ins' events as lines, from before the app starts. Until Trace(), only the channels
// and notices registered print: the start's clearing of the tray and the sign-in's cancel-all
// stay the harness's own, what the sign-in schedules again does not.
class PushEvents {
public:
    explicit PushEvents(std::function<void(const std::string&)> print);
    ~PushEvents();
    PushEvents(const PushEvents&) = delete;
    PushEvents& operator=(const PushEvents&) = delete;

    // From now on every event prints.
    void Trace() { tracing = true; }

private:
    std::function<void(const std::string&)> print;
    bool tracing = false;
};

class PushCommands {
public:
    static const char* Usage();

    explicit PushCommands(ProbeContext context) : context(std::move(context)) {}

    // Runs `push ...`; BadLine for a malformed one.
    void RunPush(const Words& words, const std::string& line);
    // Runs `local ...`; BadLine for a malformed one.
    void RunLocal(const Words& words, const std::string& line);

private:
    void PrintCache();

    ProbeContext context;
};

}  // namespace EngageProbe
