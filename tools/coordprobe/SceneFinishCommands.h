#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {
class EventSystem;
class GameObject;
class Transform;
}  // namespace Engine
namespace Tamsine {
class ApplicationOperator;
class Dragger;
}  // namespace Tamsine
namespace Tamsine::Coord {
class CoordScene;
}
namespace Tamsine::UI {
class CoordConfirm;
class ExButton;
}  // namespace Tamsine::UI

namespace Tools::CoordSceneFinish {

// The object of that name at or below `root`, depth first; null for none.
Engine::GameObject* FindNamed(Engine::Transform* root, const std::string& name);

// The scene probe's commands of the finish screen: its avatar movers, its buttons, the mode panel,
// the choose-avatar list it opens, and the placements as they stand and as stored. Movers and
// buttons get the pointer events a finger would give them; pinches and twists go through the
// mover's own gesture entry points.
class Commands {
public:
    using Print = std::function<void(const std::string&)>;
    using Frame = std::function<void()>;

    Commands(Print print, Frame frame);
    ~Commands();

    // False when the line is none of these commands.
    bool Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app,
             Tamsine::Coord::CoordScene* scene);

    // ---- the fingers the other command groups share
    // The open finish screen, or a BadLine naming the command.
    Tamsine::UI::CoordConfirm& Screen(Tamsine::Coord::CoordScene* scene, const std::string& command) const;
    // Pressed where the mover shows, moved in steps to local (x, y) or onto `dropOn`, released there.
    void Drag(Tamsine::Dragger& mover, float x, float y, Engine::GameObject* dropOn);
    void Tap(Tamsine::Dragger& mover);
    // Pressed, released and clicked where it shows; a BadLine when something else lies on top.
    void Click(Tamsine::UI::ExButton& button);
    void EnsureEventSystem();

private:
    Tamsine::Dragger& Mover(Tamsine::UI::CoordConfirm& screen, std::int64_t avatarId, const std::string& command,
                            bool mustBeCurrent) const;
    void Avatar(const std::vector<std::string>& words, Tamsine::Coord::CoordScene* scene);
    void Press(Tamsine::UI::CoordConfirm& screen, const std::string& name, const std::string& command);
    void PickChooser(Tamsine::ApplicationOperator& app, std::int64_t avatarId);
    void Mode(Tamsine::UI::CoordConfirm& screen, const std::string& target, const std::string& operation);
    void PrintPlacements(Tamsine::Coord::CoordScene* scene, bool stored);
    void PrintFinish(Tamsine::Coord::CoordScene* scene);

    Print print;
    Frame frame;
    // The remover is found by raycasts, which need an event system; the probe's app has none.
    Engine::ObjectRef<Engine::GameObject> eventSystem;
};

}  // namespace Tools::CoordSceneFinish
