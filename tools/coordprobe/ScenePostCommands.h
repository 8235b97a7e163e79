#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace LocalServer {
class Server;
}
namespace Tamsine {
class ApplicationOperator;
}
namespace Tamsine::Coord {
class CoordScene;
class CoordFinishPresenter;
}  // namespace Tamsine::Coord
namespace Tamsine::UI {
class CoordCaptionBodyEditView;
class CoordPostDialog;
}  // namespace Tamsine::UI
namespace Tools::CoordSceneFinish {
class Commands;
}

namespace Tools::CoordScenePost {

// The scene probe's commands of publishing: the post dialog's caption, tags, permissions, post and
// back buttons (the dialog opened through the finish screen's post button first), the next result
// of the in-process server's create calls, and the caption editor's counter. It also reports what
// a publish does as it happens: the calls the server answers, the create requests, the PUTs the
// object store receives, the analytics events and the values put into the app's in-memory store.
class Commands {
public:
    using Print = std::function<void(const std::string&)>;
    using Frame = std::function<void()>;

    Commands(Print print, Frame frame, CoordSceneFinish::Commands& fingers);
    ~Commands();

    // Before the server starts: its call, slot and PUT logs.
    void Observe(LocalServer::Server& server);
    // Once the app is made, and before it goes: its analytics and in-memory store.
    void Attach(Tamsine::ApplicationOperator& app);
    void Detach(Tamsine::ApplicationOperator& app);

    // False when the line is none of these commands; `line` is the line as read.
    bool Run(const std::vector<std::string>& words, const std::string& line, Tamsine::ApplicationOperator& app,
             Tamsine::Coord::CoordScene* scene);
    // After each frame: the lines of what the server's threads saw meanwhile.
    void Poll();

    // What the server's threads hand to the main thread.
    struct Seen;

private:
    Tamsine::Coord::CoordFinishPresenter& Finish(Tamsine::Coord::CoordScene* scene, const std::string& command) const;
    Tamsine::UI::CoordPostDialog& Dialog(Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene,
                                         const std::string& command);
    void Caption(const std::string& line, Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene);
    void PrintCaption(Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene);
    Tamsine::UI::CoordCaptionBodyEditView& OpenEditor(Tamsine::ApplicationOperator& app,
                                                      Tamsine::Coord::CoordScene* scene, const std::string& command);
    void AwaitField(const Engine::ObjectRef<Tamsine::UI::CoordCaptionBodyEditView>& open, const std::string& command);
    void Tag(const std::string& name, Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene);
    void Untag(const std::string& name, Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene);
    void Option(const std::string& row, const std::string& number, Tamsine::ApplicationOperator& app,
                Tamsine::Coord::CoordScene* scene);
    void Settle(int frames);
    void PrintCall(const std::string& method);
    void PrintPut(const std::string& path);

    Print print;
    Frame frame;
    CoordSceneFinish::Commands& fingers;
    LocalServer::Server* server = nullptr;
    std::shared_ptr<Seen> seen;
    // Per create method, how many of its recorded requests were printed.
    std::map<std::string, std::size_t> printedRequests;
};

}  // namespace Tools::CoordScenePost
