#include "app/giftbox/Presenter.h"

#include "app/giftbox/Model.h"

namespace Tamsine::GiftBox {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, ItemDetail::ItemDetailService* itemDetail, Model& model,
                     User::UserWalletModel* wallet, User::UserTicketModel* ticket)
    : id(id), layer(layer), itemDetail(itemDetail), model(model), wallet(wallet), ticket(ticket) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::OpenListAsync() {
    if (disposed || open) return Engine::Tasks::CompletedTask();
    model.Clear();
    open = true;
    return Engine::Tasks::CompletedTask();
}

void Presenter::Close() {
    if (!open) return;
    open = false;
    model.Clear();
    if (!disposed) closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::GiftBox
