#pragma once

#include "app/home/UiEvent.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
class TemporaryData;
namespace ClientUser {
class IReadOnlyProfileBasicModel;
}
namespace Master {
class WebUrlRepository;
}
namespace User {
class UserNoticeLabelModel;
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::SubMenu {

class Model;

// The side menu: the user's own summary and the ways into the features it lists. Main thread.
class Presenter : public Engine::IDisposable {
public:
    // `profile` is the own basic profile; it may be null.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const ClientUser::IReadOnlyProfileBasicModel* profile,
              User::UserWalletModel& wallet, User::UserTicketModel& ticket, User::UserNoticeLabelModel& noticeLabel,
              Model& model, TemporaryData& temporaryData, const Master::WebUrlRepository& webUrlRepository);
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the menu; nothing when it is open.
    Engine::Task<void> Open();
    bool IsOpen() const { return open; }
    void Close();
    // Fires when an open menu closes.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // The home feature chosen in the menu.
    Engine::Rx::Observable<Home::UiEvent> HomeUiEventObs() const { return homeUiEventSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> TicketDetailOpenObs() const { return ticketDetailOpenSubject; }

    // Closes the menu and ends every stream.
    void Dispose() override;

private:
    Engine::Guid id;
    LayerHandler& layerHandler;
    const ClientUser::IReadOnlyProfileBasicModel* profile;
    User::UserWalletModel& wallet;
    User::UserTicketModel& ticket;
    User::UserNoticeLabelModel& noticeLabel;
    Model& model;
    TemporaryData& temporaryData;
    const Master::WebUrlRepository& webUrlRepository;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    Engine::Rx::Subject<Home::UiEvent> homeUiEventSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> ticketDetailOpenSubject;
    bool open = false;
    bool disposed = false;
};

}  // namespace Tamsine::SubMenu
