#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/fan/FanDataModel.h"
#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class IReadOnlyFollowModel;
class LayerHandler;
namespace ClientUser {
class IReadOnlyProfileBasicModel;
}
}  // namespace Tamsine

namespace Tamsine::Fan {

class Model;

// The fan-club screens: the join dialog of another user's club, the list of clubs joined and the
// own club's members and requests. One screen at a time: opening another closes the open one.
// Main thread.
class Presenter final : public User::IClearable {
public:
    using TabStatus = Fan::TabStatus;
    enum class Screen : std::int32_t { None = 0, FanJoinDialog = 1, FanList = 2, MyFanClub = 3 };

    using BasicProfile = std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel>;
    using GetDisposable = std::function<Engine::Disposable()>;
    using OnSelect = std::function<void(const std::string& mid)>;

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const IReadOnlyFollowModel& followModel, Model& model);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The join dialog of the profile owner's club; a null profile opens nothing.
    void OpenFanJoinDialog(BasicProfile profile, bool withFollow);
    // The clubs the signed-in user joined; onSelect gets a club owner's mid. The scope from
    // getDisposable is held while the list is open; onClose runs when it closes.
    void OpenFanList(std::string title, GetDisposable getDisposable, OnSelect onSelect, std::function<void()> onClose);
    // The own club's members (Fan) or join requests (Request), held as OpenFanList holds its list.
    Engine::Task<void> OpenMyFanClub(std::string title, TabStatus defaultTab, GetDisposable getDisposable,
                                     OnSelect onSelect, std::function<void()> onClose);

    bool IsOpen() const { return openState.IsOpen(); }
    Screen OpenScreen() const { return screen; }
    const std::string& Title() const { return title; }
    TabStatus CurrentTab() const { return currentTab; }
    // The owner of the club whose join dialog is open, or null.
    const BasicProfile& JoinTarget() const { return joinTarget; }
    bool JoinWithFollow() const { return joinWithFollow; }
    // A row of the open list was chosen: onSelect gets the mid. Ignored while no list is open.
    void Select(const std::string& mid);

    // Closes the open screen: its scope ends, then ClosedObservable fires and onClose runs.
    void Close();
    void Clear() override { Close(); }
    // Fires each time an open screen ends; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    void Dispose();

private:
    // Puts the presenter's own fields back to closed.
    void ResetScreen();
    // False when the presenter must not be touched any more or another screen stands.
    bool Show(Screen next, GetDisposable getDisposable, OnSelect onSelect, std::function<void()> onClose);

    const Engine::Guid id;
    [[maybe_unused]] LayerHandler& layerHandler;
    [[maybe_unused]] const IReadOnlyFollowModel& followModel;
    [[maybe_unused]] Model& model;
    Screen screen = Screen::None;
    std::string title;
    TabStatus currentTab = TabStatus::Fan;
    BasicProfile joinTarget;
    bool joinWithFollow = false;
    OnSelect onSelect;
    ScreenOpenState openState{[this] { ResetScreen(); }};
};

}  // namespace Tamsine::Fan
