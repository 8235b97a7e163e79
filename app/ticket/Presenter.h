#pragma once

#include <memory>
#include <vector>

#include "app/ticket/TicketOwnedData.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace Master {
class IItemMaster;
}
namespace User {
class IReadOnlyUserTicketModel;
}
namespace UI {
class TicketOwnedListView;
}
}  // namespace Tamsine

namespace Tamsine::Ticket {

// Opens the owned tickets screen and keeps it current: the valid tickets of the user's ticket
// model split into the gacha and choice tabs, rebuilt whenever the number of valid tickets
// changes. Main thread.
class Presenter {
public:
    using TicketOwnedData = Ticket::TicketOwnedData;

    // The model and the pointers are borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler* layer, const User::IReadOnlyUserTicketModel* ticket,
              const Master::IItemMaster* itemMaster);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Starts opening the owned tickets and returns at once; an open screen stays as it is.
    void OpenTicketOwnedListView();
    void Close();

    bool IsOpen() const { return openState.IsOpen(); }
    // Fires each time the screen closes (Close, dispose, the screen closed by the user).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    // The open screen; null while none is.
    UI::TicketOwnedListView* View() const;
    // The tabs' tickets as last rebuilt.
    const std::vector<TicketOwnedData>& GachaTickets() const { return gachaTickets; }
    const std::vector<TicketOwnedData>& ChoiceTickets() const { return choiceTickets; }

    // Closes the screen at once, without its closing transition, and ends the closing stream.
    void Dispose();

private:
    Engine::Task<void> OpenAsync();
    void Rebuild();
    void ForgetView();

    Engine::Guid id;
    LayerHandler* layer;
    const User::IReadOnlyUserTicketModel* ticket;
    const Master::IItemMaster* itemMaster;
    ScreenOpenState openState;
    Engine::ObjectRef<UI::TicketOwnedListView> view;
    std::vector<TicketOwnedData> gachaTickets;
    std::vector<TicketOwnedData> choiceTickets;
    // The open screen's subscriptions.
    Engine::SerialDisposable viewDisposable;
    bool opening = false;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Ticket
