#pragma once

#include <memory>

#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {
class LayerHandler;
namespace Master {
class IItemMaster;
}
namespace User {
class UserTicketModel;
}
}  // namespace Tamsine

namespace Tamsine::Ticket {

// The owned tickets screen. Main thread.
class Presenter {
public:
    // The model and the pointers are borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler* layer, User::UserTicketModel* ticket, const Master::IItemMaster* itemMaster);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the owned tickets; an open screen stays as it is.
    void OpenTicketOwnedListView();
    void Close();

    bool IsOpen() const { return open; }
    // Fires each time the screen closes (Close, dispose).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Closes and ends the closing stream.
    void Dispose();

private:
    Engine::Guid id;
    LayerHandler* layer;
    User::UserTicketModel* ticket;
    const Master::IItemMaster* itemMaster;
    bool open = false;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
};

}  // namespace Tamsine::Ticket
