#pragma once

// homeprobe's commands that change the signed-in user's state the home model reacts to (a block,
// an un-favourite, an avatar rename), and the post events it publishes, one line each.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"

namespace Tamsine {
class ApplicationOperator;
class IToggleModel;
namespace Home {
class HomeModel;
class HomeScene;
}  // namespace Home
}  // namespace Tamsine

namespace HomeProbe {

// A command line the probe cannot run.
struct UsageError {
    std::string message;
};

class ModelCommands {
public:
    static constexpr const char* UsageLines =
        "  block MID                   the user model records a block of MID the server accepted\n"
        "  unfav POSTID                the post's favourite toggle goes off (the server is asked)\n"
        "  rename AVATARID NAME        renames an own avatar through the home model -> rename RESULT\n";

    // `settle` runs frames until the app is idle; `print` writes a line after what came before it.
    ModelCommands(Tamsine::ApplicationOperator& app, std::function<void()> settle,
                  std::function<void(const std::string&)> print);

    // False for a command that is not one of these.
    bool Run(const std::vector<std::string>& words, Tamsine::Home::HomeScene& scene);

    // "event TYPE ..." for each post event of the model.
    Engine::Disposable SubscribeEvents(Tamsine::Home::HomeModel& model);

private:
    Tamsine::Home::HomeModel& ModelOf(Tamsine::Home::HomeScene& scene);

    Tamsine::ApplicationOperator& app;
    std::function<void()> settle;
    std::function<void(const std::string&)> print;
    // The toggles are shared by post id: the one kept here is the one the model switches.
    std::map<std::string, std::shared_ptr<Tamsine::IToggleModel>> favoriteToggles;
};

}  // namespace HomeProbe
