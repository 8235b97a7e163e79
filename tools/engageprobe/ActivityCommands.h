#pragma once

// The `activity` commands: the app's activity model over the probe's server, and its list content
// on the probe's canvas.

#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "tools/engageprobe/ProbeContext.h"

namespace Tamsine::Notification {
class ActivityModel;
}

namespace EngageProbe {

class ActivityCommands {
public:
    static const char* Usage();

    explicit ActivityCommands(ProbeContext context);
    ~ActivityCommands();
    ActivityCommands(const ActivityCommands&) = delete;
    ActivityCommands& operator=(const ActivityCommands&) = delete;

    // Runs `activity ...`; BadLine for a malformed one.
    void Run(const Words& words);
    // After every frame: the loads that ended print their line.
    void Poll();

private:
    struct Load {
        Engine::Task<void> task;
    };

    void PrintRows();
    void Follow(const Words& words);
    std::string LoadLine() const;

    ProbeContext context;
    std::unique_ptr<Tamsine::Notification::ActivityModel> model;
    std::vector<Load> loads;
};

}  // namespace EngageProbe
