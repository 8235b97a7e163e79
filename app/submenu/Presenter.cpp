#include "app/submenu/Presenter.h"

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
    if (!disposed) open = true;
    co_return;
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
    homeUiEventSubject.OnCompleted();
    ticketDetailOpenSubject.OnCompleted();
}

}  // namespace Tamsine::SubMenu
