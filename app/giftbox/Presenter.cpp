/*
 * Keeps the gift box's open flag and tells listeners when it closes; opening completes at once and
 * touches neither the layer nor the model.
 */
#include "app/giftbox/Presenter.h"

#include "app/giftbox/Model.h"

namespace Tamsine::GiftBox {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, ItemDetail::ItemDetailService* itemDetail, Model& model,
                     User::UserWalletModel* wallet, User::UserTicketModel* ticket)
    : id(id), layer(layer), itemDetail(itemDetail), model(model), wallet(wallet), ticket(ticket) {}

Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

Engine::Task<void> Presenter::OpenListAsync() {
    if (!disposed) open = true;
    return Engine::Tasks::CompletedTask();
}

void Presenter::Close() {
    if (!open) return;
    // Cleared before the event, so a listener that calls Close again does nothing and one that
    // reopens keeps its new state.
    open = false;
    if (!disposed) closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    // A closing callback may destroy this presenter; its destructor then ends the streams.
    const std::shared_ptr<bool> living = alive;
    Close();
    if (!*living) return;
    // Set only after Close, which stays silent once disposed.
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::GiftBox
