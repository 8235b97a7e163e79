#include "app/ticket/Presenter.h"

namespace Tamsine::Ticket {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, User::UserTicketModel* ticket,
                     const Master::IItemMaster* itemMaster)
    : id(id), layer(layer), ticket(ticket), itemMaster(itemMaster) {}

Presenter::~Presenter() { Dispose(); }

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
    Close();
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Ticket
