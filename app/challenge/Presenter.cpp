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
    if (IsOpen() || openState.Open()) tab = requested;
    co_return;
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() { openState.Dispose(); }

}  // namespace Tamsine::Challenge
