#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "proto/post.pb.h"

namespace Tamsine {
class ApplicationOperator;
}
namespace Tamsine::UI {
class CoordFilter;
class CoordItemSetting;
class MultiCoordPreviewView;
}  // namespace Tamsine::UI
namespace Tools::CoordSceneFinish {
class Commands;
}

namespace Tools::CoordSceneResetPage {

// The scene probe's commands of the item reset's choice and settings panel, the page overview of a
// post of several pictures and the picture filter panel, each driving the real buttons, switches,
// cells and hold area; and the lines of what the settings panel and the filter panel report as it
// happens. After each command the editor's work is waited for within one frame budget.
class Commands {
public:
    using Print = std::function<void(const std::string&)>;
    using Frame = std::function<void()>;
    // Raises an editor code as a tap on a button carrying it does.
    using Raise = std::function<void(std::int32_t code)>;

    Commands(Print print, Frame frame, Raise raise, CoordSceneFinish::Commands& fingers);
    ~Commands();

    // False when the line is none of these commands.
    bool Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);
    // Once per frame: listens to the settings panel and the filter panel that are open.
    void Poll(Tamsine::ApplicationOperator& app);

private:
    void Reset(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);
    void Page(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);
    void Filter(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);
    void PrintResetPanel(Tamsine::ApplicationOperator& app);
    void PrintPages(Tamsine::ApplicationOperator& app);
    void PrintRegister(Tamsine::ApplicationOperator& app);
    void PrintFilter(Tamsine::ApplicationOperator& app);

    // The item list's reset button, then the choice or the panel it brings up.
    void OpenReset(Tamsine::ApplicationOperator& app, const std::string& command);
    Tamsine::UI::CoordItemSetting& Panel(Tamsine::ApplicationOperator& app, const std::string& command);
    // The overview, opened through its menu code when it is not open.
    Tamsine::UI::MultiCoordPreviewView& Overview(Tamsine::ApplicationOperator& app, const std::string& command);
    // Page `page` selected by a tap on it when it is not the selected one.
    Tamsine::UI::MultiCoordPreviewView& Select(Tamsine::ApplicationOperator& app, std::int32_t page,
                                               const std::string& command);
    Tamsine::UI::CoordFilter& FilterPanel(Tamsine::ApplicationOperator& app, const std::string& command);
    void Frames(int count);
    void Settle(Tamsine::ApplicationOperator& app, const std::function<bool()>& waitsForUser = {});

    Print print;
    Frame frame;
    Raise raise;
    CoordSceneFinish::Commands& fingers;
    // The dialogs on screen when the command began.
    std::set<std::int32_t> dialogsBefore;

    // The panels listened to, by instance id (0 for none).
    std::int32_t watchedPanel = 0;
    Engine::CompositeDisposable panelWatch;
    std::int32_t watchedFilter = 0;
    Engine::CompositeDisposable filterWatch;
    // The filter panel's choice as its reports have it: each report changes one half.
    std::string emittedFilter;
    pb::BlurOption_BlurTypeEnum emittedBlur = pb::BlurOption_BlurTypeEnum_NONE;
};

}  // namespace Tools::CoordSceneResetPage
