#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/UiEvent.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace Post {
class PostCameraManager;
}
namespace UI {
class CoordConfirm;
}
}  // namespace Tamsine

namespace Tamsine::Coord {

class Model;

// The finish screen's controller: it opens the finish screen, handles the finish screen's codes
// and passes every code it sees on. This form opens the screen, keeps what was asked of it, and
// passes every code on unchanged.
class CoordFinishPresenter {
public:
    CoordFinishPresenter(Model& model, LayerHandler& layerHandler, Post::PostCameraManager* cameraManager);
    ~CoordFinishPresenter();
    CoordFinishPresenter(const CoordFinishPresenter&) = delete;
    CoordFinishPresenter& operator=(const CoordFinishPresenter&) = delete;

    Engine::Rx::Observable<UiEventPair> UiEventObs() const { return uiEventSubject; }
    Engine::Task<void> OnUiEvent(UiEvent uiEvent, bool isInitialized);

    // Opens the finish screen on the Middle layer; `onClose` runs when it goes.
    Engine::Task<void> OpenConfirm(std::function<void()> onClose);
    void CloseConfirmLayer();
    // The open finish screen, or null.
    UI::CoordConfirm* CoordConfirm() const;
    void OnNetworkError();
    void Dispose();

    // One line per request: "OpenConfirm", "CloseConfirmLayer", "OnNetworkError", "OnUiEvent(CODE, B)".
    const std::vector<std::string>& Calls() const { return calls; }

private:
    static Engine::Task<void> OpenConfirmCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                              std::function<void()> onClose);

    Model& model;
    LayerHandler& layerHandler;
    Post::PostCameraManager* cameraManager;
    Engine::Rx::Subject<UiEventPair> uiEventSubject;
    Engine::ObjectRef<UI::CoordConfirm> coordConfirm;
    Engine::CompositeDisposable disposable;
    std::vector<std::string> calls;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Coord
