#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Tamsine {
class ApplicationOperator;
}
namespace Tamsine::Coord {
class CoordPresenter;
class CoordScene;
class Model;
}  // namespace Tamsine::Coord
namespace Tamsine::UI {
class CoordAI;
class CoordLog;
}  // namespace Tamsine::UI
namespace Tools::CoordSceneFinish {
class Commands;
}

namespace Tools::CoordSceneReuse {

// The outfit scene on screen, or null.
Tamsine::Coord::CoordScene* OutfitScene(Tamsine::ApplicationOperator& app);
// The editor's presenter, or null without the outfit scene.
Tamsine::Coord::CoordPresenter* PresenterOrNull(Tamsine::ApplicationOperator& app);
// The same, a BadLine naming `command` without the outfit scene.
Tamsine::Coord::CoordPresenter& Presenter(Tamsine::ApplicationOperator& app, const std::string& command);
// The edited outfit's model, a BadLine naming `command` without the outfit scene.
Tamsine::Coord::Model& EditedModel(Tamsine::ApplicationOperator& app, const std::string& command);
// The ids of the common dialogs on screen.
std::set<std::int32_t> DialogIds(Tamsine::ApplicationOperator& app);
// Frames until the presenter's reuse work has ended and no more starts, all rounds within one
// frame budget (a BadLine past it). A dialog not in `dialogsBefore`, or `waitsForUser` holding,
// ends the wait: the work waits for the script's answer.
void Settle(Tamsine::ApplicationOperator& app, const std::function<void()>& frame,
            const std::set<std::int32_t>& dialogsBefore, const std::function<bool()>& waitsForUser = {});

// The scene probe's commands of reusing outfits: the item reset and its switches, the suggestion
// panel and the past-posts panel (each opened through its menu code, answering the edit-end dialog
// and the choose-avatar list as a user going straight to the panel would), and what the panels
// show. After each command the editor's reuse work is waited for.
class Commands {
public:
    using Print = std::function<void(const std::string&)>;
    using Frame = std::function<void()>;
    // Raises an editor code as a tap on a button carrying it does.
    using Raise = std::function<void(std::int32_t code)>;

    Commands(Print print, Frame frame, Raise raise, CoordSceneFinish::Commands& fingers);

    // False when the line is none of these commands.
    bool Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);

private:
    void Reset(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);
    void Ai(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);
    void Log(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app);
    void PrintAi(Tamsine::ApplicationOperator& app);
    void PrintLog(Tamsine::ApplicationOperator& app);
    // Raises the menu code and answers what comes before the panel until `opened` holds.
    void OpenPanel(std::int32_t code, Tamsine::ApplicationOperator& app, const std::string& command,
                   const std::function<bool(Tamsine::Coord::CoordPresenter&)>& opened);
    Tamsine::UI::CoordAI& AiPanel(Tamsine::ApplicationOperator& app, const std::string& command);
    Tamsine::UI::CoordLog& LogPanel(Tamsine::ApplicationOperator& app, const std::string& command);
    void Settle(Tamsine::ApplicationOperator& app) { CoordSceneReuse::Settle(app, frame, dialogsBefore); }

    Print print;
    Frame frame;
    Raise raise;
    CoordSceneFinish::Commands& fingers;
    // The dialogs on screen when the command began.
    std::set<std::int32_t> dialogsBefore;
};

}  // namespace Tools::CoordSceneReuse
