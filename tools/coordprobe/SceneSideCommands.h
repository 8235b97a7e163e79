#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Tamsine {
class ApplicationOperator;
}
namespace Tamsine::Coord {
class CoordScene;
}
namespace Tamsine::UI {
class CoordAdjust;
class CoordList;
class CoordListLeftSideMenu;
}  // namespace Tamsine::UI

namespace Tools::CoordSceneSide {

// The usage lines of the commands below.
extern const char* const Usage;

// The scene probe's commands of the worn-item column, the theme list and the adjust panel. The
// column and the theme list are the item list screen's own, filled by the editor. The adjust panel
// is the one the editor opened, or one the probe opens.
class Commands {
public:
    using Print = std::function<void(const std::string&)>;
    using Frame = std::function<void()>;

    Commands(Print print, Frame frame);
    ~Commands();

    // False when the line is none of these commands.
    bool Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app,
             Tamsine::Coord::CoordScene* scene);

private:
    void FindSide(Tamsine::ApplicationOperator& app, const std::string& command);
    void PrintSide();
    void Drag(std::int32_t from, std::int32_t to, Tamsine::Coord::CoordScene& scene);
    void PrintThemes(Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene& scene);
    Tamsine::UI::CoordAdjust& Panel(Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene);

    Print print;
    Frame frame;
    Engine::ObjectRef<Tamsine::UI::CoordList> screen;
    Engine::ObjectRef<Tamsine::UI::CoordListLeftSideMenu> side;
    Engine::ObjectRef<Tamsine::UI::CoordAdjust> heardPanel;
    Engine::CompositeDisposable panelReports;
};

}  // namespace Tools::CoordSceneSide
