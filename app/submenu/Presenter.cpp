/*
 * Tracks whether the side menu is open and ends its streams on disposal. Dispose goes through
 * Close before it completes the streams, so subscribers of an open menu get the closing event
 * first and the end afterwards.
 */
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
    if (!disposed) open = true;
    co_return;
}

void Presenter::Close() {
    // Clears the flag before notifying, so a handler that calls Close again returns here and no
    // second event follows.
    if (!std::exchange(open, false)) return;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    // Held here: a closing handler may destroy this presenter.
    const auto closed = closedSubject;
    const auto events = homeUiEventSubject;
    const auto tickets = ticketDetailOpenSubject;
    Close();
    closed.OnCompleted();
    events.OnCompleted();
    tickets.OnCompleted();
}

}  // namespace Tamsine::SubMenu
