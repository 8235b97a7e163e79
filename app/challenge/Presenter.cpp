#include "app/challenge/Presenter.h"

#include <utility>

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
    if (!std::exchange(open, false)) return;
    tab = ChallengeTab::None;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    tab = ChallengeTab::None;
    // Held here: a closing handler may destroy this presenter.
    const auto closed = closedSubject;
    if (std::exchange(open, false)) closed.OnNext(Engine::Rx::Unit{});
    closed.OnCompleted();
}

}  // namespace Tamsine::Challenge
