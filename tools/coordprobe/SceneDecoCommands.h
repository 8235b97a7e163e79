#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"

namespace Engine {
class Transform;
}
namespace Engine::Platform {
class LoopbackNativeInput;
}
namespace Tamsine {
class ApplicationOperator;
class Dragger;
class LayerHandler;
}  // namespace Tamsine
namespace Tamsine::Coord {
class CoordScene;
}
namespace Tamsine::UI {
class CoordText;
}
namespace Tools::CoordSceneFinish {
class Commands;
}

namespace Tools::CoordSceneDeco {

// The scene probe's commands of the finish screen's decorations and its text maker: stickers the
// open picker answers, balloons tapped in the balloon picker, the maker's field, buttons and
// panels, the decorations' movers, and what the model and the maker hold. Fingers go through the
// finish commands' pointer events.
class Commands {
public:
    using Print = std::function<void(const std::string&)>;
    using Frame = std::function<void()>;

    // The field's typing goes through `input`, the probe's native text fields.
    Commands(Print print, Frame frame, CoordSceneFinish::Commands& fingers,
             std::shared_ptr<Engine::Platform::LoopbackNativeInput> input);
    ~Commands();

    // False when the line is none of these commands; `line` is the line as read.
    bool Run(const std::vector<std::string>& words, const std::string& line, Tamsine::ApplicationOperator& app,
             Tamsine::Coord::CoordScene* scene);
    // After each frame: follows the open text maker's hashtag watcher.
    void Poll(Tamsine::ApplicationOperator& app);

    // The text with \t, \\ and \uXXXX (one UTF-16 unit, surrogate pairs joined) taken as escapes;
    // a BadLine for any other escape or a lone surrogate.
    static std::string Unescape(const std::string& text);

private:
    void Sticker(const std::vector<std::string>& words, Tamsine::Coord::CoordScene* scene);
    void PickBalloon(const std::string& key, Tamsine::ApplicationOperator& app);
    void Text(const std::vector<std::string>& words, const std::string& line, Tamsine::ApplicationOperator& app,
              Tamsine::Coord::CoordScene* scene);
    void Deco(const std::vector<std::string>& words, Tamsine::Coord::CoordScene* scene);
    void PrintDecos(Tamsine::Coord::CoordScene* scene);
    void PrintText(Tamsine::Coord::CoordScene* scene);
    Tamsine::UI::CoordText& Maker(Tamsine::Coord::CoordScene* scene, const std::string& command) const;
    Tamsine::Dragger& MoverAt(Tamsine::Coord::CoordScene* scene, const std::string& word, const std::string& command,
                              bool mustBeCurrent);
    // The named button below `root` clicked as a finger would; `fallback` where the view has none.
    void PressNamed(Engine::Transform* root, const std::string& name, const std::function<void()>& fallback);
    void Settle(int frames);

    Print print;
    Frame frame;
    CoordSceneFinish::Commands& fingers;
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> input;
    // The text maker whose watcher is followed, and the subscription.
    std::int32_t watchedMaker = 0;
    Engine::Disposable watch;
};

}  // namespace Tools::CoordSceneDeco
