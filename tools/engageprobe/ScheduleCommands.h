#pragma once

// The `schedule` commands: the app's schedule model over the probe's server, and its content on
// the probe's canvas.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "tools/engageprobe/PendingCalls.h"
#include "tools/engageprobe/ProbeContext.h"

namespace Tamsine::Notification {
class ScheduleModel;
}
namespace Tamsine::UI::Notification {
class ScheduleContent;
}

namespace EngageProbe {

class ScheduleCommands {
public:
    static const char* Usage();

    explicit ScheduleCommands(ProbeContext context);
    ~ScheduleCommands();
    ScheduleCommands(const ScheduleCommands&) = delete;
    ScheduleCommands& operator=(const ScheduleCommands&) = delete;

    // Runs `schedule ...`; BadLine for a malformed one.
    void Run(const Words& words);
    // After every frame: the calls that ended print their line.
    void Poll();

    Tamsine::Notification::ScheduleModel& Model() { return *model; }
    // The schedule of the notification screen while one is open (null otherwise): the view
    // commands act on it in place of a content of their own.
    void UseScreenContent(std::function<Tamsine::UI::Notification::ScheduleContent*()> screen) {
        screenContent = std::move(screen);
    }

private:
    void StartInit();
    void StartRead();
    void PrintRows();
    void SetComments(const Words& words);
    void Show();
    void PrintCells();
    void Tap(const std::string& rowId);
    Tamsine::UI::Notification::ScheduleContent& ShownContent(const char* what);

    ProbeContext context;
    std::unique_ptr<Tamsine::Notification::ScheduleModel> model;
    PendingCalls pending;
    Engine::ObjectRef<Tamsine::UI::Notification::ScheduleContent> content;
    std::function<Tamsine::UI::Notification::ScheduleContent*()> screenContent;
    Engine::CompositeDisposable contentSubscriptions;
};

}  // namespace EngageProbe
