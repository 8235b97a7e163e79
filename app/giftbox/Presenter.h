#pragma once

#include <memory>

#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace ItemDetail {
class ItemDetailService;
}
namespace User {
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::GiftBox {

class Model;

// The gift box screen. Main thread.
class Presenter {
public:
    // The model and the pointers are borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler* layer, ItemDetail::ItemDetailService* itemDetail, Model& model,
              User::UserWalletModel* wallet, User::UserTicketModel* ticket);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the gift box over the model's lists (the caller clears them first for a fresh start);
    // an open one stays as it is.
    Engine::Task<void> OpenListAsync();
    // Closes the gift box.
    void Close();

    bool IsOpen() const { return open; }
    // Fires each time the gift box closes (Close, dispose).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Closes and ends the closing stream.
    void Dispose();

private:
    Engine::Guid id;
    LayerHandler* layer;
    ItemDetail::ItemDetailService* itemDetail;
    Model& model;
    User::UserWalletModel* wallet;
    User::UserTicketModel* ticket;
    bool open = false;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
};

}  // namespace Tamsine::GiftBox
