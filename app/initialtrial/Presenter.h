#pragma once

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class ISceneHandler;
class LayerHandler;
class ThumbTextureFactory;
namespace ItemDetail {
class ItemDetailService;
}
namespace SaveData {
class TrackEventCountAccessor;
}
}  // namespace Tamsine

namespace Tamsine::InitialTrial {

class Model;

// The first-use shop a new user lands on instead of the feed. Main thread.
class Presenter : public Engine::IDisposable {
public:
    Presenter(ISceneHandler& sceneHandler, LayerHandler& layerHandler, Model& model, ThumbTextureFactory& thumbFactory,
              ItemDetail::ItemDetailService& itemDetailService, SaveData::TrackEventCountAccessor& trackEventCountAccessor);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Opens the shop; nothing when it is open or the presenter is disposed.
    Engine::Task<void> OpenShopView();
    bool IsOpen() const { return open; }
    // Closes the shop when it is open.
    void Close();
    // Fires when an open shop closes.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Closes the shop and ends the closing stream.
    void Dispose() override;

private:
    ISceneHandler& sceneHandler;
    LayerHandler& layerHandler;
    Model& model;
    ThumbTextureFactory& thumbFactory;
    ItemDetail::ItemDetailService& itemDetailService;
    SaveData::TrackEventCountAccessor& trackEventCountAccessor;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    bool open = false;
    bool disposed = false;
};

}  // namespace Tamsine::InitialTrial
