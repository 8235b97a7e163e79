#pragma once

// The `activity` commands: the app's activity model over the probe's server, and its list content
// on the probe's canvas.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"
#include "tools/engageprobe/ProbeContext.h"

namespace Tamsine::Notification {
class ActivityModel;
}
namespace Tamsine::UI::Notification {
class ActivityListContent;
}
namespace Brivel::AsyncScrollListView {
class AsyncListCellView;
}

namespace EngageProbe {

// An activity filter by its name (ALL, COMMENT, LIKE, FOLLOW, MIX, MASH_UP); BadLine for another.
int ParseActivityFilter(const std::string& text, const std::string& command);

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

    Tamsine::Notification::ActivityModel& Model() { return *model; }
    // The list of the notification screen while one is open (null otherwise): the view commands
    // act on it in place of a content of their own.
    void UseScreenContent(std::function<Tamsine::UI::Notification::ActivityListContent*()> screen) {
        screenContent = std::move(screen);
    }

private:
    struct Load {
        Engine::Task<void> task;
        // The content's loading mark while the load runs.
        Engine::Disposable loading;
        // A first page the shown content binds when it ends.
        bool bind = false;
    };

    void PrintRows();
    void Follow(const Words& words);
    std::string LoadLine() const;
    // A load from the first page; the shown content is prepared for it as the presenter does.
    void StartInit(int filter);

    // The content on the canvas (ActivityViewCommands.cpp).
    void Show();
    void PrintCells();
    void TapCell(const Words& words);
    void TapFilter(const std::string& name);
    void PrintEmpty();
    void SubscribeContent();
    Tamsine::UI::Notification::ActivityListContent& ShownContent(const char* what);
    template <class Button>
    void Click(Button& button);
    std::vector<Brivel::AsyncScrollListView::AsyncListCellView*> ShownCells();

    ProbeContext context;
    std::unique_ptr<Tamsine::Notification::ActivityModel> model;
    std::vector<Load> loads;
    Engine::ObjectRef<Tamsine::UI::Notification::ActivityListContent> content;
    std::function<Tamsine::UI::Notification::ActivityListContent*()> screenContent;
    Engine::CompositeDisposable contentSubscriptions;
    // While the probe marks the filter of a load it started, the bar's change is no tap.
    bool markingFilter = false;
};

}  // namespace EngageProbe
