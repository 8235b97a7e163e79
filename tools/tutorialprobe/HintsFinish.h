#pragma once

// The outfit scene's finish screen in tutorialprobe's hints scene: the real finish screen, avatar
// list and post dialog, with the scene's post-creation presenter wired to them as the finish
// controller wires it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class RectTransform;
}

namespace Tamsine {
class LayerHandler;
namespace Tutorial {
class PostCreateTutorialPresenter;
}
}  // namespace Tamsine

namespace TutorialProbe {

class FinishHints {
public:
    // `frame` runs one frame with the scene's lines; the layers and the outfit scene's presenter
    // outlive this.
    FinishHints(Tamsine::LayerHandler& layers, Tamsine::Tutorial::PostCreateTutorialPresenter& presenter,
                std::function<void()> frame);
    ~FinishHints();
    FinishHints(const FinishHints&) = delete;
    FinishHints& operator=(const FinishHints&) = delete;

    // A `finish ...` line; ScriptError for one it cannot run.
    void Run(const std::vector<std::string>& words);
    // The anchors of the open screens, by the names the lines print.
    void AddAnchors(std::vector<std::pair<std::string, Engine::RectTransform*>>& anchors) const;

    static constexpr const char* Usage = "open [trial] [second] [avatars N]|drag|deselect|select|addavatar|"
                                         "decolist custom N|decolist normal|text open|add|posttap disabled|"
                                         "avatarlist open|choose|close|dialog [close]|close";

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace TutorialProbe
