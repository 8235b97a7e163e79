#pragma once

#include "app/challenge/ChallengeTab.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace ItemDetail {
class ItemDetailService;
}
namespace Tutorial {
class ChallengeTutorialModel;
}
namespace User {
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Challenge {

class Model;

// The challenge screen. Main thread.
class Presenter : public Engine::IDisposable {
public:
    Presenter(Engine::Guid id, LayerHandler& layerHandler, Model& model, User::UserWalletModel& wallet,
              User::UserTicketModel& ticket, ItemDetail::ItemDetailService& itemDetailService,
              Tutorial::ChallengeTutorialModel& tutorialModel);
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the screen on the tab, or moves the open screen to it.
    Engine::Task<void> OpenChallenge(ChallengeTab tab);
    bool IsOpen() const { return open; }
    // The tab last asked for while open; None when closed.
    ChallengeTab CurrentTab() const { return tab; }
    void Close();
    // Fires when an open screen closes.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Closes the screen and ends the closing stream.
    void Dispose() override;
    Challenge::Model& Model() const { return model; }

private:
    Engine::Guid id;
    LayerHandler& layerHandler;
    Challenge::Model& model;
    User::UserWalletModel& wallet;
    User::UserTicketModel& ticket;
    ItemDetail::ItemDetailService& itemDetailService;
    Tutorial::ChallengeTutorialModel& tutorialModel;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    ChallengeTab tab = ChallengeTab::None;
    bool open = false;
    bool disposed = false;
};

}  // namespace Tamsine::Challenge
