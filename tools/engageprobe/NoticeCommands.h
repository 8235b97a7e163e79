#pragma once

// The `notice`, `pop` and `pushdialog` commands: the app's notification screen presenter over the
// probe's activity, news and schedule models, with the app's layer facade, push service,
// preference store and event counter store; its streams, the news pop-up's page view and the
// push dialog print as lines.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"
#include "tools/engageprobe/ProbeContext.h"

namespace Tamsine::Notification {
class ActivityModel;
class NewsModel;
class Presenter;
class ScheduleModel;
}  // namespace Tamsine::Notification
namespace Tamsine::UI::News {
class NewsPopUpView;
}
namespace Tamsine::UI::Notification {
class ActivityListContent;
class NewsListContent;
class ScheduleContent;
}  // namespace Tamsine::UI::Notification

namespace EngageProbe {

class NoticeCommands {
public:
    static const char* Usage();

    NoticeCommands(ProbeContext context, Tamsine::Notification::ActivityModel& activity,
                   Tamsine::Notification::NewsModel& news, Tamsine::Notification::ScheduleModel& schedule);
    // Disposes the presenter: what it has open closes at once.
    ~NoticeCommands();
    NoticeCommands(const NoticeCommands&) = delete;
    NoticeCommands& operator=(const NoticeCommands&) = delete;

    // Runs `notice ...`, `pop ...` and `pushdialog ...`; BadLine for a malformed one.
    void RunNotice(const Words& words, const std::string& line);
    void RunPop(const Words& words);
    void RunPushDialog(const Words& words);
    // After every frame: the page view's loads and visibility, and the presenter's calls that ended.
    void Poll();

    // The open screen's contents; null while no screen is open.
    Tamsine::UI::Notification::ActivityListContent* ScreenActivityList() const;
    Tamsine::UI::Notification::NewsListContent* ScreenNewsList() const;
    Tamsine::UI::Notification::ScheduleContent* ScreenSchedule() const;

private:
    // What the page view of the open pop-up was at the last look.
    struct PageWatch {
        Engine::ObjectRef<Tamsine::UI::News::NewsPopUpView> popUp;
        // The stand-in's loads already printed.
        std::size_t loadsSeen = 0;
        bool visible = false;
        // The item the last load was seen for: its body is the page.
        std::string loadedFor;
        bool loaded = false;
    };

    void Subscribe();
    void Keep(Engine::Task<void> task);
    void PrintTop();
    void TapTab(const std::string& name);
    void Detail(const std::string& line);
    void PrintPop();
    void TapPop(const std::string& part);
    void WatchPage();
    std::string BodyOf(Tamsine::UI::News::NewsPopUpView& popUp) const;

    ProbeContext context;
    std::unique_ptr<Tamsine::Notification::Presenter> presenter;
    Engine::CompositeDisposable streams;
    // The presenter's calls the probe started; each one's failure ends the run.
    std::vector<Engine::Task<void>> running;
    PageWatch page;
};

}  // namespace EngageProbe
