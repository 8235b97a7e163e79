#pragma once

#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {
class LayerHandler;
}

namespace Tamsine::UserBlock {

class UserBlockModel;

// The list of accounts the signed-in user blocked. Main thread.
class BlockListPresenter {
public:
    // The layer handler and the model are borrowed and must outlive the presenter.
    BlockListPresenter(Engine::Guid id, LayerHandler& layerHandler, UserBlockModel& model);
    ~BlockListPresenter();
    BlockListPresenter(const BlockListPresenter&) = delete;
    BlockListPresenter& operator=(const BlockListPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the blocked-accounts list; a second opening while it is open changes nothing.
    // Ignored once disposed.
    void OpenBlockedUserList();
    bool IsOpen() const { return isOpen; }
    // Closes the open list; ClosedObservable tells it.
    void Close();
    // Fires each time an open list ends; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Closes the list and ends the streams.
    void Dispose();

private:
    const Engine::Guid id;
    [[maybe_unused]] LayerHandler& layerHandler;
    [[maybe_unused]] UserBlockModel& model;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    bool isOpen = false;
    bool disposed = false;
};

}  // namespace Tamsine::UserBlock
