#include "app/submenu/Presenter.h"

#include <utility>

namespace Tamsine::SubMenu {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const ClientUser::IReadOnlyProfileBasicModel* profile,
                     User::UserWalletModel& wallet, User::UserTicketModel& ticket,
                     User::UserNoticeLabelModel& noticeLabel, Model& model, TemporaryData& temporaryData,
                     const Master::WebUrlRepository& webUrlRepository)
    : id(id),
      layerHandler(layerHandler),
      profile(profile),
      wallet(wallet),
      ticket(ticket),
      noticeLabel(noticeLabel),
      model(model),
      temporaryData(temporaryData),
      webUrlRepository(webUrlRepository) {}

Engine::Task<void> Presenter::Open() {
    if (!IsOpen()) openState.Open();
    co_return;
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() {
    openState.DisposeWith(false, homeUiEventSubject, ticketDetailOpenSubject);
}

}  // namespace Tamsine::SubMenu
