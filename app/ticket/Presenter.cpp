#include "app/ticket/Presenter.h"

namespace Tamsine::Ticket {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, User::UserTicketModel* ticket,
                     const Master::IItemMaster* itemMaster)
    : id(id), layer(layer), ticket(ticket), itemMaster(itemMaster) {}

Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

void Presenter::OpenTicketOwnedListView() {
    if (!disposed) open = true;
}

void Presenter::Close() {
    if (!open) return;
    open = false;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    // A closing callback may destroy this presenter; its destructor then ends the streams.
    const std::shared_ptr<bool> living = alive;
    Close();
    if (!*living) return;
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Ticket
