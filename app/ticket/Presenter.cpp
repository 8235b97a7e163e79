#include "app/ticket/Presenter.h"

namespace Tamsine::Ticket {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, User::UserTicketModel* ticket,
                     const Master::IItemMaster* itemMaster)
    : id(id), layer(layer), ticket(ticket), itemMaster(itemMaster) {}

Presenter::~Presenter() { Dispose(); }

void Presenter::OpenTicketOwnedListView() {
    if (!IsOpen()) openState.Open();
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() { openState.Dispose(); }

}  // namespace Tamsine::Ticket
