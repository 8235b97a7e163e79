#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/filter/FilterDefine.h"
#include "app/followlist/FollowListDataModel.h"
#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace UI {
class UserListView;
}
}  // namespace Tamsine

namespace Tamsine::FollowList {

class Model;

// The follower and following lists of one user in the shared user list screen, a tab for each,
// with a sort switch and a follow button per row. Main thread.
class Presenter final : public User::IClearable {
public:
    using TabStatus = FollowList::TabStatus;
    using GetDisposable = std::function<Engine::Disposable()>;
    using Sort = Filter::FilterDefine::Sort;

    // The tabs in the order of the tab row, followers first, with their labels.
    static const std::vector<std::pair<TabStatus, std::string>>& TabLabelDict();

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, Model& model);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // A tapped row's mid; completes on Dispose.
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }
    // A row's menu asked for the list of joined fan clubs; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> OpenFanListObs() const { return openFanListSubject; }

    // Opens the lists of that user on defaultTab; an open list screen is reused and comes to the
    // front. The scope from getDisposable (may be empty) lives as long as the screen; onViewAdded
    // runs once the screen is set up, onClose when it starts closing. Runs on by itself; ignored
    // once disposed.
    void Open(std::string mid, std::string userName, TabStatus defaultTab, GetDisposable getDisposable,
              std::function<void()> onViewAdded, std::function<void()> onClose);
    // The sort switch: both lists reload in the new order unless it is the current one.
    Engine::Task<void> OnSort(Sort sort);
    // Shows that tab's list from the top, and the empty-list object while it has no row and
    // nothing loads.
    void OnChangeTab(TabStatus tab);
    // The next page of the shown tab, abandoned when the screen goes; nothing without a screen.
    void MoreLoad(const std::string& mid);
    // The menu of a row's status button: unfollow, or for a fan club member the joined clubs.
    Engine::Task<void> OpenOverlayMenu(UnFollowRequest request);

    bool IsOpen() const { return openState.IsOpen(); }
    TabStatus CurrentTabStatus() const { return currentTabStatus.Value(); }
    // The open screen, or null.
    UI::UserListView* View() const;
    // Closes the open screen with its transition; nothing when none is open.
    void Close();
    void Clear() override { Close(); }
    // Fires each time an opening ends (closed, or replaced); completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }
    // Closes every screen it opened without transition and ends every subscription.
    void Dispose();

private:
    Engine::Task<void> OpenAsync(std::string mid, std::string userName, TabStatus defaultTab,
                                 GetDisposable getDisposable, std::function<void()> onViewAdded,
                                 std::function<void()> onClose);
    // Lets the screen go: its subscriptions, the page it loads and the callers' scopes. False when
    // a released scope destroyed the presenter.
    bool ForgetView();

    const Engine::Guid id;
    LayerHandler& layerHandler;
    Model& model;
    Engine::ObjectRef<UI::UserListView> followListView;
    Engine::Rx::ReactiveProperty<TabStatus> currentTabStatus{TabStatus::Follower};
    // For the presenter's life, and the menus it opened.
    Engine::CompositeDisposable disposable;
    // The subscriptions to the current screen.
    Engine::SerialDisposable viewDisposable;
    // The empty-list watch of the shown tab.
    Engine::SerialDisposable noItemDisposable;
    // What lives as long as the open screen (the callers' scopes).
    std::shared_ptr<Engine::CompositeDisposable> screenScopes = std::make_shared<Engine::CompositeDisposable>();
    // Cancelled when the open screen goes.
    Engine::CancellationTokenSource viewCancel;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openFanListSubject;
    // Counts openings: one that a later opening overtook while it waited stops.
    std::uint64_t openCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Declared last: its ending may run the callers' code, after everything above is set.
    ScreenOpenState openState;
};

}  // namespace Tamsine::FollowList
