#include "app/challenge/Presenter.h"

namespace Tamsine::Challenge {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, Challenge::Model& model, User::UserWalletModel& wallet,
                     User::UserTicketModel& ticket, ItemDetail::ItemDetailService& itemDetailService,
                     Tutorial::ChallengeTutorialModel& tutorialModel)
    : id(id),
      layerHandler(layerHandler),
      model(model),
      wallet(wallet),
      ticket(ticket),
      itemDetailService(itemDetailService),
      tutorialModel(tutorialModel) {}

Engine::Task<void> Presenter::OpenChallenge(ChallengeTab requested) {
    if (!disposed) {
        open = true;
        tab = requested;
    }
    co_return;
}

void Presenter::Close() {
    if (!open) return;
    open = false;
    tab = ChallengeTab::None;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Challenge
