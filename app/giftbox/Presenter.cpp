#include "app/giftbox/Presenter.h"

#include "app/giftbox/Model.h"

namespace Tamsine::GiftBox {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, ItemDetail::ItemDetailService* itemDetail, Model& model,
                     User::UserWalletModel* wallet, User::UserTicketModel* ticket)
    : id(id), layer(layer), itemDetail(itemDetail), model(model), wallet(wallet), ticket(ticket) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::OpenListAsync() {
    if (!IsOpen()) openState.Open();
    return Engine::Tasks::CompletedTask();
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() { openState.Dispose(); }

}  // namespace Tamsine::GiftBox
