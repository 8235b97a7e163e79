#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace Tutorial {
class AchievementTutorialModel;
}
namespace User {
class UserModel;
}
}  // namespace Tamsine

namespace Tamsine::Achievement {

class AchievementModel;

// The achievement screens: a user's history and the own progress. One screen is open at a
// time; opening one closes the other. Main thread.
class AchievementPresenter : public Engine::IDisposable {
public:
    enum class View { None, History, Progress };

    AchievementPresenter(Engine::Guid id, LayerHandler& layerHandler, User::UserModel& userModel, AchievementModel& model,
                         Tutorial::AchievementTutorialModel& tutorialModel);
    ~AchievementPresenter() override;
    AchievementPresenter(const AchievementPresenter&) = delete;
    AchievementPresenter& operator=(const AchievementPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The history of the user with that mid; nothing for an empty mid.
    Engine::Task<void> OpenHistory(std::string mid);
    Engine::Task<void> OpenProgress();
    bool IsOpen() const { return view != View::None; }
    View OpenView() const { return view; }
    // The mid of the open history; empty otherwise.
    const std::string& HistoryMid() const { return historyMid; }
    void Close();
    // Fires when an open screen closes.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Closes the screen and ends the closing stream.
    void Dispose() override;
    AchievementModel& Model() const { return model; }

private:
    void Show(View shown, std::string mid);

    Engine::Guid id;
    LayerHandler& layerHandler;
    User::UserModel& userModel;
    AchievementModel& model;
    Tutorial::AchievementTutorialModel& tutorialModel;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    View view = View::None;
    std::string historyMid;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Achievement
