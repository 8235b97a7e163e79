#pragma once

// The `news` commands: the app's news model over the probe's server, and its list content on the
// probe's canvas.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "tools/engageprobe/PendingCalls.h"
#include "tools/engageprobe/ProbeContext.h"

namespace Tamsine::Notification {
class NewsModel;
}
namespace Tamsine::UI::Notification {
class NewsListContent;
}

namespace EngageProbe {

class NewsCommands {
public:
    static const char* Usage();

    explicit NewsCommands(ProbeContext context);
    ~NewsCommands();
    NewsCommands(const NewsCommands&) = delete;
    NewsCommands& operator=(const NewsCommands&) = delete;

    // Runs `news ...`; BadLine for a malformed one.
    void Run(const Words& words);
    // After every frame: the calls that ended print their line.
    void Poll();

    Tamsine::Notification::NewsModel& Model() { return *model; }
    // The list of the notification screen while one is open (null otherwise): the view
    // commands act on it in place of a content of their own.
    void UseScreenContent(std::function<Tamsine::UI::Notification::NewsListContent*()> screen) {
        screenContent = std::move(screen);
    }

private:
    void StartInit();
    void StartMore();
    void PrintRows();
    void Detail(const std::string& newsId);
    void SetComments(const Words& words);
    void Show();
    void PrintCells();
    void Tap(const std::string& rowId);
    Tamsine::UI::Notification::NewsListContent& ShownContent(const char* what);
    std::string LoadLine() const;

    ProbeContext context;
    std::unique_ptr<Tamsine::Notification::NewsModel> model;
    PendingCalls pending;
    Engine::ObjectRef<Tamsine::UI::Notification::NewsListContent> content;
    std::function<Tamsine::UI::Notification::NewsListContent*()> screenContent;
    Engine::CompositeDisposable contentSubscriptions;
};

}  // namespace EngageProbe
