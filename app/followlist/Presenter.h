#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/user/IClearable.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {
class LayerHandler;
}

namespace Tamsine::FollowList {

class Model;

// The follower and following lists of one user, with a tab for each. Main thread.
class Presenter final : public User::IClearable {
public:
    enum class TabStatus : std::int32_t { Follower = 0, Following = 1 };

    using GetDisposable = std::function<Engine::Disposable()>;

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, Model& model);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // A chosen user's mid; completes on Dispose.
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }
    // A row's menu asked for the list of joined fan clubs; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> OpenFanListObs() const { return openFanListSubject; }

    // Opens the lists of that user on defaultTab, replacing an open one. The scope from
    // getDisposable is held while open; onViewAdded runs once the lists are up, onClose when
    // they close. Ignored once disposed.
    void Open(std::string mid, std::string userName, TabStatus defaultTab, GetDisposable getDisposable,
              std::function<void()> onViewAdded, std::function<void()> onClose);

    bool IsOpen() const { return isOpen; }
    const std::string& CurrentMid() const { return currentMid; }
    const std::string& CurrentUserName() const { return currentUserName; }
    TabStatus CurrentTab() const { return currentTab; }
    // A row of the open lists was chosen: its mid goes out on SelectObs.
    void Select(const std::string& mid);
    // A row's menu asked for the joined fan clubs.
    void RequestFanList();

    // Closes the lists: the scope ends, ClosedObservable fires and onClose runs.
    void Close();
    void Clear() override { Close(); }
    // Fires each time open lists end; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    void Dispose();

private:
    const Engine::Guid id;
    [[maybe_unused]] LayerHandler& layerHandler;
    [[maybe_unused]] Model& model;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openFanListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    bool isOpen = false;
    std::string currentMid;
    std::string currentUserName;
    TabStatus currentTab = TabStatus::Follower;
    Engine::Disposable scope;
    std::function<void()> onClose;
    bool disposed = false;
};

}  // namespace Tamsine::FollowList
